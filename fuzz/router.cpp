// The router's address parser: an address (the input's text after its first byte) through one
// redirect step and into the pages it shows, signed in or out (the first byte), with the
// public ids and room kinds of a small fixed world; the same address read as an explore place.

#include "kit/router.h"
#include "base/clock.h"
#include "base/prefs_store.h"
#include "features/explore/explore_location.h"
#include "fuzz_support.h"
#include "kit/nav_trail.h"
#include "shell/app_router.h"
#include "shell/places.h"
#include "shell/referral.h"
#include "shell/route_facts.h"
#include "shell/route_table.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cstdio>
#include <cstdlib>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

class Facts final : public RouteFacts
{
public:
  bool in = false;
  bool guest = false;
  bool signedIn() const override { return in; }
  // A first byte of 2 sets `guest` without `in`, so no setup is asked for; 3 sets both.
  bool needsSetup() const override { return in && guest; }
  qint64 roomOf(const QString& id) const override
  {
    return id == u"Ab12cd34"_s ? 7 : RouteFacts::roomOf(id);
  }
  std::optional<PublicPage> pageOf(const QString& segment) const override
  {
    if (segment.compare(u"sara"_s, Qt::CaseInsensitive) == 0)
      return PublicPage{.id = 2, .user = true};
    if (segment.compare(u"news"_s, Qt::CaseInsensitive) == 0)
      return PublicPage{.id = 9, .user = false};
    return RouteFacts::pageOf(segment);
  }
  std::optional<PostRef> postOf(const QString& code) const override
  {
    if (code == u"Zq9"_s)
      return PostRef{.room = 9, .seq = 4};
    return RouteFacts::postOf(code);
  }
  std::optional<QString> kindOf(qint64 room) const override
  {
    // Room 9 has to stay consistent: `news`, the post code and localRoomType() all lead to this
    // community.
    if (room == 9)
      return u"community"_s;
    return RouteFacts::kindOf(room);
  }
  QCoro::Task<std::optional<QString>> localRoomType(qint64 room) override
  {
    co_return room == 9 ? std::optional(u"community"_s) : std::nullopt;
  }
  QCoro::Task<std::optional<QString>> remoteRoomKind(qint64 room) override
  {
    // Odd rooms are channels and even ones have no kind, so callers meet both answers.
    co_return room % 2 ? std::optional(u"channel"_s) : std::nullopt;
  }
};

// Member order matters: the later members are built from the earlier ones.
struct World
{
  FakeClock clock;
  NavTrail trail;
  Router router{trail};
  Facts facts;
  std::shared_ptr<PrefsStore> store = PrefsStore::open(fuzz::scratchDir() + u"/prefs.json"_s);
  Referral referral{store};
  AppRouter app{router, facts, store, referral, clock};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0)
    return 0;
  // Built at the first input, when the scratch folder exists, and never destroyed. Its state
  // carries over between inputs, so the two flags are set anew each time.
  static World& world = *new World;
  world.facts.in = data[0] & 1;
  world.facts.guest = data[0] & 2;
  const QString location = QString::fromUtf8(fuzz::bytes(data + 1, size - 1));

  bool done = false;
  // The lambda captures nothing, because the closure is gone after this statement while the
  // coroutine may still be suspended. Its parameters live in the coroutine's frame. `done` refers
  // to a local, so the function must not return before the coroutine has ended.
  [](AppRouter& app, QString location, bool& done) -> QCoro::Task<> {
    try {
      (void)co_await app.redirect(location);
    } catch (...) {
    }
    done = true;
  }(world.app, location, done);
  const QDeadlineTimer deadline(5'000);
  while (!done && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // A negative wait means no timer is pending. Otherwise the fake clock jumps straight to the
    // next one, so delays cost no real time.
    if (const qint64 wait = world.clock.msUntilNextTimer(); wait >= 0)
      world.clock.advance(wait);
  }
  // Five real seconds without an end count as a hang; an exception from the redirect does not,
  // since it is swallowed and still sets `done`.
  if (!done) {
    std::fputs("router: the redirect did not end\n", stderr);
    std::abort();
  }

  // Fresh for each input, so no side pages remain from an earlier address.
  SideList sideList;
  sideList.record(location, world.facts);
  (void)routePages(location, world.facts, sideList);
  (void)ExploreLocation::parse(location, world.facts);
  (void)isLink(location);
  (void)tabOfPath(location);
  return 0;
}
