#pragma once

// The one way to show stories full screen: the viewer (StoryViewer.qml) on the window's root
// navigator, over everything.
//
//   openStories(scope, {group}, 0);                   // one person's stories
//   openStories(scope, others, 2);                    // from the third author on
//   openStories(scope, {group}, 0, highlight);        // a highlight
//   co_await routeAnswer(route);                      // the route closes with the viewer

#include "chat/api/highlights_api.h"
#include "chat/api/stories_api.h"

#include <QList>
#include <QMetaType>

#include <optional>

namespace quorel {

class NavRoute;
class Scope;

/// What the viewer plays, as its route hands it over.
struct StoryViewerInput
{
  QList<StoryGroup> groups;
  int initialGroup = 0;
  std::optional<StoryHighlight> highlight;
};

/// Pushes the viewer (fading in over 260 ms while growing from 92 %, out over 200 ms):
/// `groups` from `initialGroup` on, or the stories of `highlight`. The route, or null when
/// there is nothing to play.
NavRoute* openStories(Scope& scope, QList<StoryGroup> groups, int initialGroup,
                      std::optional<StoryHighlight> highlight = std::nullopt);

} // namespace quorel

Q_DECLARE_METATYPE(quorel::StoryViewerInput)
