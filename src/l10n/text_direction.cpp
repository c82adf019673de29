/*
 * Wraps runs of text in Unicode isolate marks and decides which key press sends a message.
 * isolateHandles() finds the handles and passes them to ltrIsolate(), while sendsMessage() stands
 * apart and depends on its arguments alone.
 */
#include "l10n/text_direction.h"

#include <QRegularExpression>

namespace quorel {

namespace {
constexpr QChar kLri(0x2066);
constexpr QChar kFsi(0x2068);
constexpr QChar kPdi(0x2069);
} // namespace

QString ltrIsolate(const QString& text)
{
  if (text.isEmpty())
    return text;
  return kLri + text + kPdi;
}

QString isolate(const QString& text)
{
  if (text.isEmpty())
    return text;
  return kFsi + text + kPdi;
}

QString isolateHandles(const QString& text)
{
  // Static, so the pattern is compiled once, on the first call.
  static const QRegularExpression handle(QStringLiteral("@[A-Za-z][A-Za-z0-9_.]*"));
  QString out;
  qsizetype last = 0;
  auto it = handle.globalMatch(text);
  // `last` is the end of the previous match. In "hi @ab c" the match spans 3 to 6, so "hi " is
  // copied, then the isolated handle, then " c".
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    out += QStringView(text).mid(last, m.capturedStart() - last);
    out += ltrIsolate(m.captured());
    last = m.capturedEnd();
  }
  out += QStringView(text).mid(last);
  return out;
}

bool sendsMessage(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, SendKey mode)
{
  if (autoRepeat || (key != Qt::Key_Return && key != Qt::Key_Enter))
    return false;
  const bool shift = modifiers.testFlag(Qt::ShiftModifier);
  // Control, or Command on Apple keyboards (Qt reports Command as Control there and the
  // Meta key elsewhere).
  const bool control =
      modifiers.testFlag(Qt::ControlModifier) || modifiers.testFlag(Qt::MetaModifier);
  // Other modifiers don't block a send: Control+Enter also sends in `enter` mode.
  switch (mode) {
  case SendKey::enter:
    return !shift;
  case SendKey::ctrlEnter:
    return control;
  case SendKey::shiftEnter:
    return shift;
  }
  return false;
}

} // namespace quorel
