#pragma once

// The common message bubble as one item: a framed text of one block (or a deleted message's
// line), or big emoji without a frame, with, on others' messages, the sender's name and the
// initials of a run's first message, the via-bot and forwarded lines above the body, and under
// it the reactions and the footer (star, pin, "edited", the time, the delivery mark). Its
// parts are made in C++ and laid out here, with no bindings: the bubble's values, the theme
// and the language are read directly. The common cards (a sticker, a poll or a place for a
// body, the album and the attachments before it, a link preview after it) are views of their
// own that it makes and places as the sections would. Everything else a message may carry (a
// bot's buttons, a photo avatar, a story, a game, ...) stays with MessageBubble's sections;
// BubbleData.hosted says which bubbles this item can draw.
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
// A press on the initials opens the author (when tapsAuthor); taps on the name and on the
// forwarded line are told by authorAt() and forwardAt() to the row's own tap handler, so the
// row's gestures keep them.

#include "features/chat/bubble_data.h"
#include "ui/qml/shaped_line.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QTextLayout>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace quorel {

class BubbleFooter;
class BubbleFrame;
class FormattedTextModel;
class ReactionChips;
class RunText;
class SObject;
class ThemeObject;

/// One line of text drawn as a picture (the sender's name, big emoji), after an icon (the
/// via-bot and forwarded lines), or a person's initials on their round gradient (the avatar of
/// a name without a photo).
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
  /// A line as setLine's, `indent` from the reading side, after the icon `glyph` of `size` in
  /// the same colour, centred on the text's line.
  void setIconLine(const QString& glyph, qreal size, qreal indent, const QString& text,
                   const QFont& font, const QColor& colour, bool rightToLeft);
  /// The initials `text` on a circle filled from `top` to `bottom`, in `font`.
  void setInitials(const QString& text, const QFont& font, const QColor& top, const QColor& bottom);
  /// The width the line takes uncut (with its icon's indent).
  qreal naturalWidth() const { return indent_ + natural_; }
  void setPressed(bool pressed);

  void paint(QPainter* painter) override;

signals:
  void changed();

protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
  void fill(const QString& text, const QFont& font, const QColor& colour, qreal lineHeight,
            bool rightToLeft);
  void layOutText();
  /// Shapes the text cut with an ellipsis at the item's width, when it does not fit.
  void cutToWidth();

  QString text_;
  /// The text shaped, and the cut one for the room it was cut for.
  ShapedLine line_;
  ShapedLine cut_;
  qreal cutRoom_ = -1;
  QString glyph_;
  QFont font_;
  QColor colour_;
  QColor bottom_;
  qreal natural_ = 0;
  qreal iconSize_ = 0;
  qreal indent_ = 0;
  qreal lineHeight_ = 1;
  bool initials_ = false;
  /// The initials with their outline (none on an emoji).
  bool outlined_ = true;
  bool rightToLeft_ = false;
  bool pressed_ = false;
};

/// The preview of the message a reply answers, drawn as one picture: a box with a bar on the
/// reading side, the author's name and two lines of the text (cut with an ellipsis), as the
/// Quote view draws it.
class BubbleQuote : public QQuickPaintedItem
{
  Q_OBJECT
  QML_ANONYMOUS
  /// The answered message's author, "" while it is not loaded.
  Q_PROPERTY(QString name READ name NOTIFY changed)
  /// The preview's text, before any ellipsis.
  Q_PROPERTY(QString text READ text NOTIFY changed)

public:
  /// The text's inset from the box's sides (13 on the bar's side, 10 on the other) and the
  /// room below the box.
  static constexpr qreal kAcross = 23;
  static constexpr qreal kBelow = 6;

  explicit BubbleQuote(QQuickItem* parent = nullptr);

  QString name() const { return name_; }
  QString text() const { return text_; }
  struct Look
  {
    QFont nameFont;
    QFont textFont;
    QColor background;
    QColor bar;
    QColor title;
    QColor text;
    bool rightToLeft = false;
    /// The widest it may be drawn (its natural width is never measured past that).
    qreal widest = 1e6;
  };
  /// `name` (empty for none) over `text`, in `look`.
  void setQuote(const QString& name, const QString& text, const Look& look);
  /// The width it takes with nothing cut.
  qreal naturalWidth() const { return natural_; }
  /// Lays the lines out `width` wide: the item's height follows.
  void layOutAt(qreal width);

