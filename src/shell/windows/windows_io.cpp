/*
 * Opens extra windows through the host's channel and carries lines between windows over sockets in
 * one private folder. Each socket path derives from that folder, so an empty folder gives empty
 * paths, on which sending answers false and listening fails. Outgoing lines each get a
 * LocalLineSender, a child of this object that is deleted after its answer; listening servers are
 * kept in a list for as long as this object lives. A mini app launch uses both halves: the socket
 * first, a new window if that fails.
 */
#include "shell/windows/windows_io.h"

#include "base/log.h"
#include "shell/windows/runtime_folder.h"
#include "shell/windows/window_args.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {
const QString kRoomSocketPrefix = u"quorel-room-"_s;
const QString kSocketSuffix = u".sock"_s;
} // namespace

std::unique_ptr<WindowsIo> makeWindowsIo(Scope& scope)
{
  return std::make_unique<WindowsIo>(scope.read(clockProvider), scope.read(methodChannelsProvider),
                                     privateRuntimeFolder(), holdsInstanceLock());
}

// The folder is stored in cleaned form because isOwnSocketPath() compares it as plain text. The
// random number is drawn here and not per call, which keeps roomSocketPath() stable.
WindowsIo::WindowsIo(Clock& clock, MethodChannels& channels, QString folder, bool servesMainSocket,
                     QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , channels_(channels)
    , folder_(folder.isEmpty() ? QString() : QDir::cleanPath(folder))
    , servesMainSocket_(servesMainSocket)
    , roomSocketNumber_(QRandomGenerator::global()->bounded(1u << 30))
{}

// Senders under way are children and go with us (the clock, read first, outlives them).
WindowsIo::~WindowsIo() = default;

QString WindowsIo::mainSocketPath() const
{
  return folder_.isEmpty() ? QString() : folder_ + u"/quorel-main.sock"_s;
}

QString WindowsIo::miniAppSocketPath() const
{
  return folder_.isEmpty() ? QString() : folder_ + u"/quorel-miniapps.sock"_s;
}

QString WindowsIo::roomSocketPath() const
{
  if (folder_.isEmpty())
    return {};
  // With folder /run/user/1000/quorel, process 4321 and number 77 this gives
  // /run/user/1000/quorel/quorel-room-4321-77.sock. isOwnSocketPath() relies on the same prefix
  // and suffix.
  return folder_ + u'/' + kRoomSocketPrefix + QString::number(QCoreApplication::applicationPid()) +
         u'-' + QString::number(roomSocketNumber_) + kSocketSuffix;
}

bool WindowsIo::isOwnSocketPath(const QString& path) const
{
  // Only a room window's socket, directly inside our folder: never another file there (the
  // host's own socket, say) nor anything outside it.
  if (folder_.isEmpty() || path.isEmpty() || QDir::cleanPath(path) != path)
    return false;
  // With the folder /f, "/f/sub/quorel-room-1-2.sock" fails on its parent and
  // "/f/quorel-main.sock" on its prefix; "/f/../f/quorel-room-1-2.sock" has already failed because
  // cleaning changes it.
  const QFileInfo info(path);
  const QString name = info.fileName();
  return info.isAbsolute() && info.path() == folder_ && name.startsWith(kRoomSocketPrefix) &&
         name.endsWith(kSocketSuffix) && !name.contains(u'/');
}

// ---- windows ----

bool WindowsIo::openWindow(const QString& argument)
{
  MethodChannel& windows = channels_.channel(channel_names::multiWindow);
  const MethodResult listed = windows.invoke(u"windows"_s);
  if (!listed.implemented) {
    logFailure(u"window: ", u"the host opens no extra windows"_s);
    return false;
  }
  // Windows are matched by their exact argument, so a second request for room 42 finds
  // "--quorel-room=42" and shows that window instead of making another.
  for (const QVariant& entry : listed.value.toList()) {
    const QVariantMap window = entry.toMap();
    if (window.value(u"argument"_s).toString() == argument) {
      windows.invoke(u"show"_s, window.value(u"id"_s));
      return true;
    }
  }
  const MethodResult created = windows.invoke(u"create"_s, argument);
  if (!created.implemented || created.value.isNull()) {
    logFailure(u"window: ", u"the window could not be made"_s);
    return false;
  }
  windows.invoke(u"show"_s, created.value);
  return true;
}

void WindowsIo::openRoomWindow(qint64 roomId)
{
  // Never from inside the caller's event: the new window starts on a turn of its own.
  QTimer::singleShot(0, this, [this, roomId] { openWindow(roomWindowArgument(roomId)); });
}

QCoro::Task<bool> WindowsIo::openMiniAppWindow(QString launchJson)
{
  QPointer self(this);
  auto delivery = send(miniAppSocketPath(), launchJson.toUtf8());
  const bool delivered = co_await delivery;
  // A failed send is taken to mean that no mini-app window listens, so one is opened with the
  // launch as its argument. The pointer is tested first because openWindow() uses members and this
  // object may have gone during the await.
  if (!self || delivered)
    co_return delivered;
  co_return openWindow(miniAppWindowArgument(launchJson));
}

void WindowsIo::closeOwnWindow()
{
  channels_.channel(channel_names::window).invoke(u"close"_s);
}

// ---- lines ----

QCoro::Task<bool> WindowsIo::sendToMainWindow(QByteArray line)
{
  auto delivery = send(mainSocketPath(), std::move(line));
  co_return co_await delivery;
}

QCoro::Task<bool> WindowsIo::sendToRoomWindow(QString path, QByteArray line)
{
  // Unlike this method, post() does not check where a path leads, so its callers must vet one that
  // came from another window.
  if (!isOwnSocketPath(path))
    co_return false;
  auto delivery = send(std::move(path), std::move(line));
  co_return co_await delivery;
}

QCoro::Task<bool> WindowsIo::send(QString path, QByteArray line)
{
  // Without a folder no sender is made, and openMiniAppWindow() goes straight on to opening a
  // window.
  if (path.isEmpty())
    co_return false;
  auto* sender = new LocalLineSender(clock_, std::move(path), std::move(line), this);
  // Subscribed before it starts; a sender destroyed with us never answers. The answer comes
  // queued on the sender, so it is deleted only once we have it.
  auto finished = qCoro(sender, &LocalLineSender::finished);
  sender->start();
  const bool delivered = co_await finished;
  sender->deleteLater();
  co_return delivered;
}

void WindowsIo::post(const QString& path, const QByteArray& line, std::function<void(bool)> done)
{
  if (path.isEmpty()) {
    // Deferred so that the callback does not run inside the caller's own post() call.
    if (done)
      QTimer::singleShot(0, this, [done] { done(false); });
    return;
  }
  auto* sender = new LocalLineSender(clock_, path, line, this);
  // Both connections are made before start(), so the outcome cannot be missed. With this as
  // context, done is not called once this object is destroyed.
  if (done)
    connect(sender, &LocalLineSender::finished, this, done);
  connect(sender, &LocalLineSender::finished, sender, &QObject::deleteLater);
  sender->start();
}

bool WindowsIo::listenAt(const QString& path, LocalLineServer::Handler handler, QStringView area)
{
  if (path.isEmpty()) {
    logFailure(area, u"no private folder for the sockets"_s);
    return false;
  }
  auto server = std::make_unique<LocalLineServer>(clock_, std::move(handler));
  if (const auto error = server->listen(path)) {
    logFailure(area, *error);
    return false;
  }
  // Only a server that is listening is kept; on an error the local pointer destroys it on return.
  servers_.push_back(std::move(server));
  return true;
}

bool WindowsIo::listenFromRoomWindows(LocalLineServer::Handler handler)
{
  // Another process's main window serves it: binding here would take its socket away.
  if (!servesMainSocket_)
    return false;
  return listenAt(mainSocketPath(), std::move(handler), u"main window socket: ");
}

bool WindowsIo::listenMiniAppLaunches(LocalLineServer::Handler handler)
{
  return listenAt(miniAppSocketPath(), std::move(handler), u"mini app window: ");
}

std::optional<QString> WindowsIo::listenAsRoomWindow(LocalLineServer::Handler handler)
{
  // The path returned is the very one bound, so a room window can announce it as its reply path.
  const QString path = roomSocketPath();
  if (!listenAt(path, std::move(handler), u"room window socket: "))
    return std::nullopt;
  return path;
}

const Provider<WindowsIo> windowsIoProvider{makeWindowsIo, "windowsIo"};

} // namespace quorel
