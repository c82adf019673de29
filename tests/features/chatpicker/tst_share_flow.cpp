// Share-in through the window: a share waits for a session, then the "Forward to" panel is
// offered once; the chats ticked there get one send each, in order, and "Sent" shows only when
// every send was accepted. The panel's chats list, under the model tester.

#include "await.h"
#include "features/chatpicker/qml/chat_picker_model.h"
#include "features/chatpicker/qml/share_offer.h"
#include "features/chatpicker/share_in.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"
#include "support/worlds/upload_world.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// Runs ChatPickerModel on its own in two tests, and in the rest carries a share through a
// signed-in window to a loopback server. There offerSharesThroughPicker connects ShareIn to the
// navigator, and the test plays the user by popping the panel with room ids, or with nothing to
// dismiss it. ShareIn then sends to those rooms and emits finished, after which the server's
// requests and the toast are compared. The spy on finished is created before the panel can open,
// because it records only what is emitted later.
db::Room roomRow(qint64 id, const QString& type, const QString& name,
                 const QString& peer = QString())
{
  db::Room r;
  r.id = id;
  r.type = type;
  r.name = name;
  // A room without a peer keeps the default peerName.
  if (!peer.isEmpty())
    r.peerName = peer;
  return r;
}

/// The chats the picker lists are the account's rooms: the server lists those a test picks,
/// and the cache holds them.
void cacheRooms(SignedInWindow& w, const QList<qint64>& ids)
{
  QJsonArray list;
  for (const qint64 id : ids)
    list.append(QJsonObject{{"id", id},
                            {"type", "group"},
                            {"name", u"Room "_s + QString::number(id)},
                            {"last_seq", 0},
                            {"role", "member"},
                            {"last_read_seq", 0}});
  // The reply has to be in place before refreshRooms asks for it. Awaiting the refresh means the
  // rooms are stored when this returns.
  w.server.replyJson("GET", u"/api/v1/rooms"_s, 200, list);
  await(w.repo()->refreshRooms());
}

} // namespace

