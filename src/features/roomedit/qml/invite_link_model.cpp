/*
 * Follows one room's row and derives the invite link from it. watch() subscribes to the row, each
 * delivery replaces row_, and the getters compute their answers from row_ and the session. The
 * actions only send requests and never touch row_ themselves, so the page changes when a new row
 * is delivered. A change of room or repository drops the old subscription and row before watching
 * again.
 */
#include "features/roomedit/qml/invite_link_model.h"

#include "account/session_notifier.h"
#include "base/log.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "kit/toasts.h"
#include "l10n/s.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

InviteLinkModel::InviteLinkModel(QObject* parent)
    : ScreenModel(parent)
{}

InviteLinkModel::~InviteLinkModel() = default;

void InviteLinkModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // A new repository (signed in again) has a new cache: the row is watched there.
  connect(&scope, &Scope::invalidated, this, [this](const ProviderBase* provider) {
    // The signal reports other providers too; only a new repository makes the watched row stale.
    if (provider != &repositoryProvider)
      return;
    QObject::disconnect(rowConnection_);
    // watched_ has to be cleared, or the later watch() would return at once. Clearing row_ makes
    // ready() false until the new row arrives.
    watched_.reset();
    row_.reset();
    emit changed();
    // Not from inside the change: the repository may be in the making.
    QTimer::singleShot(0, this, &InviteLinkModel::watch);
  });
  watch();
}

// The old row is dropped together with the old id, so one room's link never shows under another.
// Unlike the editing page, this model can move from room to room.
void InviteLinkModel::setRoomId(qint64 roomId)
{
  if (roomId == roomId_)
    return;
  supersede();
  roomId_ = roomId;
  QObject::disconnect(rowConnection_);
  watched_.reset();
  row_.reset();
  emit changed();
  watch();
}

// Calling this again is harmless, since a set watched_ ends it. That matters when setRoomId() runs
// between a repository change and the deferred call: the room is already watched when that call
// comes.
void InviteLinkModel::watch()
{
  Scope* scope = scope_.get();
  if (!scope || roomId_ <= 0 || watched_)
    return;
  watched_ = scope->read(roomProvider, roomId_);
  if (db::Watch<std::optional<db::Room>>* w = watched_->watch()) {
    rowConnection_ = w->subscribe(this, [this](const std::optional<db::Room>& row) {
      row_ = row;
      emit changed();
    });
  }
}

bool InviteLinkModel::ready() const
{
  const SessionNotifier* session = scope_.read(sessionProvider);
  return row_.has_value() && session && session->signedIn();
}

bool InviteLinkModel::active() const
{
  return row_ && row_->inviteActive;
}

// ready() and active() come first because they establish that row_ holds a value before it is
// dereferenced.
bool InviteLinkModel::linkShown() const
{
  return ready() && active() && row_->inviteKey && !row_->inviteKey->isEmpty();
}

// Gives the text even while the link is switched off, since inviteActive is not looked at here.
// With the key "abc" the result is the server followed by "/invite/abc". Callers that need a
// working link also check linkShown().
QString InviteLinkModel::link() const
{
  const SessionNotifier* session = scope_.read(sessionProvider);
  if (!row_ || !row_->inviteKey || !session || !session->session())
    return {};
  return session->session()->server + u"/invite/"_s + *row_->inviteKey;
}

void InviteLinkModel::toast(const QString& en, const QString& fa)
{
  const S* s = language();
  if (Toasts* toasts = scope_.read(toastsProvider); toasts && s)
    toasts->show(s->t(en, fa));
}

void InviteLinkModel::failed(const std::exception& e)
{
  logFailure(u"invite link: "_s, QString::fromUtf8(e.what()));
  toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
}

// The switch is not moved ahead of the answer, so a failure has nothing to undo.
void InviteLinkModel::setActive(bool active)
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  if (!repo || !ready())
    return;
  run(
      [repo, id = roomId_, active] {
        return repo->updateRoom(id, OrderedJson::object().insert("invite_active", active));
      },
      [] {}, {.busy = false, .failed = [this](const std::exception& e) { failed(e); }});
}

// Only a link that shows can be replaced. The returned key is ignored because the new link comes
// with the row.
void InviteLinkModel::rotate()
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  if (!repo || !linkShown())
    return;
  run([repo, id = roomId_] { return repo->rotateInvite(id); }, [](const QString&) {},
      {.busy = false,
       .failed = [this](const std::exception& e) { failed(e); },
       .lane = kRotateLane});
}

void InviteLinkModel::copy()
{
  const QString text = link();
  // Both checks are needed: link() can be non-empty while the link is off, and linkShown() does
  // not check that link() could build a text.
  if (text.isEmpty() || !linkShown())
    return;
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(text);
  toast(u"Link copied"_s, u"لینک کپی شد"_s);
}

} // namespace quorel
