#pragma once

// Length limits of what the user types: counted in code points, never in UTF-16 units, and cut
// only between whole characters (an emoji outside the Basic Multilingual Plane is one character
// though it takes two units; a flag, a family emoji or a letter with its marks is kept or left
// out whole).
//
//   text::codePoints(u"😀a"_s);                       // 2
//   int cursor = 5;
//   const QString kept = text::fitToLimit(typed, 40, &cursor);   // cut where the user typed
//
// Fields take a limit in QML through the kit's `TextLimit.maximum` (kit/qml/text_limit.h).

#include <QString>
#include <QStringView>

namespace quorel::text {

/// The length the limits count: code points (an unpaired surrogate counts as one).
qsizetype codePoints(QStringView text);

/// `text` brought to at most `limit` code points without cutting a character or a cluster
/// shown as one (a flag, a family emoji, a letter with its marks). What is too much goes from
/// just before `*cursor`, where the user typed or pasted, or from the end when there is no
/// cursor or too little stands before it; `*cursor` then tells its place in the text kept.
QString fitToLimit(const QString& text, qsizetype limit, int* cursor = nullptr);

} // namespace quorel::text
