#pragma once

// Screens still to come show a marked placeholder until they are built. A
// placeholder names its screen in the user's language, never the address's arguments or the
// application's own keys: these are the names, by screen id, and the screen each part of the
// home screen stands for.
//
//   screenName(u"businesses"_s)            // {"Businesses", "کسب‌وکارها"}
//   exploreScreen({u"user"_s, {}})          // "profile"

#include "features/home/home_rules.h"

#include <QString>
#include <QStringList>

namespace quorel::home {

struct ScreenName
{
  QString en;
  QString fa;
};

/// The name of `screen`; empty texts for an id that names no screen.
ScreenName screenName(const QString& screen);
/// Every id that has a name.
QStringList namedScreens();

/// The screen of an explore place ("forYou", "businesses", "ad", ...; a person is "profile").
QString exploreScreen(const ExplorePlace& place);
/// The screen of the list column (wide) or the single column (narrow). The explore tab shows
/// the feed section it is on, else Explore.
QString contentScreen(Content content, const ExplorePlace& place, int tab);
/// The screen of the wide layout's detail pane ("" for the empty pane and a side page).
QString detailScreen(Detail detail, const ExplorePlace& place);
/// The screen of a system room of `kind` ("inbox", "starred"; anything else is the history).
QString systemRoomScreen(const QString& kind);

} // namespace quorel::home
