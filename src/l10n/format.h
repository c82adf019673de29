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

/// True for an image type that can be shown as a picture (not SVG, not Photoshop).
bool isImageMime(const QString& mime);
/// True exactly for "audio/" types.
bool isAudioMime(const QString& mime);

/// The number of emoji in a text made of emoji only (at most 64 UTF-16 units), else 0.
int emojiOnlyCount(const QString& text);

} // namespace quorel
