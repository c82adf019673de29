// The chat page's rules without a view: what a room's address shows, what the bottom area
// holds, the orders of a selection, the files of a drop and the rows of a server list.

#include "features/chat/chat_entry.h"
#include "features/chat/chat_page.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

// Feeds plain facts to free functions and compares the answers, with no server, scope or window.
// The two decision tests are driven by tables: Qt Test runs entry_data and bottom_data first, then
// calls entry and bottom once per row, and QFETCH finds each column by its name and type, so both
// sides must change together. The other tests build their input in place, and no test leaves state
// for another. The two metatype declarations let the enums travel in table columns.
Q_DECLARE_METATYPE(quorel::ChatEntry::Kind)
Q_DECLARE_METATYPE(quorel::BottomArea)

class TestChatPage : public QObject
{
  Q_OBJECT

private slots:
  void entry_data()
  {
    QTest::addColumn<bool>("rowKnown");
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<QString>("rowType");
    QTest::addColumn<qint64>("personalOf"); // 0: none
    QTest::addColumn<bool>("kindLoading");
    QTest::addColumn<QString>("fetched"); // "": none
    QTest::addColumn<qint64>("jump");     // -1: none
    QTest::addColumn<bool>("locked");
    QTest::addColumn<ChatEntry::Kind>("kind");
    QTest::addColumn<qint64>("post"); // redirect's post, 0: the room page; profile's owner
    using K = ChatEntry::Kind;
    // Separates "not read yet" from "read, and there is no such row": both have hasRow false, and
    // only rowKnown tells them apart.
    QTest::newRow("row not yet read")
        << false << false << "" << 0LL << false << "" << -1LL << false << K::Progress << 0LL;
    QTest::newRow("kind on its way")
        << true << false << "" << 0LL << true << "" << -1LL << false << K::Progress << 0LL;
    QTest::newRow("community, no jump")
        << true << true << "community" << 0LL << false << "" << -1LL << false << K::Redirect << 0LL;
    // A jump of 0 is handed over as a set value, yet must lead to the room page just like no jump.
    QTest::newRow("community, jump 0")
        << true << true << "community" << 0LL << false << "" << 0LL << false << K::Redirect << 0LL;
    QTest::newRow("community, jump 12") << true << true << "community" << 0LL << false << "" << 12LL
                                        << false << K::Redirect << 12LL;
    // No stored row here: the fetched kind alone must give the same redirect, with the jump kept
    // as the post.
    QTest::newRow("fetched community") << true << false << "" << 0LL << false << "community" << 12LL
                                       << false << K::Redirect << 12LL;
    // The owner's id follows the colon of the fetched kind, so "personal:7" must come out as owner
    // 7.
    QTest::newRow("fetched personal 7") << true << false << "" << 0LL << false << "personal:7"
                                        << -1LL << false << K::Profile << 7LL;
    // The stored type is a plain channel; the owner in personalOf is what turns it into a profile.
    QTest::newRow("stored personal channel")
        << true << true << "channel" << 9LL << false << "" << -1LL << false << K::Profile << 9LL;
    // Text after the colon that is no number must fall back to the chat, not open a profile with
    // owner 0.
    QTest::newRow("personal, owner no number")
        << true << false << "" << 0LL << false << "personal:x" << -1LL << false << K::Chat << 0LL;
    // Differs from "kind on its way" only in kindLoading: with no kind and no question under way,
    // the chat opens instead of showing progress without end.
    QTest::newRow("fetch failed") << true << false << "" << 0LL << false << "" << -1LL << false
                                  << K::Chat << 0LL;
    QTest::newRow("locked") << true << true << "dm" << 0LL << false << "" << -1LL << true
                            << K::LockGate << 0LL;
    QTest::newRow("unlocked") << true << true << "dm" << 0LL << false << "" << -1LL << false
                              << K::Chat << 0LL;
  }

