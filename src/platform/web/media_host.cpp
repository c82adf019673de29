/*
 * Runs the application's side of the media page: it sends commands through the bridge and matches
 * the page's replies to them by request number. send() waits for the page's "ready" message, files
 * a pending entry with a time limit, emits the command and suspends until receive(), the limit or
 * the loss of the page completes it. The page's key ties messages to the current load; when the
 * renderer ends, all waiting work fails and a new key and address start over. The providers at the
 * end build a host per account and publish it in WebHosts.
 */
#include "platform/web/media_host.h"

#include "account/account_prefs.h"
#include "account/session_notifier.h"
#include "base/log.h"
#include "chat/repository_provider.h"
#include "platform/web/web_rules.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QRandomGenerator>

#include <limits>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

void logPage(const QString& what)
{
  logFailure(u"media page: ", what);
}

std::optional<int> integerOf(const QJsonValue& value)
{
  // JSON numbers are doubles: 12.0 gives 12, while 12.5, -1 and 2147483648 give nothing.
  if (!value.isDouble())
    return std::nullopt;
  const double d = value.toDouble();
  if (d != double(qint64(d)) || d < 0 || d > std::numeric_limits<int>::max())
    return std::nullopt;
  return int(d);
}

QString newKey()
{
  // Four 32-bit words become 32 hex digits; the padding keeps the length fixed, as 0x1a becomes
  // 0000001a.
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  QString key;
  for (quint32 w : words)
    key += QString::number(w, 16).rightJustified(8, u'0');
  return key;
}

/// Runs `work` on the next turn of the event loop (now, without one).
void later(std::function<void()> work)
{
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
  else
    work();
}

} // namespace

MediaReply MediaReply::failure(const QString& errorClass)
{
  // Has the shape of a failed reply from the page, with an "error" object, so callers read both
  // kinds alike.
  return {.ok = false,
          .message = QJsonObject{{u"ok"_s, false},
                                 {u"error"_s, QJsonObject{{u"kind"_s, u"other"_s},
                                                          {u"class"_s, errorClass},
                                                          {u"reason"_s, QString()}}}}};
}

MediaHost::MediaHost(QString profileName, Clock& clock, QObject* parent)
    : QObject(parent)
    , profileName_(std::move(profileName))
    , clock_(clock)
    , bridge_(std::make_unique<MediaBridge>(
          [this](const QString& origin, const QString& key, const QJsonValue& message) {
            receive(origin, key, message);
          }))
    , ready_(std::make_shared<SharedResult<bool>>())
    , readyLimit_(clock.createTimer())
{
  readyLimit_->setSingleShot(true);
  connect(readyLimit_.get(), &ClockTimer::timeout, this, [this] {
    if (ready_->isDone())
      return;
    logPage(u"not ready in time"_s);
    // Those waiting give up; later commands wait anew.
    auto late = std::exchange(ready_, std::make_shared<SharedResult<bool>>());
    // ready_ already holds a fresh result here, so a "ready" that comes after the limit completes
    // that one and the host still becomes usable.
    late->setValue(false);
  });
  key_ = newKey();
}

MediaHost::~MediaHost()
{
  // Gives back the admissions that release() has not returned yet.
  for (const QUrl& address : std::as_const(admitted_))
    web::Admissions::instance().release(profileName_, address);
  // Whoever waits resumes once the host is gone, with a failure.
  std::vector<std::shared_ptr<SharedResult<MediaReply>>> replies;
  for (auto& [request, pending] : pending_)
    replies.push_back(pending.result);
  // This also destroys the limit timers, so none can call finish() on a host being destroyed. The
  // results live on in the copies above.
  pending_.clear();
  later([ready = ready_, replies = std::move(replies)] {
    ready->setValue(false);
    for (const auto& reply : replies)
      reply->setValue(MediaReply::failure(u"PageGone"_s));
  });
}

QUrl MediaHost::pageUrl() const
{
  return web::mediaPageUrl(key_);
}

void MediaHost::attachView(QObject* view, QObject* channel)
{
  view_ = view;
  if (channel)
    QMetaObject::invokeMethod(channel, "registerObject",
                              Q_ARG(QString, QString::fromLatin1(MediaBridge::channelName)),
                              Q_ARG(QObject*, bridge_.get()));
}

void MediaHost::pageLoaded(bool ok)
{
  if (!ok)
    logPage(u"did not load"_s);
}

