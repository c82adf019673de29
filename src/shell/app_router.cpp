/*
 * Decides where each navigation ends up. navigate() starts a resolve() chain, which asks
 * redirect() about one address after another until it answers none; land() then commits that
 * address and rebuilds the pages. The steps are coroutines, so a newer navigation may start or the
 * router may be destroyed while one waits; a generation counter and a shared alive flag are
 * checked for that. Lookups of a room's type go through textWithin(), which limits their time.
 */
#include "shell/app_router.h"

#include "base/log.h"

#include <QCoro/QCoroSignal>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// Settles once: with the task's answer or with none when the time runs out.
class TextRace : public QObject
{
  Q_OBJECT
public:
  // The first call wins: an answer after the timeout changes nothing. The value is stored before
  // the signal, so a waiter resumed by it reads the final result.
  void settle(std::optional<QString> value)
  {
    if (done)
      return;
    done = true;
    this->value = std::move(value);
    emit settled();
  }
  bool done = false;
  std::optional<QString> value;

signals:
  void settled();
};

// Nobody waits for the returned task. The coroutine holds a share of the race, so an answer that
// comes after the time limit still finds a live object.
QCoro::Task<> feedRace(QCoro::Task<std::optional<QString>> task, std::shared_ptr<TextRace> race)
{
  try {
    std::optional<QString> value = co_await std::move(task);
    race->settle(std::move(value));
  } catch (...) {
    race->settle(std::nullopt);
  }
}

// Four to sixteen letters or digits: "/r/abc" is no referral link, "/r/abcd/" gives the code
// "abcd".
const QRegularExpression kReferral(u"^/r/([A-Za-z0-9]{4,16})/?$"_s);

QString encodedPath(const QString& location)
{
  return QUrl(location).path(QUrl::FullyEncoded);
}

/// Handle links ("/@name/...") and bot start links ("/mybot?start=x") as "/resolve/..."; none
/// for any other location.
std::optional<QString> resolveLink(const QString& location)
{
  const QUrl url(location);
  const QString path = url.path(QUrl::FullyEncoded);
  const QUrlQuery query(url);
  const QStringList segments = path.split(u'/', Qt::SkipEmptyParts);
  const bool handle = path.startsWith(u"/@") && path.size() > 2;
  bool botStart = false;
  if (!handle && segments.size() == 1 && !isReservedSegment(segments.constFirst().toLower())) {
    for (const QString& key : {u"start"_s, u"startattach"_s, u"startapp"_s, u"choose"_s})
      botStart = botStart || query.hasQueryItem(key);
  }
  if (!handle && !botStart)
    return std::nullopt;
  // The prefix goes, two characters for a handle and one for a bot: "/@shop/menu?start=x" leaves
  // "shop" and "menu" and becomes "/resolve/shop?app=menu&start=x".
  const QStringList parts = path.mid(handle ? 2 : 1).split(u'/');
  QStringList items;
  if (parts.size() >= 2 && !parts.at(1).isEmpty())
    items << u"app="_s + parts.at(1);
  for (const QString& key : {u"start"_s, u"startattach"_s, u"choose"_s, u"startapp"_s, u"post"_s,
                             u"profile"_s, u"review"_s, u"apply"_s}) {
    if (query.hasQueryItem(key))
      items << key + u'=' + query.queryItemValue(key, QUrl::FullyEncoded);
  }
  QString target = u"/resolve/"_s + parts.constFirst();
  if (!items.isEmpty())
    target += u'?' + items.join(u'&');
  return target;
}

/// A call page opened from outside: it neither rings nor turns the camera on, and asks before
/// it joins ("outside=1"). Any other location as it is.
QString outsideLocation(const QString& location)
{
  QUrl url(location);
  if (!url.path(QUrl::FullyEncoded).startsWith(u"/call/"))
    return location;
  QUrlQuery query(url);
  for (const QString& key : {u"ring"_s, u"video"_s, u"outside"_s})
    query.removeAllQueryItems(key);
  query.addQueryItem(u"outside"_s, u"1"_s);
  url.setQuery(query);
  return url.toString(QUrl::FullyEncoded);
}

} // namespace

QCoro::Task<std::optional<QString>> textWithin(QCoro::Task<std::optional<QString>> task,
                                               Clock& clock, int ms)
{
  auto race = std::make_shared<TextRace>();
  std::unique_ptr<ClockTimer> timer = clock.createTimer();
  timer->setSingleShot(true);
  QObject::connect(timer.get(), &ClockTimer::timeout, race.get(),
                   [r = race.get()] { r->settle(std::nullopt); });
  timer->start(ms);
  feedRace(std::move(task), race);
  // The task may have settled during feedRace(); the signal is then already past and waiting for
  // it would never end.
  if (!race->done) {
    auto settled = qCoro(race.get(), &TextRace::settled);
    co_await settled;
  }
  co_return race->value;
}