class TestShareFlow : public QObject
{
  Q_OBJECT

private slots:
  // Test mode points the standard paths at separate test folders, so a run does not touch the
  // user's own data.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void pickerModel()
  {
    ChatPickerModel model;
    // The tester is attached while the model is empty, so it checks each later change and reports
    // a broken model rule as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRooms({roomRow(1, u"group"_s, u"Team"_s), roomRow(2, u"dm"_s, u""_s, u"Ali"_s),
                    roomRow(3, u"channel"_s, u"News"_s)});
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(1).data(ChatPickerModel::TitleRole).toString(), u"Ali"_s);
    // Ticked in order; a second tick unticks.
    model.toggle(3);
    model.toggle(1);
    model.toggle(2);
    model.toggle(2);
    // The rows stand as 1, 2, 3, so 3 before 1 can only come from the order of ticking. Room 2 was
    // ticked and unticked and leaves no trace.
    QCOMPARE(model.selection(), (QVariantList{3, 1}));
    QVERIFY(model.index(0).data(ChatPickerModel::SelectedRole).toBool());
    QVERIFY(!model.index(1).data(ChatPickerModel::SelectedRole).toBool());
    // The search keeps the selection.
    model.setQuery(u"te"_s);
    // Of Team, Ali and News only Team contains "te". Room 3 is now hidden but still ticked, hence
    // a selected count of two.
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0).data(ChatPickerModel::RoomIdRole).toLongLong(), 1);
    QCOMPARE(model.selectedCount(), 2);
    // At most fifty chats.
    QList<db::Room> many;
    // Sixty rooms are ten more than the limit, so the last toggles have to be turned down. The
    // final count is fifty whether or not the ticks on 3 and 1 outlive the new list.
    for (int i = 100; i < 160; ++i)
      many.append(roomRow(i, u"group"_s, u"g"_s + QString::number(i)));
    // With "te" still set, none of the new "g" names would match.
    model.setQuery({});
    model.setRooms(many);
    for (int i = 100; i < 160; ++i)
      model.toggle(i);
    QCOMPARE(model.selectedCount(), ChatPickerModel::kMaxChats);
  }

  void pickerModelKeepsItsRows()
  {
    // A renamed chat changes its own row and a search removes the rows it hides: no reset, and
    // the rows that stay keep their persistent indexes.
    ChatPickerModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRooms({roomRow(1, u"group"_s, u"Team"_s), roomRow(2, u"dm"_s, u""_s, u"Ali"_s),
                    roomRow(3, u"channel"_s, u"News"_s)});
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // A persistent index follows its row as others come and go, and turns invalid when the row is
    // removed or the model is reset. That shows whether rows were really kept or merely rebuilt
    // alike.
    const QPersistentModelIndex team(model.index(0));
    const QPersistentModelIndex ali(model.index(1));
    const QPersistentModelIndex news(model.index(2));

    model.setRooms({roomRow(1, u"group"_s, u"Team"_s), roomRow(2, u"dm"_s, u""_s, u"Ali Reza"_s),
                    roomRow(3, u"channel"_s, u"News"_s)});
    // Three rooms are passed again but only one differs, so a single dataChanged for row 1 is
    // expected.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].value<QModelIndex>().row(), 1);
    // Argument 2 is the list of changed roles. An empty list would mean all roles in Qt, but fails
    // here, as the title must be named.
    QVERIFY(changed[0][2].value<QList<int>>().contains(ChatPickerModel::TitleRole));
    QCOMPARE(ali.data(ChatPickerModel::TitleRole).toString(), u"Ali Reza"_s);
    QCOMPARE(team.row(), 0);
    QCOMPARE(news.row(), 2);

    model.setQuery(u"news"_s);
    QVERIFY(!team.isValid());
    QVERIFY(!ali.isValid());
    // Both rows above News are gone, so it moves from row 2 to row 0. Clearing the search puts
    // them back above it, and it returns to row 2.
    QCOMPARE(news.row(), 0);
    model.setQuery({});
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(news.row(), 2);
    QCOMPARE(reset.size(), 0);
  }

  void sharedAfterSignIn_data()
  {
    QTest::addColumn<int>("failingRoom");
    QTest::addColumn<bool>("toast");
    // Room 0 is not among the picked ids and means that none fails. Room 9 is the middle one of 7,
    // 9, 3, so its refusal also shows that the sends go on to room 3.
    QTest::newRow("every send accepted") << 0 << true;
    QTest::newRow("one refused") << 9 << false;
  }

  void sharedAfterSignIn()
  {
    QFETCH(int, failingRoom);
    SignedInWindow w({.openers = true});
    SignedInWindow::acceptMessages(w.server);
    if (failingRoom)
      w.server.reply("POST", "/api/v1/rooms/9/messages",
                     TestResponse::error(403, u"forbidden"_s, u"Read only"_s));
    ShareIn& share = w.scope.read(shareInProvider);
    offerSharesThroughPicker(w.scope);
    QSignalSpy finished(&share, &ShareIn::finished);
    share.receive({u"look at this"_s, {}});
    // One turn of the event loop gives a wrongly early offer the chance to appear; without it the
    // next check would prove little.
    QTest::qWait(0);
    QVERIFY(!w.navigator().top()); // not before a session
    share.setReady(true);
    QVERIFY(w.waitUntil([&] { return w.navigator().top() != nullptr; }));
    QCOMPARE(w.navigator().top()->kind(), NavRoute::Kind::Panel);
    cacheRooms(w, {7, 9, 3});
    // The popped list is the panel's result, in ticking order, as if the user had pressed send.
    w.navigator().pop(QVariantList{7, 9, 3});
    // finished comes after the last send, so the requests can be compared without further waiting.
    QVERIFY(finished.wait(5000));
    QCOMPARE(w.posted(7), QStringList{u"look at this"_s});
    // Counted as requests, so the same line holds for both rows: one attempt, accepted or refused.
    QCOMPARE(w.server.requestsTo("POST", u"/api/v1/rooms/9/messages"_s).size(), 1);
    QCOMPARE(w.posted(3), QStringList{u"look at this"_s});
    QFETCH(bool, toast);
    QCOMPARE(w.scope.read(toastsProvider).message(), toast ? u"Sent"_s : QString());
    // Offered once: nothing is pending any more.
    QVERIFY(!share.hasPending());
  }

  void sharedFilesGoWithTheTextAsOneMessage()
  {
    SignedInWindow w({.openers = true});
    UploadWorld uploads(w.server);
    SignedInWindow::acceptMessages(w.server);
    const QString path = w.dir.filePath(u"notes.txt"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("shared notes");
    // Closing flushes the text to disk before the upload reads the file.
    file.close();
    ShareIn& share = w.scope.read(shareInProvider);
    offerSharesThroughPicker(w.scope);
    QSignalSpy finished(&share, &ShareIn::finished);
    share.setReady(true);
    // Here the session is ready before the share arrives, the reverse of sharedAfterSignIn; the
    // panel must open either way.
    share.receive({u"see attached"_s, {path}});
    QVERIFY(w.waitUntil([&] { return w.navigator().top() != nullptr; }));
    cacheRooms(w, {7});
    w.navigator().pop(QVariantList{7});
    QVERIFY(finished.wait(5000));
    const QList<TestRequest> posted = w.server.requestsTo("POST", u"/api/v1/rooms/7/messages"_s);
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted.first().jsonObject().value("body").toString(), u"see attached"_s);
    const QJsonArray ids = posted.first().jsonObject().value("attachment_ids").toArray();
    QCOMPARE(ids.size(), 1);
    // The id in the message leads back to the upload that produced it, which ties the bytes, type
    // and name to this very message.
    const UploadWorld::Upload sent = uploads.byAttachment(ids.first().toInteger());
    QCOMPARE(sent.bytes, QByteArray("shared notes"));
    // The test names no type, so text/plain has to be worked out from the file itself.
    QCOMPARE(sent.created.value("mime").toString(), u"text/plain"_s);
    QCOMPARE(sent.created.value("name").toString(), u"notes.txt"_s);
    QCOMPARE(w.scope.read(toastsProvider).message(), u"Sent"_s);
  }

  void dismissedPickerSendsNothing()
  {
    SignedInWindow w({.openers = true});
    ShareIn& share = w.scope.read(shareInProvider);
    offerSharesThroughPicker(w.scope);
    QSignalSpy finished(&share, &ShareIn::finished);
    share.setReady(true);
    share.receive({u"hello"_s, {}});
    QVERIFY(w.waitUntil([&] { return w.navigator().top() != nullptr; }));
    // A pop without a value is a dismissal.
    w.navigator().pop();
    // Nothing signals that a send did not happen, so a short wait gives a wrong one time to show.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 0);
    // Dismissing uses the share up as well; it is not offered again.
    QVERIFY(!share.hasPending());
    QVERIFY(w.scope.read(toastsProvider).message().isEmpty());
  }
};

QTEST_MAIN(TestShareFlow)
#include "tst_share_flow.moc"
