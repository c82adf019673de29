/*
 * Stateless functions that turn a widget's raw value into what it shows or keeps: counts and
 * handles become text, edits are filtered, code points become colours, and menu entries become
 * icon names and labels. The interface's language comes in as a flag, so callers ask again when it
 * changes.
 */
#include "kit/widget_rules.h"

#include "l10n/format.h"

#include <array>

namespace quorel {

QString badgeText(qint64 count, bool fa)
{
  if (count < 1)
    return {};
  const QString text = count >= 1000 ? QStringLiteral("999+") : QString::number(count);
  return digitsOf(fa, text);
}

QString handleLineText(const QString& handle)
{
  const QString trimmed = handle.trimmed();
  return trimmed.isEmpty() ? QString() : QStringLiteral("@") + trimmed;
}

FieldValue handleEdit(const FieldValue& edited)
{
  QString kept;
  kept.reserve(edited.text.size());
  // The filter works on UTF-16 units, so both halves of a surrogate pair are dropped: an emoji
  // between "a" and "b" leaves "ab".
  for (const QChar c : edited.text) {
    const char16_t u = c.unicode();
    if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
        u == u'_')
      kept.append(c);
  }
  // The loop only removes, so equal sizes mean nothing was dropped. 33 valid characters fail the
  // second test and are cut to 32, with the caret at 32.
  if (kept.size() == edited.text.size() && kept.size() <= kMaxHandleLength)
    return edited;
  kept.truncate(kMaxHandleLength);
  const int end = int(kept.size());
  return {.text = kept, .caret = end, .anchor = end};
}

QString codeFieldText(const QString& input, int length)
{
  QString out;
  for (QChar c : persianToLatin(input)) {
    if (c >= u'0' && c <= u'9')
      out += c;
    if (out.size() >= length)
      break;
  }
  // The loop tests the length after a character is handled, so a `length` of 0 with input "5" has
  // already stored one digit, which is cut here. A negative count would make `left` return the
  // whole string, hence the floor of 0.
  return out.left(std::max(0, length));
}

QColor iconTileColor(char32_t codePoint)
{
  static constexpr std::array<QRgb, 10> kPalette = {0xFF0A84FF, 0xFF34C759, 0xFFFF9500, 0xFFAF52DE,
                                                    0xFFFF2D55, 0xFF5856D6, 0xFF30B0C7, 0xFFFF3B30,
                                                    0xFF8E8E93, 0xFF00C7BE};
  // Code point 57669 gives index 9, the last entry.
  return QColor::fromRgba(kPalette[codePoint % kPalette.size()]);
}

QColor iconTileTop(const QColor& color)
{
  // Each channel moves 12 % of its distance to 255, so 10 becomes 39 (10 + 29.4, rounded) and 255
  // stays; the result cannot pass 255.
  const auto mix = [](int c) { return int(std::lround(c + (255 - c) * 0.12)); };
  return QColor(mix(color.red()), mix(color.green()), mix(color.blue()), color.alpha());
}

QString textMenuIcon(TextMenuItem item)
{
  switch (item) {
  case TextMenuItem::cut:
    return QStringLiteral("content_cut");
  case TextMenuItem::copy:
    return QStringLiteral("content_copy");
  case TextMenuItem::paste:
    return QStringLiteral("content_paste");
  case TextMenuItem::selectAll:
    return QStringLiteral("select_all");
  case TextMenuItem::searchWeb:
    return QStringLiteral("travel_explore");
  case TextMenuItem::share:
    return QStringLiteral("ios_share");
  case TextMenuItem::lookUp:
    return QStringLiteral("manage_search");
  case TextMenuItem::other:
    break;
  }
  return QStringLiteral("more_horiz");
}

QString textMenuLabel(TextMenuItem item, bool fa)
{
  switch (item) {
  case TextMenuItem::cut:
    return fa ? QStringLiteral("برش") : QStringLiteral("Cut");
  case TextMenuItem::copy:
    return fa ? QStringLiteral("کپی") : QStringLiteral("Copy");
  case TextMenuItem::paste:
    return fa ? QStringLiteral("جای\u200Cگذاری") : QStringLiteral("Paste");
  case TextMenuItem::selectAll:
    return fa ? QStringLiteral("انتخاب همه") : QStringLiteral("Select all");
  case TextMenuItem::searchWeb:
    return fa ? QStringLiteral("جستجو در وب") : QStringLiteral("Search Web");
  case TextMenuItem::share:
    return fa ? QStringLiteral("اشتراک\u200Cگذاری") : QStringLiteral("Share");
  case TextMenuItem::lookUp:
    return fa ? QStringLiteral("جستجو") : QStringLiteral("Look Up");
  case TextMenuItem::other:
    break;
  }
  return {};
}

} // namespace quorel