// Router, facts, referral and clock are held by reference, so they must outlive this object.
AppRouter::AppRouter(Router& router, RouteFacts& facts, std::shared_ptr<PrefsStore> store,
                     Referral& referral, Clock& clock, QObject* parent)
    : QObject(parent)
    , router_(router)
    , facts_(facts)
    , store_(std::move(store))
    , referral_(referral)
    , clock_(clock)
    , signedIn_(facts.signedIn())
    , needsSetup_(facts.needsSetup())
    , signedInSeen_(signedIn_)
{
  router_.setGuard(this);
  connect(&facts_, &RouteFacts::sessionChanged, this, &AppRouter::onSessionChanged);
}

// Coroutines still waiting hold their own share of the flag and stop when they find it false,
// without touching members.
AppRouter::~AppRouter()
{
  *alive_ = false;
  if (router_.guard() == this)
    router_.setGuard(nullptr);
}

void AppRouter::start()
{
  navigate(lastPlace(*store_, clock_.now()));
}

void AppRouter::openLink(const QString& link)
{
  firstNavigation_ = false;
  const QString location = outsideLocation(link);
  // A link from outside was meant: signed out, it waits for the sign-in whatever it names,
  // not only the links the redirect keeps. Guest links need no sign-in and a referral link has
  // done its work once its code is kept.
  const QString path = encodedPath(location);
  if (!signedIn_ && !path.startsWith(u"/guest/") && !kReferral.match(path).hasMatch() &&
      path != u"/login")
    remembered_ = location;
  router_.go(location);
}

void AppRouter::refresh()
{
  if (!router_.location().isEmpty())
    navigate(router_.location());
}

void AppRouter::onSessionChanged()
{
  const bool signedIn = facts_.signedIn();
  const bool needsSetup = facts_.needsSetup();
  if (signedIn == signedIn_ && needsSetup == needsSetup_)
    return;
  signedIn_ = signedIn;
  needsSetup_ = needsSetup;
  refresh();
}

void AppRouter::navigate(const QString& location)
{
  // The new number makes older chains stale; they stop at their next check without landing.
  resolve(location, ++generation_, alive_);
}

// Takes its arguments by value, since they must outlast the caller. Example, signed in at "/login"
// when nothing else applies: the first step gives "/", the second none, and "/" lands.
QCoro::Task<> AppRouter::resolve(QString location, quint64 generation, std::shared_ptr<bool> alive)
{
  ++pending_;
  QStringList seen{location};
  QString current = location;
  for (int hop = 1;; ++hop) {
    std::optional<QString> next;
    // A step that throws a std::exception leaves next empty, so the chain lands on the current
    // address.
    try {
      auto step = redirect(current);
      next = co_await step;
    } catch (const std::exception& error) {
      if (*alive)
        logFailure(u"router: ", QString::fromUtf8(error.what()));
    }
    if (!*alive)
      co_return;
    if (generation != generation_) {
      --pending_;
      co_return;
    }
    if (!next) {
      --pending_;
      land(current);
      co_return;
    }
    // The list starts with the first address, so a step that answers its own address stops here
    // too. At most nine answers are followed; a tenth stops the chain even if it is new.
    if (seen.contains(*next) || hop >= kMaxRedirects) {
      --pending_;
      logFailure(u"router: ", u"redirect loop at "_s + *next);
      emit loopStopped(*next);
      // A window that shows nothing yet still needs a page.
      if (router_.location().isEmpty())
        land(signedIn_ ? u"/"_s : u"/login"_s);
      co_return;
    }
    seen << *next;
    current = *next;
  }
}

// The order matters: routePages() reads the side list that record() has just updated, and the
// signals come last so that listeners find the new location and pages.
void AppRouter::land(const QString& location)
{
  router_.commit(location);
  sideList_.record(location, facts_);
  rememberPlace(*store_, location, clock_.now());
  pages_ = routePages(location, facts_, sideList_);
  emit pagesChanged();
  emit landed(location);
}

// Asks the local cache first, then the server, so the answer can take up to 3 + 8 = 11 seconds.
// Without an answer the room counts as no community, but that is not cached, and the next visit
// asks again.
QCoro::Task<bool> AppRouter::isCommunity(qint64 room)
{
  if (const auto cached = communities_.constFind(room); cached != communities_.cend())
    co_return *cached;
  std::shared_ptr<bool> alive = alive_;
  std::optional<QString> kind;
  if (facts_.hasAccount()) {
    auto lookup = facts_.localRoomType(room);
    auto limited = textWithin(std::move(lookup), clock_, kLocalLookupMs);
    kind = co_await limited;
    if (!*alive)
      co_return false;
  }
  if (!kind) {
    auto lookup = facts_.remoteRoomKind(room);
    auto limited = textWithin(std::move(lookup), clock_, kRemoteKindMs);
    kind = co_await limited;
    if (!*alive)
      co_return false;
  }
  if (!kind)
    co_return false;
  const bool community = *kind == u"community";
  communities_.insert(room, community);
  co_return community;
}

