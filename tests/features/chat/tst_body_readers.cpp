// What the screens that read a message's body show of a secret chat's sealed body and of a
// locked chat, against the loopback server (the secret chat's key in a credential store held in
// memory). A sealed body opened on this device reaches the edit field, the reply bar, the peek,
// the clipboard, the message lists, both searches and the chats list as its plain text (and an
// edit saved unchanged seals that text again); one this device cannot open offers no edit and
// shows "🔒" everywhere. A locked chat's messages stay out of the peek, global search and the
// message lists until its code opens it, and leave them again when it locks again.

#include "await.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "chat/secret/secret.h"
#include "features/chat/message_actions.h"
#include "features/chat/message_window.h"
#include "features/chat/message_window_model.h"
#include "features/chat/search_panel.h"
#include "features/search/search_tab.h"
#include "kit/toasts.h"
#include "lock_book.h"
#include "secret_chat_rig.h"
#include "support/signed_in_window.h"

// The sanitizer build has no views: there only the readers outside them are tested.
#ifndef QUOREL_NO_VIEWS
#include "features/chat/qml/chat_view_model.h"
#include "features/chat/qml/message_list_model.h"
#include "features/rooms/qml/room_peek_model.h"
#include "features/rooms/qml/rooms_model.h"
#endif

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

#include <memory>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMe = SignedInWindow::kMe;
constexpr qint64 kPeer = SecretChatRig::kPeer;
constexpr qint64 kSecret = 80;
constexpr qint64 kLocked = 81;
/// The message every row reads: the newest of its room.
constexpr qint64 kTarget = 2;
const QString kPlain = u"Plans for **Friday**"_s;
const QString kLock = u"🔒"_s;
const QString kSalary = u"Salary numbers for May"_s;

#ifndef QUOREL_NO_VIEWS
/// The chat page's view model of `roomId`, without a view, once its messages are listed.
std::unique_ptr<ChatViewModel> openChat(SignedInWindow& w, qint64 roomId)
{
  auto vm = std::make_unique<ChatViewModel>();
  vm->setRoomId(roomId);
  vm->attach(w.scope);
  w.waitUntil([&] {
    return vm->window() && vm->window()->model()->rowOfSeq(kTarget) >= 0 && vm->actions() &&
           vm->hasRoom();
  });
  return vm;
}
#endif

/// A secret chat with Omid whose key this device keeps, holding two of the user's messages:
/// the newest (kTarget) sealed under the chat's key when `opened`, else under a key this device
/// never had, and the other one the other way round. Both are pinned.
struct SecretChat
{
  SignedInWindow w{{.openers = true}};
  SecretChatRig rig{w, kSecret, u"Omid"_s};

  /// `stored`: the room's messages are in the cache (opened as they were stored).
  explicit SecretChat(bool opened, bool stored = true)
  {
    w.scope.read(toastsProvider).addHost();
    const QString readable = rig.sealed(kPlain);
    const QString foreign = SecretChatRig::foreign(u"Never readable here"_s);
    for (const QString& body :
         opened ? QStringList{foreign, readable} : QStringList{readable, foreign})
      w.world.addMessage(kSecret, {{"author_id", kMe},
                                   {"author_name", "Sara"},
                                   {"body", body},
                                   {"pinned_at", "2024-05-01T10:00:00.000Z"}});
    w.server.reply("GET", "/api/v1/rooms/<id>/members", TestResponse::json(200, QJsonArray()));
    rig.keep();
    if (stored)
      await(w.repo()->openRoom(kSecret));
  }

  QString body(qint64 seq) const
  {
    return w.world.messages(kSecret).value(seq).value("body").toString();
  }
};

#ifndef QUOREL_NO_VIEWS
/// The text of the first row of `model` in `role` whose `keyRole` is `key`; "<none>" when no
/// row has it.
// The text a line shows, without the directional isolates that keep a quoted body's direction
// its own: what these tests compare is the body itself.
QString unisolated(QString text)
{
  text.remove(QChar(0x2068));
  text.remove(QChar(0x2069));
  return text;
}

