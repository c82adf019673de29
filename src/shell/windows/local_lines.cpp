/*
 * Carries text lines over local sockets, with a server for receiving and a sender for one line.
 * The server gives each accepted connection its own LineSplitter and time limit, and passes
 * finished lines to the handler from the socket's signals. The sender queues its work to the event
 * loop and reports once through `finished`, whether it succeeds, fails or runs out of time.
 */
#include "shell/windows/local_lines.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStringDecoder>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#endif

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// lstat looks at a link itself, not its target. Off Unix there is no identity, so callers must
// cope with none.
std::optional<std::pair<quint64, quint64>> fileIdentity(const QString& path)
{
#ifdef Q_OS_UNIX
  struct stat info = {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
    return std::nullopt;
  return std::pair<quint64, quint64>(info.st_dev, info.st_ino);
#else
  Q_UNUSED(path);
  return std::nullopt;
#endif
}

} // namespace

// The strict comparison leaves a byte for the final zero: with a sun_path of 108 bytes, a path of
// 107 fits and one of 108 does not.
bool fitsSocketPath(const QString& path)
{
#ifdef Q_OS_UNIX
  return !path.isEmpty() &&
         QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path));
#else
  return !path.isEmpty();
#endif
}

// ---- LineSplitter ----

LineSplitter::LineSplitter(qsizetype maxLineBytes)
    : maxLineBytes_(maxLineBytes)
{}

// State carries over between calls, so a line or a "\r\n" may be split across reads: "a\r" then
// "\nb\n" gives "a", then "b".
QStringList LineSplitter::feed(QByteArrayView bytes)
{
  QStringList lines;
  for (const char c : bytes) {
    if (broken_)
      break;
    const bool wasAfterCr = afterCr_;
    afterCr_ = false;
    if (c == '\n' && wasAfterCr)
      continue; // the second half of "\r\n"
    if (c == '\n' || c == '\r') {
      endLine(lines);
      afterCr_ = c == '\r';
      continue;
    }
    if (skipping_)
      continue;
    pending_.append(c);
    // A line of exactly maxLineBytes_ is kept. One byte more drops what was gathered and skips the
    // rest up to the next line end, which bounds the memory held.
    if (pending_.size() > maxLineBytes_) {
      skipping_ = true;
      ++dropped_;
      pending_.clear();
      pending_.squeeze();
    }
  }
  return lines;
}

QStringList LineSplitter::finish()
{
  QStringList lines;
  if (!broken_)
    endLine(lines);
  return lines;
}

// Shared by feed and finish: ends a skipped line without output, ignores an empty one, and
// otherwise decodes the gathered bytes.
void LineSplitter::endLine(QStringList& lines)
{
  if (skipping_) {
    skipping_ = false;
    return;
  }
  if (pending_.isEmpty())
    return;
  QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString line = decode(pending_);
  pending_.clear();
  if (decode.hasError()) {
    broken_ = true;
    return;
  }
  lines.append(std::move(line));
}

// ---- LocalLineServer ----

LocalLineServer::LocalLineServer(Clock& clock, Handler handler, QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , handler_(std::move(handler))
{}

LocalLineServer::~LocalLineServer()
{
  if (!server_ || !server_->isListening())
    return;
  // Closing deletes the socket file by its name. When a later listener has bound a file of
  // its own there, that file is set aside meanwhile, so it survives us.
  const auto now = fileIdentity(path_);
  // No file at the path, or still our own: a plain close will do.
  if (!now || now == fileId_) {
    server_->close();
    return;
  }
  const QString aside = path_ + u".keep"_s;
  // QFile::rename does not overwrite, so a leftover file of that name would make the move fail.
  QFile::remove(aside);
  const bool moved = QFile::rename(path_, aside);
  server_->close();
  if (moved)
    QFile::rename(aside, path_);
}

bool LocalLineServer::isListening() const
{
  return server_ && server_->isListening();
}

std::optional<QString> LocalLineServer::listen(const QString& path)
{
  // The old server goes first, so after a failure below isListening() is false.
  server_.reset();
  fileId_.reset();
  path_ = path;
  if (!fitsSocketPath(path))
    return u"the socket path is too long: "_s + path;
  // Whoever left a file here, it no longer listens for us.
  if (QFile::exists(path) || fileIdentity(path)) {
    // exists() follows links and says no to one that points nowhere; the identity check finds that
    // too.
    if (!QFile::remove(path))
      return u"cannot remove "_s + path;
  }
  auto server = std::make_unique<QLocalServer>();
  // Limits access to the same user, and takes effect only when set before listen().
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(path))
    return server->errorString();
  server_ = std::move(server);
  fileId_ = fileIdentity(path);
  connect(server_.get(), &QLocalServer::newConnection, this, &LocalLineServer::accept);
  return std::nullopt;
}

