/*
 * Hands the story groups, the starting group and the highlight to the viewer's QML page as one
 * input value, and pushes that page as an overlay route on the root navigator.
 */
#include "features/stories/story_open.h"

#include "kit/navigator.h"

#include <QColor>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

NavRoute* openStories(Scope& scope, QList<StoryGroup> groups, int initialGroup,
                      std::optional<StoryHighlight> highlight)
{
  if (groups.isEmpty())
    return nullptr;
  // Moves from the parameters, so the empty check has to come first.
  StoryViewerInput input{std::move(groups), initialGroup, std::move(highlight)};
  auto route = NavRoute::make(NavRoute::Kind::Overlay,
                              QUrl(u"qrc:/Quorel/Features/Stories/StoryViewer.qml"_s),
                              {{u"input"_s, QVariant::fromValue(std::move(input))}},
                              {{u"barrier"_s, QColor(Qt::black)},
                               {u"enterMs"_s, 260},
                               {u"leaveMs"_s, 200},
                               {u"enterScale"_s, 0.92}});
  route->setName(u"storyViewer"_s);
  route->setDismissible(false);
  return scope.read(rootNavigatorProvider).push(std::move(route));
}

} // namespace quorel
