/*
 * Lets room windows play through the main window, using JSON lines over local sockets. A room
 * window binds its own socket, says hello with that path and sends its play requests through a
 * relay installed in its AudioController. The main window remembers the reply paths, plays what is
 * asked and posts its playback state to those sockets, where each room window applies it. Both
 * sides start once, and the socket callbacks hold a QPointer, so a line arriving after the link is
 * gone is ignored.
 */
#include "shell/windows/window_links.h"

#include "audio/relay_lines.h"
#include "base/log.h"
#include "platform/tray_io.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Text that fails to parse and valid JSON that is no object, such as [1], both give none; the two
// handleLine() methods drop such a line silently.
std::optional<QJsonObject> readObject(const QString& text)
{
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    return std::nullopt;
  return document.object();
}

/// Play requests of a room window, over the main window's socket.
class SocketRelay final : public PlaybackRelay
{
public:
  explicit SocketRelay(RoomWindowLink& link)
      : link_(&link)
  {}

  QCoro::Task<bool> play(Track track, QList<Track> queue) override
  {
    // The relay is shared with the AudioController, so it may outlive the link; a play request
    // then answers false. Nothing of the link or the relay is touched after the await.
    const QPointer<RoomWindowLink> link = link_;
    if (!link)
      co_return false;
    auto delivery = link->io().sendToMainWindow(playLine(track, queue, link->replyPath()));
    const bool delivered = co_await delivery;
    co_return delivered;
  }

private:
  QPointer<RoomWindowLink> link_;
};

} // namespace

// ---- the main window ----

MainWindowLink::MainWindowLink(WindowsIo& io, AudioController& audio, QObject* parent)
    : QObject(parent)
    , io_(io)
    , audio_(audio)
{}

bool MainWindowLink::start()
{
  if (started_)
    return listening_;
  // Set before binding, so a failed bind is not tried again and later calls return the same false.
  started_ = true;
  listening_ = io_.listenFromRoomWindows([self = QPointer(this)](const QString& line) {
    if (self)
      self->handleLine(line);
  });
  return listening_;
}

void MainWindowLink::handleLine(const QString& text)
{
  const auto line = readObject(text);
  if (!line)
    return;
  // A hello and a play both announce their window.
  if (const QJsonValue reply = line->value(u"reply"_s); reply.isString()) {
    const QString path = reply.toString();
    // The path comes from another process and is later posted to without a further check, so it
    // must pass here. A refused path does not stop a play request in the same line from being
    // played.
    if (io_.isOwnSocketPath(path)) {
      if (!sockets_.contains(path))
        sockets_.append(path);
      tellRoomWindows();
    } else {
      logFailure(u"main window socket: ",
                 u"a reply path outside the sockets' folder was refused"_s);
    }
  }
  if (const auto request = readPlayLine(*line))
    audio_.playFrom(request->track, request->queue);
}

void MainWindowLink::tellRoomWindows()
{
  // The audio signals are connected only once the first room window has announced itself; until
  // then playback changes cause no work here.
  if (!watching_) {
    watching_ = true;
    connect(&audio_, &AudioController::playbackChanged, this, &MainWindowLink::tellRoomWindows);
    connect(&audio_, &AudioController::changed, this, &MainWindowLink::tellRoomWindows);
  }
  const QByteArray line = nowLine(audio_.now());
  if (lastNow_ == line)
    return;
  lastNow_ = line;
  const QPointer self(this);
  // The loop runs over a copy, so a callback that removes a path cannot disturb it. A forgotten
  // window is added again by its next line that carries a reply path.
  for (const QString& path : QStringList(sockets_)) {
    io_.post(path, line, [self, path](bool delivered) {
      // A room window that went away is forgotten.
      if (self && !delivered)
        self->sockets_.removeAll(path);
    });
  }
}

MainWindowLink& startMainWindowListener(Scope& scope)
{
  MainWindowLink& link = scope.read(mainWindowLinkProvider);
  // The result is not checked: the link is returned even when binding failed, and isListening()
  // tells which it was.
  link.start();
  return link;
}

// ---- a room window ----

RoomWindowLink::RoomWindowLink(WindowsIo& io, AudioController& audio, QObject* parent)
    : QObject(parent)
    , io_(io)
    , audio_(audio)
{}

void RoomWindowLink::start()
{
  if (started_)
    return;
  started_ = true;
  // Installed before binding and whatever its outcome: without a socket of its own the window
  // still relays play requests, only with no reply path.
  audio_.setRelay(std::make_shared<SocketRelay>(*this));
  replyPath_ = io_.listenAsRoomWindow([self = QPointer(this)](const QString& line) {
    if (self)
      self->handleLine(line);
  });
  // The hello goes out after the bind, so the path it names is already listening when the main
  // window answers.
  if (replyPath_)
    io_.post(io_.mainSocketPath(), helloLine(*replyPath_), {});
}

void RoomWindowLink::handleLine(const QString& text)
{
  const auto line = readObject(text);
  if (!line)
    return;
  if (const auto now = readNowLine(*line))
    audio_.applyNow(*now);
}

RoomWindowLink& startRoomWindowLink(Scope& scope)
{
  scope.read(trayItemProvider).setRoomWindow();
  RoomWindowLink& link = scope.read(roomWindowLinkProvider);
  link.start();
  return link;
}

const Provider<MainWindowLink> mainWindowLinkProvider{[](Scope& scope) {
                                                        return std::make_unique<MainWindowLink>(
                                                            scope.read(windowsIoProvider),
                                                            scope.read(audioProvider));
                                                      },
                                                      "mainWindowLink"};

const Provider<RoomWindowLink> roomWindowLinkProvider{[](Scope& scope) {
                                                        return std::make_unique<RoomWindowLink>(
                                                            scope.read(windowsIoProvider),
                                                            scope.read(audioProvider));
                                                      },
                                                      "roomWindowLink"};

} // namespace quorel
