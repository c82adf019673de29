#pragma once

// Links of the application's own scheme ("quorel:") that the desktop opens, handed to the
// application in the main window over "quorel/links".
//
// Until the application asks for "initial" the host holds links back, only the newest one
// surviving; "initial" answers it (or null) and from then on every link is sent at once as
// "link", in the order opened.
//
// Files to share in (given to a later start of the program) travel the same way: held until
// the application asks "initialShare" (a list of paths), then sent as "share".

#include "base/method_channel.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

namespace quorel::host {

inline const QString kLinkScheme = QStringLiteral("quorel");

/// True for a well-formed address whose scheme is exactly "quorel".
bool isOwnLink(const QString& text);

class Links : public QObject
{
  Q_OBJECT
public:
  explicit Links(QObject* parent = nullptr);

  /// Serves "quorel/links" on `channel` (the main window's).
  void install(MethodChannel& channel);

  /// The desktop opens these addresses, in order. Addresses of other schemes are skipped.
  /// Emits `raiseRequested` afterwards, whether any was taken or not.
  void open(const QStringList& addresses);

  /// Files to share in, sent to the application (or held until it asks).
  void share(const QStringList& files);

  MethodResult handle(const QString& method, const QVariant& argument);

  const std::optional<QString>& pending() const { return pending_; }
  bool asked() const { return asked_; }

Q_SIGNALS:
  /// The main window should come to the front.
  void raiseRequested();

private:
  QPointer<MethodChannel> channel_;
  std::optional<QString> pending_;
  bool asked_ = false;
  QStringList pendingFiles_;
  bool askedShare_ = false;
};

} // namespace quorel::host
