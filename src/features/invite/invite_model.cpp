/*
 * Fetches the preview of the room behind an invite key, then opens that room or joins it first.
 * Binding the scope, setting the key and account changes all lead to start(), which lets a request
 * out only once the key, a signed-in session and the account's repository are present. The
 * requests are coroutines, so the page may be destroyed while they wait; each checks a QPointer to
 * itself before touching members again.
 */
#include "features/invite/invite_model.h"

#include "core/kit/router.h"
#include "core/log.h"
#include "core/qml_scope.h"
#include "data/account/account_slot.h"
#include "data/api_error.h"
#include "data/http/api_client.h"
#include "data/http/http_types.h"
#include "data/repository/repository_provider.h"
#include "data/session/session_notifier.h"
#include "l10n/language.h"

#include <QJsonObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

InviteModel::InviteModel(QObject* parent)
    : QObject(parent)
{}

void InviteModel::componentComplete()
{
  // A scope bound earlier through attach() is kept; binding again would connect every signal
  // twice.
  if (scope_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope);
}

void InviteModel::attach(Scope& scope)
{
  scope_.attach(scope);
  // members() builds its text in the window's language, so a language switch has to announce the
  // properties again.
  connect(&scope.read(languageProvider), &Language::changed, this, &InviteModel::changed);
  connect(&scope.read(accountSlotProvider), &AccountSlot::changed, this,
          &InviteModel::accountChanged);
  connect(&scope, &Scope::invalidated, this, [this](const ProviderBase* provider) {
    if (provider == &repositoryProvider)
      accountChanged();
  });
  // Last, because it reads through the scope bound above; it picks up a key that was assigned
  // before the binding.
  start();
}

void InviteModel::accountChanged()
{
  // The slot's signal and the repository's invalidation can both arrive for one change. Clearing
  // the flag lets only the first queue a start(), which raises it again if the repository still
  // isn't there.
  if (!awaitingAccount_)
    return;
  awaitingAccount_ = false;
  // Not from inside the change: the repository may be in the making.
  QTimer::singleShot(0, this, &InviteModel::start);
}

void InviteModel::setKey(const QString& key)
{
  if (key_ == key)
    return;
  key_ = key;
  emit changed();
  start();
}

QString InviteModel::name() const
{
  return preview_.value(u"name"_s).toString();
}

QString InviteModel::kind() const
{
  return preview_.value(u"type"_s).toString();
}

QString InviteModel::avatarUrl() const
{
  const QString path = preview_.value(u"avatar_url"_s).toString();
  const SessionNotifier* session = scope_.read(sessionProvider);
  return session && session->session() ? session->session()->absolute(path) : QString();
}

QString InviteModel::description() const
{
  return preview_.value(u"description"_s).toString();
}

QString InviteModel::members() const
{
  const Language* language = scope_.read(languageProvider);
  if (!language)
    return {};
  const S& s = language->s();
  // Before the preview arrives the missing value reads as 0, so the text then counts zero members
  // rather than being empty.
  const qint64 count = preview_.value(u"member_count"_s).toLongLong();
  return s.t(s.count(count) + u" members"_s, s.count(count) + u" عضو"_s);
}

bool InviteModel::member() const
{
  return preview_.value(u"member"_s).toBool();
}

void InviteModel::start()
{
  // Only a signed-in window asks; the router sends everybody else to sign in first.
  const SessionNotifier* session = scope_.read(sessionProvider);
  if (!session || key_.isEmpty() || started_ || !session->signedIn())
    return;
  // Right after the sign-in the account's client and repository are made anew: the preview
  // is asked once they are there.
  const AccountRepository* account = scope_.read(repositoryProvider);
  if (!account || !account->get()) {
    // started_ is still false here, so the later retry gets past the check above.
    awaitingAccount_ = true;
    return;
  }
  started_ = true;
  load(key_);
}

// The key is taken by value because the coroutine outlives the caller's argument while it waits
// for the reply.
QCoro::Task<> InviteModel::load(QString key)
{
  QPointer<InviteModel> self(this);
  QVariantMap preview;
  try {
    HttpClient* api = scope_.read(apiClientProvider);
    if (!api)
      co_return;
    // The request goes with the page.
    QCoro::Task<QJsonValue> asking = api->get(u"/invites/"_s + pathSegment(key), {.owner = this});
    const QJsonValue reply = co_await std::move(asking);
    preview = reply.toObject().toVariantMap();
  } catch (const ApiError& e) {
    if (e.kind() == ApiError::Kind::Cancelled) {
      // The account's client was replaced under the request: ask again on the new one.
      if (self && scope_) {
        // Both flags matter: awaitingAccount_ gets the call past accountChanged()'s guard, and
        // started_ being false lets the queued start() send the request again.
        started_ = false;
        awaitingAccount_ = true;
        accountChanged();
      }
      co_return;
    }
  }
  if (!self)
    co_return;
  preview_ = preview;
  // A request error leaves the map empty just as an empty answer does, so both count as failed.
  failed_ = preview.isEmpty();
  emit changed();
}

void InviteModel::open()
{
  Scope* scope = scope_.get();
  if (!scope || busy_ || !loaded())
    return;
  if (member()) {
    // A member needs no request: a preview with id 42 leads straight to /rooms/42.
    appGo(*scope, u"/rooms/"_s + QString::number(preview_.value(u"id"_s).toLongLong()));
    return;
  }
  join(key_);
}

QCoro::Task<> InviteModel::join(QString key)
{
  QPointer<InviteModel> self(this);
  HttpClient* api = scope_.read(apiClientProvider);
  if (!api)
    co_return;
  // Set before the request goes out, so that open() ignores further taps until the reply or an API
  // error clears it.
  busy_ = true;
  emit changed();
  // Stays 0 when the join fails or the reply has no id, and the check at the end then skips the
  // navigation.
  qint64 room = 0;
  try {
    QCoro::Task<QJsonValue> joining =
        api->post(u"/invites/"_s + pathSegment(key) + u"/join"_s, {}, {.owner = this});
    const QJsonValue reply = co_await std::move(joining);
    room = reply.toObject().value(u"id"_s).toInteger();
  } catch (const ApiError& e) {
    if (e.kind() != ApiError::Kind::Cancelled)
      logFailure(u"invite join failed: ", e.describe());
  }
  if (!self)
    co_return;
  busy_ = false;
  emit changed();
  if (Scope* scope = scope_.get(); scope && room > 0)
    appGo(*scope, u"/rooms/"_s + QString::number(room));
}

} // namespace quorel
