// The rules of the secret-chat screens: what the bottom area holds and says for each state and
// key holder (in both languages), when the introduction takes the list's place, and the
// self-destruct timer menu's entries.

#include "chat/secret/secret.h"
#include "features/chat/chat_page.h"
#include "features/chat/message_window_model.h"
#include "features/chat/secret_ui.h"
#include "l10n/s.h"

#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

// The English and Persian string tables, handed straight to the functions under test, so both
// languages are checked without changing any language setting.
const SEn kEn;
const SFa kFa;

// Only the id, type and secret column are filled. The column is taken as raw text, so a test can
// pass broken JSON or nothing at all.
db::Room secretRoom(const QString& secret)
{
  db::Room r;
  r.id = 9;
  r.type = u"secret"_s;
  r.secret = secret;
  return r;
}

// Everything that must differ between messages comes from `seq`: seq 1 gives "m1" at 09:01 UTC,
// seq 2 gives "m2" at 09:02. Only a system message gets a readable body; any other kind gets one
// in the sealed form.
db::Message message(qint64 seq, const QString& kind)
{
  db::Message m;
  m.roomId = 9;
  m.seq = seq;
  m.kind = kind;
  m.authorId = 2;
  m.body = kind == u"system"_s ? u"created"_s : u"e2e1:AAAA"_s;
  m.clientMsgId = u"m%1"_s.arg(seq);
  m.createdAt = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC).addSecs(seq * 60);
  return m;
}

} // namespace

// Each rule is called directly with plain values, so no window, server or key store is needed. The
// `_data` slots supply rows that the slot of the same name fetches by column name, so a renamed or
// retyped column has to change in both.
class TestSecretUi : public QObject
{
  Q_OBJECT

private slots:
  // The state of the chat (from its row's secret column) against who holds its key: the
  // composer only for an active chat whose key is here; else the line.
  void stateAndKeyHolder_data()
  {
    QTest::addColumn<QString>("secret");
    QTest::addColumn<bool>("keyHere");
    QTest::addColumn<bool>("store");
    QTest::addColumn<BottomArea>("area");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");
    const QString waitingEn = u"Waiting for the other person to come online…"_s;
    const QString waitingFa = u"در انتظار آنلاین شدن طرف مقابل…"_s;
    const QString endedEn = u"This secret chat was ended"_s;
    const QString endedFa = u"این گفتگوی امن پایان یافته است"_s;
    const QString otherEn = u"This secret chat is on another of your devices. Secret chats live "
                            u"on the device where they started."_s;
    const QString otherFa =
        u"این گفتگوی امن روی دستگاه دیگر شماست. گفتگوهای امن فقط روی "
        u"دستگاهی که در آن ساخته شده‌اند هستند."_s;
    using B = BottomArea;
    const QString pending = uR"({"state":"pending","initiator":1,"peer":2})"_s;
    const QString active = uR"({"state":"active","initiator":1,"peer":2})"_s;
    const QString closed = uR"({"state":"closed","initiator":1,"peer":2})"_s;
    // While pending, the line is the same whether or not the key is here.
    QTest::newRow("pending, started here")
        << pending << true << true << B::Secret << waitingEn << waitingFa;
    QTest::newRow("pending, not here")
        << pending << false << true << B::Secret << waitingEn << waitingFa;
    QTest::newRow("active, here") << active << true << true << B::Composer << QString()
                                  << QString();
    // This differs from the row before only in `keyHere`, which is enough to swap the composer for
    // the other-device line.
    QTest::newRow("active, other device")
        << active << false << true << B::Secret << otherEn << otherFa;
    QTest::newRow("closed, here") << closed << true << true << B::Secret << endedEn << endedFa;
    QTest::newRow("closed, not here") << closed << false << true << B::Secret << endedEn << endedFa;
    // A missing state, unreadable text and an empty column all have to fall back to pending, which
    // shows the waiting line and never the composer.
    QTest::newRow("no state: pending")
        << uR"({"initiator":1})"_s << false << true << B::Secret << waitingEn << waitingFa;
    QTest::newRow("not JSON: pending")
        << u"{oops"_s << false << true << B::Secret << waitingEn << waitingFa;
    QTest::newRow("empty: pending")
        << QString() << false << true << B::Secret << waitingEn << waitingFa;
    // Without a store, a false `keyHere` doesn't show that the key is on another device. So the
    // same active chat that gave the other-device line above now gives the waiting line.
    QTest::newRow("active, no store")
        << active << false << false << B::Secret << waitingEn << waitingFa;
    QTest::newRow("closed, no store")
        << closed << false << false << B::Secret << endedEn << endedFa;
  }

  void stateAndKeyHolder()
  {
    QFETCH(QString, secret);
    QFETCH(bool, keyHere);
    QFETCH(bool, store);
    QFETCH(BottomArea, area);
    QFETCH(QString, en);
    QFETCH(QString, fa);
    const db::Room row = secretRoom(secret);
    BottomFacts f;
    f.hasRow = true;
    f.type = row.type;
    f.role = u"member"_s;
    f.loaded = true;
    // The state is read from the row instead of being given as a column, so the malformed rows
    // also exercise the parsing.
    f.secretState = secret::SecretStore::stateOf(row);
    f.keyHere = keyHere;
    f.secretStore = store;
    QCOMPARE(bottomArea(f), area);
    // The kind is "secret" in every row, even where the area is the composer: it follows the
    // room's type, not what is shown.
    QCOMPARE(bottomKind(f), u"secret"_s);
    QCOMPARE(secretTextOf(secretText(f), kEn), en);
    QCOMPARE(secretTextOf(secretText(f), kFa), fa);
    // Selecting messages keeps the line (the composer never shows in place of it).
    f.selecting = true;
    // Comparing two booleans leaves open which area an active chat shows during selection; it only
    // must not become the secret line.
    QCOMPARE(bottomArea(f) == BottomArea::Secret, area == BottomArea::Secret);
  }

