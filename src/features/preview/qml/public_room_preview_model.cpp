/*
 * Loads a public room for someone who may not be in it and lets them join. load() runs on
 * attaching and when the id changes: it clears the page, asks the directory, and ends with a
 * community flag, a jump to the chat for a member, the room with its messages, or a failure flag.
 * The card's texts are read from room_, which is set only when the room is to be shown. join()
 * needs that room and ends by going to the same chat address.
 */
#include "features/preview/qml/public_room_preview_model.h"

#include "account/session_notifier.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/preview/preview_rules.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/s.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

/// What a load found: a community, a room the account is in, or the room with its messages.
struct PublicRoomPreviewModel::Loaded
{
  DirectoryRoomPage room;
  // At most one of the two flags is set, because the loader returns right after setting either;
  // messages stays empty then.
  bool community = false;
  bool member = false;
  QList<db::Message> messages = {};
};

PublicRoomPreviewModel::PublicRoomPreviewModel(QObject* parent)
    : ScreenModel(parent)
{}

void PublicRoomPreviewModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // myId() and myUsername() read the session, so its changes are passed on as a change of this
  // model.
  connect(&scope.read(sessionProvider), &SessionNotifier::changed, this,
          &PublicRoomPreviewModel::stateChanged);
  load();
}

void PublicRoomPreviewModel::setRoomIdValue(double v)
{
  // Zero, negative numbers and NaN become 0, which stands for no room: load() then clears the page
  // and asks for nothing.
  const qint64 id = v > 0 ? qint64(v) : 0;
  if (id == roomId_)
    return;
  roomId_ = id;
  emit roomIdChanged();
  load();
}

QString PublicRoomPreviewModel::audience() const
{
  const S* s = language();
  // Empty until both the room and a language are there.
  return room_ && s ? preview::audience(*room_, *s) : QString();
}

QString PublicRoomPreviewModel::joinLabel() const
{
  const S* s = language();
  return room_ && s ? preview::joinLabel(*room_, *s) : QString();
}

QString PublicRoomPreviewModel::roomType() const
{
  return room_ ? preview::roomType(*room_) : u"channel"_s;
}

double PublicRoomPreviewModel::myId() const
{
  const SessionNotifier* session = scope_.read(sessionProvider);
  // Gives 0 when there is no session.
  return session && session->session() ? double(session->session()->profile.id) : 0;
}

QString PublicRoomPreviewModel::myUsername() const
{
  const SessionNotifier* session = scope_.read(sessionProvider);
  return session && session->session() ? session->session()->profile.username : QString();
}

void PublicRoomPreviewModel::load()
{
  Scope* scope = scope_.get();
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  // A new room starts afresh; without a repository the page keeps its spinner.
  supersede();
  // Whatever the former room left is dropped, joining_ included, so an unfinished join there
  // doesn't block joining the new one.
  room_.reset();
  avatarUrl_.clear();
  failed_ = joining_ = community_ = false;
  messages_.setMessages({}, {}, false);
  emit stateChanged();
  // Tested only after the clearing, so a page that loses its room or repository doesn't keep
  // showing the old content.
  if (!scope || !repo || roomId_ <= 0)
    return;
  DirectoryApi& directory = scope->read(directoryApiProvider);
  run(
      [&directory, repo = QPointer<ChatRepository>(repo), id = roomId_,
       owner = QPointer<QObject>(this)]() -> QCoro::Task<Loaded> {
        // Awaited on its own: an await inside a braced initialiser is not trusted to the
        // compiler's coroutine support.
        DirectoryRoomPage room = co_await directory.room(id, owner);
        Loaded out;
        out.room = std::move(room);
        // Tested before membership, so a community is reported as one even to its members, and no
        // messages are asked for.
        if (out.room.type == u"community") {
          out.community = true;
          co_return out;
        }
        // The repository may have gone during the wait for the directory, so it is checked here
        // and not before.
        if (!repo)
          throw RepositoryDisposed();
        if (out.room.member) {
          // Refreshed before the result is handed back, because the next step opens the chat of
          // this room.
          co_await repo->refreshRoom(id);
          out.member = true;
          co_return out;
        }
        out.messages = co_await repo->previewMessages(id);
        co_return out;
      },
      [this, repo = QPointer<ChatRepository>(repo)](Loaded found) {
        if (found.community) {
          community_ = true;
        } else if (found.member) {
          if (Scope* s = scope_.get())
            appGo(*s, u"/rooms/"_s + QString::number(roomId_));
          // Nothing is stored or signalled for a member, as the chat takes over from this page.
          return;
        } else {
          // Item 0 is the lowest: newest first, whatever order the server sent.
          std::stable_sort(
              found.messages.begin(), found.messages.end(),
              [](const db::Message& a, const db::Message& b) { return a.seq > b.seq; });
          const S* s = language();
          // found.room is read here and for the avatar, so it may be moved into room_ only after
          // both. Without a language the bubbles are laid out left to right.
          messages_.setMessages(found.messages, preview::roomType(found.room), s && s->isFa());
          // Without an avatar, or once the repository is gone, the address stays empty.
          avatarUrl_ = repo && !found.room.avatarUrl.isEmpty()
                           ? repo->absolute(found.room.avatarUrl)
                           : QString();
          room_ = std::move(found.room);
        }
        // Signalled once, after the messages, avatar and room are all in place, so the view
        // doesn't read a half-filled page.
        emit stateChanged();
      },
      {.busy = true, .keepBusy = false, .failed = [this](const std::exception&) {
         failed_ = true;
         emit stateChanged();
       }});
}

void PublicRoomPreviewModel::join()
{
  Scope* scope = scope_.get();
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  // room_ is set only for a room on show, so there is no joining while loading, after a failure or
  // for a community. joining_ stops a second press.
  if (!scope || !repo || joining_ || !room_)
    return;
  joining_ = true;
  emit stateChanged();
  DirectoryApi& directory = scope->read(directoryApiProvider);
  run(
      [&directory, repo = QPointer<ChatRepository>(repo), id = roomId_,
       owner = QPointer<QObject>(this)]() -> QCoro::Task<> {
        // Joining comes first, so that the refresh fetches the room as its new member sees it.
        co_await directory.join(id, owner);
        if (!repo)
          throw RepositoryDisposed();
        co_await repo->refreshRoom(id);
      },
      [this] {
        // The joining flag stays set: the chat replaces the page.
        if (Scope* s = scope_.get())
          appGo(*s, u"/rooms/"_s + QString::number(roomId_));
      },
      {.busy = false,
       .failed =
           [this](const std::exception&) {
             // Lowered so the button can be pressed again; the loaded room and its messages stay
             // on the page.
             joining_ = false;
             emit stateChanged();
             if (Scope* s = scope_.get(); s && language())
               s->read(toastsProvider)
                   .show(language()->t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
           },
       .lane = 1});
}

} // namespace quorel