  void paint(QPainter* painter) override;

signals:
  void changed();

protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
  QString name_;
  QString text_;
  Look look_;
  qreal natural_ = 0;
  qreal laidOutWidth_ = -1;
  /// The text's lines as drawn (the second cut when more follows), with their tops.
  QStringList lines_;
  QList<qreal> lineTops_;
  qreal nameHeight_ = 0;
  qreal nameNatural_ = 0;
  /// The name as shown and the lines, laid out with their glyphs for drawing.
  std::vector<std::unique_ptr<QTextLayout>> drawn_;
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
  /// The answered message as the window gives it ({} when it is not loaded).
  Q_PROPERTY(
      QVariantMap parentMessage READ parentMessage WRITE setParentMessage NOTIFY inputChanged)
  /// The message's room (0 outside a room) and seq, for the views of its files.
  Q_PROPERTY(double roomId READ roomId WRITE setRoomId NOTIFY inputChanged)
  Q_PROPERTY(QVariant seq READ seq WRITE setSeq NOTIFY inputChanged)
  /// The widest the column inside the frame may be.
  Q_PROPERTY(qreal maxWidth READ maxWidth NOTIFY laidOut)
  /// What the bubble shows in words, one line each for the name, the via-bot and forwarded
  /// lines, the answered message and the body: its name for screen readers.
  Q_PROPERTY(QString spokenText READ spokenText NOTIFY spokenTextChanged)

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
  /// The via-bot line's and the forwarded line's icons, the gap after them and the room
  /// below each line.
  static constexpr qreal kViaIcon = 13;
  static constexpr qreal kForwardIcon = 14;
  static constexpr qreal kIconGap = 4;
  static constexpr qreal kViaBelow = 2;
  static constexpr qreal kForwardBelow = 4;
  /// Big emoji: their line height and the room on both sides; the footer's line under them
  /// is inset 8 at both ends, 2 below the emoji and 4 above the bubble's bottom.
  static constexpr qreal kEmojiLineHeight = 1.25;
  static constexpr qreal kEmojiPadding = 4;
  static constexpr qreal kBareFooterInset = 8;
  static constexpr qreal kBareFooterAbove = 2;
  static constexpr qreal kBareFooterExtra = 6;
  /// A sticker's square; a place's map and the room under it; the room above and below a
  /// picture's or file's view (none below without a frame).
  static constexpr qreal kStickerSize = 160;
  static constexpr qreal kPlaceWidth = 280;
  static constexpr qreal kPlaceHeight = 170;
  static constexpr qreal kPlaceGap = 4;
  static constexpr qreal kFileAbove = 2;
  static constexpr qreal kFileBelow = 6;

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
  QVariantMap parentMessage() const { return parentMessage_; }
  void setParentMessage(const QVariantMap& parent) { set(parentMessage_, parent); }
  double roomId() const { return roomId_; }
  void setRoomId(double id) { set(roomId_, id); }
  QVariant seq() const { return seq_; }
  void setSeq(const QVariant& seq) { set(seq_, seq); }
  qreal maxWidth() const { return maxWidth_; }
  QString spokenText() const { return spokenText_; }

  /// The widest the column may be in a row `rowWidth` wide: the bubble's width limit or the
  /// row less its insets, the avatar's slot and a check box, whichever is less, less the
  /// frame's insets when it is framed.
  static qreal maxWidthFor(qreal rowWidth, qreal widthLimit, bool mine, bool selecting,
                           bool framed = true);

  /// Whether `point` (item coordinates) lies on the name while it opens the author.
  Q_INVOKABLE bool authorAt(const QPointF& point) const;
  /// Whether `point` (item coordinates) lies on the forwarded line.
  Q_INVOKABLE bool forwardAt(const QPointF& point) const;
  /// Whether `point` (item coordinates) lies on the answered message's preview.
  Q_INVOKABLE bool replyAt(const QPointF& point) const;

signals:
  void bubbleChanged();
  void inputChanged();
  void laidOut();
  void spokenTextChanged();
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
  /// Places the parts from their sizes (and again whenever one of them changes size).
  void relayout();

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
  void place();
  /// Makes the view of `file` in the box (or in `parent`) with `values`, or gives the one made
  /// the values that changed; `unselectable`: its text is no part of the chat's selection.
  void card(QQuickItem*& view, const QUrl& file, const QVariantMap& values,
            bool unselectable = false, QQuickItem* parent = nullptr);
  void dropCard(QQuickItem*& view);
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
  QVariantMap parentMessage_;
  double roomId_ = 0;
  QVariant seq_;
  qreal maxWidth_ = 0;
  QString spokenText_;

  bool complete_ = true;
  bool layingOut_ = false;
  bool relayoutAgain_ = false;
  ThemeObject* theme_ = nullptr;
  SObject* language_ = nullptr;

  BubbleLabel* avatar_ = nullptr;
  /// In place of the initials: the kit's avatar with the author's photo.
  QQuickItem* photo_ = nullptr;
  QQuickItem* box_ = nullptr;
  BubbleFrame* frame_ = nullptr;
  QQuickItem* softFrame_ = nullptr;
  BubbleLabel* name_ = nullptr;
  BubbleLabel* viaBot_ = nullptr;
  BubbleLabel* forwarded_ = nullptr;
  BubbleQuote* reply_ = nullptr;
  FormattedTextModel* blocks_ = nullptr;
  RunText* text_ = nullptr;
  /// In place of the text on a deleted message.
  BubbleLabel* deleted_ = nullptr;
  /// In place of the text on big emoji, which have no frame.
  BubbleLabel* emoji_ = nullptr;
  ReactionChips* chips_ = nullptr;
  BubbleFooter* footer_ = nullptr;
  // The cards, views of their own, with the values they were given.
  QQuickItem* album_ = nullptr;
  QList<QQuickItem*> attachments_;
  QQuickItem* sticker_ = nullptr;
  QQuickItem* poll_ = nullptr;
  QQuickItem* location_ = nullptr;
  /// The place's label under its map.
  FormattedTextModel* labelBlocks_ = nullptr;
  RunText* label_ = nullptr;
  QQuickItem* link_ = nullptr;
  QHash<QQuickItem*, QVariantMap> cardValues_;
  bool avatarPressed_ = false;
};

} // namespace quorel