QString rowText(const QAbstractItemModel& model, int keyRole, const QVariant& key, int role)
{
  for (int i = 0; i < model.rowCount(); ++i)
    if (model.index(i, 0).data(keyRole) == key)
      return model.index(i, 0).data(role).toString();
  return u"<none>"_s;
}
#endif

} // namespace

class TestBodyReaders : public QObject
{
  Q_OBJECT

private slots:
  // Each place that reads a message's body, for a sealed body opened on this device and one it
  // cannot open.
  void sealedBodies_data()
  {
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("expected");
    QList<std::tuple<const char*, QString, QString>> places = {
        {"copy", kPlain, u"before"_s},
        {"in-chat search", kPlain, kLock},
        {"global search", kPlain, kLock},
    };
#ifndef QUOREL_NO_VIEWS
    places += {
        {"edit", kPlain, QString()},
        {"reply bar", kPlain, kLock},
        {"peek", u"Plans for Friday"_s, kLock},
        {"pinned list", kPlain, kLock},
        {"chats list", u"You: Plans for Friday"_s, u"You: 🔒"_s},
    };
#endif
    for (const auto& [place, opened, sealed] : places) {
      QTest::addRow("%s, opened", place) << QString::fromLatin1(place) << true << opened;
      QTest::addRow("%s, not opened", place) << QString::fromLatin1(place) << false << sealed;
    }
  }