  void entry()
  {
    QFETCH(bool, rowKnown);
    QFETCH(bool, hasRow);
    QFETCH(QString, rowType);
    QFETCH(qint64, personalOf);
    QFETCH(bool, kindLoading);
    QFETCH(QString, fetched);
    QFETCH(qint64, jump);
    QFETCH(bool, locked);
    QFETCH(ChatEntry::Kind, kind);
    QFETCH(qint64, post);
    ChatEntryFacts f;
    f.rowKnown = rowKnown;
    f.hasRow = hasRow;
    f.rowType = rowType;
    if (personalOf)
      f.personalOf = personalOf;
    f.kindLoading = kindLoading;
    if (!fetched.isEmpty())
      f.fetchedKind = fetched;
    // Tests for >= 0, unlike the personalOf check above, so that jump 0 reaches the decision as a
    // set value.
    if (jump >= 0)
      f.jump = jump;
    f.hasRepository = true;
    f.locked = locked;
    const ChatEntry e = decideChatEntry(f);
    QCOMPARE(e.kind, kind);
    // The post column has two meanings, so it is compared by kind. An unset post counts as 0, the
    // room page; for Progress, Chat and LockGate only the kind is checked.
    if (kind == ChatEntry::Kind::Redirect)
      QCOMPARE(e.post.value_or(0), post);
    if (kind == ChatEntry::Kind::Profile)
      QCOMPARE(e.owner, post);
  }

  // Each row checks two answers from the same facts: the area, and the coarser kind. Several areas
  // share a kind: Blocked, BotStopped, Start and Composer all appear with "composer".
  void bottom_data()
  {
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("bot");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<bool>("onlySystem");
    QTest::addColumn<bool>("selecting");
    QTest::addColumn<QString>("secretState");
    QTest::addColumn<bool>("keyHere");
    QTest::addColumn<BottomArea>("area");
    QTest::addColumn<QString>("kind");
    using B = BottomArea;
    QTest::newRow("blocked person") << true << "dm"
                                    << "member" << false << false << true << false << false << ""
                                    << false << B::Blocked << "composer";
    QTest::newRow("blocked bot") << true << "dm"
                                 << "member" << false << true << true << false << false << ""
                                 << false << B::BotStopped << "composer";
    QTest::newRow("bot, nothing written") << true << "dm"
                                          << "member" << false << true << false << true << false
                                          << "" << false << B::Start << "composer";
    QTest::newRow("bot, written") << true << "dm"
                                  << "member" << false << true << false << false << false << ""
                                  << false << B::Composer << "composer";
    // The key is on this device, but a closed secret chat still gets no composer; it takes both
    // "active" and the key, as the next two rows show.
    QTest::newRow("secret, ended") << true << "secret"
                                   << "member" << false << false << false << false << false
                                   << "closed" << true << B::Secret << "secret";
    QTest::newRow("secret, active here") << true << "secret"
                                         << "member" << false << false << false << false << false
                                         << "active" << true << B::Composer << "secret";
    QTest::newRow("secret, other device") << true << "secret"
                                          << "member" << false << false << false << false << false
                                          << "active" << false << B::Secret << "secret";
    QTest::newRow("no row") << false << ""
                            << "" << false << false << false << false << false << "" << false
                            << B::None << "";
    QTest::newRow("channel member") << true << "channel"
                                    << "member" << true << false << false << false << false << ""
                                    << false << B::Mute << "read-only";
    // The room is read-only here too; the owner's role is what brings the composer back.
    QTest::newRow("channel owner") << true << "channel"
                                   << "owner" << true << false << false << false << false << ""
                                   << false << B::Composer << "composer";
    QTest::newRow("read-only group") << true << "group"
                                     << "member" << true << false << false << false << false << ""
                                     << false << B::AdminsOnly << "read-only";
    // Selecting changes the area but not the kind, which stays "read-only" as in the row above.
    QTest::newRow("read-only group, selecting")
        << true << "group"
        << "member" << true << false << false << false << true << "" << false << B::Selection
        << "read-only";
    QTest::newRow("read-only group, admin") << true << "group"
                                            << "admin" << true << false << false << false << false
                                            << "" << false << B::Composer << "composer";
  }

