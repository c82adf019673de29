/*
 * Answers the router's questions from the window's session, public ids, API client and repository.
 * Plain look-ups go straight to the session or the ids; the three coroutines use the client or the
 * repository and give none when signed out. Paths prefer public names and fall back to the base
 * class. Session changes are passed on as sessionChanged, and referral codes go the other way,
 * into the session.
 */
#include "shell/qml/account_route_facts.h"

#include "account/session_notifier.h"
#include "chat/api/rooms_api.h"
#include "chat/repository_provider.h"
#include "features/home/home_state.h"
#include "net/api_client.h"
#include "net/json_read.h"
#include "net/pids/pid_lookups.h"
#include "net/pids/pids.h"
#include "shell/referral.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

// Keeps references to the scope and to two of its members, so the scope must outlive this object.
AccountRouteFacts::AccountRouteFacts(Scope& scope, QObject* parent)
    : RouteFacts(parent)
    , scope_(scope)
    , session_(scope.read(sessionProvider))
    , pids_(scope.read(pidsProvider))
{
  connect(&session_, &SessionNotifier::changed, this, &RouteFacts::sessionChanged);
  // A code kept before this object existed is handed over here; referralSet() brings the later
  // ones.
  session_.setPendingReferral(scope.read(referralProvider).code());
}

void AccountRouteFacts::referralSet(const QString& code)
{
  session_.setPendingReferral(code);
}

bool AccountRouteFacts::signedIn() const
{
  return session_.session().has_value();
}

// Guests are never asked for a name, and a name of spaces alone counts as missing, since it trims
// to nothing.
bool AccountRouteFacts::needsSetup() const
{
  const std::optional<Session>& session = session_.session();
  return session && !session->profile.isGuest && session->profile.displayName.trimmed().isEmpty();
}

qint64 AccountRouteFacts::roomOf(const QString& id) const
{
  return pids_.roomOf(id);
}

qint64 AccountRouteFacts::userOf(const QString& id) const
{
  return pids_.userOf(id);
}

std::optional<QString> AccountRouteFacts::postCode(qint64 room, qint64 seq) const
{
  return pids_.postCode(room, seq);
}

std::optional<PostRef> AccountRouteFacts::postOf(const QString& code) const
{
  if (const std::optional<Pids::PostRef> post = pids_.postOf(code))
    return PostRef{post->roomId, post->seq};
  return std::nullopt;
}

std::optional<PublicPage> AccountRouteFacts::pageOf(const QString& segment) const
{
  if (const std::optional<Pids::Page> page = pids_.pageOf(segment))
    return PublicPage{page->id, page->isUser};
  return std::nullopt;
}

std::optional<QString> AccountRouteFacts::kindOf(qint64 room) const
{
  return pids_.kindOf(room);
}

std::optional<QString> AccountRouteFacts::roomPid(qint64 room) const
{
  return pids_.roomPid(room);
}

namespace {

// Encodes "/" as well, so a name like "a/b" stays one segment as "a%2Fb" and pathSegments() gets
// it back.
QString segment(const QString& text)
{
  return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QString AccountRouteFacts::roomPath(qint64 room) const
{
  if (const std::optional<QString> page = pids_.roomPage(room); page && !page->isEmpty())
    return u"/"_s + segment(*page);
  return RouteFacts::roomPath(room);
}

QString AccountRouteFacts::userPath(qint64 user) const
{
  if (const std::optional<QString> page = pids_.userPage(user); page && !page->isEmpty())
    return u"/"_s + segment(*page);
  return RouteFacts::userPath(user);
}

// Three forms, best first: page "news" and code "x1" give "/news/post/x1", the code alone gives
// "/post/x1", and without a code the base class builds the path.
QString AccountRouteFacts::postPath(qint64 room, qint64 seq) const
{
  const std::optional<QString> code = pids_.postCode(room, seq);
  if (!code || code->isEmpty())
    return RouteFacts::postPath(room, seq);
  if (const std::optional<QString> page = pids_.postPage(room, seq); page && !page->isEmpty())
    return u"/"_s + segment(*page) + u"/post/"_s + segment(*code);
  return u"/post/"_s + segment(*code);
}

QString AccountRouteFacts::lastSection() const
{
  // Without the preferences store the section is "chats", so the router's first "/" is not turned
  // into "/explore".
  if (!scope_.has(sharedPrefsProvider))
    return u"chats"_s;
  return quorel::lastSection(scope_.read(sharedPrefsProvider));
}

// A navigation may start while a member of the window is being built (the main window's
// services open the first address): the client and cache it asks are no part of that member,
// so their reads are untracked, and a new client or repository does not take the member along.
QCoro::Task<std::optional<QString>> AccountRouteFacts::canonicalLocation(const QString& location)
{
  if (!signedIn())
    co_return std::nullopt;
  HttpClient& api = readUntracked(apiClientProvider);
  auto task = quorel::canonicalLocation(api, pids_, location);
  co_return co_await task;
}

QCoro::Task<std::optional<QString>> AccountRouteFacts::localRoomType(qint64 room)
{
  // The pointer is used only before the wait, since the repository may be gone afterwards.
  ChatRepository* repo = signedIn() ? readUntracked(repositoryProvider).get() : nullptr;
  if (!repo)
    co_return std::nullopt;
  // A repository that goes meanwhile takes its database along; this wait then never ends,
  // and the router's time limit answers instead.
  auto lookup = repo->db().room(room);
  const std::optional<db::Room> stored = co_await lookup;
  // None for a room that is not stored, which makes isCommunity() ask the server.
  co_return stored ? std::optional<QString>(stored->type) : std::nullopt;
}

QCoro::Task<std::optional<QString>> AccountRouteFacts::remoteRoomKind(qint64 room)
{
  if (!signedIn())
    co_return std::nullopt;
  RoomsApi& rooms = readUntracked(roomsApiProvider);
  try {
    auto request = rooms.roomPreview(room);
    const RoomPreview preview = co_await request;
    // A personal room of owner 12 gives "personal:12", which the router never takes for a
    // community.
    if (preview.personal && preview.ownerId)
      co_return u"personal:"_s + QString::number(*preview.ownerId);
    co_return preview.type;
  } catch (const std::exception&) {
    co_return std::nullopt; // unknown: the router treats the room as no community
  }
}

std::unique_ptr<RouteFacts> makeAccountRouteFacts(Scope& scope)
{
  return std::make_unique<AccountRouteFacts>(scope);
}

} // namespace quorel
