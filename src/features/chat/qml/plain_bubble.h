#pragma once

// The common message bubble as one item: a framed text of one block (or a deleted message's
// line) with, on others' messages,
// the sender's name and the initials of a run's first message, and under the text the
// reactions and the footer (star, pin, "edited", the time, the delivery mark). Its parts are
// made in C++ and laid out here, with no bindings: the bubble's values, the theme and the
// language are read directly. Everything else a message may carry (attachments, replies,
// forwards, cards, a bot's buttons, a photo avatar, ...) stays with MessageBubble's sections;
// BubbleData.plain says which bubbles this item can draw.
//
// It covers the bubbles-style row from the avatar's slot to the frame's end: for
// others' messages the 36-pixel avatar slot and 8 pixels, then the box; for own ones the box
// alone. It is as large as that, the avatar slot at its bottom; its frame, name, text,
// reactions and footer sit where MessageBubble's column puts them, mirrored in a right-to-left
// interface.
//
//   PlainBubble { bubble: model.bubble; mine: model.mine; firstInGroup: model.firstInGroup
//                 read: model.read; rowWidth: list.width; widthLimit: 640
//                 onAuthorTap: ...; onReact: emoji => ... }
//
// A press on the initials opens the author (when tapsAuthor); taps on the name are told by
// authorAt() to the row's own tap handler, so the row's gestures keep the name.

#include "features/chat/bubble_data.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class BubbleFooter;
class BubbleFrame;
class FormattedTextModel;
class ReactionChips;
class RunText;
class SObject;
class ThemeObject;

/// One line of text drawn as a picture (the sender's name), or a person's initials on their
/// round gradient (the avatar of a name without a photo).
class BubbleLabel : public QQuickPaintedItem
{
  Q_OBJECT
  QML_ANONYMOUS
  /// The text as drawn, before any ellipsis.
  Q_PROPERTY(QString text READ text NOTIFY changed)

public:
  explicit BubbleLabel(QQuickItem* parent = nullptr);

  QString text() const { return text_; }
  /// A line in `font` and `colour`, cut with an ellipsis at the item's width; `lineHeight`
  /// times the font's line tall, the text at its top.
  void setLine(const QString& text, const QFont& font, const QColor& colour, qreal lineHeight,
               bool rightToLeft);
  /// The initials `text` on a circle filled from `top` to `bottom`, in `font`.
  void setInitials(const QString& text, const QFont& font, const QColor& top, const QColor& bottom);
  /// The width the line takes uncut.
  qreal naturalWidth() const { return natural_; }
  void setPressed(bool pressed);

  void paint(QPainter* painter) override;

signals:
  void changed();

private:
  QString text_;
  QFont font_;
  QColor colour_;
  QColor bottom_;
  qreal natural_ = 0;
  qreal lineHeight_ = 1;
  bool initials_ = false;
  bool rightToLeft_ = false;
  bool pressed_ = false;
};

class PlainBubble : public QQuickItem
{
  Q_OBJECT
  QML_ELEMENT
  /// What the row's bubble draws (BubbleData, the model's bubble role).
  Q_PROPERTY(QVariant bubble READ bubble WRITE setBubble NOTIFY bubbleChanged)
  Q_PROPERTY(bool mine READ mine WRITE setMine NOTIFY inputChanged)
  Q_PROPERTY(bool firstInGroup READ firstInGroup WRITE setFirstInGroup NOTIFY inputChanged)
  /// The own message counts as read by the other side.
  Q_PROPERTY(bool read READ read WRITE setRead NOTIFY inputChanged)
  /// The chat is selecting: the check box takes 24 pixels of the row.
  Q_PROPERTY(bool selecting READ selecting WRITE setSelecting NOTIFY inputChanged)
  /// The name and the initials open the author.
  Q_PROPERTY(bool tapsAuthor READ tapsAuthor WRITE setTapsAuthor NOTIFY inputChanged)
  /// The width of the row the bubble stands in.
  Q_PROPERTY(qreal rowWidth READ rowWidth WRITE setRowWidth NOTIFY inputChanged)
  /// The largest width of a framed bubble (bubbleWidthLimit of the window).
  Q_PROPERTY(qreal widthLimit READ widthLimit WRITE setWidthLimit NOTIFY inputChanged)
  /// The user's name: mentions of it are highlighted.
  Q_PROPERTY(QString myUsername READ myUsername WRITE setMyUsername NOTIFY inputChanged)
  /// The widest the column inside the frame may be.
  Q_PROPERTY(qreal maxWidth READ maxWidth NOTIFY laidOut)

public:
  /// Around the column: 13 left and right, 8 above, 6 below.
  static constexpr qreal kInsetX = 13;
  static constexpr qreal kInsetTop = 8;
  static constexpr qreal kInsetBottom = 6;
  /// The avatar, and the slot it stands in with the gap after it.
  static constexpr qreal kAvatar = 36;
  static constexpr qreal kAvatarSlot = 44;
  /// The name's text style and line height.
  static constexpr qreal kNameSize = 14;
  static constexpr qreal kNameLineHeight = 1.6;
  /// Between the text and the footer's line.
  static constexpr qreal kSpacer = 2;
  /// Between the reactions and the footer.
  static constexpr qreal kChipsGap = 8;

