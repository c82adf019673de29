#pragma once

// The desktop's file chooser: "org.freedesktop.portal.FileChooser" served by the XDG desktop
// portal on the session bus. It shows the desktop's own dialog, in the desktop's language,
// with its folders and places; where no portal answers, the window shows a dialog of its own.
//
//   FileChooserPortal& portal = scope.read(fileChooserPortalProvider);
//   const PortalChoice choice = co_await portal.openFiles({.multiple = true,
//                                                        .filters = portalFilters(names),
//                                                        .folder = picturesFolder});
//   if (choice.kind == PortalChoice::Kind::unavailable) ... // the window's own dialog
//
// A request is one portal call and the Response signal of its request object (subscribed
// before the call, on the path the handle token gives). A portal that is not there, refuses
// the call or does not know it answers "unavailable"; a dialog closed without a choice
// answers "dismissed". Requests still waiting when the portal object goes (the window
// closes) are answered "dismissed".

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace quorel {

/// One filter of the dialog: its name and its glob patterns ("*.jpg").
struct PortalFilter
{
  QString name;
  QStringList globs;
  bool operator==(const PortalFilter&) const = default;
};

/// Opening: several files or one, the filters (none: every file), the folder it starts in.
struct PortalOpen
{
  QString title;
  bool multiple = true;
  QList<PortalFilter> filters;
  QString folder;
};

/// Saving: the file's suggested name and the folder it starts in.
struct PortalSave
{
  QString title;
  QString name;
  QString folder;
};

struct PortalChoice
{
  enum class Kind
  {
    picked,
    dismissed,
    unavailable,
  };
  Kind kind = Kind::unavailable;
  QList<QUrl> files;
};

/// The dialogs' name filters as the window's dialogs write them ("Pictures (*.jpg *.png)")
/// as the portal's filters; a filter without patterns is left out.
QList<PortalFilter> portalFilters(const QStringList& nameFilters);

/// The path of the request object a portal makes for handle `token` of the connection named
/// `uniqueName` (":1.42" gives ".../request/1_42/<token>").
QString portalRequestPath(const QString& uniqueName, const QString& token);

class FileChooserPortal : public QObject
{
  Q_OBJECT

public:
  /// Asks `service` on `bus` (tests pass a service of their own).
  explicit FileChooserPortal(
      const QDBusConnection& bus = QDBusConnection::sessionBus(),
      const QString& service = QStringLiteral("org.freedesktop.portal.Desktop"),
      QObject* parent = nullptr);
  ~FileChooserPortal() override;

  QCoro::Task<PortalChoice> openFiles(PortalOpen request);
  QCoro::Task<PortalChoice> saveFile(PortalSave request);

private:
  struct Pending;
  QCoro::Task<PortalChoice> ask(QString method, QString title, QVariantMap options);
  /// Follows the Response of the request object at `path`.
  void listen(Pending& pending, const QString& path);
  void forget(Pending& pending);

  QDBusConnection bus_;
  QString service_;
  int serial_ = 0;
  bool closing_ = false;
  QList<std::shared_ptr<Pending>> pending_;
};

extern const Provider<FileChooserPortal> fileChooserPortalProvider;

/// The wire forms of the portal's filters: a(sa(us)).
struct PortalPatternWire
{
  uint kind = 0; // 0: a glob, 1: a MIME type
  QString pattern;
};
struct PortalFilterWire
{
  QString name;
  QList<PortalPatternWire> patterns;
};
QDBusArgument& operator<<(QDBusArgument& argument, const PortalPatternWire& pattern);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalPatternWire& pattern);
QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilterWire& filter);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilterWire& filter);

} // namespace quorel

Q_DECLARE_METATYPE(quorel::PortalPatternWire)
Q_DECLARE_METATYPE(quorel::PortalFilterWire)
