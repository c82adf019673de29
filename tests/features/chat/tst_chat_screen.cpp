// The chat page's view models against the loopback server: the member load (and what it does
// with bad replies), deleting a selection in the order it was made (and a failed delete that
// keeps it), leaving as the owner, and the message list pages (empty, failed and Retry).

#include "await.h"
#include "chat/api/members_api.h"
#include "features/chat/chat_page.h"
#include "features/chat/message_window.h"
#include "features/chat/qml/chat_screen_model.h"
#include "features/chat/qml/chat_view_model.h"
#include "features/chat/qml/message_list_model.h"
#include "features/chat/room_kind.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "shell/qml/account_route_facts.h"
#include "support/signed_in_window.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

std::optional<db::User> userRow(ChatRepository* repo, qint64 id)
{
  auto watch = repo->db().watchUser(id);
  (void)QTest::qWaitFor([&] { return watch->ready(); }, 3000);
  return watch->value();
}

} // namespace

class TestChatScreen : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // The kind of a room the cache does not hold, as the router asks the server for it; one
  // question while anybody holds the answer.
  void roomKind_data()
  {
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("preview");
    QTest::addColumn<QString>("kind"); // "": none
    QTest::newRow("community") << 200 << QJsonObject{{"type", "community"}} << "community";
    QTest::newRow("personal channel")
        << 200 << QJsonObject{{"type", "channel"}, {"personal", true}, {"owner_id", 7}}
        << "personal:7";
    QTest::newRow("personal without owner")
        << 200 << QJsonObject{{"type", "channel"}, {"personal", true}} << "channel";
    QTest::newRow("failure") << 500 << QJsonObject() << "";
  }

  void roomKind()
  {
    QFETCH(int, status);
    QFETCH(QJsonObject, preview);
    QFETCH(QString, kind);
    SignedInWindow w;
    w.scope.override(routeFactsProvider, makeAccountRouteFacts(w.scope));
    w.server.reply("GET", "/api/v1/rooms/70/preview",
                   status == 200 ? TestResponse::json(200, preview)
                                 : TestResponse::error(status, u"x"_s, u"x"_s));
    std::shared_ptr<RoomKind> first = w.scope.read(roomKindProvider, qint64(70));
    std::shared_ptr<RoomKind> second = w.scope.read(roomKindProvider, qint64(70));
    QCOMPARE(first.get(), second.get());
    QVERIFY(first->loading());
    QVERIFY(w.waitUntil([&] { return !first->loading(); }));
    QCOMPARE(first->kind().value_or(QString()), kind);
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/rooms/70/preview"_s).size(), 1);
    // Once nobody holds it, the next reader asks again.
    first.reset();
    second.reset();
    std::shared_ptr<RoomKind> again = w.scope.read(roomKindProvider, qint64(70));
    QVERIFY(w.waitUntil([&] { return !again->loading(); }));
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/rooms/70/preview"_s).size(), 2);
  }

  // What a room's address shows, with the server's answers: a stored community goes to its
  // page or post, a room the cache lacks whose preview names an owner opens the owner's
  // profile, a locked chat shows the gate until it is unlocked.
  void entry_data()
  {
    QTest::addColumn<QJsonObject>("room");    // stored; empty: not stored
    QTest::addColumn<QJsonObject>("preview"); // the server's preview of a room not stored
    QTest::addColumn<qint64>("jump");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("location"); // where the router went; "" stays
    QTest::addColumn<qint64>("owner");
    const QJsonObject community{{"id", 7}, {"type", "community"}, {"name", "Photographers"}};
    QTest::newRow("community, no jump") << community << QJsonObject() << qint64(0) << "redirect"
                                        << "/explore/room/7" << qint64(0);
    QTest::newRow("community, jump 12") << community << QJsonObject() << qint64(12) << "redirect"
                                        << "/post/7/12" << qint64(0);
    QTest::newRow("personal channel, owner 7")
        << QJsonObject() << QJsonObject{{"type", "channel"}, {"personal", true}, {"owner_id", 7}}
        << qint64(0) << "profile"
        << "" << qint64(7);
    QTest::newRow("unknown room") << QJsonObject() << QJsonObject{{"type", "group"}} << qint64(0)
                                  << "chat"
                                  << "" << qint64(0);
  }

  void entry()
  {
    QFETCH(QJsonObject, room);
    QFETCH(QJsonObject, preview);
    QFETCH(qint64, jump);
    QFETCH(QString, outcome);
    QFETCH(QString, location);
    QFETCH(qint64, owner);
    SignedInWindow w({.openers = true});
    w.scope.override(routeFactsProvider, makeAccountRouteFacts(w.scope));
    if (!room.isEmpty())
      w.world.addRoom(room);
    w.server.reply("GET", "/api/v1/rooms/7/preview", TestResponse::json(200, preview));
    ChatRepository* repo = w.repo();
    if (!room.isEmpty())
      QVERIFY(w.waitUntil([&] { return await(repo->db().room(7)).has_value(); }));
    ChatScreenModel model;
    model.setRoomId(7);
    model.setJump(jump);
    model.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return model.outcome() == outcome; }));
    QCOMPARE(model.owner(), owner);
    if (!location.isEmpty())
      QVERIFY(w.waitUntil([&] { return w.router().location() == location; }));
  }

  void lockThenUnlock()
  {
    SignedInWindow w;
    w.world.addRoom({{"id", 7}, {"type", "dm"}, {"name", "Sara"}});
    w.server.reply("GET", "/api/v1/me/locks",
                   TestResponse::json(200, QJsonArray{QJsonObject{{"room_id", 7}}}));
    w.server.reply("POST", "/api/v1/rooms/7/lock/verify",
                   TestResponse::json(200, QJsonObject{{"ok", true}}));
    ChatRepository* repo = w.repo();
    QVERIFY(w.waitUntil([&] { return await(repo->db().room(7)).has_value(); }));
    await(repo->refreshLocks());
    ChatScreenModel model;
    model.setRoomId(7);
    model.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return model.outcome() == u"lock"_s; }));
    QCOMPARE(await(repo->unlockRoom(7, u"1234"_s)), std::nullopt);
    QVERIFY(w.waitUntil([&] { return model.outcome() == u"chat"_s; }));
  }

  // Opening: the first unread seq, the repository's open room, and closing; a view that goes
  // before the room was opened leaves the repository alone.
  void opening_data()
  {
    QTest::addColumn<int>("unread");
    QTest::addColumn<qint64>("firstUnread");
    QTest::newRow("5 unread of 100") << 5 << qint64(96);
    QTest::newRow("none unread") << 0 << qint64(0);
  }

  void opening()
  {
    QFETCH(int, unread);
    QFETCH(qint64, firstUnread);
    SignedInWindow w;
    w.world.addRoom({{"id", 7}, {"name", "Team"}, {"unread", unread}});
    w.world.addSilentMessages(7, 100);
    w.world.patchRoom(7, {{"unread", unread}});
    ChatRepository* repo = w.repo();
    QVERIFY(w.waitUntil([&] {
      const std::optional<db::Room> row = await(repo->db().room(7));
      return row && row->lastSeq == 100;
    }));
    {
      ChatViewModel model;
      model.setRoomId(7);
      model.attach(w.scope);
      QVERIFY(w.waitUntil([&] { return repo->openRoomId() == 7; }));
      QCOMPARE(model.firstUnread(), firstUnread);
      // The rows mark the first unread message.
      QCOMPARE(model.window()->model()->context().firstUnread.value_or(0), firstUnread);
      QVERIFY(w.waitUntil(
          [&] { return !w.server.requestsTo("GET", u"/api/v1/rooms/7/members"_s).isEmpty(); }));
    }
    QVERIFY(!repo->openRoomId().has_value());

    // Gone before the row was read: the room never becomes the open one.
    {
      ChatViewModel model;
      model.setRoomId(7);
      model.attach(w.scope);
    }
    QTest::qWait(200);
    QVERIFY(!repo->openRoomId().has_value());
  }

  // A chat with unread messages opens at the first of them: the window fetches the older
  // pages it takes to hold it (up to eight), and nothing is read until it is shown. Too many
  // unread to fetch, it opens at the newest.
  void openedWithUnread_data()
  {
    QTest::addColumn<int>("messages");
    QTest::addColumn<int>("unread");
    QTest::addColumn<qint64>("firstUnread"); // 0: not held, the chat opens at its newest
    QTest::addColumn<int>("pages");          // older pages fetched after the first load
    QTest::newRow("120 unread, the first load holds 50") << 150 << 120 << qint64(31) << 2;
    QTest::newRow("5 unread, all in the first load") << 100 << 5 << qint64(96) << 0;
    QTest::newRow("1000 unread, too many") << 1100 << 1000 << qint64(0) << 0;
  }
  void openedWithUnread()
  {
    QFETCH(int, messages);
    QFETCH(int, unread);
    QFETCH(qint64, firstUnread);
    QFETCH(int, pages);
    SignedInWindow w;
    w.world.addRoom({{"id", 7}, {"name", "Team"}});
    w.world.addSilentMessages(7, messages);
    w.world.patchRoom(7, {{"unread", unread}, {"last_read_seq", messages - unread}});
    ChatRepository* repo = w.repo();
    QVERIFY(w.waitUntil([&] {
      const std::optional<db::Room> row = await(repo->db().room(7));
      return row && row->lastSeq == messages;
    }));
    ChatViewModel model;
    model.setRoomId(7);
    model.attach(w.scope);
    QVERIFY(model.window());
    MessageWindow* window = model.window();
    QVERIFY(w.waitUntil([&] { return repo->openRoomId() == 7 && window->loaded(); }));
    const auto pagesAsked = [&] {
      return int(w.server.requestsTo("GET", u"/api/v1/rooms/7/messages"_s).size()) - 1;
    };
    if (firstUnread > 0) {
      QVERIFY2(w.waitUntil([&] { return window->model()->rowOfSeq(firstUnread) >= 0; }),
               qPrintable(u"%1 older pages asked"_s.arg(pagesAsked())));
    } else {
      QTest::qWait(300);
      QCOMPARE(window->model()->rowOfSeq(messages - unread + 1), -1);
    }
    QCOMPARE(pagesAsked(), pages);
    // Opening read nothing: the room keeps its unread messages for the list to show.
    QTest::qWait(100);
    QCOMPARE(await(repo->db().room(7))->unread, unread);
    QVERIFY(w.server.requestsTo("POST", u"/api/v1/rooms/7/read"_s).isEmpty());
  }

  // What the list shows of a chat's unread messages is read as it shows it: the unread count
  // falls to what is left below, the server hears of the newest seq shown; what shows while
  // the window is hidden is read once it shows. A new message is read at once only while
  // nothing of the chat is unread.
  void readAsShown_data()
  {
    QTest::addColumn<QString>("how");
    QTest::newRow("shown from the top down") << u"in order"_s;
    QTest::newRow("shown while the window is hidden") << u"hidden"_s;
    QTest::newRow("a new message while some are unread") << u"new, unread left"_s;
    QTest::newRow("a new message once all is read") << u"new, all read"_s;
  }
  void readAsShown()
  {
    QFETCH(QString, how);
    SignedInWindow w;
    w.world.addRoom({{"id", 7}, {"name", "Team"}});
    w.world.addSilentMessages(7, 150);
    w.world.patchRoom(7, {{"unread", 120}, {"last_read_seq", 30}});
    ChatRepository* repo = w.repo();
    QVERIFY(w.waitUntil([&] {
      const std::optional<db::Room> row = await(repo->db().room(7));
      return row && row->lastSeq == 150;
    }));
    ChatViewModel model;
    model.setRoomId(7);
    model.attach(w.scope);
    MessageWindow* window = model.window();
    QVERIFY(window);
    QSignalSpy placed(window, &MessageWindow::placeAtTop);
    QSignalSpy reading(window, &MessageWindow::readingStarted);
    QVERIFY(w.waitUntil([&] { return !placed.isEmpty() && !reading.isEmpty(); }));
    // The list starts with the first unread message at its top.
    QCOMPARE(placed.first().first().toInt(), window->model()->rowOfSeq(31));
    const auto unread = [&] { return await(repo->db().room(7))->unread; };
    const auto readPosts = [&] {
      QList<qint64> seqs;
      for (const TestRequest& r : w.server.requestsTo("POST", u"/api/v1/rooms/7/read"_s))
        seqs << r.jsonObject().value("seq").toInteger();
      return seqs;
    };
    QCOMPARE(unread(), 120);

    if (how == u"in order") {
      window->showing(window->model()->rowOfSeq(40));
      QVERIFY(w.waitUntil([&] { return unread() == 110; }));
      QCOMPARE(await(repo->db().room(7))->lastReadSeq, 40);
      QVERIFY(w.waitUntil([&] { return readPosts() == QList<qint64>{40}; }));
      // Further up again: nothing more is read.
      window->showing(window->model()->rowOfSeq(35));
      QTest::qWait(100);
      QCOMPARE(unread(), 110);
      window->showing(window->model()->rowOfSeq(150));
      QVERIFY(w.waitUntil([&] { return unread() == 0; }));
      QVERIFY(w.waitUntil([&] { return readPosts() == (QList<qint64>{40, 150}); }));
    } else if (how == u"hidden") {
      await(repo->setVisible(false));
      window->showing(window->model()->rowOfSeq(100));
      QTest::qWait(100);
      QCOMPARE(unread(), 120);
      QVERIFY(readPosts().isEmpty());
      await(repo->setVisible(true));
      QVERIFY(w.waitUntil([&] { return unread() == 50; }));
      QVERIFY(w.waitUntil([&] { return readPosts() == QList<qint64>{100}; }));
    } else {
      if (how == u"new, all read") {
        window->showing(window->model()->rowOfSeq(150));
        QVERIFY(w.waitUntil([&] { return unread() == 0; }));
      }
      const qint64 before = readPosts().size();
      w.world.pushMessage(7, {{"author_id", 2}, {"body", "new"}});
      QVERIFY(w.waitUntil([&] { return await(repo->db().room(7))->lastSeq == 151; }));
      if (how == u"new, all read") {
        QVERIFY(w.waitUntil([&] { return readPosts().size() == before + 1; }));
        QCOMPARE(readPosts().last(), 151);
        QCOMPARE(unread(), 0);
      } else {
        QCOMPARE(unread(), 121);
        QTest::qWait(100);
        QVERIFY(readPosts().isEmpty());
      }
    }
  }

  void openedAtMessage_data()
  {
    QTest::addColumn<int>("status"); // of the messages around the target
    QTest::newRow("fetched") << 200;
    QTest::newRow("refused") << 500;
  }

  // Opened with a jump target far above the newest page: the messages around it are fetched,
  // the window widens to hold it and it is highlighted. A jump that cannot fetch them ends with
  // the normal window and no highlight.
  void openedAtMessage()
  {
    QFETCH(int, status);
    SignedInWindow w;
    w.world.addRoom({{"id", 7}, {"name", "Team"}});
    w.world.addSilentMessages(7, 600);
    if (status != 200)
      w.server.reply("GET", "/api/v1/rooms/7/messages",
                     TestResponse::error(status, u"oops"_s, u"Oops"_s));
    ChatViewModel model;
    model.setRoomId(7);
    model.setJump(12);
    model.attach(w.scope);
    QVERIFY(model.window());
    MessageWindow* window = model.window();
    QSignalSpy revealed(window, &MessageWindow::reveal);
    QVERIFY(w.waitUntil(
        [&] { return w.server.requestsTo("GET", u"/api/v1/rooms/7/messages"_s).size() >= 2; }));
    const QList<TestRequest> pages = w.server.requestsTo("GET", u"/api/v1/rooms/7/messages"_s);
    QCOMPARE(pages.last().query.queryItemValue(u"around"_s), u"12"_s);
    if (status == 200) {
      QVERIFY(w.waitUntil([&] { return !revealed.isEmpty(); }));
      QCOMPARE(window->highlight().value_or(0), qint64(12));
      QVERIFY(window->limit() >= MessageWindow::kJumpLimit);
      QCOMPARE(revealed.last().at(0).toInt(), window->model()->rowOfSeq(12));
    } else {
      QTest::qWait(200);
      QVERIFY(!window->highlight().has_value());
      QCOMPARE(window->limit(), MessageWindow::kFirstLimit);
      QVERIFY(revealed.isEmpty());
    }
  }

  void members_data()
  {
    QTest::addColumn<QJsonValue>("reply");
    QTest::addColumn<int>("stored"); // rows found among ids 5 and 6
    QTest::newRow("two members")
        << QJsonValue(QJsonArray{
               QJsonObject{{"user_id", 5}, {"display_name", "Sara"}, {"avatar_url", "/a/5.png"}},
               QJsonObject{{"user_id", 6}, {"avatar_url", ""}, {"is_bot", true}}})
        << 2;
    // A reply of the wrong shape ends the load; nothing is written, nothing breaks.
    QTest::newRow("member without user_id")
        << QJsonValue(
               QJsonArray{QJsonObject{{"display_name", "Nobody"}}, QJsonObject{{"user_id", 6}}})
        << 0;
    QTest::newRow("not a list") << QJsonValue(QJsonObject{{"members", QJsonArray()}}) << 0;
  }

  void members()
  {
    QFETCH(QJsonValue, reply);
    QFETCH(int, stored);
    SignedInWindow w;
    w.server.reply("GET", "/api/v1/rooms/7/members", TestResponse::json(200, reply));
    ChatRepository* repo = w.repo();
    QVERIFY(repo);
    await(loadMembers(repo, &w.scope.read(membersApiProvider), 7));
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/rooms/7/members"_s).size(), 1);
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/rooms/7/members"_s)[0].query.queryItemValue(
                 u"limit"_s),
             u"500"_s);
    const std::optional<db::User> sara = userRow(repo, 5);
    const std::optional<db::User> bot = userRow(repo, 6);
    QCOMPARE(int(sara.has_value()) + int(bot.has_value()), stored);
    if (stored == 2) {
      QCOMPARE(sara->displayName, u"Sara"_s);
      QCOMPARE(sara->presence, u"online"_s); // absent presence
      QCOMPARE(sara->avatarUrl.value_or(QString()), w.base() + u"/a/5.png"_s);
      QVERIFY(!bot->avatarUrl.has_value()); // "" is no avatar
      QVERIFY(bot->isBot);
      QCOMPARE(bot->username, QString());
    }
  }

  void deleteSelection_data()
  {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("left"); // selected after the delete
    QTest::newRow("deleted") << 200 << 0;
    QTest::newRow("refused") << 500 << 3;
  }

  void deleteSelection()
  {
    QFETCH(int, status);
    QFETCH(int, left);
    SignedInWindow w;
    w.world.addRoom({{"id", 7}, {"name", "Team"}});
    if (status != 200)
      w.server.reply("POST", "/api/v1/rooms/7/messages/delete",
                     TestResponse::error(status, u"oops"_s, u"Oops"_s));
    ChatViewModel model;
    model.setRoomId(7);
    model.attach(w.scope);
    for (qint64 seq : {30, 10, 20})
      model.toggleSelect(seq);
    // The rows draw the selection.
    QCOMPARE(model.window()->model()->context().selected, (QSet<qint64>{10, 20, 30}));
    QCOMPARE(model.deleteQuestion(), u"Delete 3 messages?"_s);
    QCOMPARE(model.forwardSeqs(), (QVariantList{10, 20, 30}));
    model.deleteSelected();
    QVERIFY(w.waitUntil([&] {
      return !w.server.requestsTo("POST", u"/api/v1/rooms/7/messages/delete"_s).isEmpty();
    }));
    const QJsonObject body =
        w.server.requestsTo("POST", u"/api/v1/rooms/7/messages/delete"_s)[0].jsonObject();
    QCOMPARE(body.value("seqs").toArray(), (QJsonArray{30, 10, 20}));
    if (status == 200)
      QCOMPARE(w.world.deleted(7), (QList<qint64>{30, 10, 20}));
    QVERIFY(w.waitUntil([&] { return !model.busy(); }));
    QTest::qWait(50);
    QCOMPARE(model.selectedCount(), left);
  }

  void leaveAsOwner_data()
  {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("refused"); // a server refusal, else the connection drops
    QTest::addColumn<QString>("toast");
    QTest::newRow("owner refused")
        << "owner" << true
        << "The owner cannot leave the room; hand ownership to another member first.";
    QTest::newRow("owner, no answer")
        << "owner" << false << "Something went wrong; please try again.";
    QTest::newRow("member refused")
        << "member" << true << "Something went wrong; please try again.";
  }

  void leaveAsOwner()
  {
    QFETCH(QString, role);
    QFETCH(bool, refused);
    QFETCH(QString, toast);
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", 7}, {"name", "Team"}, {"role", role}});
    // The server refuses its owner; a member is refused here by a test route.
    if (!refused)
      w.server.reply("POST", "/api/v1/rooms/7/leave", TestResponse::dropped());
    else if (role != u"owner")
      w.server.reply("POST", "/api/v1/rooms/7/leave", TestResponse::error(403, u"no"_s, u"No"_s));
    ChatRepository* repo = w.repo();
    QVERIFY(w.waitUntil([&] { return await(repo->db().room(7)).has_value(); }));
    ChatViewModel model;
    model.setRoomId(7);
    model.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return model.hasRoom(); }));
    QCOMPARE(model.leaveQuestion(), u"Are you sure you want to leave Team?"_s);
    Toasts& toasts = w.scope.read(toastsProvider);
    QSignalSpy shown(&toasts, &Toasts::changed);
    model.leave();
    QVERIFY(w.waitUntil([&] { return !shown.isEmpty(); }, 8000));
    QCOMPARE(toasts.property("message").toString(), toast);
  }

  // Files dropped on the chat (a text/uri-list's local files) go as one message; a folder
  // sends nothing.
  void drops_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::newRow("Report.PDF") << "Report.PDF" << false;
    QTest::newRow("a folder") << "photos" << true;
  }

  void drops()
  {
    QFETCH(QString, name);
    QFETCH(bool, folder);
    SignedInWindow w;
    w.world.addRoom({{"id", 7}, {"name", "Team"}});
    QTemporaryDir files;
    const QString path = files.filePath(name);
    if (folder) {
      QVERIFY(QDir(files.path()).mkdir(name));
    } else {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("%PDF-1.4\n");
    }
    ChatRepository* repo = w.repo();
    QVERIFY(w.waitUntil([&] { return await(repo->db().room(7)).has_value(); }));
    ChatViewModel model;
    model.setRoomId(7);
    model.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return model.postable(); }));
    QSignalSpy sent(&model, &ChatViewModel::sent);
    model.drop({QUrl::fromLocalFile(path)}, nullptr); // no screen to ask: straight on
    auto rows = repo->db().watchMessages(7, 10);
    if (folder) {
      QTest::qWait(300);
      QVERIFY(sent.isEmpty());
      QVERIFY(rows->value().isEmpty());
      return;
    }
    QVERIFY(w.waitUntil([&] { return !rows->value().isEmpty(); }));
    const db::Message local = rows->value().first();
    QVERIFY(local.seq < 0);
    const QJsonArray kept = QJsonDocument::fromJson(local.localFiles.toUtf8()).array();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept[0].toObject().value("name").toString(), name);
    QCOMPARE(kept[0].toObject().value("mime").toString(), u"application/pdf"_s);
  }

  void listPage()
  {
    SignedInWindow w;
    // First empty, then failing, then with one message.
    w.server.reply("GET", "/api/v1/rooms/7/pins", TestResponse::json(200, QJsonArray()));
    MessageListModel pins;
    pins.setRoomId(7);
    pins.setKind(u"pinned"_s);
    pins.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return pins.empty(); }));
    QVERIFY(!pins.failed());

    w.server.reply("GET", "/api/v1/rooms/7/files", TestResponse::json(200, QJsonObject()));
    MessageListModel files;
    files.setRoomId(7);
    files.setKind(u"files"_s);
    files.attach(w.scope);
    QVERIFY(w.waitUntil([&] { return files.failed(); }));
    QVERIFY(!files.empty()); // a failure is not the empty text

    const QJsonObject message{
        {"seq", 4},
        {"room_id", 7},
        {"author_name", "Sara"},
        {"body", ""},
        {"created_at", "2024-05-01T09:00:00Z"},
        {"attachments", QJsonArray{QJsonObject{{"mime", "application/pdf"}, {"name", "a.pdf"}}}}};
    w.server.reply("GET", "/api/v1/rooms/7/files",
                   TestResponse::json(200, QJsonArray{message, QJsonObject{{"seq", 5}}}));
    files.retry();
    QVERIFY(w.waitUntil([&] { return !files.busy() && !files.failed(); }));
    QCOMPARE(files.rows()->rowCount(), 2);
    const ServerTileRow row = files.rows()->rows().at(0);
    QCOMPARE(row.author, u"Sara"_s);
    QCOMPARE(row.seq, 4);
    QVERIFY(!row.time.isEmpty());
    QCOMPARE(row.attachments.size(), 1);
    QCOMPARE(row.attachments[0].toMap().value(u"media"_s).toBool(), false);
    QVERIFY(files.rows()->rows().at(1).time.isEmpty()); // no created_at: no time, no crash
  }

  // A message of a locked room shows "Locked chat" instead of its body and files.
  void lockedRoomTile()
  {
    SignedInWindow w;
    w.server.reply("GET", "/api/v1/me/locks",
                   TestResponse::json(200, QJsonArray{QJsonObject{{"room_id", 9}}}));
    ChatRepository* repo = w.repo();
    await(repo->refreshLocks());
    QVERIFY(repo->isLocked(9));
    MessageListModel list;
    list.attach(w.scope);
    const QJsonObject file{{"mime", "application/pdf"}, {"name", "a.pdf"}};
    const QList<ServerTileRow> rows =
        list.tiles({QJsonObject{{"seq", 4},
                                {"room_id", 9},
                                {"body", "secret plans"},
                                {"attachments", QJsonArray{file}}},
                    QJsonObject{{"seq", 5}, {"room_id", 8}, {"body", "open"}}},
                   QDateTime::currentDateTime());
    QVERIFY(rows[0].locked);
    QCOMPARE(rows[0].body, u"Locked chat"_s);
    QVERIFY(rows[0].attachments.isEmpty());
    QVERIFY(!rows[1].locked);
    QCOMPARE(rows[1].body, u"open"_s);
  }

  void listRoomNames()
  {
    SignedInWindow w;
    MessageListModel list;
    list.setShowRoom(true);
    const QJsonObject wrapped{
        {"message", QJsonObject{{"seq", 4}, {"room_id", 9}, {"author_name", "Sara"}}},
        {"room_name", "Team"}};
    list.attach(w.scope);
    QCOMPARE(list.tiles({wrapped}, QDateTime::currentDateTime())[0].roomName, u"Team"_s);
    list.setShowRoom(false);
    QCOMPARE(list.tiles({wrapped}, QDateTime::currentDateTime())[0].roomName, QString());
  }
};

QTEST_MAIN(TestChatScreen)
#include "tst_chat_screen.moc"
