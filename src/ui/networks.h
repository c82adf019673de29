#pragma once

// Outside networks as the interface shows them: a network's name in the interface language and
// the look of its badge (a colour, an icon of the Material set, a short mark), by the bridge's
// network id ("telegram", "whatsapp", ...). Ids are compared exactly; an id outside the tables
// still gets a name (its first letter upper-cased) and a neutral grey badge with a link icon.
//
//   networkName(s, u"instagram"_s)        // "Instagram Direct" / "دایرکت اینستاگرام"
//   networkStyle(u"slack"_s).colour       // 0xFF4A154B, icon "tag"
//   networkLogo(u"bale"_s)                // ":/quorel/assets/networks/bale.png"

#include "ui/badges.h"

#include <QColor>
#include <QString>

namespace quorel {

class S;

/// The display name of a network; "" for the empty id.
QString networkName(const S& s, const QString& id);

struct NetworkStyle
{
  QColor colour;
  IconRef icon;
  /// One or two characters standing for the network.
  QString mark;
  bool operator==(const NetworkStyle&) const = default;
};

/// The badge's look of a network; the grey link style for an id outside the table.
NetworkStyle networkStyle(const QString& id);

/// The resource path of the network's logo picture, for the networks that have one
/// (telegram, whatsapp, instagram, bale, rubika, eitaa); "" for the others.
QString networkLogo(const QString& id);

} // namespace quorel
