#pragma once

// One running host per user. The first start holds a lock in a private per-user folder and
// listens on a local socket beside it; a later start finds the lock taken and forwards what
// it was asked to open (links, files to share) to the running one, then exits.
//
// The socket is the host's own: the application's windows have sockets of their own
// elsewhere.
//
// Forwarding is one JSON line, at most kMaxForwardBytes long:
//   {"links": ["quorel://join?..."], "files": ["/home/me/photo.png"]}
// The receiving side keeps only links of the "quorel" scheme and absolute paths of files
// that exist; an empty line of nothing still brings the main window forward.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quorel::host {

inline constexpr qsizetype kMaxForwardBytes = 64 * 1024;

/// What a start of the program was asked to open.
struct OpenRequest
{
  QStringList links;
  QStringList files;

  bool operator==(const OpenRequest&) const = default;
};

/// Sorts command-line arguments: addresses with a scheme are links ("file:" addresses are
/// files), anything else is a path, made absolute against `workingDir`.
OpenRequest classifyArguments(const QStringList& arguments, const QString& workingDir);

/// The forwarding line ("\n" included), dropping the entries that would pass the size cap.
QByteArray encodeOpenRequest(const OpenRequest& request);

/// Reads a forwarding line (with or without its "\n"): nothing when it is not the JSON object
/// above or is longer than the cap; otherwise only own links and existing absolute files.
std::optional<OpenRequest> decodeOpenRequest(const QByteArray& line);

/// The private per-user folder of the lock and the socket (privateRuntimeFolder, shared with
/// the application's own sockets); empty when it cannot be made private.
QString instanceDirectory();

class SingleInstance : public QObject
{
  Q_OBJECT
public:
  /// `directory` holds the lock file and the socket.
  explicit SingleInstance(QString directory, QObject* parent = nullptr);
  ~SingleInstance() override;

  /// Takes the lock (and marks the process as its holder, see holdsInstanceLock) and starts
  /// listening. False when another start holds the lock.
  bool becomePrimary();

  /// Sends `request` to the running start. Waits up to `timeoutMs` for it to listen (it may
  /// still be starting). False when nobody took it.
  bool forward(const OpenRequest& request, int timeoutMs = 3000) const;

  QString socketPath() const;

Q_SIGNALS:
  /// A later start asked to open these (already checked).
  void requested(const quorel::host::OpenRequest& request);

private:
  void accept();

  QString directory_;
  std::unique_ptr<QLockFile> lock_;
  std::unique_ptr<QLocalServer> server_;
};

} // namespace quorel::host

Q_DECLARE_METATYPE(quorel::host::OpenRequest)
