#include "demo_workspace.h"

#include "support/worlds/chat_world.h"
#include "support/worlds/explore_world.h"
#include "test_server.h"

#include <QtCore/QJsonObject>
#include <QtCore/QPointer>

namespace quorel::test {

namespace {

constexpr qint64 kProfileLeila = 46;
constexpr qint64 kProfileArman = 47;

} // namespace

void installDemoProfiles(ExploreWorld& feed, TestServer& server,
                         std::function<bool(const TestRequest&)> authorized)
{
  // Leila's and Arman's personal channels (and the user's own), followed or not as the feed has it
  // now, so that the Follow button turns once the user followed and back once he unfollowed.
  const QPointer<ExploreWorld> world(&feed);
  const auto channel = [world, authorized](qint64 room, qint64 followers, qint64 posts,
                                           qint64 following) {
    return [world, authorized, room, followers, posts, following](const TestRequest& r) {
      if (authorized && !authorized(r))
        return TestResponse::error(401, QStringLiteral("unauthorized"), QStringLiteral("Sign in"));
      const bool follows = world && world->follows(room);
      return TestResponse::json(200, QJsonObject{{"room_id", room},
                                                 {"followers", followers + (follows ? 1 : 0)},
                                                 {"posts", posts},
                                                 {"following_count", following},
                                                 {"following", follows}});
    };
  };
  server.route("GET", QStringLiteral("/api/v1/users/%1/channel").arg(kProfileLeila),
               channel(kDemoLeilaChannel, 1839, 6, 212));
  server.route("GET", QStringLiteral("/api/v1/users/%1/channel").arg(kProfileArman),
               channel(kDemoArmanChannel, 320, 3, 48));
  // The user's own channel, on his own profile.
  server.route("GET", QStringLiteral("/api/v1/users/%1/channel").arg(kDemoUserId),
               channel(kDemoMyChannel, 11, 2, 5));
}

} // namespace quorel::test