  explicit PlainBubble(QQuickItem* parent = nullptr);
  ~PlainBubble() override;

  QVariant bubble() const { return QVariant::fromValue(bubble_); }
  void setBubble(const QVariant& bubble);
  bool mine() const { return mine_; }
  void setMine(bool on) { set(mine_, on); }
  bool firstInGroup() const { return firstInGroup_; }
  void setFirstInGroup(bool on) { set(firstInGroup_, on); }
  bool read() const { return read_; }
  void setRead(bool on) { set(read_, on); }
  bool selecting() const { return selecting_; }
  void setSelecting(bool on) { set(selecting_, on); }
  bool tapsAuthor() const { return tapsAuthor_; }
  void setTapsAuthor(bool on) { set(tapsAuthor_, on); }
  qreal rowWidth() const { return rowWidth_; }
  void setRowWidth(qreal width) { set(rowWidth_, width); }
  qreal widthLimit() const { return widthLimit_; }
  void setWidthLimit(qreal limit) { set(widthLimit_, limit); }
  QString myUsername() const { return myUsername_; }
  void setMyUsername(const QString& name) { set(myUsername_, name); }
  qreal maxWidth() const { return maxWidth_; }

  /// The widest the column may be in a row `rowWidth` wide: the bubble's width limit or the
  /// row less its insets, the avatar's slot and a check box, whichever is less, less the
  /// frame's insets.
  static qreal maxWidthFor(qreal rowWidth, qreal widthLimit, bool mine, bool selecting);

  /// Whether `point` (item coordinates) lies on the name while it opens the author.
  Q_INVOKABLE bool authorAt(const QPointF& point) const;

signals:
  void bubbleChanged();
  void inputChanged();
  void laidOut();
  void authorTap();
  void react(const QString& emoji);

protected:
  void classBegin() override;
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;

private slots:
  void rendererKnown();

private:
  template <class T> void set(T& field, const T& value)
  {
    if (field == value)
      return;
    field = value;
    rebuild();
    emit inputChanged();
  }
  void attach();
  /// Makes and fills the parts the bubble has, drops the others, and lays them out.
  void rebuild();
  /// Places the parts from their sizes (and again whenever one of them changes size).
  void relayout();
  void place();
  /// Made in C++ as QML would make it: in this item's context, completed once filled.
  template <class T> T* make(QQuickItem* parent, const QString& name);
  void watchSize(QQuickItem* item);

  chat::BubbleData bubble_;
  bool mine_ = false;
  bool firstInGroup_ = false;
  bool read_ = false;
  bool selecting_ = false;
  bool tapsAuthor_ = false;
  qreal rowWidth_ = 0;
  qreal widthLimit_ = 640;
  QString myUsername_;
  qreal maxWidth_ = 0;

  bool complete_ = true;
  bool layingOut_ = false;
  bool relayoutAgain_ = false;
  ThemeObject* theme_ = nullptr;
  SObject* language_ = nullptr;

  BubbleLabel* avatar_ = nullptr;
  QQuickItem* box_ = nullptr;
  BubbleFrame* frame_ = nullptr;
  QQuickItem* softFrame_ = nullptr;
  BubbleLabel* name_ = nullptr;
  FormattedTextModel* blocks_ = nullptr;
  RunText* text_ = nullptr;
  /// In place of the text on a deleted message.
  BubbleLabel* deleted_ = nullptr;
  ReactionChips* chips_ = nullptr;
  BubbleFooter* footer_ = nullptr;
  bool avatarPressed_ = false;
};

} // namespace quorel
