#pragma once

// A stand-in for the desktop's file chooser portal on the test's session bus.
//
//   FakePortal portal;                  // its own connection and service name
//   QVERIFY(portal.start());
//   portal.chooser.uris = {u"file:///tmp/a.png"_s};
//   FileChooserPortal client(QDBusConnection::sessionBus(), portal.service);

#include "platform/file_chooser_portal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>

namespace quorel::test {

using namespace Qt::StringLiterals;

/// A stand-in for the portal's FileChooser: it keeps what it was asked and answers each
/// request on its request object after a moment, with `code` and `uris`.
class FakeChooser : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")

public:
  explicit FakeChooser(QDBusConnection bus)
      : bus_(std::move(bus))
  {}

  uint code = 0;
  QStringList uris;
  bool answers = true;
  // What the last request asked.
  QString method;
  QString title;
  QVariantMap options;
  QList<PortalFilterWire> filters;

public slots:
  QDBusObjectPath OpenFile(const QString& parent, const QString& title, const QVariantMap& options,
                           const QDBusMessage& message)
  {
    Q_UNUSED(parent);
    return take(u"OpenFile"_s, title, options, message);
  }
  QDBusObjectPath SaveFile(const QString& parent, const QString& title, const QVariantMap& options,
                           const QDBusMessage& message)
  {
    Q_UNUSED(parent);
    return take(u"SaveFile"_s, title, options, message);
  }

private:
  QDBusObjectPath take(const QString& called, const QString& asked, const QVariantMap& given,
                       const QDBusMessage& message)
  {
    method = called;
    title = asked;
    options = given;
    filters.clear();
    if (given.contains(u"filters"_s))
      given.value(u"filters"_s).value<QDBusArgument>() >> filters;
    const QString path =
        portalRequestPath(message.service(), given.value(u"handle_token"_s).toString());
    if (answers)
      QTimer::singleShot(20, this, [this, path] {
        QDBusMessage response =
            QDBusMessage::createSignal(path, u"org.freedesktop.portal.Request"_s, u"Response"_s);
        response << code << QVariantMap{{u"uris"_s, uris}};
        bus_.send(response);
      });
    return QDBusObjectPath(path);
  }

  QDBusConnection bus_;
};

/// The stand-in on a connection of its own, under a name of its own.
struct FakePortal
{
  QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"chooser"_s);
  QString service = u"org.quorel.test.Chooser%1"_s.arg(QCoreApplication::applicationPid());
  FakeChooser chooser{bus};

  bool start()
  {
    if (!bus.isConnected() || !bus.registerService(service))
      return false;
    return bus.registerObject(u"/org/freedesktop/portal/desktop"_s, &chooser,
                              QDBusConnection::ExportAllSlots);
  }
  ~FakePortal()
  {
    bus.unregisterObject(u"/org/freedesktop/portal/desktop"_s);
    bus.unregisterService(service);
    QDBusConnection::disconnectFromBus(u"chooser"_s);
  }
};

} // namespace quorel::test