  void bottom()
  {
    BottomFacts f;
    QFETCH(bool, hasRow);
    QFETCH(QString, type);
    QFETCH(QString, role);
    QFETCH(bool, readOnly);
    QFETCH(bool, bot);
    QFETCH(bool, blocked);
    QFETCH(bool, onlySystem);
    QFETCH(bool, selecting);
    QFETCH(QString, secretState);
    QFETCH(bool, keyHere);
    QFETCH(BottomArea, area);
    QFETCH(QString, kind);
    f.hasRow = hasRow;
    f.type = type;
    f.role = role;
    f.readOnly = readOnly;
    f.peerIsBot = bot;
    f.blocked = blocked;
    // Fixed for all rows, so the table says nothing about a chat whose messages are still loading.
    f.loaded = true;
    f.onlySystem = onlySystem;
    f.selecting = selecting;
    f.secretState = secretState;
    f.keyHere = keyHere;
    QCOMPARE(bottomArea(f), area);
    QCOMPARE(bottomKind(f), kind);
  }

  void heights()
  {
    PageHeights h;
    QVERIFY(h.lastBottom > 0);
    // With no height stored for a kind, the last bottom height is the answer.
    QCOMPARE(h.bottomFor(u"composer"_s), h.lastBottom);
    h.bottomByKind.insert(u"read-only"_s, 48);
    h.lastBottom = 120; // a reply bar was open in the last chat
    // A height stored for the kind wins over the last one: 48, not 120. The composer has none
    // stored, so it gets 120.
    QCOMPARE(h.bottomFor(u"read-only"_s), 48.0);
    QCOMPARE(h.bottomFor(u"composer"_s), 120.0);
  }

  void selectionOrders()
  {
    // Neither ascending nor descending, so a function that merely reversed the list (20, 10, 30)
    // would fail as well.
    const QList<qint64> picked{30, 10, 20};
    QCOMPARE(deleteOrder(picked), (QList<qint64>{30, 10, 20}));
    QCOMPARE(forwardOrder(picked), (QList<qint64>{10, 20, 30}));
  }

  void drops()
  {
    QTemporaryDir dir;
    // The upper-case extension must still give application/pdf, while the name keeps its case.
    QFile file(dir.filePath(u"Report.PDF"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4");
    file.close();
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
    // Empty and without an extension, so neither name nor content hints at a type; the file must
    // still be taken, with its mime left unset.
    QFile bare(dir.filePath(u"notes"_s));
    QVERIFY(bare.open(QIODevice::WriteOnly));
    bare.close();

    const QList<Upload> one = droppedFiles({QUrl::fromLocalFile(dir.filePath(u"Report.PDF"_s))});
    QCOMPARE(one.size(), 1);
    QCOMPARE(one[0].name, u"Report.PDF"_s);
    QCOMPARE(one[0].path.value_or(QString()), dir.filePath(u"Report.PDF"_s));
    QCOMPARE(one[0].mime.value_or(QString()), u"application/pdf"_s);

    QVERIFY(droppedFiles({QUrl::fromLocalFile(dir.filePath(u"folder"_s))}).isEmpty());

    const QList<Upload> noType = droppedFiles({QUrl::fromLocalFile(dir.filePath(u"notes"_s))});
    QCOMPARE(noType.size(), 1);
    QVERIFY(!noType[0].mime.has_value());
  }

  void listRows()
  {
    const QJsonObject plain{{"seq", 3}, {"author_name", "Sara"}};
    // The second shape of a row: the message sits one level down, with the room's name beside it.
    // Both shapes must come out with the message itself in the same field.
    const QJsonObject wrapped{{"message", QJsonObject{{"seq", 4}, {"room_id", 9}}},
                              {"room_name", "Team"}};
    const QList<ServerListRow> shown = serverListRows({plain, wrapped}, true);
    QCOMPARE(shown.size(), 2);
    QVERIFY(!shown[0].wrapped);
    QCOMPARE(shown[0].message.value("seq").toInt(), 3);
    QVERIFY(shown[1].wrapped);
    QCOMPARE(shown[1].message.value("room_id").toInt(), 9);
    QCOMPARE(shown[1].roomName, u"Team"_s);
    // The flag decides whether the room's name is passed on: the same wrapped row gives "Team"
    // with true and an empty name with false.
    QCOMPARE(serverListRows({wrapped}, false)[0].roomName, QString());
  }
};

// Runs on a QCoreApplication, so nothing that needs a window or other GUI classes can be tested
// here.
QTEST_GUILESS_MAIN(TestChatPage)
#include "tst_chat_page.moc"