  void sealedBodies()
  {
    QFETCH(QString, place);
    QFETCH(bool, opened);
    QFETCH(QString, expected);
    SecretChat chat(opened);
    SignedInWindow& w = chat.w;
    QVERIFY(SealedBodies::isSealed(chat.body(kTarget)));
    QString shown;
    if (place == u"copy"_s) {
      // The message menu as the chat page makes it.
      MessageActions actions(w.scope, kSecret);
      actions.setRoom(u"secret"_s, false);
      actions.setLookup([&](qint64 seq) { return await(w.repo()->db().message(kSecret, seq)); });
      QGuiApplication::clipboard()->setText(u"before"_s);
      actions.choose(kTarget, u"copy"_s);
      shown = QGuiApplication::clipboard()->text();
    } else if (place == u"in-chat search"_s) {
      SearchPanelModel panel;
      panel.setRoom(kSecret);
      panel.attach(w.scope);
      panel.typed(u"e2e1"_s);
      w.clock->advance(400);
      QVERIFY(w.waitUntil([&] { return panel.results()->rows().size() == 2; }));
      for (const chat::SearchRow& row : panel.results()->rows())
        if (row.seq == kTarget)
          shown = row.body;
    } else if (place == u"global search"_s) {
      SearchTabModel search;
      search.attach(w.scope);
      search.typed(u"e2e1"_s);
      w.clock->advance(400);
      QVERIFY(
          w.waitUntil([&] { return !search.searching() && !search.lists().messages.isEmpty(); }));
      for (const search::Row& row : search.rows()->rows())
        if (row.kind == search::RowKind::message && row.seq == kTarget)
          shown = row.body;
#ifndef QUOREL_NO_VIEWS
    } else if (place == u"edit"_s) {
      auto vm = openChat(w, kSecret);
      QStringList offered;
      for (const QVariant& e : vm->actions()->entries(kTarget))
        offered << e.toMap().value(u"id"_s).toString();
      QCOMPARE(offered.contains(u"edit"_s), opened);
      vm->edit(kTarget);
      QCOMPARE(vm->editSeqValue(), opened ? double(kTarget) : 0.0);
      shown = vm->editBody();
      if (opened) {
        // Saved unchanged, as the composer saves it: the chat's key seals the same plain text.
        await(w.repo()->edit(kSecret, kTarget, shown));
        const QString sent = w.server.requestsTo("PATCH", u"/api/v1/rooms/80/messages/2"_s)
                                 .first()
                                 .jsonObject()
                                 .value("body")
                                 .toString();
        QCOMPARE(openText(chat.rig.key, sent), std::optional<QString>(kPlain));
      }
    } else if (place == u"reply bar"_s) {
      auto vm = openChat(w, kSecret);
      vm->replyTo(kTarget);
      QCOMPARE(vm->replySeq(), kTarget);
      shown = vm->replyBody();
    } else if (place == u"peek"_s) {
      RoomPeekModel peek;
      peek.setRoomId(int(kSecret));
      peek.attach(w.scope);
      QVERIFY(w.waitUntil([&] { return peek.rowCount() == 2; }));
      shown = peek.index(0).data(RoomPeekModel::TextRole).toString();
    } else if (place == u"pinned list"_s) {
      MessageListModel list;
      list.setKind(u"pinned"_s);
      list.setRoomId(kSecret);
      list.attach(w.scope);
      QVERIFY(w.waitUntil([&] { return list.rows()->rows().size() == 2; }));
      for (const ServerTileRow& row : list.rows()->rows())
        if (row.seq == kTarget)
          shown = row.body;
    } else if (place == u"chats list"_s) {
      RoomsModel rooms;
      rooms.attach(w.scope);
      QVERIFY(w.waitUntil([&] {
        return rowText(rooms, RoomsModel::RoomIdRole, kSecret, RoomsModel::PreviewTextRole) !=
               u"<none>"_s;
      }));
      shown = rowText(rooms, RoomsModel::RoomIdRole, kSecret, RoomsModel::PreviewTextRole);
#endif
    } else {
      QFAIL("unknown place");
    }
    QCOMPARE(unisolated(shown), expected);
  }

#ifndef QUOREL_NO_VIEWS
  // The peek of a secret chat never synced here reads the server's sealed bodies: it opens
  // those this device can open, each once.
  void peekOpensWhatTheServerSends()
  {
    SecretChat chat(true, false);
    RoomPeekModel peek;
    peek.setRoomId(int(kSecret));
    peek.attach(chat.w.scope);
    QVERIFY(chat.w.waitUntil([&] {
      return peek.rowCount() == 2 &&
             peek.index(0).data(RoomPeekModel::TextRole).toString() == u"Plans for Friday"_s;
    }));
    QCOMPARE(peek.index(1).data(RoomPeekModel::TextRole).toString(), kLock);
    QCOMPARE(await(chat.w.repo()->db().room(kSecret))->syncedSeq, 0);
  }
#endif

  // After a restart the cache holds the chat's bodies and its preview sealed, and the new
  // secret-chat store has opened none of them: every list asks the store to open what it shows
  // and shows the plain text once it is open; a body this device cannot open stays "🔒".
  void afterARestart_data()
  {
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("expected");
    QList<std::tuple<const char*, QString, QString>> places = {
        {"in-chat search", kPlain, kLock},
        {"global search", kPlain, kLock},
        {"global search, the chat", u"You: Plans for Friday"_s, u"You: 🔒"_s},
    };
#ifndef QUOREL_NO_VIEWS
    places += {
        {"peek", u"Plans for Friday"_s, kLock},
        {"pinned list", kPlain, kLock},
        {"chats list", u"You: Plans for Friday"_s, u"You: 🔒"_s},
    };
#endif
    for (const auto& [place, opened, sealed] : places) {
      QTest::addRow("%s, opens here", place) << QString::fromLatin1(place) << true << opened;
      QTest::addRow("%s, cannot open here", place) << QString::fromLatin1(place) << false << sealed;
    }
  }

