#include "features/invite/qml/invite_model.h"

#include "account/account_slot.h"
#include "account/session_notifier.h"
#include "base/log.h"
#include "chat/api/rooms_api.h"
#include "chat/repository_provider.h"
#include "kit/router.h"
#include "l10n/language.h"
#include "net/api_client.h"
#include "net/api_error.h"
#include "net/http_types.h"

#include <QJsonObject>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

InviteModel::InviteModel(QObject* parent)
    : ScreenModel(parent)
{}

void InviteModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(accountSlotProvider), &AccountSlot::changed, this,
          &InviteModel::accountChanged);
  connect(&scope, &Scope::invalidated, this, [this](const ProviderBase* provider) {
    if (provider == &repositoryProvider)
      accountChanged();
  });
  start();
}

void InviteModel::accountChanged()
{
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
  // Another invite on the same page: the old key's preview and join are no longer asked for.
  supersede();
  key_ = key;
  preview_.clear();
  failed_ = false;
  started_ = false;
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
    awaitingAccount_ = true;
    return;
  }
  started_ = true;
  load();
}

void InviteModel::load()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  RoomsApi& rooms = scope->read(roomsApiProvider);
  // The request goes with the page.
  run([this, &rooms, key = key_] { return rooms.invitePreview(key, this); },
      [this](const InvitePreview& preview) {
        preview_ = preview.record.toVariantMap();
        failed_ = false;
      },
      {.failed = [this](const std::exception&) { failed_ = true; },
       .cancelled =
           [this] {
             // The account's client was replaced under the request: ask again on the new one.
             started_ = false;
             awaitingAccount_ = true;
             accountChanged();
           }});
}

void InviteModel::open()
{
  Scope* scope = scope_.get();
  if (!scope || busy() || !loaded())
    return;
  if (member()) {
    appGo(*scope, u"/rooms/"_s + QString::number(preview_.value(u"id"_s).toLongLong()));
    return;
  }
  join();
}

QString InviteModel::errorFor(const ApiError&, const S& s) const
{
  return otherErrorText(s);
}

QString InviteModel::otherErrorText(const S& s) const
{
  return s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
}

void InviteModel::join()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  RoomsApi& rooms = scope->read(roomsApiProvider);
  // The joined room is stored before its chat opens.
  run([this, &rooms, key = key_] { return rooms.joinInvite(key, this); },
      [this](qint64 room) {
        if (Scope* scope = scope_.get(); scope && room > 0)
          appGo(*scope, u"/rooms/"_s + QString::number(room));
      },
      {.failed = [this](const std::exception& e) {
        logFailure(u"invite join failed: ", QString::fromUtf8(e.what()));
        fail(e);
      }});
}

} // namespace quorel