// The first check that applies answers, and those that wait for lookups come last. The location is
// a reference used across waits, so the caller must keep the string until the task ends; resolve()
// does so with its own copy.
QCoro::Task<std::optional<QString>> AppRouter::redirect(const QString& location)
{
  static const QRegularExpression kRoom(u"^/rooms/([0-9A-Za-z]+)/?$"_s);
  std::shared_ptr<bool> alive = alive_;
  const QString path = encodedPath(location);

  // 1. Guest links work signed in or out.
  if (path.startsWith(u"/guest/"))
    co_return std::nullopt;
  // 2. Referral links keep their code and go on.
  if (const QRegularExpressionMatch referral = kReferral.match(path); referral.hasMatch()) {
    referral_.set(referral.captured(1));
    facts_.referralSet(referral_.code());
    co_return signedIn_ ? u"/"_s : u"/login"_s;
  }

  if (!signedIn_) {
    // After a sign-out only handle and invite links are kept here, so the page that was open then,
    // say "/explore", does not come back at the next sign-in.
    if (path.startsWith(u"/@") || path.startsWith(u"/invite/") ||
        (!signedInSeen_ && isLink(location)))
      remembered_ = location;
    if (path == u"/login")
      co_return std::nullopt;
    co_return u"/login"_s;
  }

  signedInSeen_ = true;
  const bool needsSetup = facts_.needsSetup();
  // The link waits until a display name is set. It is cleared before it is returned, so the next
  // step does not replay it.
  if (remembered_ && !needsSetup) {
    const QString link = *std::exchange(remembered_, std::nullopt);
    firstNavigation_ = false;
    if (link != location)
      co_return link;
  }
  // Used up by the first signed-in step that gets here: only an opening "/" can turn into
  // "/explore", and a later "/" stays.
  if (firstNavigation_) {
    firstNavigation_ = false;
    if (path == u"/" && facts_.lastSection() == u"explore")
      co_return u"/explore"_s;
  }
  if (std::optional<QString> resolve = resolveLink(location))
    co_return resolve;
  if (needsSetup)
    co_return path == u"/setup" ? std::nullopt : std::optional<QString>(u"/setup"_s);

  // An answer equal to the location would trip the loop guard, so none has to mean that the
  // address stands.
  auto canonicalTask = facts_.canonicalLocation(location);
  const std::optional<QString> canonical = co_await canonicalTask;
  if (!*alive)
    co_return std::nullopt;
  if (canonical)
    co_return canonical;

  const QStringList segments = pathSegments(location);
  if (segments.size() == 1) {
    const std::optional<PublicPage> page = facts_.pageOf(segments.constFirst());
    // An unknown kind counts as community here, so only a room known to be something else, and
    // stored locally, leaves its public page for the chat.
    if (page && !page->user && facts_.kindOf(page->id).value_or(u"community"_s) != u"community" &&
        facts_.hasAccount()) {
      auto lookup = facts_.localRoomType(page->id);
      auto limited = textWithin(std::move(lookup), clock_, kLocalLookupMs);
      const std::optional<QString> stored = co_await limited;
      if (!*alive)
        co_return std::nullopt;
      if (stored)
        co_return u"/rooms/"_s + facts_.roomPid(page->id).value_or(QString::number(page->id));
    }
  }

  if (const QRegularExpressionMatch room = kRoom.match(path); room.hasMatch()) {
    const qint64 id = facts_.roomOf(room.captured(1));
    if (id > 0) {
      auto asking = isCommunity(id);
      const bool community = co_await asking;
      if (!*alive)
        co_return std::nullopt;
      if (community) {
        // A jump below 1 names no post: for a community, "/rooms/4" leads to the room's page and
        // "/rooms/4?jump=7" to post 7.
        const qint64 jump = jumpOf(location, facts_);
        co_return jump < 1 ? facts_.roomPath(id) : facts_.postPath(id, jump);
      }
    }
  }

  if (path == u"/login")
    co_return u"/"_s;
  co_return std::nullopt;
}

std::unique_ptr<AppRouter> makeAppRouter(Scope& scope)
{
  return std::make_unique<AppRouter>(scope.read(routerProvider), scope.read(routeFactsProvider),
                                     scope.read(sharedPrefsProvider).store,
                                     scope.read(referralProvider), scope.read(clockProvider));
}

const Provider<AppRouter> appRouterProvider{makeAppRouter, "appRouter"};

} // namespace quorel

#include "app_router.moc"