  void afterARestart()
  {
    QFETCH(QString, place);
    QFETCH(bool, opened);
    QFETCH(QString, expected);
    SecretChat chat(opened);
    SignedInWindow& w = chat.w;
    const QString target = chat.body(kTarget);
    // The application starts again: the same cache, a new repository and store.
    w.scope.invalidate(repositoryProvider);
    ChatRepository* repo = w.repo();
    QVERIFY(repo);
    QCOMPARE(repo->secrets()->cachedPlain(kSecret, target), std::nullopt);
    QVERIFY(SealedBodies::isSealed(await(repo->db().room(kSecret))->preview));

    std::function<QString()> read;
    SearchPanelModel panel;
    SearchTabModel search;
#ifndef QUOREL_NO_VIEWS
    RoomPeekModel peek;
    MessageListModel list;
    RoomsModel rooms;
#endif
    if (place == u"in-chat search"_s) {
      panel.setRoom(kSecret);
      panel.attach(w.scope);
      panel.typed(u"e2e1"_s);
      w.clock->advance(400);
      QVERIFY(w.waitUntil([&] { return panel.results()->rows().size() == 2; }));
      read = [&] {
        for (const chat::SearchRow& row : panel.results()->rows())
          if (row.seq == kTarget)
            return row.body;
        return u"<none>"_s;
      };
    } else if (place.startsWith(u"global search"_s)) {
      const bool chatRow = place.endsWith(u"the chat"_s);
      search.attach(w.scope);
      search.typed(chatRow ? u"Omid"_s : u"e2e1"_s);
      w.clock->advance(400);
      QVERIFY(w.waitUntil([&] { return !search.searching(); }));
      read = [&, chatRow] {
        const SearchRowsModel& rows = *search.rows();
        for (int i = 0; i < rows.rowCount(); ++i) {
          const QModelIndex at = rows.index(i, 0);
          const QString kind = at.data(SearchRowsModel::RowKindRole).toString();
          if (chatRow && kind == u"chat"_s &&
              at.data(SearchRowsModel::RoomIdRole).toLongLong() == kSecret)
            return at.data(SearchRowsModel::PreviewTextRole).toString();
          if (!chatRow && kind == u"message"_s &&
              at.data(SearchRowsModel::SeqRole).toLongLong() == kTarget)
            return at.data(SearchRowsModel::BodyRole).toString();
        }
        return u"<none>"_s;
      };
#ifndef QUOREL_NO_VIEWS
    } else if (place == u"peek"_s) {
      peek.setRoomId(int(kSecret));
      peek.attach(w.scope);
      QVERIFY(w.waitUntil([&] { return peek.rowCount() == 2; }));
      read = [&] { return peek.index(0).data(RoomPeekModel::TextRole).toString(); };
    } else if (place == u"pinned list"_s) {
      list.setKind(u"pinned"_s);
      list.setRoomId(kSecret);
      list.attach(w.scope);
      QVERIFY(w.waitUntil([&] { return list.rows()->rows().size() == 2; }));
      read = [&] {
        for (const ServerTileRow& row : list.rows()->rows())
          if (row.seq == kTarget)
            return row.body;
        return u"<none>"_s;
      };
    } else if (place == u"chats list"_s) {
      rooms.attach(w.scope);
      read = [&] {
        return rowText(rooms, RoomsModel::RoomIdRole, kSecret, RoomsModel::PreviewTextRole);
      };
#endif
    }
    QVERIFY(read);
    QVERIFY2(w.waitUntil([&] { return unisolated(read()) == expected; }), qPrintable(read()));
    // What shows stays so (a body that cannot open is not asked for again and again).
    QTest::qWait(100);
    QCOMPARE(unisolated(read()), expected);
  }

