/*
 * Gathers the sources of a chat's header into one HeaderInputs value and derives the title,
 * subtitle, buttons and menu from it. Once both scope and room id are known, begin subscribes to
 * the calendar, language, typing state and room row; the room row in turn decides which peer row
 * and profile are followed. The callbacks end in rebuild, which recomputes the derived values and
 * emits headerChanged. Several getters read the inputs directly, so they too depend on that
 * signal.
 */
#include "features/chat/qml/chat_header_model.h"

#include "base/clock.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "features/chat/secret_ui.h"
#include "features/rooms/rooms_rules.h"
#include "kit/router.h"
#include "l10n/app_calendar.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "shell/route_facts.h"

#include <QCoro/QCoroTask>
#include <QSet>

using namespace Qt::StringLiterals;

namespace quorel {

ChatHeaderModel::ChatHeaderModel(QObject* parent)
    : ScreenModel(parent)
{}

ChatHeaderModel::~ChatHeaderModel() = default;

void ChatHeaderModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  begin(scope);
}

// May run before attach: without a scope the id is only stored, and attach calls begin later.
void ChatHeaderModel::setRoomId(qint64 roomId)
{
  if (roomId_ == roomId)
    return;
  roomId_ = roomId;
  emit roomIdChanged();
  if (Scope* scope = scope_.get())
    begin(*scope);
}

void ChatHeaderModel::begin(Scope& scope)
{
  // One header shows one room: it starts once, when both are known.
  if (started_ || roomId_ == 0)
    return;
  started_ = true;
  connect(&scope.read(calendarProvider), &CalendarState::changed, this, &ChatHeaderModel::rebuild);
  connect(&scope.read(languageProvider), &Language::changed, this, &ChatHeaderModel::rebuild);
  followTyping(scope);
  watchRoom(scope);
  rebuild();
}

// Each delivery stores the row first, then lets followPeer adjust the peer subscriptions, then
// rebuilds, so the header is derived from the new row and not from the earlier peer's data.
void ChatHeaderModel::watchRoom(Scope& scope)
{
  room_ = scope.read(roomProvider, roomId_);
  db::Watch<std::optional<db::Room>>* w = room_->watch();
  if (!w)
    return;
  w->subscribe(this, [this, scope = QPointer<Scope>(&scope)](const std::optional<db::Room>& row) {
    inputs_.room = row;
    if (scope)
      followPeer(*scope);
    rebuild();
  });
}

// Safe to call for each room row: subscriptions change only when the peer id or the kind of chat
// does. A room without a peer counts as peer 0 and holds no user row.
void ChatHeaderModel::followPeer(Scope& scope)
{
  const std::optional<db::Room>& row = inputs_.room;
  const qint64 peer = row && row->peerId ? *row->peerId : 0;
  const bool person = row && isPersonChat(*row);
  if (peer != peerId_) {
    peerId_ = peer;
    peer_.reset();
    profile_.reset();
    // Cleared along with the subscriptions, so the old peer's presence is not shown while the new
    // row loads.
    inputs_.peer.reset();
    if (peer != 0) {
      peer_ = scope.read(userProvider, peer);
      if (db::Watch<std::optional<db::User>>* w = peer_->watch()) {
        w->subscribe(this, [this, peer](const std::optional<db::User>& user) {
          // A late row of an earlier peer is dropped: after a move from peer 5 to 8, a delivery
          // for 5 fails this test.
          if (peer != peerId_)
            return;
          inputs_.peer = user;
          rebuild();
        });
      }
    }
  }
  // Only a direct chat with a person shows when the peer was last seen.
  if (person && !profile_ && peer != 0) {
    profile_ = scope.read(profileProvider, peer);
    connect(profile_.get(), &UserProfile::changed, this, &ChatHeaderModel::rebuild);
  } else if (!person && profile_) {
    // The chat no longer counts as one with a person, so the profile is let go and rebuild leaves
    // the last-seen text empty.
    disconnect(profile_.get(), nullptr, this, nullptr);
    profile_.reset();
  }
}

// Keeps typists_ equal to the set of users typing now. With 5 and 7 held and 7 and 9 typing, 5 is
// disconnected and erased, 7 keeps its subscription, and 9 is read and subscribed.
void ChatHeaderModel::followTyping(Scope& scope)
{
  typing_ = scope.read(typingProvider, roomId_);
  const auto follow = [this, scope = QPointer<Scope>(&scope)] {
    if (!scope)
      return;
    const QList<qint64> users = typing_->users();
    const QSet<qint64> now(users.cbegin(), users.cend());
    // The rows of users who stopped typing are let go; those who started are read.
    for (auto it = typists_.begin(); it != typists_.end();) {
      if (now.contains(it.key())) {
        ++it;
        continue;
      }
      // Only this subscription goes: the peer's row may be the same shared watch.
      disconnect(it->changed);
      // erase returns the next entry, so the loop advances here without its own increment.
      it = typists_.erase(it);
    }
    for (qint64 user : users) {
      if (typists_.contains(user))
        continue;
      Typist typist{scope->read(userProvider, user), {}};
      if (db::Watch<std::optional<db::User>>* w = typist.row->watch())
        typist.changed = w->subscribe(this, [this](const std::optional<db::User>&) { rebuild(); });
      typists_.insert(user, std::move(typist));
    }
    rebuild();
  };
  connect(typing_.get(), &TypingState::changed, this, follow);
  // Called once by hand for users who were already typing before the connection was made.
  follow();
}

