#pragma once

// The rules of the phone number field: what may be typed, and the number it reports.
//
//   filterPhoneInput(u"۰۹۱۲ 345-67", 10)    -> "0912 34567"   (Persian digits as Latin)
//   phoneReport(u"0912 345 6789", u"98", 10) -> "+989123456789"
//   phoneReport(u"912 345 678", u"98", 10)   -> ""             (incomplete)

#include <QString>

namespace quorel {

/// Keeps only digits (ASCII, Persian, Arabic-Indic) and spaces, turns the digits into ASCII
/// ones and cuts the text to `nationalDigits` + 3 characters (room for a leading 0 and two
/// spaces).
QString filterPhoneInput(const QString& text, int nationalDigits);

/// The complete international number ("+", the dialling code, the national digits) when the
/// text's ASCII digits, less one leading 0, number exactly `nationalDigits`; otherwise empty.
QString phoneReport(const QString& text, const QString& dial, int nationalDigits);

} // namespace quorel