void MediaHost::rendererGone()
{
  logPage(u"its renderer ended; loading it again"_s);
  // Read before ready_ is replaced below, since readyChanged() is due only if the page had been
  // up.
  const bool wasReady = isReady();
  libraryVersion_.clear();
  // The rooms first (a connected call has ended), then what was waiting.
  phoneQueue_.clear();
  emit pageLost();
  failAll(u"PageGone"_s);
  auto gone = std::exchange(ready_, std::make_shared<SharedResult<bool>>());
  // Set after the exchange, so a caller that wakes up and waits again waits for the new page, not
  // on this finished result.
  gone->setValue(false);
  if (wasReady)
    emit readyChanged();
  // The view loads again once the engine is done telling of the end (a load from within
  // that notice brings the engine down).
  key_ = newKey();
  QMetaObject::invokeMethod(this, &MediaHost::pageUrlChanged, Qt::QueuedConnection);
}

void MediaHost::consoleMessage(int level, const QUrl& source, int line)
{
  // The text of the console message is not passed in, so the log gets its level, source and line
  // alone.
  qCInfo(lcQuorel).noquote() << u"media page: "_s + web::consoleLine(level, source, line);
}

bool MediaHost::grants(const QUrl& origin, int feature) const
{
  web::Feature named = web::Feature::Unknown;
  // The engine's number is turned into a name through the view's own meta-object, so no engine
  // type is needed here. Without a view or such an enumerator the feature stays Unknown.
  if (view_) {
    const QMetaObject* meta = view_->metaObject();
    const int index = meta->indexOfEnumerator("Feature");
    if (index >= 0)
      named = web::featureNamed(QString::fromLatin1(meta->enumerator(index).valueToKey(feature)));
  }
  const bool granted = web::grants(origin, named);
  if (!granted)
    logPage(u"a permission was refused"_s);
  return granted;
}

bool MediaHost::admitsNavigation(const QUrl& url, bool mainFrame) const
{
  const bool admitted = web::admitsNavigation(url, mainFrame, pageUrl());
  if (!admitted)
    logPage(u"a navigation was refused"_s);
  return admitted;
}

void MediaHost::refused(const QString& what) const
{
  logPage(u"refused a "_s + what);
}

QCoro::Task<bool> MediaHost::whenReady()
{
  // The first waiter starts the limit and later ones share it: whoever joins two seconds in waits
  // at most the time that is left.
  if (!ready_->isDone() && !readyLimit_->isActive())
    readyLimit_->start(readyLimitMs);
  SharedResult<bool>::Awaiter waiting{ready_};
  co_return co_await waiting;
}

QCoro::Task<MediaReply> MediaHost::send(MediaCommand command)
{
  // The host can be destroyed during the wait, so no member may be touched before this pointer is
  // checked.
  QPointer<MediaHost> self(this);
  // Named before the wait (GCC 12 may destroy a temporary of a co_await expression twice).
  QCoro::Task<bool> waitingForPage = whenReady();
  const bool ready = co_await std::move(waitingForPage);
  if (!self)
    co_return MediaReply::failure(u"PageGone"_s);
  if (!ready)
    co_return MediaReply::failure(u"PageNotReady"_s);
  const int request = ++lastRequest_;
  auto result = std::make_shared<SharedResult<MediaReply>>();
  // The entry must exist before the command is emitted, since finish() ignores a request it cannot
  // find.
  Pending& pending = pending_[request];
  pending.result = result;
  pending.limit = clock_.createTimer();
  pending.limit->setSingleShot(true);
  connect(pending.limit.get(), &ClockTimer::timeout, this,
          [this, request] { finish(request, MediaReply::failure(u"NoAnswer"_s)); });
  // From here the wait is bounded: a page that stays silent yields "NoAnswer".
  pending.limit->start(replyLimitMs);
  MediaBridge& bridge = *bridge_;
  const int room = command.room;
  switch (command.op) {
  case MediaCommand::Op::Connect:
    emit bridge.connectRoom(room, request, command.url, command.token);
    break;
  case MediaCommand::Op::StartAudio:
    emit bridge.startAudio(room, request);
    break;
  case MediaCommand::Op::Microphone:
    emit bridge.setMicrophone(room, request, command.on);
    break;
  case MediaCommand::Op::Camera:
    emit bridge.setCamera(room, request, command.on);
    break;
  case MediaCommand::Op::Screen:
    emit bridge.setScreenShare(room, request, command.on);
    break;
  case MediaCommand::Op::Disconnect:
    emit bridge.disconnectRoom(room, request);
    break;
  }
  // Nothing of the host is touched once the answer is there: it may be gone by then.
  SharedResult<MediaReply>::Awaiter waiting{result};
  co_return co_await waiting;
}

void MediaHost::showTiles(int room, const QJsonObject& layout)
{
  // Only the latest layout matters: a page that is not up yet draws the next one.
  if (isReady())
    emit bridge_->showTiles(room, layout);
}

void MediaHost::finish(int request, MediaReply reply)
{
  auto found = pending_.find(request);
  if (found == pending_.end())
    return;
  // Held here because erasing the entry drops the table's share of the result. The entry goes
  // first, so a second reply or a late one finds nothing and is ignored.
  std::shared_ptr<SharedResult<MediaReply>> result = found->second.result;
  pending_.erase(found);
  result->setValue(std::move(reply));
}