void LocalLineServer::accept()
{
  // Serving can run the handler at once, and the handler may call listen() again, so server_ is
  // tested on each round.
  while (server_ && server_->hasPendingConnections()) {
    if (QLocalSocket* socket = server_->nextPendingConnection())
      serve(socket);
  }
}

// Sets up one connection. The splitter and timer are shared by the lambdas below and live as long
// as the connections holding them.
void LocalLineServer::serve(QLocalSocket* socket)
{
  // The socket belongs to the server: a connection still open when we go is cut.
  socket->setParent(this);
  auto splitter = std::make_shared<LineSplitter>();
  std::shared_ptr<ClockTimer> limit = clock_.createTimer();
  limit->setSingleShot(true);
  QPointer<QLocalSocket> guard(socket);
  QPointer<LocalLineServer> self(this);

  auto deliver = [self, guard](const QStringList& lines) {
    for (const QString& line : lines) {
      // The handler may delete the server, and the socket with it, so both are tested before each
      // line.
      if (!self || !guard)
        return;
      self->handler_(line);
    }
  };
  auto close = [guard, limit] {
    limit->stop();
    if (!guard)
      return;
    // Disconnecting first keeps abort() from calling `end` through the socket's own signals.
    // Deletion is deferred because this may run inside one of them.
    guard->disconnect();
    guard->abort();
    guard->deleteLater();
  };
  auto read = [guard, splitter, deliver, close] {
    if (!guard)
      return;
    deliver(splitter->feed(guard->readAll()));
    if (splitter->broken())
      close();
  };
  auto end = [guard, splitter, deliver, close] {
    // Takes the bytes still unread before finish(), which gives out a last line that had no line
    // end.
    if (guard)
      deliver(splitter->feed(guard->readAll()));
    deliver(splitter->finish());
    close();
  };
  // The timeout calls `close`, not `end`, so an unfinished last line is dropped.
  connect(limit.get(), &ClockTimer::timeout, socket, close);
  connect(socket, &QLocalSocket::readyRead, socket, read);
  connect(socket, &QLocalSocket::disconnected, socket, end);
  // The peer closing after its line is the normal end; any other error ends it too.
  connect(socket, &QLocalSocket::errorOccurred, socket, end);
  // Started once and not renewed by incoming data: a peer still sending after 600 ms is cut all
  // the same.
  limit->start(kLocalSocketTimeoutMs);
  // Bytes (or the end) may have come before we listened.
  if (socket->bytesAvailable() > 0)
    read();
  if (guard && guard->state() == QLocalSocket::UnconnectedState)
    end();
}

// ---- LocalLineSender ----

LocalLineSender::LocalLineSender(Clock& clock, QString path, QByteArray line, QObject* parent)
    : QObject(parent)
    , path_(std::move(path))
    , line_(std::move(line))
    , limit_(clock.createTimer())
{
  line_.append('\n');
  limit_->setSingleShot(true);
  connect(limit_.get(), &ClockTimer::timeout, this, [this] { done(false); });
}

LocalLineSender::~LocalLineSender() = default;

void LocalLineSender::start()
{
  // `finished` must never come from inside this call: the caller subscribes after it.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Guards against a second start() whose queued call runs after the result is already out.
        if (finished_)
          return;
        if (!fitsSocketPath(path_)) {
          done(false);
          return;
        }
        socket_ = new QLocalSocket(this);
        connect(socket_, &QLocalSocket::connected, this, [this] {
          socket_->write(line_);
          socket_->flush();
          // If the flush did not empty the buffer, bytesWritten reports the rest; done() ignores a
          // second report.
          if (socket_->bytesToWrite() == 0)
            done(true);
        });
        connect(socket_, &QLocalSocket::bytesWritten, this, [this] {
          if (socket_->bytesToWrite() == 0)
            done(true);
        });
        connect(socket_, &QLocalSocket::errorOccurred, this, [this] { done(false); });
        // One limit covers both connecting and writing.
        limit_->start(kLocalSocketTimeoutMs);
        socket_->connectToServer(path_, QIODevice::WriteOnly);
      },
      Qt::QueuedConnection);
}

// The first result wins; later calls return at once.
void LocalLineSender::done(bool delivered)
{
  if (finished_)
    return;
  finished_ = true;
  limit_->stop();
  if (socket_) {
    // Silences the socket first, so that closing it cannot call back into done().
    socket_->disconnect(this);
    if (delivered)
      socket_->disconnectFromServer();
    else
      socket_->abort();
  }
  // Comes last, with no member touched after it, since a slot may delete the sender.
  emit finished(delivered);
}

} // namespace quorel