// Fills inputs_ completely before deriving anything from it. Without a scope or language it
// returns early, leaving the earlier values and sending no signal.
void ChatHeaderModel::rebuild()
{
  Scope* scope = scope_.get();
  const S* s = language();
  if (!scope || !s)
    return;
  inputs_.typingNames.clear();
  const QList<qint64> typing = typing_ ? typing_->users() : QList<qint64>();
  inputs_.typingCount = int(typing.size());
  for (qint64 user : typing) {
    const auto it = typists_.constFind(user);
    const db::Watch<std::optional<db::User>>* w =
        it != typists_.cend() && it->row ? it->row->watch() : nullptr;
    // A user whose row has not loaded adds an empty name, so names and count stay in step: two
    // typing with one row loaded gives a count of 2 and one empty entry.
    inputs_.typingNames << (w && w->value() ? w->value()->displayName : QString());
  }
  inputs_.lastSeen.clear();
  if (profile_) {
    // last_seen_at may be missing from the profile; when lastSeenText has no text to give, the
    // line stays empty.
    const QVariant seen = profile_->value().value(u"last_seen_at"_s).toVariant();
    inputs_.lastSeen =
        lastSeenText(scope->read(calendarProvider).value(), seen, scope->read(clockProvider).now())
            .value_or(QString());
  }
  title_ = headerTitle(inputs_.room, *s);
  subtitle_ = headerSubtitle(inputs_, *s);
  actions_ = headerActions(inputs_.room);
  // menu_ is a member that outlives each rebuild, so without this the entries would pile up.
  menu_.clear();
  for (RoomMenuEntry entry : roomMenu(inputs_.room))
    menu_.append(QVariantMap{{u"id"_s, menuEntryId(entry)},
                             {u"label"_s, menuEntryLabel(entry, *s)},
                             {u"icon"_s, menuEntryIcon(entry)},
                             {u"danger"_s, menuEntryDanger(entry)}});
  emit headerChanged();
}

QString ChatHeaderModel::avatarUrl() const
{
  if (!inputs_.room)
    return {};
  return rooms::roomAvatar(*inputs_.room).value_or(QString());
}

QString ChatHeaderModel::infoKind() const
{
  if (!inputs_.room)
    return {};
  return infoPageOf(*inputs_.room).kind == InfoPage::Kind::User ? u"user"_s : u"room"_s;
}

double ChatHeaderModel::infoUserId() const
{
  return inputs_.room ? double(infoPageOf(*inputs_.room).userId) : 0;
}

// Needs the profile action from the last rebuild as well as a peer in the row, which is
// dereferenced for the path.
void ChatHeaderModel::openProfile()
{
  Scope* scope = scope_.get();
  if (!scope || !actions_.profile || !inputs_.room || !inputs_.room->peerId)
    return;
  appGo(*scope, scope->read(routeFactsProvider).userPath(*inputs_.room->peerId));
}

void ChatHeaderModel::call(bool video)
{
  Scope* scope = scope_.get();
  if (!scope || roomId_ == 0)
    return;
  appGo(*scope, callPath(roomId_, video));
}

// type() is empty until the room row has loaded, so the command does nothing before then.
void ChatHeaderModel::endSecretChat()
{
  Scope* scope = scope_.get();
  ChatRepository* repo = scope ? scope->read(repositoryProvider).get() : nullptr;
  // Without a repository or a secret-chat store there is nothing to end.
  if (!repo || !repo->secrets() || type() != u"secret"_s)
    return;
  run(
      [repo = QPointer<ChatRepository>(repo), room = roomId_]() -> QCoro::Task<> {
        // A repository that vanished before the task ran ends it quietly, and a failed request is
        // swallowed too: the user gets no message from here.
        if (repo)
          co_await repo->closeSecretChat(room);
      },
      [] {}, {.busy = false, .failed = [](const std::exception&) {}, .lane = 1});
}

void ChatHeaderModel::showSecretTimer()
{
  Scope* scope = scope_.get();
  if (!scope || !inputs_.room || type() != u"secret"_s)
    return;
  // The namespace is spelled out because the member of the same name would otherwise hide the free
  // function.
  quorel::showSecretTimer(scope, this, *inputs_.room);
}

} // namespace quorel
