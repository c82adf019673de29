#pragma once

// Digits, counts, sizes, durations and small text rules shared by every screen.
//
// Numbers are held with Latin digits and become Persian digits only when shown in the Persian
// interface. Everything here is pure and never fails.

#include <QString>
#include <QVariant>

#include <chrono>
#include <optional>

namespace quorel {

/// Every ASCII digit replaced by the Persian digit of the same value (U+06F0..U+06F9); every
/// other character kept. Idempotent.
QString persianDigits(const QString& text);

/// Persian and Arabic-Indic digits (U+06F0..U+06F9, U+0660..U+0669) to ASCII digits; every
/// other character kept.
QString persianToLatin(const QString& text);

/// The decimal form of `value` (no grouping) in Persian digits.
QString formatCount(qint64 value);

/// A value as shown: its text form, with Persian digits in the Persian interface. Every
/// non-digit character is kept, so a capped count such as "999+" keeps its plus sign.
QString digits(bool fa, const QVariant& value);

/// `text` through persianDigits in the Persian interface, unchanged otherwise.
QString digitsOf(bool fa, const QString& text);

/// A count in a few characters: up to 999 as it is, then thousands with "K" and millions with
/// "M", one decimal below 10 ("1.3K", "1K", "12K", "2.5M"); Persian digits with `fa`, the
/// suffix stays Latin.
QString compactCount(qint64 count, bool fa);

/// A byte count as "512 B", "1.5 KB", "10 KB", "3.0 MB" (units up to GB).
QString formatSize(qint64 bytes, bool persian);

/// "mm:ss" below one hour, "h:mm:ss" from one hour up; Persian digits with `fa`.
QString formatDuration(std::chrono::milliseconds duration, bool fa = false);

/// The MIME type of a file name by its extension, or nothing for an unknown extension.
std::optional<QString> mimeFromName(const QString& name);

/// The first user-perceived character of the first word, upper-cased; "?" for a blank name.
QString initials(const QString& name);

/// The digits of `text` (Persian and Arabic-Indic digits read as ASCII), grouped by three with
/// ",": "۱۲۳۴۵۶۷" gives "1,234,567"; every other character is dropped.
QString groupThousands(const QString& text);

/// An amount of money held exactly, in thousandths of a rial. Amounts that may carry fractions
/// are read once where they enter (readRialAmount, net/json_read.h) and summed as integers, so
/// a sum never picks up the error of adding reals.
struct RialAmount
{
  qint64 thousandths = 0;

  friend bool operator==(const RialAmount&, const RialAmount&) = default;
};

/// `a` + `b`, or none when the sum leaves the range of a qint64.
std::optional<RialAmount> addRials(RialAmount a, RialAmount b);

/// An amount of rials for display: the digits grouped by three from the right with "٬"
/// (U+066C) and in Persian digits followed by " ریال" in Persian, with "," and followed by
/// " IRR" otherwise. A minus sign stays in front of the grouped digits.
QString formatRial(bool fa, qint64 rials);
/// The amount rounded to whole rials (a half away from zero), then as above.
QString formatRial(bool fa, RialAmount amount);
/// formatRial's text as drawn: in Persian, a negative amount's sign and digits are wrapped in
/// U+2066..U+2069, so right-to-left text keeps the minus in front of the digits; any other
/// text unchanged.
QString drawnRial(bool fa, qint64 rials);
QString drawnRial(bool fa, RialAmount amount);

/// True for an image type that can be shown as a picture (not SVG, not Photoshop).
bool isImageMime(const QString& mime);
/// True exactly for "audio/" types.
bool isAudioMime(const QString& mime);

/// The number of emoji in a text made of emoji only (at most 64 UTF-16 units), else 0.
int emojiOnlyCount(const QString& text);

} // namespace quorel
