// The desktop's file chooser portal, against a stand-in for it on the test's session bus: what
// an open and a save request ask for (several files, the filters, the starting folder, the
// suggested name), the files it answers with, a dialog closed without a choice, no portal at
// all, and a request still waiting when the window goes; the filters and request paths it
// writes.

#include "await.h"
#include "platform/file_chooser_portal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QTimer>
#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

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
struct Portal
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
  ~Portal()
  {
    bus.unregisterObject(u"/org/freedesktop/portal/desktop"_s);
    bus.unregisterService(service);
    QDBusConnection::disconnectFromBus(u"chooser"_s);
  }
};

} // namespace

class TestFileChooser : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    if (!QDBusConnection::sessionBus().isConnected())
      QSKIP("no session bus here");
  }

  void filters_data()
  {
    QTest::addColumn<QStringList>("nameFilters");
    QTest::addColumn<QList<PortalFilter>>("filters");
    QTest::newRow("named") << QStringList{u"Pictures (*.jpg *.png)"_s}
                           << QList<PortalFilter>{{u"Pictures"_s, {u"*.jpg"_s, u"*.png"_s}}};
    QTest::newRow("Persian name") << QStringList{u"تصویرها (*.jpg)"_s}
                                  << QList<PortalFilter>{{u"تصویرها"_s, {u"*.jpg"_s}}};
    QTest::newRow("patterns alone")
        << QStringList{u"*.pdf *.txt"_s}
        << QList<PortalFilter>{{u"*.pdf *.txt"_s, {u"*.pdf"_s, u"*.txt"_s}}};
    QTest::newRow("no patterns") << QStringList{u"Nothing ()"_s} << QList<PortalFilter>{};
    QTest::newRow("none") << QStringList{} << QList<PortalFilter>{};
  }
  void filters()
  {
    QFETCH(QStringList, nameFilters);
    QFETCH(QList<PortalFilter>, filters);
    QCOMPARE(portalFilters(nameFilters), filters);
  }

  void requestPaths()
  {
    QCOMPARE(portalRequestPath(u":1.42"_s, u"quorel1"_s),
             u"/org/freedesktop/portal/desktop/request/1_42/quorel1"_s);
  }

  // Several files, the filters and the folder the dialog starts in; the files chosen come
  // back as their addresses.
  void opensFiles()
  {
    Portal portal;
    QVERIFY(portal.start());
    portal.chooser.uris = {u"file:///tmp/a.png"_s, u"file:///tmp/b%20c.mp4"_s};
    FileChooserPortal client(QDBusConnection::sessionBus(), portal.service);
    const PortalChoice choice = test::await(client.openFiles(
        {.title = QString(),
         .multiple = true,
         .filters = {{u"عکس‌ها و ویدیوها"_s, {u"*.jpg"_s, u"*.mp4"_s}}},
         .folder = u"/home/sara/Pictures"_s}));
    QCOMPARE(choice.kind, PortalChoice::Kind::picked);
    QCOMPARE(choice.files,
             (QList<QUrl>{QUrl(u"file:///tmp/a.png"_s), QUrl(u"file:///tmp/b c.mp4"_s)}));
    QCOMPARE(portal.chooser.method, u"OpenFile"_s);
    QCOMPARE(portal.chooser.options.value(u"multiple"_s).toBool(), true);
    QCOMPARE(portal.chooser.options.value(u"current_folder"_s).toByteArray(),
             QByteArray("/home/sara/Pictures\0", 20));
    QCOMPARE(portal.chooser.filters.size(), 1);
    QCOMPARE(portal.chooser.filters.first().name, u"عکس‌ها و ویدیوها"_s);
    QCOMPARE(portal.chooser.filters.first().patterns.size(), 2);
    QCOMPARE(portal.chooser.filters.first().patterns.at(1).pattern, u"*.mp4"_s);
    QCOMPARE(portal.chooser.filters.first().patterns.at(1).kind, 0u);
  }

  // One file to save: the suggested name and the folder; its address comes back.
  void savesAFile()
  {
    Portal portal;
    QVERIFY(portal.start());
    portal.chooser.uris = {u"file:///home/sara/Downloads/Report.pdf"_s};
    FileChooserPortal client(QDBusConnection::sessionBus(), portal.service);
    const PortalChoice choice = test::await(client.saveFile(
        {.title = QString(), .name = u"Report.pdf"_s, .folder = u"/home/sara/Downloads"_s}));
    QCOMPARE(choice.kind, PortalChoice::Kind::picked);
    QCOMPARE(choice.files, QList<QUrl>{QUrl(u"file:///home/sara/Downloads/Report.pdf"_s)});
    QCOMPARE(portal.chooser.method, u"SaveFile"_s);
    QCOMPARE(portal.chooser.options.value(u"current_name"_s).toString(), u"Report.pdf"_s);
  }

  // Closed without a choice, or with nothing chosen: dismissed.
  void dismissed_data()
  {
    QTest::addColumn<uint>("code");
    QTest::addColumn<QStringList>("uris");
    QTest::newRow("cancelled") << 1u << QStringList{};
    QTest::newRow("ended otherwise") << 2u << QStringList{};
    QTest::newRow("nothing chosen") << 0u << QStringList{};
  }
  void dismissed()
  {
    QFETCH(uint, code);
    QFETCH(QStringList, uris);
    Portal portal;
    QVERIFY(portal.start());
    portal.chooser.code = code;
    portal.chooser.uris = uris;
    FileChooserPortal client(QDBusConnection::sessionBus(), portal.service);
    QCOMPARE(test::await(client.openFiles({})).kind, PortalChoice::Kind::dismissed);
  }

  // No portal on the bus: the window's own dialog is to be shown.
  void noPortal()
  {
    FileChooserPortal client(QDBusConnection::sessionBus(), u"org.quorel.test.Nobody"_s);
    QCOMPARE(test::await(client.openFiles({})).kind, PortalChoice::Kind::unavailable);
    QCOMPARE(test::await(client.saveFile({})).kind, PortalChoice::Kind::unavailable);
  }

  // The window goes while the dialog is open: the request is answered, with no file.
  void windowGoesFirst()
  {
    Portal portal;
    QVERIFY(portal.start());
    portal.chooser.answers = false;
    auto client =
        std::make_unique<FileChooserPortal>(QDBusConnection::sessionBus(), portal.service);
    std::optional<PortalChoice> got;
    auto asking = [&]() -> QCoro::Task<> { got = co_await client->openFiles({}); };
    auto task = asking();
    QTRY_COMPARE(portal.chooser.method, u"OpenFile"_s);
    QVERIFY(!got);
    client.reset();
    QVERIFY(got);
    QCOMPARE(got->kind, PortalChoice::Kind::dismissed);
  }
};

QTEST_GUILESS_MAIN(TestFileChooser)
#include "tst_file_chooser.moc"
