#pragma once

// What an avatar without a picture is drawn with: the initials (format.h) on one of seven
// gradients, chosen by a hash of the name that is the same on every run and machine, or by a
// seed the caller gives (the feed passes a room id).

#include <QColor>
#include <QString>

#include <array>
#include <optional>

namespace quorel {

/// A 30-bit hash of the name's UTF-16 code units; never 0 (a 0 becomes 1).
quint32 nameHash(QStringView name);

/// The gradient row for a seed: |seed| modulo 7.
int avatarGradientIndex(qint64 seed);

/// The two colours (top, bottom) of a gradient row (taken modulo 7).
std::array<QColor, 2> avatarGradient(qint64 seed);

/// The seed of an avatar: the given one, else the hash of the name.
qint64 avatarSeed(const QString& name, std::optional<qint64> seed = std::nullopt);

/// Whether the initials are drawn with their faint outline: not when they hold an emoji. An
/// emoji comes from the colour emoji font, whose pictures are no masks that an outline is made
/// from (Qt Quick's outlined text takes each glyph as a mask, and writes a colour picture past
/// the mask's memory).
bool initialsOutlined(const QString& initials);

} // namespace quorel