void MediaHost::failAll(const QString& errorClass)
{
  std::vector<std::shared_ptr<SharedResult<MediaReply>>> replies;
  for (auto& [request, pending] : pending_)
    replies.push_back(pending.result);
  // Emptied before any result is set, so a caller that reacts with a new command neither disturbs
  // the loop nor has that command failed with the old ones.
  pending_.clear();
  for (const auto& reply : replies)
    reply->setValue(MediaReply::failure(errorClass));
}

void MediaHost::admit(const QUrl& address)
{
  // An address admitted twice is listed twice and needs two releases.
  admitted_.append(address);
  web::Admissions::instance().admit(profileName_, address);
}

void MediaHost::release(const QUrl& address)
{
  // Addresses this host did not admit are left alone, so it cannot withdraw an admission it does
  // not hold.
  if (admitted_.removeOne(address))
    web::Admissions::instance().release(profileName_, address);
}

void MediaHost::phoneCommand(int agent, const QJsonObject& command)
{
  // Unlike tile layouts, phone commands each matter and are kept in order until the page is ready.
  // Those still queued when the renderer ends are discarded.
  if (isReady())
    emit bridge_->phone(agent, command);
  else
    phoneQueue_.append({agent, command});
}

void MediaHost::runScript(const QString& script)
{
  if (view_)
    QMetaObject::invokeMethod(view_, "runJavaScript", Q_ARG(QString, script));
}

void MediaHost::receive(const QString& origin, const QString& key, const QJsonValue& message)
{
  // The origin in the message is the sender's own statement, so the address the view really shows
  // is compared too. Without a view this check passes, and the origin and key decide.
  const bool fromOurPage =
      !view_ || web::originOf(view_->property("url").toUrl()) == web::mediaOrigin();
  if (origin != web::mediaOrigin() || key != key_ || !fromOurPage) {
    logPage(u"a message from elsewhere was ignored"_s);
    return;
  }
  const QJsonObject m = message.toObject();
  const QString type = m.value(u"t").toString();
  if (type == "ready"_L1 && m.value(u"library").isString()) {
    libraryVersion_ = m.value(u"library").toString();
    // A page may report ready again: the version is updated, but the result is set and
    // readyChanged() emitted just once per load.
    readyLimit_->stop();
    if (!ready_->isDone()) {
      ready_->setValue(true);
      emit readyChanged();
    }
    // The queue is emptied in the same step, so a repeated "ready" does not send the commands
    // twice.
    for (const auto& [agent, command] : std::exchange(phoneQueue_, {}))
      emit bridge_->phone(agent, command);
    return;
  }
  if (type == "reply"_L1) {
    const std::optional<int> request = integerOf(m.value(u"request"));
    const QJsonValue ok = m.value(u"ok");
    // A failure must carry an error object. With "ok" false and no error, request 7 stays pending
    // until a proper reply or its limit.
    if (request && ok.isBool() && (ok.toBool() || m.value(u"error").isObject())) {
      finish(*request, MediaReply{.ok = ok.toBool(), .message = m});
      return;
    }
  } else if (type == "phone"_L1) {
    if (const std::optional<int> agent = integerOf(m.value(u"agent"))) {
      emit phoneMessage(*agent, m);
      return;
    }
  } else if (type == "snapshot"_L1 || type == "event"_L1) {
    if (const std::optional<int> room = integerOf(m.value(u"room"))) {
      emit roomMessage(*room, m);
      return;
    }
  }
  logPage(u"a message of the wrong shape was skipped"_s);
}

void WebHosts::setMedia(MediaHost* host)
{
  // Null is let through even when media_ already reads as null, so the end of a host is still
  // announced.
  if (host && media_ == host)
    return;
  media_ = host;
  emit mediaChanged();
}

const Provider<WebHosts> webHostsProvider{[](Scope&) { return std::make_unique<WebHosts>(); },
                                          "webHosts"};

const Provider<MediaHost> mediaHostProvider{
    [](Scope& s) {
      // Built on the account's repository: another account (or a sign-out) makes a new host,
      // with that account's profile.
      s.read(repositoryProvider);
      // Signed out, there is no session and the profile name is empty.
      const std::optional<Session>& session = s.read(sessionProvider).session();
      auto host = std::make_unique<MediaHost>(
          session ? accountPrefKey(u"web", *session) : QString(), s.read(clockProvider));
      WebHosts& hosts = s.read(webHostsProvider);
      hosts.setMedia(host.get());
      // `hosts` is the context object, so the connection ends with it and the captured reference
      // is not used after its destruction.
      QObject::connect(host.get(), &QObject::destroyed, &hosts,
                       [&hosts] { hosts.setMedia(nullptr); });
      return host;
    },
    "mediaHost"};

} // namespace quorel
