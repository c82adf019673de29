// The desktop's file chooser portal, against a stand-in for it on the test's session bus: what
// an open and a save request ask for (several files, the filters, the starting folder, the
// suggested name), the files it answers with, a dialog closed without a choice, no portal at
// all, and a request still waiting when the window goes; the filters and request paths it
// writes.

#include "await.h"
#include "fake_chooser.h"
#include "platform/file_chooser_portal.h"

#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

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
    FakePortal portal;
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
    FakePortal portal;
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
    FakePortal portal;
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
    FakePortal portal;
    QVERIFY(portal.start());
    portal.chooser.answers = false;
    auto client =
        std::make_unique<FileChooserPortal>(QDBusConnection::sessionBus(), portal.service);
    std::optional<PortalChoice> got;
    auto ask = [&]() -> QCoro::Task<> {
      auto opening = client->openFiles({});
      got = co_await opening;
    };
    auto task = ask();
    QTRY_COMPARE(portal.chooser.method, u"OpenFile"_s);
    QVERIFY(!got);
    client.reset();
    QVERIFY(got);
    QCOMPARE(got->kind, PortalChoice::Kind::dismissed);
  }
};

QTEST_GUILESS_MAIN(TestFileChooser)
#include "tst_file_chooser.moc"
