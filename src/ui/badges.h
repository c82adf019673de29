#pragma once

// Badges beside names: verification marks, business trust badges and room-kind icons, as
// icon names of the Material set (drawn by Icon in module Quorel.Ui) and colours.

#include <QColor>
#include <QString>

#include <optional>

namespace quorel {

/// An icon of the Material set: its name and variant ("filled", "outlined", "round").
struct IconRef
{
  QString name;
  QString variant;
  bool operator==(const IconRef&) const = default;
};

/// The colour of a verification mark: "blue", "gold" or "gray" (exactly); nothing otherwise.
std::optional<QColor> verifiedColor(const QString& name);

struct BusinessBadge
{
  IconRef icon;
  QColor color;
  QString label;
};

/// A business badge by its code, labelled in Persian (`fa`) or English; a code outside the
/// table is a grey label icon with the code itself as its label.
BusinessBadge businessBadge(bool fa, const QString& code);

/// The icon of a room's kind: a robot for a bot, else a megaphone for "channel", a hash sign
/// for "group", a forum icon for "community"; nothing for any other kind.
std::optional<IconRef> roomTypeIcon(const QString& kind, bool bot);

} // namespace quorel
