#pragma once

// The rules of the phone number field: what may be typed, and the number it reports.
//
//   filterPhoneInput(u"۰۹۱۲ 345-67", 10)    -> "0912 34567"   (Persian digits as Latin)
//   phoneReport(u"0912 345 6789", u"98", 10) -> "+989123456789"
//   phoneReport(u"912 345 678", u"98", 10)   -> ""             (incomplete)
//   spacedPhone(u"+989123456789", {u"98"})   -> "+98 912 345 6789"

#include <QString>
#include <QStringList>

namespace quorel {

/// Keeps only digits (ASCII, Persian, Arabic-Indic) and spaces, turns the digits into ASCII
/// ones and cuts the text to `nationalDigits` + 3 characters (room for a leading 0 and two
/// spaces).
QString filterPhoneInput(const QString& text, int nationalDigits);

/// The complete international number ("+", the dialling code, the national digits) when the
/// text's ASCII digits, less one leading 0, number exactly `nationalDigits`; otherwise empty.
QString phoneReport(const QString& text, const QString& dial, int nationalDigits);

/// An international number ("+" and digits) as people read it: the dialling code of `dials`
/// that starts it (the longest that does), then the national digits in groups of three with
/// a last group of four where a single digit would be left over ("+98 912 345 6789",
/// "+971 501 234 567"). Without a known dialling code the digits follow the "+" ungrouped; a
/// text that is not such a number comes back unchanged.
QString spacedPhone(const QString& international, const QStringList& dials);

} // namespace quorel
