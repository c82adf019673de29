/*
 * Sorts command-line arguments into a request and carries it from a later start to the running one
 * as a JSON line over a local socket. becomePrimary settles the role: on true the process carries
 * on as the running start, on false the caller is expected to use forward. An accepted connection
 * gathers bytes until a line end, a close, the size cap or the timeout, and a line that decodes is
 * emitted through requested.
 */
#include "host/single_instance.h"

#include "host/links.h"
#include "shell/windows/runtime_folder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel::host {

namespace {

const QString kLinksKey = u"links"_s;
const QString kFilesKey = u"files"_s;
// A connection that sends nothing useful is dropped after this long.
constexpr int kReadTimeoutMs = 5000;

bool hasScheme(const QString& argument)
{
  // At least two characters must stand before the colon, so "c:notes" is treated as a path while
  // "file:" and "quorel:" are schemes.
  static const QRegularExpression scheme(u"^[A-Za-z][A-Za-z0-9+.-]+:"_s);
  return scheme.match(argument).hasMatch();
}

// Bytes one entry adds to its JSON array (its encoded text and a separator).
qsizetype encodedSize(const QString& entry)
{
  // For the entry a, the array ["a"] takes 5 bytes; minus one leaves 4, the quoted text and a
  // comma. Encoding the entry itself also counts escapes and multi-byte characters.
  return QJsonDocument(QJsonArray{entry}).toJson(QJsonDocument::Compact).size() - 1;
}

QStringList stringsOf(const QJsonValue& value)
{
  // A missing key or a value that is not an array gives an empty list, so one bad key does not
  // reject the whole request.
  QStringList strings;
  for (const QJsonValue& entry : value.toArray()) {
    if (entry.isString())
      strings.append(entry.toString());
  }
  return strings;
}

} // namespace

OpenRequest classifyArguments(const QStringList& arguments, const QString& workingDir)
{
  OpenRequest request;
  const QDir base(workingDir);
  for (const QString& argument : arguments) {
    // A leading dash marks an option, so a file called "-a.png" is picked up only when written as
    // "./-a.png".
    if (argument.isEmpty() || argument.startsWith(u'-'))
      continue;
    if (!hasScheme(argument)) {
      // Resolved here, in the start that received it, because the running process may have another
      // working directory.
      request.files.append(QDir::cleanPath(base.absoluteFilePath(argument)));
      continue;
    }
    const QUrl url(argument);
    if (url.isLocalFile()) {
      if (!url.toLocalFile().isEmpty())
        request.files.append(url.toLocalFile());
    } else {
      request.links.append(argument);
    }
  }
  return request;
}

QByteArray encodeOpenRequest(const OpenRequest& request)
{
  // {"files":[],"links":[]} and the line end.
  qsizetype size = QJsonDocument(QJsonObject{{kFilesKey, QJsonArray()}, {kLinksKey, QJsonArray()}})
                       .toJson(QJsonDocument::Compact)
                       .size() +
                   1;
  auto fill = [&size](const QStringList& entries) {
    QJsonArray array;
    for (const QString& entry : entries) {
      const qsizetype more = encodedSize(entry);
      // An entry that does not fit is skipped without ending the loop, since a shorter one after
      // it may still fit. The count starts at 24 bytes and charges a comma even to the last entry,
      // so the line cannot pass the cap.
      if (size + more > kMaxForwardBytes)
        continue;
      size += more;
      array.append(entry);
    }
    return array;
  };
  // Links are filled first and so have first claim on the room; files share what is left.
  const QJsonArray links = fill(request.links);
  const QJsonArray files = fill(request.files);
  QByteArray line = QJsonDocument(QJsonObject{{kLinksKey, links}, {kFilesKey, files}})
                        .toJson(QJsonDocument::Compact);
  line.append('\n');
  return line;
}

