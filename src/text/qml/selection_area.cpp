/*
 * Watches the window's mouse events and turns them into one selection held as row key, block and
 * offset. pointerEvent() drives the states None, Pending and Selecting, spotAt() turns a scene
 * point into a text position, and changed() repaints the listed texts and recomputes
 * selectedText_. Row order comes from an index that is marked dirty on model changes and rebuilt
 * on the next lookup. The text itself comes from known_, filled through noteText(), so rows
 * without a delegate still count.
 */
#include "text/qml/selection_area.h"

#include "text/qml/run_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineF>
#include <QQuickWindow>
#include <QSet>
#include <QStyleHints>

#include <algorithm>

namespace quorel {

namespace {

// One tick every 16 ms with the largest step of 24 scrolls at most about 1500 units a second.
constexpr int kScrollIntervalMs = 16;
/// How close to an edge of the flickable a drag starts scrolling it, and the fastest step.
constexpr qreal kScrollEdge = 24;
constexpr qreal kScrollMaxStep = 24;

// Moves the event filter from the old window to the new one. A null window just ends the watching,
// and a window already destroyed has cleared the QPointer.
void rewatch(QObject* filter, QPointer<QQuickWindow>& watched, QQuickWindow* window)
{
  if (watched)
    watched->removeEventFilter(filter);
  watched = window;
  if (watched)
    watched->installEventFilter(filter);
}

/// Every RunText at or below `item`.
void collectTexts(QQuickItem* item, QList<RunText*>& out)
{
  if (auto* text = qobject_cast<RunText*>(item))
    out << text;
  for (QQuickItem* child : item->childItems())
    collectTexts(child, out);
}

/// The topmost item under `scenePos` that draws something or takes the pointer.
QQuickItem* topItemAt(QQuickItem* item, const QPointF& scenePos)
{
  if (!item->isVisible() || item->opacity() <= 0)
    return nullptr;
  const QPointF local = item->mapFromScene(scenePos);
  // Only a clipping item rules out its children here: without clip they may draw outside their
  // parent, so they are still searched.
  if (item->clip() && !item->contains(local))
    return nullptr;
  QList<QQuickItem*> children = item->childItems();
  // Later siblings lie on top of earlier ones of the same z.
  std::stable_sort(children.begin(), children.end(),
                   [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (QQuickItem* hit = topItemAt(*it, scenePos))
      return hit;
  }
  // Reached when no child was hit. A bare container that neither draws nor accepts buttons is
  // passed over, so what lies behind it can be found.
  const bool drawsOrTakes = item->flags().testFlag(QQuickItem::ItemHasContents) ||
                            item->acceptedMouseButtons() != Qt::NoButton;
  return drawsOrTakes && item->contains(local) ? item : nullptr;
}

} // namespace

// --- SelectionAreaAttached --------------------------------------------------------------------

SelectionAreaAttached::SelectionAreaAttached(QObject* owner)
    : QObject(owner)
{}

void SelectionAreaAttached::setKey(const QString& key)
{
  if (key_ == key)
    return;
  key_ = key;
  emit changed();
  retell();
}

void SelectionAreaAttached::setExcluded(bool excluded)
{
  if (excluded_ == excluded)
    return;
  excluded_ = excluded;
  emit changed();
  retell();
}

void SelectionAreaAttached::retell()
{
  // The RunTexts below find their row again (a reused delegate shows another row).
  auto* item = qobject_cast<QQuickItem*>(parent());
  if (!item)
    return;
  QList<RunText*> texts;
  collectTexts(item, texts);
  for (RunText* text : std::as_const(texts))
    text->resolveSelection();
}

// --- SelectionArea ----------------------------------------------------------------------------

SelectionArea::SelectionArea(QQuickItem* parent)
    : QQuickItem(parent)
{
  setActiveFocusOnTab(false);
}

SelectionArea::~SelectionArea()
{
  if (watched_)
    watched_->removeEventFilter(this);
}

// The attached object is a child of the item it describes, which owns it; retell() finds that item
// again through parent().
SelectionAreaAttached* SelectionArea::qmlAttachedProperties(QObject* object)
{
  return new SelectionAreaAttached(object);
}

void SelectionArea::setModel(QAbstractItemModel* model)
{
  if (model_ == model)
    return;
  // Signals of the former model must stop first, or its changes would still mark the index dirty
  // and could clear a selection made over the new one.
  for (const auto& c : std::as_const(modelConnections_))
    disconnect(c);
  modelConnections_.clear();
  model_ = model;
  if (model_) {
    auto rows = [this] { rowsChanged(); };
    // dataChanged counts too, as it may alter a row's key. On destroyed the QPointer is already
    // null, so the index comes out empty and a started selection is cleared.
    modelConnections_ = {
        connect(model_, &QAbstractItemModel::rowsInserted, this, rows),
        connect(model_, &QAbstractItemModel::rowsRemoved, this, rows),
        connect(model_, &QAbstractItemModel::rowsMoved, this, rows),
        connect(model_, &QAbstractItemModel::modelReset, this, rows),
        connect(model_, &QAbstractItemModel::layoutChanged, this, rows),
        connect(model_, &QAbstractItemModel::dataChanged, this, rows),
        connect(model_, &QObject::destroyed, this, rows),
    };
  }
  emit modelChanged();
  rowsChanged();
}

void SelectionArea::setKeyRole(const QString& role)
{
  if (keyRole_ == role)
    return;
  keyRole_ = role;
  emit modelChanged();
  rowsChanged();
}

void SelectionArea::setReversed(bool reversed)
{
  if (reversed_ == reversed)
    return;
  reversed_ = reversed;
  emit modelChanged();
  rowsChanged();
}

void SelectionArea::setColor(const QColor& color)
{
  if (color_ == color)
    return;
  color_ = color;
  emit colorChanged();
  for (const auto& text : std::as_const(texts_)) {
    if (text)
      text->repaint();
  }
}

void SelectionArea::setActive(bool active)
{
  if (active_ == active)
    return;
  active_ = active;
  // endDrag() gives a stopped flickable its interactivity back, which would otherwise stay off
  // because no later release reaches the Selecting state.
  if (!active_) {
    endDrag();
    clear();
  }
  emit activeChanged();
}

// Maps each row key to its place in reading order. Being const and lazy, it does the work at the
// first lookup after rowsChanged(), so a burst of model signals without a selection costs one
// rebuild.
void SelectionArea::rebuildIndex() const
{
  if (!indexDirty_)
    return;
  indexDirty_ = false;
  index_.clear();
  if (!model_)
    return;
  // An unknown role name gives -1 and leaves the index empty, so placeOf() answers -1 for every
  // row.
  const int role = model_->roleNames().key(keyRole_.toUtf8(), -1);
  if (role < 0)
    return;
  const int count = model_->rowCount();
  index_.reserve(count);
  for (int i = 0; i < count; ++i) {
    const QString key = model_->data(model_->index(i, 0), role).toString();
    // Rows with an empty key get no place. With 5 rows and reversed_ set, model row 0 gets place 4
    // and row 4 gets place 0. If two rows share a key, the later one wins.
    if (!key.isEmpty())
      index_.insert(key, reversed_ ? count - 1 - i : i);
  }
}

int SelectionArea::placeOf(const QString& row) const
{
  rebuildIndex();
  return index_.value(row, -1);
}

void SelectionArea::rowsChanged()
{
  indexDirty_ = true;
  // Without a selection nothing is drawn or told differently: the texts are left alone.
  if (!selection_.isStarted())
    return;
  if (placeOf(selection_.anchor().row) < 0 || placeOf(selection_.end().row) < 0) {
    // A row at one end has gone: what lay between can no longer be told.
    clear();
    return;
  }
  changed();
}

void SelectionArea::enlist(RunText* text)
{
  if (!texts_.contains(text))
    texts_ << text;
}

void SelectionArea::leave(RunText* text)
{
  // Entries whose text has been destroyed are dropped in the same pass.
  texts_.removeIf([text](const QPointer<RunText>& t) { return t.isNull() || t == text; });
}

void SelectionArea::noteText(const QString& row, int block, const text::BlockText& text)
{
  text::RowText& blocks = known_[row];
  const auto it = blocks.constFind(block);
  // Unchanged text ends here, so laying out the same block again doesn't repaint every text and
  // rebuild the selected text.
  if (it != blocks.cend() && *it == text)
    return;
  blocks.insert(block, text);
  if (selection_.hasText())
    changed();
}

std::optional<std::pair<int, int>> SelectionArea::rangeIn(const QString& row, int block,
                                                          int length) const
{
  if (!active_)
    return std::nullopt;
  return selection_.rangeIn(row, block, length, [this](const QString& r) { return placeOf(r); });
}

// Must run after every change to selection_, to row order or to noted text inside a selection. The
// signal goes out only when the resulting string differs.
void SelectionArea::changed()
{
  for (const auto& text : std::as_const(texts_)) {
    if (text)
      text->repaint();
  }
  // Stays empty without selected text or a model, which resets selectedText_ as well.
  QString now;
  if (selection_.hasText() && model_) {
    rebuildIndex();
    const int role = model_->roleNames().key(keyRole_.toUtf8(), -1);
    const int count = model_->rowCount();
    now = selection_.text([this](const QString& r) { return placeOf(r); },
                          [&](int place) {
                            // Undoes the mapping of rebuildIndex(): with 5 reversed rows, place 4
                            // is model row 0 again.
                            const int row = reversed_ ? count - 1 - place : place;
                            return model_->data(model_->index(row, 0), role).toString();
                          },
                          [this](const QString& r) { return known_.value(r); });
  }
  if (now != selectedText_) {
    selectedText_ = now;
    emit selectedTextChanged();
  }
}

// Call this only when the current selection is gone or about to be replaced; otherwise the text of
// selected rows that have scrolled away would be lost from selectedText_.
void SelectionArea::pruneTexts()
{
  // Only rows still drawn keep their text once no selection needs the others.
  QSet<QString> drawn;
  for (const auto& text : std::as_const(texts_)) {
    if (text)
      drawn.insert(text->selectionKey());
  }
  for (auto it = known_.begin(); it != known_.end();) {
    if (drawn.contains(it.key()))
      ++it;
    else
      it = known_.erase(it);
  }
}

void SelectionArea::clear()
{
  // Read before clearing, so that changed() is skipped when there was nothing to clear.
  const bool had = selection_.isStarted();
  selection_.clear();
  pruneTexts();
  if (had)
    changed();
}

void SelectionArea::copy()
{
  if (selectedText_.isEmpty())
    return;
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(selectedText_);
}

void SelectionArea::itemChange(ItemChange change, const ItemChangeData& value)
{
  // The window is null when the item leaves its scene, which removes the filter.
  if (change == ItemSceneChange)
    rewatch(this, watched_, value.window);
  QQuickItem::itemChange(change, value);
}

bool SelectionArea::ownsPoint(const QPointF& scenePos) const
{
  if (!contains(mapFromScene(scenePos)))
    return false;
  // Something drawn over the list from outside the area (a header, a composer) keeps it.
  QQuickItem* top = window() ? topItemAt(window()->contentItem(), scenePos) : nullptr;
  // The point is the area's if the topmost item is the area or one of its descendants. An overlay
  // placed beside the area has no such ancestor, so its presses are left to it. Where nothing is
  // hit at all, the area keeps the point.
  for (QQuickItem* item = top; item; item = item->parentItem()) {
    if (item == this)
      return true;
  }
  return top == nullptr;
}

std::optional<text::TextSpot> SelectionArea::spotAt(const QPointF& scenePos) const
{
  // The text under the point; else the nearest text on the point's line; else the end of the
  // last text above it, or the start of the first below it.
  RunText* onLine = nullptr;
  qreal lineDistance = 0;
  RunText* above = nullptr;
  qreal aboveBottom = 0;
  RunText* below = nullptr;
  qreal belowTop = 0;
  for (const auto& pointer : texts_) {
    RunText* text = pointer.data();
    // Texts with no row key, or whose row isn't in the model, can't be ordered and so can't hold
    // an end of the selection.
    if (!text || !text->isVisible() || text->selectionKey().isEmpty() ||
        placeOf(text->selectionKey()) < 0)
      continue;
    const QRectF r = text->mapRectToScene(text->boundingRect());
    // The bottom edge is left out, so a point on the border of two stacked texts belongs to the
    // lower one only.
    if (scenePos.y() >= r.top() && scenePos.y() < r.bottom()) {
      // Horizontal distance to the text: for one spanning 100 to 200, x = 230 gives 30, x = 90
      // gives 10, and a point inside gives 0.
      const qreal d = scenePos.x() < r.left()     ? r.left() - scenePos.x()
                      : scenePos.x() >= r.right() ? scenePos.x() - r.right()
                                                  : 0;
      if (!onLine || d < lineDistance) {
        onLine = text;
        lineDistance = d;
      }
    } else if (r.bottom() <= scenePos.y()) {
      if (!above || r.bottom() > aboveBottom) {
        above = text;
        aboveBottom = r.bottom();
      }
    } else if (!below || r.top() < belowTop) {
      below = text;
      belowTop = r.top();
    }
  }
  if (onLine) {
    const QPointF local = onLine->mapFromScene(scenePos);
    // Pulls the point inside the text before asking for a position: at width 100, x = 140 becomes
    // 99 and x = -20 becomes 0. The inner max keeps the upper bound from falling below 0 for a
    // text of no width.
    const QPointF inside(std::clamp<qreal>(local.x(), 0, std::max<qreal>(0, onLine->width() - 1)),
                         local.y());
    return text::TextSpot{onLine->selectionKey(), onLine->selectionBlock(),
                          onLine->positionAt(inside)};
  }
  // With texts at 0 to 40 and 60 to 100, y = 50 gives the end of the first, while y = -5 has
  // nothing above and gives its start.
  if (above)
    return text::TextSpot{above->selectionKey(), above->selectionBlock(), above->textLength()};
  if (below)
    return text::TextSpot{below->selectionKey(), below->selectionBlock(), 0};
  return std::nullopt;
}

// Selects the word at the point. Unlike spotAt() it never falls back to a nearby text, and on
// failure the present selection is left as it was.
bool SelectionArea::pickWord(const QPointF& scenePos)
{
  for (const auto& pointer : texts_) {
    RunText* text = pointer.data();
    if (!text || !text->isVisible() || text->selectionKey().isEmpty())
      continue;
    const QPointF local = text->mapFromScene(scenePos);
    if (!text->contains(local))
      continue;
    const auto [from, to] = text->wordAt(local);
    if (from >= to)
      return false;
    pruneTexts();
    selection_.select({text->selectionKey(), text->selectionBlock(), from},
                      {text->selectionKey(), text->selectionBlock(), to});
    changed();
    return true;
  }
  return false;
}

void SelectionArea::beginDrag()
{
  drag_ = Drag::Selecting;
  // The list stops flicking under the pointer, and whatever took the press lets it go.
  if (flickable_ && flickable_->property("interactive").toBool()) {
    // Remembered only if it was interactive, so endDrag() never switches on a list that had been
    // switched off elsewhere.
    flickableStopped_ = flickable_;
    flickable_->setProperty("interactive", false);
  }
  if (window()) {
    if (QQuickItem* grabber = window()->mouseGrabberItem(); grabber && grabber != this)
      grabber->ungrabMouse();
  }
  // Focus brings Copy and Escape to keyPressEvent().
  forceActiveFocus(Qt::MouseFocusReason);
}

// May also be called with no drag under way: flickableStopped_ is then null and no flickable is
// touched.
void SelectionArea::endDrag()
{
  drag_ = Drag::None;
  scrollTimer_.stop();
  if (flickableStopped_)
    flickableStopped_->setProperty("interactive", true);
  flickableStopped_.clear();
}

bool SelectionArea::eventFilter(QObject* watched, QEvent* event)
{
  if (watched != watched_)
    return false;
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::MouseButtonRelease:
    // Returning true keeps the event from the window, and so from the items in it.
    return pointerEvent(static_cast<QMouseEvent*>(event));
  default:
    return false;
  }
}

bool SelectionArea::pointerEvent(QMouseEvent* event)
{
  if (!active_ || !isVisible() || !isEnabled()) {
    // Hidden or switched off in the middle of a drag: the list flicks again.
    if (drag_ != Drag::None)
      endDrag();
    return false;
  }
  const QPointF at = event->scenePosition();
  switch (event->type()) {
  case QEvent::MouseButtonPress: {
    if (event->button() != Qt::LeftButton || !ownsPoint(at)) {
      drag_ = Drag::None;
      return false;
    }
    // pressAt_ stays fixed as the later anchor; pointerAt_ follows the moves and is what the
    // scroll timer reads.
    pressAt_ = pointerAt_ = at;
    wordPicked_ = false;
    if (event->modifiers().testFlag(Qt::ShiftModifier) && selection_.isStarted()) {
      // Shift-click moves the free end; the press is the selection's, not a link's.
      if (const auto spot = spotAt(at)) {
        selection_.extendTo(*spot);
        changed();
      }
      drag_ = Drag::Selecting;
      forceActiveFocus(Qt::MouseFocusReason);
      return true;
    }
    // The press goes on to the items below, since it may still turn out to be a plain click.
    drag_ = Drag::Pending;
    return false;
  }
  case QEvent::MouseButtonDblClick:
    if (event->button() != Qt::LeftButton || !ownsPoint(at))
      return false;
    if (pickWord(at)) {
      wordPicked_ = true;
      // With no pending drag, moves made while the button is still held can't replace the word,
      // and the release doesn't clear it.
      drag_ = Drag::None;
      forceActiveFocus(Qt::MouseFocusReason);
    }
    return false;
  case QEvent::MouseMove: {
    // The button check stops moves from extending the selection when the release was never seen.
    if (drag_ == Drag::None || !event->buttons().testFlag(Qt::LeftButton))
      return false;
    pointerAt_ = at;
    if (drag_ == Drag::Pending) {
      // With a drag distance of 10, a move by (6, 6) is about 8.5 long and stays pending, while
      // (8, 8) is about 11.3 and starts the drag.
      if (QLineF(pressAt_, at).length() < QGuiApplication::styleHints()->startDragDistance())
        return false;
      // The anchor comes from where the button went down, not from here, so the characters crossed
      // on the way are included.
      const auto spot = spotAt(pressAt_);
      if (!spot) {
        drag_ = Drag::None;
        return false;
      }
      pruneTexts();
      selection_.start(*spot);
      beginDrag();
    }
    if (const auto spot = spotAt(at)) {
      selection_.extendTo(*spot);
      changed();
    }
    autoScroll();
    return true;
  }
  case QEvent::MouseButtonRelease: {
    if (event->button() != Qt::LeftButton)
      return false;
    // Saved first because endDrag() resets drag_.
    const Drag was = drag_;
    endDrag();
    // A plain click inside the area ends the selection; a double click has just made one.
    if (was == Drag::Pending && !wordPicked_)
      clear();
    wordPicked_ = false;
    return false;
  }
  default:
    return false;
  }
}

void SelectionArea::autoScroll()
{
  if (!flickable_ || drag_ != Drag::Selecting) {
    scrollTimer_.stop();
    return;
  }
  const QRectF r = flickable_->mapRectToScene(flickable_->boundingRect());
  const bool nearEdge =
      pointerAt_.y() < r.top() + kScrollEdge || pointerAt_.y() > r.bottom() - kScrollEdge;
  // A running timer isn't started again: restarting it on each move would keep putting off its
  // next tick.
  if (nearEdge && !scrollTimer_.isActive())
    scrollTimer_.start(kScrollIntervalMs, this);
  else if (!nearEdge)
    scrollTimer_.stop();
}

// Scrolls the flickable one step and moves the selection's end along, so the selection keeps
// growing while the pointer is held still.
void SelectionArea::timerEvent(QTimerEvent* event)
{
  if (event->timerId() != scrollTimer_.timerId()) {
    QQuickItem::timerEvent(event);
    return;
  }
  if (!flickable_ || drag_ != Drag::Selecting) {
    scrollTimer_.stop();
    return;
  }
  const QRectF r = flickable_->mapRectToScene(flickable_->boundingRect());
  qreal step = 0;
  // The step grows with depth into the edge zone: 4 units inside the bottom edge gives (24 - 4) /
  // 2 = 10, and from 24 units beyond it the cap of 24 applies. Upward steps are negative.
  if (pointerAt_.y() < r.top() + kScrollEdge)
    step = -std::min(kScrollMaxStep, (r.top() + kScrollEdge - pointerAt_.y()) / 2);
  else if (pointerAt_.y() > r.bottom() - kScrollEdge)
    step = std::min(kScrollMaxStep, (pointerAt_.y() - r.bottom() + kScrollEdge) / 2);
  // The origin needn't be 0: with originY -1000, contentHeight 1000, no margins and height 400,
  // contentY may run from -1000 to -400.
  const qreal originY = flickable_->property("originY").toReal();
  const qreal top = originY - flickable_->property("topMargin").toReal();
  const qreal bottom = originY + flickable_->property("contentHeight").toReal() +
                       flickable_->property("bottomMargin").toReal() - flickable_->height();
  const qreal y = flickable_->property("contentY").toReal();
  // Content shorter than the view puts bottom above top; the max keeps the bounds in the order
  // std::clamp requires.
  const qreal next = std::clamp(y + step, top, std::max(top, bottom));
  if (step == 0 || next == y)
    return;
  flickable_->setProperty("contentY", next);
  // The scene point is the same, but other text now lies under it, so the free end is looked up
  // again.
  if (const auto spot = spotAt(pointerAt_)) {
    selection_.extendTo(*spot);
    changed();
  }
}

void SelectionArea::keyPressEvent(QKeyEvent* event)
{
  // Without selected text the shortcut falls through to the base class. Escape below needs only a
  // started selection, even one that holds no text.
  if (event->matches(QKeySequence::Copy) && hasSelection()) {
    copy();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape && selection_.isStarted()) {
    clear();
    event->accept();
    return;
  }
  QQuickItem::keyPressEvent(event);
}

} // namespace quorel
