/*
 * Chooses the presence dot's colour, shape and size, with being offline overriding any stated
 * presence.
 */
#include "ui/qml/presence.h"

namespace quorel {

namespace {

const QRgb kGrey = 0xFF6C727A;

} // namespace

QColor presenceColor(const Tokens& tokens, bool online, const QString& presence)
{
  if (!online || presence == u"invisible")
    return QColor::fromRgba(kGrey);
  if (presence == u"away")
    return QColor::fromRgba(0xFFB68D25);
  if (presence == u"busy")
    return tokens.presenceBusy();
  return tokens.presenceOnline();
}

PresenceLook presenceLook(const Tokens& tokens, bool online, const QString& presence)
{
  PresenceLook look;
  look.color = presenceColor(tokens, online, presence);
  look.hollow = !online || presence == u"invisible";
  // Never true together with `hollow`: someone busy but offline gets a hollow grey dot without a
  // bar.
  look.bar = online && presence == u"busy";
  return look;
}

int presenceDiameter(qreal avatarSize)
{
  return avatarSize >= 40 ? 14 : 10;
}

} // namespace quorel