std::optional<OpenRequest> decodeOpenRequest(const QByteArray& line)
{
  if (line.size() > kMaxForwardBytes)
    return std::nullopt;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(line.trimmed(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    return std::nullopt;
  const QJsonObject object = document.object();
  OpenRequest request;
  for (const QString& link : stringsOf(object.value(kLinksKey))) {
    if (isOwnLink(link))
      request.links.append(link);
  }
  for (const QString& path : stringsOf(object.value(kFilesKey))) {
    const QFileInfo info(path);
    // A relative path would resolve against this process's own folder, so it is dropped; isFile
    // also drops directories and paths that do not exist.
    if (info.isAbsolute() && info.isFile())
      request.files.append(QDir::cleanPath(path));
  }
  return request;
}

QString instanceDirectory()
{
  return privateRuntimeFolder();
}

SingleInstance::SingleInstance(QString directory, QObject* parent)
    : QObject(parent)
    , directory_(std::move(directory))
{}

SingleInstance::~SingleInstance()
{
  // Stop listening before the lock goes, so a new start never finds our socket.
  server_.reset();
  // Only a start that took the lock clears the process-wide mark; lock_ is null after a failed
  // attempt or without a folder.
  if (lock_)
    setHoldsInstanceLock(false);
  lock_.reset();
}

QString SingleInstance::socketPath() const
{
  return directory_ + u"/links.sock"_s;
}

bool SingleInstance::becomePrimary()
{
  // Without a folder the start still counts as primary but has neither lock nor server, so several
  // starts can run side by side.
  if (directory_.isEmpty()) {
    qWarning("quorel: no private folder for the instance lock; running without one");
    return true;
  }
  lock_ = std::make_unique<QLockFile>(directory_ + u"/instance.lock"_s);
  // Only a lock whose process is gone is stale, however old it is.
  lock_->setStaleLockTime(0);
  if (!lock_->tryLock(0)) {
    lock_.reset();
    return false;
  }
  setHoldsInstanceLock(true);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // We hold the lock: a socket file left here belongs to a start that is gone.
  QLocalServer::removeServer(socketPath());
  // Failing to listen does not give up the role: the lock stays held, and later starts fail in
  // forward once their time runs out.
  if (!server_->listen(socketPath())) {
    qWarning("quorel: cannot listen for later starts: %s", qPrintable(server_->errorString()));
    server_.reset();
    return true;
  }
  connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::accept);
  return true;
}

void SingleInstance::accept()
{
  // One newConnection signal may stand for several waiting sockets, so the queue is drained.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, socket, &QLocalSocket::abort);
    timer->start(kReadTimeoutMs);
    auto buffer = std::make_shared<QByteArray>();
    auto finish = [this, socket, buffer](bool complete) {
      if (complete) {
        if (const auto request = decodeOpenRequest(*buffer))
          Q_EMIT requested(*request);
      }
      buffer->clear();
      // Our handlers are detached before abort, whose disconnected signal would otherwise run the
      // handler below for a request already finished.
      socket->disconnect(this);
      socket->abort();
      socket->deleteLater();
    };
    connect(socket, &QLocalSocket::readyRead, this, [socket, buffer, finish] {
      buffer->append(socket->readAll());
      const qsizetype end = buffer->indexOf('\n');
      if (end >= 0) {
        // Only the first line counts; bytes after its line end are discarded, which makes it one
        // request per connection.
        buffer->truncate(end);
        finish(true);
      } else if (buffer->size() > kMaxForwardBytes) {
        finish(false);
      }
    });
    connect(socket, &QLocalSocket::disconnected, this, [socket, buffer, finish] {
      // A sender that closed without a line end still sent its line.
      buffer->append(socket->readAll());
      if (!buffer->isEmpty() && buffer->size() <= kMaxForwardBytes)
        finish(true);
      else
        socket->deleteLater();
    });
  }
}

bool SingleInstance::forward(const OpenRequest& request, int timeoutMs) const
{
  // Connecting, writing and closing draw on this one deadline. Each wait still gets at least 1 ms,
  // so a spent deadline means a short try and not an endless one.
  const QDeadlineTimer deadline(timeoutMs);
  QLocalSocket socket;
  for (;;) {
    socket.connectToServer(socketPath());
    if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 1))))
      break;
    if (deadline.hasExpired())
      return false;
    // The running start holds the lock but may not listen yet.
    QThread::msleep(50);
  }
  const QByteArray line = encodeOpenRequest(request);
  if (socket.write(line) != line.size())
    return false;
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 1))))
      return false;
  }
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState)
    socket.waitForDisconnected(int(std::max<qint64>(deadline.remainingTime(), 1)));
  // True means the bytes were written; the receiver sends no answer, so a request it rejects looks
  // the same here.
  return true;
}

} // namespace quorel::host
