/*
 * Takes over Left and Right in editable right-to-left fields and turns them into moves through the
 * text's logical positions. The window's key presses pass through eventFilter() to handle(), which
 * checks field, direction and modifiers before it calls move() to work out the target and write it
 * to the field. A true result consumes the key, so each case that is not handled must return false
 * to leave the field its standard behaviour.
 */
#include "ui/qml/bidi_arrow_keys.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QTextBoundaryFinder>

namespace quorel {

namespace {

bool isEditableField(const QQuickItem* item)
{
  if (!item || !(item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")))
    return false;
  return !item->property("readOnly").toBool();
}

QString textOf(QQuickItem* field)
{
  QString text;
  const int length = field->property("length").toInt();
  // getText() gives plain characters; the `text` property of a rich TextEdit would give markup,
  // whose positions do not match the caret's.
  QMetaObject::invokeMethod(field, "getText", Q_RETURN_ARG(QString, text), Q_ARG(int, 0),
                            Q_ARG(int, length));
  return text;
}

// Steps over whole graphemes, so a letter and its combining mark are crossed together. At either
// end of the text the finder answers -1 and the position stays.
int graphemeStep(const QString& text, int position, bool forward)
{
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  finder.setPosition(position);
  const qsizetype next = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
  return next < 0 ? position : int(next);
}

/// The next end of a word going forward, or start of a word going back.
int wordStep(const QString& text, int position, bool forward)
{
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
  finder.setPosition(position);
  while (true) {
    const qsizetype next = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    if (next < 0)
      return forward ? int(text.size()) : 0;
    const auto reasons = finder.boundaryReasons();
    // Boundaries also lie on the far side of spaces, so only word ends count going forward and
    // only word starts going back. In "one two", forward from 0 stops at 3 and then 7; back from 7
    // stops at 4 and then 0.
    if (forward ? reasons.testFlag(QTextBoundaryFinder::EndOfItem)
                : reasons.testFlag(QTextBoundaryFinder::StartOfItem))
      return int(next);
  }
}

int lineStep(QQuickItem* field, int position, bool forward)
{
  if (field->inherits("QQuickTextInput"))
    return forward ? field->property("length").toInt() : 0;
  QRectF rect;
  QMetaObject::invokeMethod(field, "positionToRectangle", Q_RETURN_ARG(QRectF, rect),
                            Q_ARG(int, position));
  // The middle of the caret's rectangle selects the visual line, which is then probed at both
  // edges of the field.
  const qreal y = rect.center().y();
  int left = 0;
  int right = 0;
  QMetaObject::invokeMethod(field, "positionAt", Q_RETURN_ARG(int, left), Q_ARG(qreal, 0),
                            Q_ARG(qreal, y));
  QMetaObject::invokeMethod(field, "positionAt", Q_RETURN_ARG(int, right),
                            Q_ARG(qreal, field->width()), Q_ARG(qreal, y));
  // In right-to-left text the left edge usually holds the later position, so the two are ordered
  // by value and not by side.
  return forward ? std::max(left, right) : std::min(left, right);
}

} // namespace

BidiArrowKeys::BidiArrowKeys(QQuickWindow* window, std::function<bool()> rightToLeft)
    : QObject(window)
    , window_(window)
    , rightToLeft_(std::move(rightToLeft))
{
  window_->installEventFilter(this);
}

bool BidiArrowKeys::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == window_ && event->type() == QEvent::KeyPress)
    return handle(static_cast<QKeyEvent*>(event));
  return QObject::eventFilter(watched, event);
}

bool BidiArrowKeys::handle(QKeyEvent* event)
{
  const int key = event->key();
  if (key != Qt::Key_Left && key != Qt::Key_Right)
    return false;
  QQuickItem* field = window_->activeFocusItem();
  if (!isEditableField(field))
    return false;
  const QVariant own = field->property("quorelRtl");
  const bool rtl = own.isValid() ? own.toBool() : rightToLeft_();
  if (!rtl)
    return false;

    // On Apple keyboards Qt reports Command as Control and Option as Alt.
#ifdef Q_OS_MACOS
  const Qt::KeyboardModifier wordKey = Qt::AltModifier;
  const Qt::KeyboardModifier lineKey = Qt::ControlModifier;
#else
  const Qt::KeyboardModifier wordKey = Qt::ControlModifier;
  const Qt::KeyboardModifier lineKey = Qt::MetaModifier;
#endif
  // Some platforms mark arrow keys as keypad keys; left in, that bit would make the press match no
  // unit below.
  const Qt::KeyboardModifiers mods =
      event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
  const bool extend = mods.testFlag(Qt::ShiftModifier);
  const Qt::KeyboardModifiers rest = mods & ~Qt::ShiftModifier;
  Unit unit;
  if (rest == Qt::NoModifier)
    unit = Unit::character;
  else if (rest == wordKey)
    unit = Unit::word;
  else if (rest == lineKey)
    unit = Unit::line;
  else
    return false;
  move(field, unit, key == Qt::Key_Left, extend);
  return true;
}

void BidiArrowKeys::move(QQuickItem* field, Unit unit, bool forward, bool extend)
{
  const QString text = textOf(field);
  const int cursor = field->property("cursorPosition").toInt();
  const int start = field->property("selectionStart").toInt();
  const int end = field->property("selectionEnd").toInt();
  // The anchor is the selection edge away from the caret; without a selection it equals the caret.
  const int anchor = cursor == start ? end : start;

  int target = cursor;
  switch (unit) {
  case Unit::character:
    target = graphemeStep(text, cursor, forward);
    break;
  case Unit::word:
    // With the anchor at 5 and the caret at 3, an extending step to 9 is cut back to 5.
    target = wordStep(text, cursor, forward);
    // Extending stops at the anchor rather than flipping the selection over it.
    if (extend && anchor != cursor && ((cursor < anchor) == (target > anchor)))
      target = anchor;
    break;
  case Unit::line:
    target = lineStep(field, cursor, forward);
    break;
  }
  if (extend) {
    // The second argument is where the caret ends up, so the anchor must come first for the next
    // extension to continue from the target.
    QMetaObject::invokeMethod(field, "select", Q_ARG(int, anchor), Q_ARG(int, target));
  } else {
    QMetaObject::invokeMethod(field, "deselect");
    field->setProperty("cursorPosition", target);
  }
}

} // namespace quorel
