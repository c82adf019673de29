/*
 * Works on the phone field's text as plain strings, with no state kept between calls. Typed text
 * is first reduced to ASCII digits and spaces by filterPhoneInput(); phoneReport() counts on that,
 * since it skips digits of other scripts. spacedPhone() goes the other way, from a full number to
 * a readable one.
 */
#include "pickers/phone_input.h"

#include "l10n/format.h"

#include <algorithm>

namespace quorel {

namespace {

bool isAnyDigit(QChar c)
{
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') || (u >= 0x06F0 && u <= 0x06F9) || (u >= 0x0660 && u <= 0x0669);
}

} // namespace

QString filterPhoneInput(const QString& text, int nationalDigits)
{
  QString kept;
  kept.reserve(text.size());
  for (QChar c : text) {
    if (isAnyDigit(c) || c == u' ')
      kept += c;
  }
  // The bound at 0 matters because left() with a negative length returns the whole text.
  return persianToLatin(kept).left(std::max(0, nationalDigits + 3));
}

QString phoneReport(const QString& text, const QString& dial, int nationalDigits)
{
  QString digits;
  for (QChar c : text) {
    if (c >= u'0' && c <= u'9')
      digits += c;
  }
  // One zero goes, no more: with 10 national digits "09123456789" passes, while "00912345678"
  // still has 10 digits after the cut and passes too.
  if (digits.startsWith(u'0'))
    digits.remove(0, 1);
  if (digits.size() != nationalDigits)
    return {};
  return u'+' + dial + digits;
}

QString spacedPhone(const QString& international, const QStringList& dials)
{
  if (international.size() < 2 || !international.startsWith(u'+'))
    return international;
  const QString digits = international.mid(1);
  for (const QChar c : digits) {
    if (c < u'0' || c > u'9')
      return international;
  }
  QString dial;
  // The dialling code must leave at least one digit after it. Of "9" and "98", "98912" takes "98".
  for (const QString& d : dials) {
    if (!d.isEmpty() && d.size() > dial.size() && d.size() < digits.size() && digits.startsWith(d))
      dial = d;
  }
  if (dial.isEmpty())
    return international;
  const QString national = digits.mid(dial.size());
  QString out = u'+' + dial;
  qsizetype at = 0;
  while (at < national.size()) {
    const qsizetype left = national.size() - at;
    // Ten digits are cut with 10, 7 and 4 left, giving 3, 3 and 4; eight give 3, 3 and 2.
    const qsizetype take = left == 4 ? 4 : std::min<qsizetype>(3, left);
    out += u' ' + national.mid(at, take);
    at += take;
  }
  return out;
}

} // namespace quorel
