#pragma once

// One text selection over a list of rows: pressing and dragging across rows selects their
// text, a double click picks a word, a shift-click moves the free end, a click or Escape clears
// it, Ctrl+C copies it. Only RunText items take part (message text, quotes); names, dates,
// times and anything else drawn with plain Text never do.
//
// Put the area around the list view and give each delegate its row key:
//
//   SelectionArea {
//       id: selection
//       anchors.fill: parent
//       model: rows                     // the list's model
//       keyRole: "arrivalId"            // the role that names each row, stable while it lives
//       reversed: true                  // index 0 is the newest row, drawn at the bottom
//       flickable: list                 // scrolled while a drag holds past its edges
//       color: Theme.tokens.selection
//       active: wide                    // off: no selection at all
//       onSelectedTextChanged: chat.selectedText = selectedText
//
//       ListView {
//           id: list
//           anchors.fill: parent
//           verticalLayoutDirection: ListView.BottomToTop
//           model: rows
//           delegate: Column {
//               required property string arrivalId
//               SelectionArea.key: arrivalId          // the RunTexts below belong to this row
//               Text { text: name }                   // plain Text: never selected
//               ReplyPreview { SelectionArea.excluded: true }   // RunTexts inside left out
//               MessageText { body: message.body }    // its blocks are the row's blocks 0, 1, …
//               Text { text: time }
//           }
//       }
//   }
//
// A RunText takes part when it lies inside the area, below an item with `SelectionArea.key`,
// with no `SelectionArea.excluded` item between; its block number is its `selectionBlock`
// (its `block` unless set). The selection is kept here by row key, block and offset: a row that
// scrolls away and is built again draws its part of the selection again, and the selected text
// keeps the text of rows whose delegates are gone. When a row at either end leaves the model
// the selection is cleared.
//
// Pointer handling watches the window's events: a press inside the area where nothing drawn
// outside the area lies on top (a header, a composer over the list) starts watching; once the
// pointer has moved past the drag distance the drag belongs to the selection (the list stops
// flicking and the item that took the press loses it). Presses are never taken, so links,
// buttons and right clicks below keep working.

#include "text/text_selection.h"

#include <QAbstractItemModel>
#include <QBasicTimer>
#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

class RunText;
class SelectionArea;

/// `SelectionArea.key` and `SelectionArea.excluded` on any item below the area.
class SelectionAreaAttached : public QObject
{
  Q_OBJECT
  QML_ANONYMOUS
  /// The row the RunTexts below this item belong to.
  Q_PROPERTY(QString key READ key WRITE setKey NOTIFY changed)
  /// Leaves the RunTexts below this item out of the selection.
  Q_PROPERTY(bool excluded READ excluded WRITE setExcluded NOTIFY changed)

public:
  explicit SelectionAreaAttached(QObject* owner);

  QString key() const { return key_; }
  void setKey(const QString& key);
  bool excluded() const { return excluded_; }
  void setExcluded(bool excluded);

signals:
  void changed();

private:
  void retell();

  QString key_;
  bool excluded_ = false;
};

class SelectionArea : public QQuickItem
{
  Q_OBJECT
  QML_ELEMENT
  QML_ATTACHED(SelectionAreaAttached)
  Q_PROPERTY(QAbstractItemModel* model READ model WRITE setModel NOTIFY modelChanged)
  Q_PROPERTY(QString keyRole READ keyRole WRITE setKeyRole NOTIFY modelChanged)
  /// Index 0 is the last row in reading order (a list drawn from the bottom up).
  Q_PROPERTY(bool reversed READ reversed WRITE setReversed NOTIFY modelChanged)
  /// The flickable scrolled while a drag holds beyond its top or bottom edge.
  Q_PROPERTY(QQuickItem* flickable MEMBER flickable_ NOTIFY flickableChanged)
  /// The highlight behind selected text.
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
  /// Off: the selection is cleared and the pointer is left alone.
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
  /// The selection as plain text; "" when nothing is selected.
  Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectedTextChanged)
  Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedTextChanged)

public:
  explicit SelectionArea(QQuickItem* parent = nullptr);
  ~SelectionArea() override;

  static SelectionAreaAttached* qmlAttachedProperties(QObject* object);

  QAbstractItemModel* model() const { return model_; }
  void setModel(QAbstractItemModel* model);
  QString keyRole() const { return keyRole_; }
  void setKeyRole(const QString& role);
  bool reversed() const { return reversed_; }
  void setReversed(bool reversed);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  bool active() const { return active_; }
  void setActive(bool active);
  QString selectedText() const { return selectedText_; }
  bool hasSelection() const { return !selectedText_.isEmpty(); }

  const text::RowSelection& selection() const { return selection_; }

  Q_INVOKABLE void clear();
  /// Puts the selected text on the clipboard (nothing when none is selected).
  Q_INVOKABLE void copy();

  // For RunText.
  void enlist(RunText* text);
  void leave(RunText* text);
  /// Remembers the laid-out text of a block, for when its row is no longer drawn.
  void noteText(const QString& row, int block, const text::BlockText& text);
  /// The selected part of a block of `length` characters.
  std::optional<std::pair<int, int>> rangeIn(const QString& row, int block, int length) const;
  /// The place in reading order of a row, or -1.
  int placeOf(const QString& row) const;

signals:
  void modelChanged();
  void flickableChanged();
  void colorChanged();
  void activeChanged();
  void selectedTextChanged();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void keyPressEvent(QKeyEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

private:
  enum class Drag
  {
    None,
    Pending,   ///< pressed, not yet past the drag distance
    Selecting, ///< the drag moves the free end
  };

  bool pointerEvent(QMouseEvent* event);
  bool ownsPoint(const QPointF& scenePos) const;
  std::optional<text::TextSpot> spotAt(const QPointF& scenePos) const;
  bool pickWord(const QPointF& scenePos);
  void beginDrag();
  void endDrag();
  void autoScroll();
  void changed();
  void rowsChanged();
  void pruneTexts();
  void rebuildIndex() const;

  QPointer<QAbstractItemModel> model_;
  QList<QMetaObject::Connection> modelConnections_;
  QString keyRole_;
  bool reversed_ = false;
  QPointer<QQuickItem> flickable_;
  QColor color_ = QColor(0xFFD4DBE3);
  bool active_ = true;

  text::RowSelection selection_;
  QString selectedText_;
  QList<QPointer<RunText>> texts_;
  QHash<QString, text::RowText> known_;

  mutable QHash<QString, int> index_;
  mutable bool indexDirty_ = true;

  QPointer<QQuickWindow> watched_;
  Drag drag_ = Drag::None;
  QPointF pressAt_;
  QPointF pointerAt_;
  bool wordPicked_ = false;
  QPointer<QQuickItem> flickableStopped_;
  QBasicTimer scrollTimer_;
};

} // namespace quorel
