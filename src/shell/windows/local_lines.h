#pragma once

// Newline-delimited lines over Unix domain sockets, one connection per message.
//
// A listener binds a file path (deleting whatever file was there), accepts connections and
// hands every line of each connection, in order, to its handler:
//
//   LocalLineServer server(clock, [](const QString& line) { ... });
//   if (const auto error = server.listen(path)) logFailure(u"room window socket: ", *error);
//
// A sender connects, writes one line and closes, all within kLocalSocketTimeoutMs:
//
//   auto* sender = new LocalLineSender(clock, path, line, owner);
//   connect(sender, &LocalLineSender::finished, ...);   // true when the line was delivered
//   connect(sender, &LocalLineSender::finished, sender, &QObject::deleteLater);
//   sender->start();
//
// The owner deletes a sender once it has the answer: a sender going on its own could take a
// queued delivery of `finished` (a coroutine awaiting it through qCoro) with it.
//
// Lines end at "\n", "\r\n" or "\r" (a last line may go without). Bytes that are not UTF-8
// end the reading of their connection; the lines before them are delivered. A line longer
// than kMaxLocalLineBytes is dropped whole and reading goes on after it. Empty lines are
// skipped. A connection still open kLocalSocketTimeoutMs after it was accepted is cut.

#include "base/clock.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace quorel {

inline constexpr int kLocalSocketTimeoutMs = 600;
inline constexpr qsizetype kMaxLocalLineBytes = 4 * 1024 * 1024;

/// Whether `path` fits a Unix socket address (its UTF-8 bytes and the final zero).
bool fitsSocketPath(const QString& path);

/// Cuts a stream of bytes into lines.
class LineSplitter
{
public:
  explicit LineSplitter(qsizetype maxLineBytes = kMaxLocalLineBytes);

  /// The lines `bytes` completes. Nothing more once broken().
  QStringList feed(QByteArrayView bytes);
  /// The end of the stream: the last line when it had no line end.
  QStringList finish();
  /// Bytes that were not UTF-8 were met.
  bool broken() const { return broken_; }
  /// Lines dropped for their length so far.
  int dropped() const { return dropped_; }

private:
  void endLine(QStringList& lines);

  qsizetype maxLineBytes_;
  QByteArray pending_;
  bool skipping_ = false;
  bool afterCr_ = false;
  bool broken_ = false;
  int dropped_ = 0;
};

class LocalLineServer : public QObject
{
  Q_OBJECT
public:
  using Handler = std::function<void(const QString& line)>;

  LocalLineServer(Clock& clock, Handler handler, QObject* parent = nullptr);
  ~LocalLineServer() override;

  /// Deletes any file at `path`, binds there and accepts connections. The error's text when
  /// that failed (nothing listens then).
  std::optional<QString> listen(const QString& path);
  bool isListening() const;
  QString path() const { return path_; }

private:
  void accept();
  void serve(QLocalSocket* socket);

  Clock& clock_;
  Handler handler_;
  QString path_;
  std::unique_ptr<QLocalServer> server_;
  // Identity of the socket file we bound (device, inode): another listener may replace it.
  std::optional<std::pair<quint64, quint64>> fileId_;
};

/// Delivers one line (a "\n" is added). Its owner deletes it after `finished`.
class LocalLineSender : public QObject
{
  Q_OBJECT
public:
  LocalLineSender(Clock& clock, QString path, QByteArray line, QObject* parent = nullptr);
  ~LocalLineSender() override;

  /// Starts connecting; `finished` follows, never from inside this call.
  void start();

Q_SIGNALS:
  /// True when the whole line was handed to the listener's socket.
  void finished(bool delivered);

private:
  void done(bool delivered);

  QString path_;
  QByteArray line_;
  QLocalSocket* socket_ = nullptr;
  std::unique_ptr<ClockTimer> limit_;
  bool finished_ = false;
};

} // namespace quorel