  // Each place that lists a locked chat's messages, opened before the chat's state changes:
  // locked, opened with its code in this run, and locked again (the application went to the
  // background).
  void lockedChats_data()
  {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("expected");
    QList<const char*> places{"global search"};
#ifndef QUOREL_NO_VIEWS
    places << "peek"
           << "pinned list"
           << "pinned list, rows without their room";
#endif
    for (const char* place : places) {
      const QString locked =
          QString::fromLatin1(place) == u"global search"_s ? u"<none>"_s : u"Locked chat"_s;
      QTest::addRow("%s, locked", place) << QString::fromLatin1(place) << u"locked"_s << locked;
      QTest::addRow("%s, unlocked", place)
          << QString::fromLatin1(place) << u"unlocked"_s << kSalary;
      QTest::addRow("%s, locked again", place)
          << QString::fromLatin1(place) << u"locked again"_s << locked;
    }
  }

  void lockedChats()
  {
    QFETCH(QString, place);
    QFETCH(QString, state);
    QFETCH(QString, expected);
    SignedInWindow w({.openers = true});
    auto* book = new LockBook(w.world);
    w.world.addRoom({{"id", kLocked}, {"type", "group"}, {"name", "Payroll"}});
    w.world.addMessage(kLocked, {{"author_id", kPeer},
                                 {"author_name", "Omid"},
                                 {"body", kSalary},
                                 {"pinned_at", "2024-05-01T10:00:00.000Z"}});
    book->lock(kLocked, u"1234"_s);
    await(w.repo()->refreshRooms());
    await(w.repo()->openRoom(kLocked));
    w.repo()->closeRoom(kLocked);
    await(w.repo()->refreshLocks());
    QVERIFY(w.repo()->isLocked(kLocked));

    // The screen is there before the state changes, and follows it.
    std::function<QString()> read;
    SearchTabModel search;
#ifndef QUOREL_NO_VIEWS
    RoomPeekModel peek;
    MessageListModel list;
#endif
    if (place == u"global search"_s) {
      search.attach(w.scope);
      search.typed(u"Salary"_s);
      w.clock->advance(400);
      QVERIFY(w.waitUntil([&] { return !search.searching(); }));
      QCOMPARE(search.lists().messages.size(), 1);
      read = [&] {
        for (const search::Row& row : search.rows()->rows())
          if (row.kind == search::RowKind::message)
            return row.body;
        return u"<none>"_s;
      };
#ifndef QUOREL_NO_VIEWS
    } else if (place == u"peek"_s) {
      peek.setRoomId(int(kLocked));
      peek.attach(w.scope);
      QVERIFY(w.waitUntil([&] { return !peek.loading(); }));
      read = [&] {
        if (peek.property("locked").toBool())
          return peek.rowCount() == 0 ? u"Locked chat"_s : u"locked, with lines"_s;
        return peek.rowCount() > 0 ? peek.index(0).data(RoomPeekModel::TextRole).toString()
                                   : u"<none>"_s;
      };
    } else if (place.startsWith(u"pinned list"_s)) {
      // A room's own list may name no room in its rows: they are the list's room's.
      if (place.endsWith(u"without their room"_s))
        w.server.route("GET", "/api/v1/rooms/<id>/pins", [&w](const TestRequest&) {
          QJsonArray rows;
          for (QJsonObject m : w.world.messages(kLocked)) {
            m.remove("room_id");
            rows.append(m);
          }
          return TestResponse::json(200, rows);
        });
      list.setKind(u"pinned"_s);
      list.setRoomId(kLocked);
      list.attach(w.scope);
      QVERIFY(w.waitUntil([&] { return list.rows()->rows().size() == 1; }));
      read = [&] { return list.rows()->rows().first().body; };
#endif
    }
    QVERIFY(read);

    if (state != u"locked"_s) {
      QVERIFY(!await(w.repo()->unlockRoom(kLocked, u"1234"_s)).has_value());
      QVERIFY(!w.repo()->isLocked(kLocked));
    }
    if (state == u"locked again"_s) {
      w.repo()->relock();
      QVERIFY(w.repo()->isLocked(kLocked));
    }
    QVERIFY2(w.waitUntil([&] { return unisolated(read()) == expected; }), qPrintable(read()));
  }
};

QTEST_MAIN(TestBodyReaders)
#include "tst_body_readers.moc"