  // A chat that is not JSON is pending, offered to nobody, with no timer.
  void columnNotJson()
  {
    const db::Room row = secretRoom(u"[1, 2"_s);
    QVERIFY(secret::SecretStore::keysOf(row).isEmpty());
    QCOMPARE(secret::SecretStore::stateOf(row), u"pending"_s);
    // User 2 is the peer in the rows above, but an unreadable column names no peer, so even that
    // user can't accept.
    QVERIFY(!secret::SecretStore::canAccept(row, 2));
    QCOMPARE(secretTimerOf(row), 0);
    // The seconds count only as a JSON number: the string "30" gives 0, meaning no timer.
    QCOMPARE(secretTimerOf(secretRoom(uR"({"ttl_seconds":"30"})"_s)), 0);
    QCOMPARE(secretTimerOf(secretRoom(uR"({"ttl_seconds":86400})"_s)), 86400);
  }

  // The introduction: a loaded secret chat whose listed messages are all system messages.
  void intro_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<bool>("hasMore");
    QTest::addColumn<bool>("shown");
    // An empty list counts as "all system messages", provided it has been loaded.
    QTest::newRow("nothing yet") << u"secret"_s << true << QStringList() << false << true;
    QTest::newRow("only system") << u"secret"_s << true << QStringList{u"system"_s, u"system"_s}
                                 << false << true;
    // Older messages still to be fetched don't hold the introduction back; only the listed ones
    // decide.
    QTest::newRow("system, older to load")
        << u"secret"_s << true << QStringList{u"system"_s} << true << true;
    QTest::newRow("a message") << u"secret"_s << true << QStringList{u"system"_s, u"text"_s}
                               << false << false;
    QTest::newRow("a sticker") << u"secret"_s << true << QStringList{u"sticker"_s} << false
                               << false;
    QTest::newRow("not loaded yet") << u"secret"_s << false << QStringList() << false << false;
    QTest::newRow("a direct chat") << u"dm"_s << true << QStringList() << false << false;
  }

  void intro()
  {
    QFETCH(QString, type);
    QFETCH(bool, loaded);
    QFETCH(QStringList, kinds);
    QFETCH(bool, hasMore);
    QFETCH(bool, shown);
    MessageWindowModel rows;
    QList<db::Message> messages;
    // `kinds` is written oldest first, so {system, text} becomes text with seq 2, followed by
    // system with seq 1.
    for (int i = 0; i < kinds.size(); ++i)
      messages.prepend(message(i + 1, kinds[i])); // newest first
    // `loaded()` is read back from the model below, so the two calls must leave it different:
    // "nothing yet" and "not loaded yet" both have an empty list, yet expect opposite results.
    if (loaded)
      rows.deliver(messages);
    else
      rows.setMessages(messages);
    rows.setHasMore(hasMore);
    QCOMPARE(showsSecretIntro(type, rows.loaded(), rows), shown);
  }

  // The timer menu: seven entries in order, the current one checked, keyed by seconds; the
  // Persian labels keep Latin digits.
  void timerOptions()
  {
    const QList<ActionOption> en = secretTimerOptions(0, kEn);
    QStringList labels;
    QStringList keys;
    for (const ActionOption& o : en) {
      labels << o.label;
      keys << o.key();
      // With 0 as the current value only the "0" entry may carry the check; the key list compared
      // below has no duplicates, so exactly one does.
      QCOMPARE(o.icon, o.key() == u"0"_s ? u"check"_s : u"timer"_s);
      QVERIFY(!o.danger);
    }
    QCOMPARE(labels, QStringList({u"Off"_s, u"5 seconds"_s, u"30 seconds"_s, u"1 minute(s)"_s,
                                  u"1 hour(s)"_s, u"1 day(s)"_s, u"7 day(s)"_s}));
    QCOMPARE(keys,
             QStringList({u"0"_s, u"5"_s, u"30"_s, u"60"_s, u"3600"_s, u"86400"_s, u"604800"_s}));
    // The last entry is the current one this time: 7 days × 86400 = 604800 seconds.
    const QList<ActionOption> fa = secretTimerOptions(604800, kFa);
    labels.clear();
    for (const ActionOption& o : fa) {
      labels << o.label;
      QCOMPARE(o.icon, o.key() == u"604800"_s ? u"check"_s : u"timer"_s);
    }
    QCOMPARE(labels, QStringList({u"خاموش"_s, u"5 ثانیه"_s, u"30 ثانیه"_s, u"1 دقیقه"_s,
                                  u"1 ساعت"_s, u"1 روز"_s, u"7 روز"_s}));
    // A value not in the table checks nothing.
    for (const ActionOption& o : secretTimerOptions(45, kEn))
      QCOMPARE(o.icon, u"timer"_s);
    // Keys turn back into seconds. "0" must give a value, since Off is a real choice, while text
    // that is no number gives nullopt.
    QCOMPARE(secretTimerSeconds(u"3600"_s), std::optional<int>(3600));
    QCOMPARE(secretTimerSeconds(u"0"_s), std::optional<int>(0));
    QCOMPARE(secretTimerSeconds(u"soon"_s), std::nullopt);
  }
};

// The guiless main creates no GUI application, so tests added here can't use windows or QML views.
QTEST_GUILESS_MAIN(TestSecretUi)
#include "tst_secret_ui.moc"
