/*
 * Decides what a room's address shows by gathering facts and handing them to decideChatEntry().
 * watch() binds the model to the room's row, and decide() runs again on each row, kind, lock or
 * jump change. The room's kind is looked up only once the row is known to be absent. The result is
 * kept in entry_, which QML reads through the properties, and a redirect also navigates.
 */
#include "features/chat/qml/chat_screen_model.h"

#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "chat/lock_state.h"
#include "features/chat/room_kind.h"
#include "kit/router.h"
#include "shell/route_facts.h"

#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

ChatScreenModel::ChatScreenModel(QObject* parent)
    : ScreenModel(parent)
{}

ChatScreenModel::~ChatScreenModel()
{
  for (const QMetaObject::Connection& c : std::as_const(links_))
    disconnect(c);
}

void ChatScreenModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  links_ << connect(&scope.read(lockStateProvider), &LockState::changed, this,
                    &ChatScreenModel::decide);
  watch();
}

void ChatScreenModel::setRoomId(qint64 roomId)
{
  if (roomId_ == roomId)
    return;
  roomId_ = roomId;
  watch();
  emit changed();
}

void ChatScreenModel::setJump(qint64 jump)
{
  if (jump_ == jump)
    return;
  jump_ = jump;
  decide();
  emit changed();
}

QString ChatScreenModel::outcome() const
{
  switch (entry_.kind) {
  case ChatEntry::Kind::Progress:
    return u"progress"_s;
  case ChatEntry::Kind::Redirect:
    return u"redirect"_s;
  case ChatEntry::Kind::Profile:
    return u"profile"_s;
  case ChatEntry::Kind::LockGate:
    return u"lock"_s;
  case ChatEntry::Kind::Chat:
    break;
  }
  return u"chat"_s;
}

void ChatScreenModel::watch()
{
  Scope* scope = scope_.get();
  // A room id set before attach() is only stored; attach() calls watch() again once there is a
  // scope.
  if (!scope || roomId_ == 0)
    return;
  row_ = scope->read(roomProvider, roomId_);
  kind_.reset();
  redirected_ = false;
  if (db::Watch<std::optional<db::Room>>* w = row_->watch())
    w->subscribe(this, [this](const std::optional<db::Room>&) { decide(); });
  decide();
}

void ChatScreenModel::decide()
{
  Scope* scope = scope_.get();
  if (!scope || !row_)
    return;
  AccountRepository* holder = &scope->read(repositoryProvider);
  ChatRepository* repo = holder ? holder->get() : nullptr;
  ChatEntryFacts facts;
  // A watch that is still loading or has failed leaves rowKnown false, so no kind is looked up on
  // its account.
  db::Watch<std::optional<db::Room>>* w = row_->watch();
  // Without a repository the row never comes: the room is taken as not stored.
  facts.rowKnown = !w || (w->ready() && !w->error());
  const std::optional<db::Room> row = w ? w->value() : std::nullopt;
  facts.hasRow = facts.rowKnown && row.has_value();
  if (facts.hasRow) {
    facts.rowType = row->type;
    facts.personalOf = row->personalOf;
  } else if (facts.rowKnown) {
    // Read once per room and held until watch() resets it, so repeated decisions add no further
    // connections.
    if (!kind_) {
      kind_ = scope->read(roomKindProvider, roomId_);
      connect(kind_.get(), &RoomKind::changed, this, &ChatScreenModel::decide);
    }
    facts.kindLoading = kind_->loading();
    facts.fetchedKind = kind_->kind();
  }
  if (jump_ != 0)
    facts.jump = jump_;
  facts.hasRepository = repo != nullptr;
  facts.locked = repo && repo->isLocked(roomId_);
  const ChatEntry entry = decideChatEntry(facts);
  // Compared before entry_ is overwritten, so that an unchanged decision sends no signal.
  const bool moved = !(entry == entry_);
  entry_ = entry;
  // Later decisions may still say Redirect, for example after a lock change; the flag keeps them
  // from navigating again until watch() clears it for another room.
  if (entry_.kind == ChatEntry::Kind::Redirect && !redirected_) {
    redirected_ = true;
    const QString path = entryPath(entry_, roomId_, scope->read(routeFactsProvider));
    // After the current frame, and only while the page is still there.
    QTimer::singleShot(0, this, [this, path] {
      if (Scope* s = scope_.get())
        appGo(*s, path);
    });
  }
  if (moved)
    emit changed();
}

} // namespace quorel
