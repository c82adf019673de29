#pragma once

// The presence dot on an avatar: its colour, whether it is a hollow ring, and the white bar
// of "busy".

#include "ui/qml/tokens.h"

#include <QColor>
#include <QString>

namespace quorel {

struct PresenceLook
{
  QColor color;
  /// A transparent circle with a 1.5-pixel grey border (not online, or invisible).
  bool hollow = false;
  /// A white bar across the dot (busy and online).
  bool bar = false;
};

/// The dot's colour: grey unless online; grey for "invisible", 0xFFB68D25 for "away",
/// `presenceBusy` for "busy", `presenceOnline` for anything else.
QColor presenceColor(const Tokens& tokens, bool online, const QString& presence);
PresenceLook presenceLook(const Tokens& tokens, bool online, const QString& presence);
/// 14 on avatars of 40 pixels or more, else 10.
int presenceDiameter(qreal avatarSize);

} // namespace quorel
