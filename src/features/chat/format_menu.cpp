/*
 * Supplies the entries and labels of a formatting menu and does the text edits behind them. A
 * selection comes as two offsets in either order, and validRange is the common gate for offering
 * an entry and for wrapping. Plain entries pass their mark to wrapSelection on both sides. A link
 * takes its closing part from linkAfter, whose address should first have gone through linkAddress.
 */
#include "features/chat/format_menu.h"

#include "text/ecma_regex.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel::chat {

namespace {

struct Label
{
  QStringView key;
  QStringView en;
  QStringView fa;
};

// The first seven keys must match those in formatEntries(), since formatLabel finds a label by
// comparing keys and returns an empty text when none fits.
constexpr Label kLabels[] = {
    {u"bold", u"Bold", u"پررنگ"},
    {u"italic", u"Italic", u"کج"},
    {u"underline", u"Underline", u"زیرخط"},
    {u"strike", u"Strikethrough", u"خط‌خورده"},
    {u"mono", u"Monospace", u"کد"},
    {u"spoiler", u"Spoiler", u"پنهان"},
    {u"link", u"Link", u"پیوند"},
    {u"url", u"Link address", u"نشانی پیوند"},
    {u"ok", u"OK", u"تأیید"},
    {u"cancel", u"Cancel", u"انصراف"},
};

bool validRange(const QString& text, int start, int end)
{
  // Offsets count UTF-16 units. Once neither is negative, checking the larger one against the
  // length covers both; an empty text never passes, as two different offsets need at least one
  // character.
  return start >= 0 && end >= 0 && start != end && std::max(start, end) <= text.size();
}

} // namespace

const QList<FormatEntry>& formatEntries()
{
  // Built once on first use, so the returned reference stays valid for later callers.
  static const QList<FormatEntry> entries{
      {u"bold"_s, u"**"_s, u"format_bold"_s},
      {u"italic"_s, u"_"_s, u"format_italic"_s},
      {u"underline"_s, u"__"_s, u"format_underlined"_s},
      {u"strike"_s, u"~~"_s, u"format_strikethrough"_s},
      {u"mono"_s, u"`"_s, u"code"_s},
      {u"spoiler"_s, u"||"_s, u"visibility_off"_s},
      {u"link"_s, QString(), u"link"_s},
  };
  return entries;
}

QString formatLabel(QStringView key, bool fa)
{
  for (const Label& label : kLabels)
    if (label.key == key)
      return (fa ? label.fa : label.en).toString();
  return {};
}

bool offersFormatting(const QString& text, int start, int end)
{
  return validRange(text, start, end);
}

bool offersLink(const QString& text, int start, int end)
{
  if (!validRange(text, start, end))
    return false;
  // Slicing needs offsets inside the text, so the range check has to come first.
  const QStringView label = QStringView(text).sliced(std::min(start, end), std::abs(end - start));
  return std::none_of(label.begin(), label.end(), [](QChar c) {
    return c == u']' || c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
  });
}

std::optional<Wrapped> wrapSelection(const QString& text, int start, int end, QStringView before,
                                     QStringView after)
{
  if (!validRange(text, start, end))
    return std::nullopt;
  const int s = std::min(start, end);
  const int e = std::max(start, end);
  Wrapped w;
  w.text.reserve(text.size() + before.size() + after.size());
  w.text.append(QStringView(text).first(s))
      .append(before)
      .append(QStringView(text).sliced(s, e - s))
      .append(after)
      .append(QStringView(text).sliced(e));
  // The selection moves right by the length of the opening mark. Selecting 2 to 6 in "a word" with
  // "**" gives "a **word**" and the selection 4 to 8; passing 6 and 2 gives the same.
  w.selectionStart = s + int(before.size());
  w.selectionEnd = w.selectionStart + (e - s);
  return w;
}

std::optional<QString> linkAddress(const QString& answer)
{
  static const QRegularExpression pattern = text::ecmaRegex(u"^https?://\\S+$");
  // The cleaned text is used both for the match and for the result, so what was checked is what
  // gets inserted.
  const QString trimmed = text::withoutLoneSurrogates(text::ecmaTrimmed(answer).toString());
  if (!pattern.match(trimmed).hasMatch())
    return std::nullopt;
  QString address = trimmed;
  // Only the closing bracket would end the address early in the markup, so "x_(y)" becomes
  // "x_(y%29" and the opening one stays.
  address.replace(u')', u"%29"_s);
  return address;
}

QString linkAfter(const QString& address)
{
  // Adds the address unchanged, so a raw ")" in it would close the link too soon.
  return u"]("_s + address + u")"_s;
}

} // namespace quorel::chat
