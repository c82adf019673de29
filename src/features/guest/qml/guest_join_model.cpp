/*
 * Checks a guest link and joins its conversation by handing tasks to ScreenModel's run, which
 * reports back through callbacks. The check starts once attach has given the server and client and
 * setGuestKey the key, and every outcome of it ends in checked(). It has its own lane, apart from
 * the join. A new key supersedes the work of the old one and clears its results.
 */
#include "features/guest/qml/guest_join_model.h"

#include "account/server_address.h"
#include "account/session_notifier.h"
#include "base/log.h"
#include "features/guest/guest_api.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "net/api_error.h"
#include "net/http_client.h"

using namespace Qt::StringLiterals;

namespace quorel {

GuestJoinModel::GuestJoinModel(QObject* parent)
    : ScreenModel(parent)
{}

GuestJoinModel::~GuestJoinModel() = default;

void GuestJoinModel::attach(Scope& scope)
{
  attach(scope, scope.read(defaultServerProvider));
}

void GuestJoinModel::attach(Scope& scope, const QString& guestServer)
{
  ScreenModel::attach(scope);
  server_ = guestServer;
  // A fresh client: no base address, no token, no interceptors (nobody is signed in yet). It
  // runs on the window's clock, so it goes with the window's scope.
  client_ = std::make_unique<HttpClient>(scope.read(clockProvider), HttpClient::Settings{});
  connect(&scope, &Scope::disposing, this, [this] { client_.reset(); });
  connect(&scope.read(sessionProvider), &SessionNotifier::changed, this, &GuestJoinModel::changed);
  // QML may have set the key before the scope arrived; the check then starts here instead of in
  // setGuestKey.
  startCheck();
}

void GuestJoinModel::setGuestKey(const QString& key)
{
  // Writing the same key again must not get past this point, or it would drop a running join and
  // repeat the check.
  if (guestKey_ == key)
    return;
  // Another guest link on the same page: the old link's check and join are no longer asked for.
  supersede();
  guestKey_ = key;
  // A kept roomName_ would leave canJoin true for a link not yet checked, and a kept checked_
  // would make startCheck return at once.
  roomName_.reset();
  invalid_ = false;
  checked_ = false;
  checking_ = false;
  emit changed();
  startCheck();
}

void GuestJoinModel::setName(const QString& name)
{
  if (name_ == name)
    return;
  name_ = name;
  emit changed();
}

QString GuestJoinModel::roomName() const
{
  return roomName_.value_or(u"…"_s);
}

bool GuestJoinModel::replacesSession() const
{
  const SessionNotifier* session = scope_.read(sessionProvider);
  return session && session->session() && !session->session()->profile.isGuest;
}

void GuestJoinModel::startCheck()
{
  if (!client_ || guestKey_.isEmpty() || checked_)
    return;
  checked_ = true;
  checking_ = true;
  // No server means no request: the link is reported invalid straight away.
  if (server_.isEmpty()) {
    checked(std::nullopt);
    return;
  }
  HttpClient* client = client_.get();
  // The task copies the server and key, so a later setGuestKey cannot change a request already
  // being made.
  run([client, server = server_, key = guestKey_,
       self = this] { return GuestApi(*client).link(server, key, self); },
      [this](const GuestLink& link) { checked(link); },
      {.busy = false,
       .failed = [this](const std::exception&) { checked(std::nullopt); },
       .lane = kCheckLane});
}

void GuestJoinModel::checked(const std::optional<GuestLink>& link)
{
  checking_ = false;
  // Only a missing link is invalid. A link without a name is valid, and roomName() goes on giving
  // "…" for it.
  invalid_ = !link;
  roomName_ = link ? link->name : std::nullopt;
  emit changed();
}

void GuestJoinModel::join()
{
  SessionNotifier* session = scope_.read(sessionProvider);
  // The blank test trims, but the name is passed on as typed.
  if (!session || busy() || name_.trimmed().isEmpty() || server_.isEmpty())
    return;
  run([session, server = server_, key = guestKey_,
       name = name_] { return session->joinAsGuest(server, key, name); },
      [this](qint64 room) {
        // Looked up when the answer arrives, since the scope may have gone in the meantime.
        if (Scope* scope = scope_.get())
          appGo(*scope, u"/rooms/"_s + QString::number(room));
      },
      {.failed = [this](const std::exception& e) {
        logFailure(u"guest join failed: ", QString::fromUtf8(e.what()));
        const S* s = language();
        // The toast needs both the scope and the language; the failure is logged above even when
        // one of them is gone.
        if (Scope* scope = scope_.get(); scope && s)
          scope->read(toastsProvider)
              .show(s->t(u"Something went wrong; please try again."_s,
                         u"مشکلی پیش آمد؛ دوباره تلاش کنید."_s));
      }});
}

} // namespace quorel
