/*
 * Runs the guest join as two coroutines, one that checks the link and one that joins, and tells
 * QML of new state through the one changed signal. Attaching supplies the server and the client,
 * setGuestKey the key, and the check can start once both are there. Its answer fills roomName_ and
 * invalid_, from which canJoin follows. Both coroutines outlive a suspension during which the
 * model or its scope may go, so they test for that before touching members again.
 */
#include "features/guest/guest_join_model.h"

#include "core/kit/router.h"
#include "core/kit/toasts.h"
#include "core/log.h"
#include "core/qml_scope.h"
#include "data/api_error.h"
#include "data/http/http_client.h"
#include "data/http/http_types.h"
#include "data/session/server_address.h"
#include "data/session/session_notifier.h"
#include "l10n/language.h"

#include <QJsonObject>
#include <QPointer>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

GuestJoinModel::GuestJoinModel(QObject* parent)
    : QObject(parent)
{}

GuestJoinModel::~GuestJoinModel() = default;

void GuestJoinModel::componentComplete()
{
  // A C++ owner may have attached already; its scope and server must not be replaced by the
  // defaults.
  if (scope_)
    return;
  // Without a scope the model stays idle: startCheck finds no client and join finds no scope.
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope, scope->read(defaultServerProvider));
}

void GuestJoinModel::attach(Scope& scope, const QString& guestServer)
{
  scope_.attach(scope);
  server_ = guestServer;
  // A fresh client: no base address, no token, no interceptors (nobody is signed in yet). It
  // runs on the window's clock, so it goes with the window's scope.
  client_ = std::make_unique<HttpClient>(scope.read(clockProvider), HttpClient::Settings{});
  connect(&scope, &Scope::disposing, this, [this] { client_.reset(); });
  // replacesSession is computed from the session, so QML has to read it again when a sign-in or
  // sign-out happens.
  connect(&scope.read(sessionProvider), &SessionNotifier::changed, this, &GuestJoinModel::changed);
  connect(&scope.read(languageProvider), &Language::changed, this, &GuestJoinModel::changed);
  startCheck();
}

void GuestJoinModel::setGuestKey(const QString& key)
{
  if (guestKey_ == key)
    return;
  guestKey_ = key;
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
  // Called from attach and from setGuestKey, as either can come first: the client or the key may
  // still be missing.
  if (!client_ || guestKey_.isEmpty() || checked_)
    return;
  checked_ = true;
  checking_ = true;
  check(guestKey_);
}

QCoro::Task<> GuestJoinModel::check(QString key)
{
  QPointer<GuestJoinModel> self(this);
  bool ok = false;
  std::optional<QString> name;
  // Without a server nothing is asked, ok stays false and the link ends up invalid.
  if (!server_.isEmpty()) {
    try {
      QCoro::Task<QJsonValue> asking =
          client_->get(server_ + u"/api/v1/guest/"_s + pathSegment(key));
      const QJsonValue reply = co_await std::move(asking);
      // An object is enough for a valid link; if its name is no text, roomName_ stays empty and
      // roomName() goes on giving "…".
      if (reply.isObject()) {
        ok = true;
        const QJsonValue n = reply.toObject().value(u"name"_s);
        if (n.isString())
          name = n.toString();
      }
    } catch (const ApiError&) {
      ok = false;
    }
  }
  // The model may have been destroyed while the reply was awaited, and then no member can be
  // written.
  if (!self)
    co_return;
  checking_ = false;
  invalid_ = !ok;
  roomName_ = name;
  emit changed();
}

void GuestJoinModel::join()
{
  // Trimming serves the blank test only: "  " is refused, but " Ada " is passed on with its
  // spaces.
  if (!scope_ || busy_ || name_.trimmed().isEmpty() || server_.isEmpty())
    return;
  runJoin(name_);
}

QCoro::Task<> GuestJoinModel::runJoin(QString name)
{
  QPointer<GuestJoinModel> self(this);
  SessionNotifier* session = scope_.read(sessionProvider);
  if (!session)
    co_return;
  // Set before the first co_await, so a second join() during the request stops at its busy_ test.
  busy_ = true;
  emit changed();
  std::optional<qint64> room;
  try {
    QCoro::Task<qint64> joining = session->joinAsGuest(server_, guestKey_, name);
    room = co_await std::move(joining);
  } catch (const ApiError& e) {
    // A cancelled join is kept out of the log; room stays empty as after other errors.
    if (e.kind() != ApiError::Kind::Cancelled)
      logFailure(u"guest join failed: ", e.describe());
  } catch (const std::exception& e) {
    logFailure(u"guest join failed: ", QString::fromUtf8(e.what()));
  }
  if (!self)
    co_return;
  busy_ = false;
  emit changed();
  // Read again after the await, because the scope can go before the model does, and both the
  // navigation and the toast need it.
  Scope* scope = scope_.get();
  if (!scope)
    co_return;
  if (room) {
    appGo(*scope, u"/rooms/"_s + QString::number(*room));
    co_return;
  }
  const S& s = scope->read(languageProvider).s();
  scope->read(toastsProvider)
      .show(
          s.t(u"Something went wrong; please try again."_s, u"مشکلی پیش آمد؛ دوباره تلاش کنید."_s));
}

} // namespace quorel
