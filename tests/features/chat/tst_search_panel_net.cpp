// The in-chat search's view model against the loopback server, on the window's fake clock: the
// pause after typing, queries too short to search, the query sent as typed, filters that search
// at once (an empty query included), "Anyone" and the chips, the day ranges sent in UTC across
// changes of daylight saving time, the initial query, failures and malformed replies, replies
// that come too late, the member sheet's rows, and the results model's signals.

#include "features/chat/search_panel.h"
#include "l10n/app_calendar.h"
#include "support/signed_in_window.h"
#include "support/zone_guard.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(quorel::test::TestResponse)

namespace {

constexpr qint64 kRoom = 57;
constexpr qint64 kOther = 58;
constexpr qint64 kSara = 2;
constexpr qint64 kKian = 3;
const QString kSearch = u"/api/v1/search/messages"_s;

/// Options starting at noon UTC on a fixed day unless they say otherwise: the messages of the
/// rig were all written earlier that day.
SignedInWindow::Options fixedStart(SignedInWindow::Options options)
{
  if (options.start.isNull())
    options.start = QDateTime(QDate(2026, 6, 10), QTime(12, 0), Qt::UTC);
  return options;
}

/// A window with a room of messages by Sara and Kian (and one in another room), and a search
/// panel's model on the room.
struct Rig
{
  SignedInWindow w;
  std::unique_ptr<SearchPanelModel> model = std::make_unique<SearchPanelModel>();

  explicit Rig(const QString& initial = {}, SignedInWindow::Options options = {})
      : w(fixedStart(options))
  {
    w.world.addRoom({{"id", kRoom}, {"type", "group"}, {"name", "Team"}});
    w.world.addRoom({{"id", kOther}, {"type", "group"}, {"name", "Elsewhere"}});
    say(kRoom, kSara, "Hello team", -50);
    say(kRoom, kKian, "hello from Kian", -40);
    say(kRoom, kSara, "The plan is ready", -30);
    say(kRoom, kKian, "A plan b as well", -20);
    say(kOther, kSara, "hello elsewhere", -10);
    model->setRoom(kRoom);
    model->setInitial(initial);
    model->attach(w.scope);
  }

  /// A message `minutes` from the clock's now.
  void say(qint64 room, qint64 author, const char* body, int minutes)
  {
    w.world.addMessage(
        room, {{"author_id", author},
               {"author_name", author == kSara ? "Sara" : "Kian"},
               {"body", QString::fromUtf8(body)},
               {"created_at", w.clock->now().addSecs(minutes * 60).toString(Qt::ISODateWithMs)}});
  }

  QList<TestRequest> searches() const { return w.server.requestsTo("GET", kSearch); }
  /// A query item of the last search, as the server decoded it; "<none>" when absent.
  QString last(const QString& key) const
  {
    const QList<TestRequest> sent = searches();
    if (sent.isEmpty() || !sent.last().query.hasQueryItem(key))
      return u"<none>"_s;
    return sent.last().query.queryItemValue(key, QUrl::FullyDecoded);
  }
  void pause(int ms = chat::kSearchPauseMs) { w.clock->advance(ms); }
  /// Waits for the search under way to end.
  bool settled()
  {
    return w.waitUntil([&] { return !model->busy(); });
  }
  QStringList bodies() const
  {
    QStringList out;
    for (const chat::SearchRow& row : model->results()->rows())
      out << row.body;
    return out;
  }
};

} // namespace

class TestSearchPanelNet : public QObject
{
  Q_OBJECT

private slots:
  // Queries of fewer than two characters (white space aside) send nothing and leave the area
  // blank; longer ones are sent exactly as typed.
  void typing_data()
  {
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("one character") << u"h"_s << false << QStringList();
    QTest::newRow("one between spaces") << u" a "_s << false << QStringList();
    QTest::newRow("spaces") << u"   "_s << false << QStringList();
    QTest::newRow("two") << u"pl"_s << true
                         << QStringList{u"A plan b as well"_s, u"The plan is ready"_s};
    QTest::newRow("space then two")
        << u" pl"_s << true << QStringList{u"A plan b as well"_s, u"The plan is ready"_s};
    QTest::newRow("spaces around")
        << u"  hello  "_s << true << QStringList{u"hello from Kian"_s, u"Hello team"_s};
  }

  void typing()
  {
    QFETCH(QString, query);
    QFETCH(bool, sent);
    QFETCH(QStringList, found);
    Rig rig;
    rig.model->typed(query);
    QCOMPARE(rig.model->query(), query);
    rig.pause();
    QTest::qWait(100);
    if (!sent) {
      QVERIFY(rig.searches().isEmpty());
      QVERIFY(rig.model->blank());
      QVERIFY(!rig.model->nothingFound());
      QVERIFY(!rig.model->busy());
      return;
    }
    QVERIFY(rig.w.server.waitForRequest("GET", kSearch));
    QCOMPARE(rig.searches().size(), 1);
    // Untrimmed, with the room and no filter.
    QCOMPARE(rig.last(u"q"_s), query);
    QCOMPARE(rig.last(u"room"_s), QString::number(kRoom));
    QCOMPARE(rig.last(u"author"_s), u"<none>"_s);
    QCOMPARE(rig.last(u"from"_s), u"<none>"_s);
    QCOMPARE(rig.last(u"to"_s), u"<none>"_s);
    QVERIFY(rig.settled());
    QCOMPARE(rig.bodies(), found);
    QVERIFY(!rig.model->blank());
  }

  // Only the text standing still for 350 ms is searched; a short query after results blanks
  // the area without a request.
  void pause()
  {
    Rig rig;
    rig.model->typed(u"he"_s);
    rig.pause(200);
    rig.model->typed(u"hel"_s);
    rig.pause(300);
    rig.model->typed(u"hello"_s);
    rig.pause(349);
    QTest::qWait(100);
    QVERIFY(rig.searches().isEmpty());
    rig.pause(1);
    QVERIFY(rig.w.server.waitForRequest("GET", kSearch));
    QVERIFY(rig.settled());
    QCOMPARE(rig.searches().size(), 1);
    QCOMPARE(rig.last(u"q"_s), u"hello"_s);
    QCOMPARE(rig.bodies(), (QStringList{u"hello from Kian"_s, u"Hello team"_s}));

    rig.model->typed(u"h"_s);
    rig.pause();
    QTest::qWait(100);
    QCOMPARE(rig.searches().size(), 1);
    QVERIFY(rig.model->blank());
    QCOMPARE(rig.model->results()->rowCount(), 0);
  }

  // A filter searches at once, even with an empty query (q is then sent empty).
  void filterWithoutQuery_data()
  {
    QTest::addColumn<bool>("author");
    QTest::addColumn<bool>("range");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("author") << true << false
                            << QStringList{u"A plan b as well"_s, u"hello from Kian"_s};
    QTest::newRow("range") << false << true
                           << QStringList{u"A plan b as well"_s, u"The plan is ready"_s,
                                          u"hello from Kian"_s, u"Hello team"_s};
    QTest::newRow("both") << true << true
                          << QStringList{u"A plan b as well"_s, u"hello from Kian"_s};
  }

  void filterWithoutQuery()
  {
    QFETCH(bool, author);
    QFETCH(bool, range);
    QFETCH(QStringList, found);
    Rig rig;
    if (author)
      rig.model->chooseAuthor({{u"userId"_s, double(kKian)}, {u"name"_s, u"Kian"_s}});
    if (range)
      rig.model->chooseRange(u"today"_s);
    QVERIFY(rig.w.server.waitForRequest("GET", kSearch));
    QVERIFY(rig.settled());
    QCOMPARE(rig.searches().size(), (author ? 1 : 0) + (range ? 1 : 0));
    QCOMPARE(rig.last(u"q"_s), u""_s);
    QCOMPARE(rig.last(u"author"_s), author ? QString::number(kKian) : u"<none>"_s);
    QCOMPARE(rig.last(u"from"_s) != u"<none>"_s, range);
    QCOMPARE(rig.last(u"to"_s) != u"<none>"_s, range);
    QCOMPARE(rig.bodies(), found);
    QCOMPARE(rig.model->hasAuthor(), author);
    QCOMPARE(rig.model->authorName(), author ? u"Kian"_s : QString());
    QCOMPARE(rig.model->hasRange(), range);
    QCOMPARE(rig.model->rangeLabel(), range ? u"Today"_s : QString());
  }

  // "Anyone" in the author sheet removes the filter exactly as the chip's delete button does.
  void anyoneIsDeletingTheChip_data()
  {
    QTest::addColumn<bool>("viaSheet");
    QTest::addColumn<QString>("query");
    QTest::newRow("anyone") << true << u"plan"_s;
    QTest::newRow("chip") << false << u"plan"_s;
    QTest::newRow("anyone, short query") << true << u"p"_s;
    QTest::newRow("chip, short query") << false << u"p"_s;
  }

  void anyoneIsDeletingTheChip()
  {
    QFETCH(bool, viaSheet);
    QFETCH(QString, query);
    Rig rig;
    rig.model->typed(query);
    rig.model->chooseAuthor({{u"userId"_s, double(kSara)}, {u"name"_s, u"Sara"_s}});
    QVERIFY(rig.settled());
    QCOMPARE(rig.last(u"author"_s), QString::number(kSara));
    const qsizetype before = rig.searches().size();
    if (viaSheet)
      rig.model->chooseAuthor({});
    else
      rig.model->clearAuthor();
    QVERIFY(rig.settled());
    QTest::qWait(50);
    QVERIFY(!rig.model->hasAuthor());
    QCOMPARE(rig.model->authorName(), QString());
    if (query.size() < 2) {
      // No filter left and too short a query: blank, nothing asked.
      QCOMPARE(rig.searches().size(), before);
      QVERIFY(rig.model->blank());
    } else {
      QCOMPARE(rig.searches().size(), before + 1);
      QCOMPARE(rig.last(u"author"_s), u"<none>"_s);
      QCOMPARE(rig.last(u"q"_s), query);
      QCOMPARE(rig.bodies(), (QStringList{u"A plan b as well"_s, u"The plan is ready"_s}));
    }
  }

  // The range's bounds are local midnights converted to UTC, across a change of daylight
  // saving time; the range chip says which.
  void rangeBounds_data()
  {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("label");
    // 30 March 2026, noon in Berlin: the clocks went forward the day before.
    const QDateTime berlin(QDate(2026, 3, 30), QTime(10, 0), Qt::UTC);
    QTest::newRow("berlin today") << "Europe/Berlin"_ba << berlin << u"en"_s << u"today"_s
                                  << u"2026-03-29T22:00:00.000Z"_s << u"2026-03-30T22:00:00.000Z"_s
                                  << u"Today"_s;
    QTest::newRow("berlin 7") << "Europe/Berlin"_ba << berlin << u"en"_s << u"7"_s
                              << u"2026-03-23T23:00:00.000Z"_s << u"2026-03-30T22:00:00.000Z"_s
                              << u"Last 7 days"_s;
    QTest::newRow("berlin 30") << "Europe/Berlin"_ba << berlin << u"fa"_s << u"30"_s
                               << u"2026-02-28T23:00:00.000Z"_s << u"2026-03-30T22:00:00.000Z"_s
                               << u"۳۰ روز اخیر"_s;
    QTest::newRow("berlin 90") << "Europe/Berlin"_ba << berlin << u"en"_s << u"90"_s
                               << u"2025-12-30T23:00:00.000Z"_s << u"2026-03-30T22:00:00.000Z"_s
                               << u"Last 90 days"_s;
    QTest::newRow("berlin, the day the clocks went forward")
        << "Europe/Berlin"_ba << berlin << u"en"_s << u"2026-03-29"_s
        << u"2026-03-28T23:00:00.000Z"_s << u"2026-03-29T22:00:00.000Z"_s << u""_s;
    // 2 November 2026, 10:00 in New York: the clocks went back the day before.
    const QDateTime newYork(QDate(2026, 11, 2), QTime(15, 0), Qt::UTC);
    QTest::newRow("new york 7") << "America/New_York"_ba << newYork << u"en"_s << u"7"_s
                                << u"2026-10-27T04:00:00.000Z"_s << u"2026-11-03T05:00:00.000Z"_s
                                << u"Last 7 days"_s;
    QTest::newRow("new york 30") << "America/New_York"_ba << newYork << u"en"_s << u"30"_s
                                 << u"2026-10-04T04:00:00.000Z"_s << u"2026-11-03T05:00:00.000Z"_s
                                 << u"Last 30 days"_s;
    QTest::newRow("new york 90") << "America/New_York"_ba << newYork << u"fa"_s << u"90"_s
                                 << u"2026-08-05T04:00:00.000Z"_s << u"2026-11-03T05:00:00.000Z"_s
                                 << u"۹۰ روز اخیر"_s;
    QTest::newRow("new york, the day the clocks went back")
        << "America/New_York"_ba << newYork << u"fa"_s << u"2026-11-01"_s
        << u"2026-11-01T04:00:00.000Z"_s << u"2026-11-02T05:00:00.000Z"_s << u""_s;
  }

  void rangeBounds()
  {
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, now);
    QFETCH(QString, language);
    QFETCH(QString, choice);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, label);
    ZoneGuard guard(zone);
    Rig rig({}, {.language = language, .start = now});
    QCOMPARE(rig.model->today(), QDateTime(now.toLocalTime().date(), QTime(0, 0)));
    const QDate day = QDate::fromString(choice, Qt::ISODate);
    if (day.isValid()) {
      // The picker answers the day's local midnight; any time of it is that day.
      rig.model->chooseDay(QDateTime(day, QTime(13, 30)));
      label =
          rig.w.scope.read(calendarProvider).value().shortDate(QDateTime(day, QTime(0, 0)), now);
    } else {
      rig.model->chooseRange(choice);
    }
    QVERIFY(rig.w.server.waitForRequest("GET", kSearch));
    QCOMPARE(rig.last(u"from"_s), from);
    QCOMPARE(rig.last(u"to"_s), to);
    QCOMPARE(rig.last(u"q"_s), u""_s);
    QCOMPARE(rig.model->rangeLabel(), label);
    QVERIFY(!label.isEmpty());
    // The picker starts at the range's first day.
    QCOMPARE(rig.model->pickerStart().toDateTime().toUTC().toString(Qt::ISODateWithMs), from);
    QVERIFY(rig.settled());

    // Deleting the chip clears the range; with no query left the area goes blank.
    const qsizetype before = rig.searches().size();
    rig.model->clearRange();
    QVERIFY(!rig.model->hasRange());
    QCOMPARE(rig.model->rangeLabel(), QString());
    QVERIFY(!rig.model->pickerStart().isValid());
    QVERIFY(rig.model->blank());
    QTest::qWait(50);
    QCOMPARE(rig.searches().size(), before);
  }

  // The server's route narrows by text, author and range: a message made just before the
  // range's start is left out, one made at its start is in.
  void rangeOnTheServer()
  {
    ZoneGuard guard("Europe/Berlin");
    const QDateTime now(QDate(2026, 3, 30), QTime(10, 0), Qt::UTC);
    Rig rig({}, {.start = now});
    const QDateTime start(QDate(2026, 3, 24), QTime(0, 0)); // the 7-day range's first moment
    for (const auto& [at, body] :
         {std::pair(start.addSecs(-1), "plan: just before"), std::pair(start, "plan: at start")}) {
      rig.w.world.addMessage(kRoom, {{"author_id", kSara},
                                     {"author_name", "Sara"},
                                     {"body", QString::fromUtf8(body)},
                                     {"created_at", at.toUTC().toString(Qt::ISODateWithMs)}});
    }
    rig.model->typed(u"plan"_s);
    rig.model->chooseRange(u"7"_s);
    QVERIFY(rig.settled());
    QCOMPARE(rig.bodies(),
             (QStringList{u"A plan b as well"_s, u"The plan is ready"_s, u"plan: at start"_s}));
    rig.model->chooseAuthor({{u"userId"_s, double(kSara)}, {u"name"_s, u"Sara"_s}});
    QVERIFY(rig.settled());
    QCOMPARE(rig.bodies(), (QStringList{u"The plan is ready"_s, u"plan: at start"_s}));
  }

  // A filter searches at once and leaves the typing pause running: the text is searched again
  // when the pause ends.
  void filterLeavesThePause()
  {
    Rig rig;
    rig.model->typed(u"plan"_s);
    rig.pause(100);
    rig.model->chooseRange(u"30"_s);
    QVERIFY(rig.w.server.waitForRequest("GET", kSearch));
    QCOMPARE(rig.searches().size(), 1);
    QCOMPARE(rig.last(u"q"_s), u"plan"_s);
    QVERIFY(rig.settled());
    rig.pause(250);
    QVERIFY(rig.w.waitUntil([&] { return rig.searches().size() == 2; }));
    QCOMPARE(rig.last(u"q"_s), u"plan"_s);
    QVERIFY(rig.last(u"from"_s) != u"<none>"_s);
  }

  // The initial query is searched 350 ms after the panel is set up, without typing; one
  // character searches nothing.
  void initialQuery_data()
  {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<bool>("sent");
    QTest::newRow("hashtag") << u"hello"_s << true;
    QTest::newRow("one character") << u"h"_s << false;
    QTest::newRow("none") << u""_s << false;
  }

  void initialQuery()
  {
    QFETCH(QString, initial);
    QFETCH(bool, sent);
    Rig rig(initial);
    QCOMPARE(rig.model->query(), initial);
    rig.pause(349);
    QTest::qWait(100);
    QVERIFY(rig.searches().isEmpty());
    rig.pause(1);
    if (!sent) {
      QTest::qWait(100);
      QVERIFY(rig.searches().isEmpty());
      QVERIFY(rig.model->blank());
      return;
    }
    QVERIFY(rig.w.server.waitForRequest("GET", kSearch));
    QCOMPARE(rig.last(u"q"_s), initial);
    QVERIFY(rig.settled());
    QCOMPARE(rig.bodies().size(), 2);
  }

  // A failed search, or a reply that is not a list of results, shows "Nothing found" once the
  // progress is gone; elements without a message are left out.
  void failures_data()
  {
    QTest::addColumn<TestResponse>("reply");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("server error") << TestResponse::error(500, u"oops"_s, u"Oops"_s)
                                  << QStringList();
    QTest::newRow("not a list") << TestResponse::json(200, QJsonObject{{"message", "x"}})
                                << QStringList();
    QTest::newRow("broken json") << TestResponse::malformedBody() << QStringList();
    QTest::newRow("cut off") << TestResponse::json(200, QJsonArray{}).cutOff(1) << QStringList();
    QTest::newRow("mixed elements")
        << TestResponse::json(
               200,
               QJsonArray{QJsonObject{{"message", QJsonObject{{"seq", 4}, {"body", "one"}}}},
                          QJsonObject{{"room_name", "Team"}}, QJsonObject{{"message", "two"}},
                          QJsonObject{{"message", QJsonObject{{"seq", 6}, {"body", "three"}}}}})
        << QStringList{u"one"_s, u"three"_s};
  }

  void failures()
  {
    QFETCH(TestResponse, reply);
    QFETCH(QStringList, found);
    Rig rig;
    rig.w.server.reply("GET", kSearch, reply);
    rig.model->typed(u"hello"_s);
    rig.pause();
    QVERIFY(rig.w.server.waitForRequest("GET", kSearch));
    QVERIFY(rig.settled());
    QVERIFY(!rig.model->blank());
    QCOMPARE(rig.model->nothingFound(), found.isEmpty());
    QCOMPARE(rig.bodies(), found);
    // No error is shown for it.
    QCOMPARE(rig.model->error(), QString());
  }

  // Only the reply to the newest search is taken: an older one arriving later is dropped,
  // after a newer search and after the area went blank.
  void staleReplies()
  {
    Rig rig;
    rig.w.world.setSearchDelay(u"hello"_s, 700);
    rig.model->typed(u"hello"_s);
    rig.pause();
    QVERIFY(rig.w.server.waitForRequest("GET", kSearch));
    QVERIFY(rig.model->busy());
    rig.model->typed(u"plan"_s);
    rig.pause();
    QVERIFY(rig.w.waitUntil([&] { return rig.searches().size() == 2; }));
    QVERIFY(rig.w.waitUntil([&] { return !rig.model->blank(); }));
    QCOMPARE(rig.bodies(), (QStringList{u"A plan b as well"_s, u"The plan is ready"_s}));
    QVERIFY(!rig.model->busy());
    // The first reply comes in now, and is dropped.
    QTest::qWait(900);
    QCOMPARE(rig.bodies(), (QStringList{u"A plan b as well"_s, u"The plan is ready"_s}));
    QVERIFY(!rig.model->busy());

    // A search still out when the query becomes too short leaves the area blank.
    rig.model->typed(u"hello"_s);
    rig.pause();
    QVERIFY(rig.w.waitUntil([&] { return rig.searches().size() == 3; }));
    QVERIFY(rig.model->busy());
    rig.model->typed(u"h"_s);
    rig.pause();
    QVERIFY(rig.model->blank());
    QVERIFY(!rig.model->busy());
    QTest::qWait(900);
    QVERIFY(rig.model->blank());
    QCOMPARE(rig.model->results()->rowCount(), 0);
    QVERIFY(!rig.model->busy());
  }

  // A panel closed before its reply arrives takes nothing (and nothing breaks).
  void closedBeforeTheReply()
  {
    Rig rig;
    rig.w.world.searchDelayMs = 300;
    rig.model->typed(u"hello"_s);
    rig.pause();
    QVERIFY(rig.w.server.waitForRequest("GET", kSearch));
    rig.model.reset();
    QTest::qWait(500);
    QVERIFY(rig.model == nullptr);
  }

  // The author sheet's rows: members in the order received, a relative picture made absolute
  // on the account's server, members without a user id left out.
  void members()
  {
    Rig rig;
    rig.w.world.setMembers(kRoom,
                           QJsonArray{QJsonObject{{"user_id", kSara},
                                                  {"display_name", "Sara"},
                                                  {"avatar_url", "/media/avatars/2.jpg"}},
                                      QJsonObject{{"display_name", "Nobody"}},
                                      QJsonObject{{"user_id", "7"}, {"display_name", "Text id"}},
                                      QJsonObject{{"user_id", kKian},
                                                  {"display_name", "Kian"},
                                                  {"avatar_url", "https://cdn.example/k.png"}}});
    QSignalSpy loaded(rig.model.get(), &SearchPanelModel::membersLoaded);
    rig.model->pickAuthor();
    QVERIFY(loaded.wait(3000));
    const QList<TestRequest> asked = rig.w.server.requestsTo("GET", u"/api/v1/rooms/57/members"_s);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().query.queryItemValue(u"limit"_s), u"500"_s);
    const QVariantList rows = loaded.first().first().toList();
    QCOMPARE(rows.size(), 2);
    const QVariantMap sara = rows.at(0).toMap();
    QCOMPARE(sara.value(u"userId"_s).toLongLong(), kSara);
    QCOMPARE(sara.value(u"name"_s).toString(), u"Sara"_s);
    QCOMPARE(sara.value(u"avatar"_s).toString(), rig.w.base() + u"/media/avatars/2.jpg"_s);
    const QVariantMap kian = rows.at(1).toMap();
    QCOMPARE(kian.value(u"userId"_s).toLongLong(), kKian);
    QCOMPARE(kian.value(u"avatar"_s).toString(), u"https://cdn.example/k.png"_s);
    // Loading the members changes no filter and searches nothing.
    QVERIFY(!rig.model->hasAuthor());
    QVERIFY(rig.searches().isEmpty());

    // A failed load opens nothing.
    rig.w.server.reply("GET", u"/api/v1/rooms/57/members"_s,
                       TestResponse::error(500, u"oops"_s, u"Oops"_s));
    rig.model->pickAuthor();
    QVERIFY(rig.w.waitUntil(
        [&] { return rig.w.server.requestsTo("GET", u"/api/v1/rooms/57/members"_s).size() == 2; }));
    QTest::qWait(200);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(rig.model->error(), QString());
  }

  // The results model keeps to the rules of Qt's item models through replies that overlap,
  // repeat a seq, empty and blank it.
  void resultsModel()
  {
    Rig rig;
    SearchResultsModel* results = rig.model->results();
    QAbstractItemModelTester tester(results,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto answer = [&](const QJsonArray& messages, const QString& query) {
      QJsonArray list;
      for (const QJsonValue m : messages)
        list.append(QJsonObject{{"message", m}});
      rig.w.server.once("GET", kSearch, TestResponse::json(200, list));
      rig.model->typed(query);
      rig.pause();
      return rig.w.waitUntil([&, n = rig.searches().size() + 1] {
        return rig.searches().size() == n && !rig.model->busy();
      });
    };
    const auto message = [](int seq, const char* body) {
      return QJsonObject{{"seq", seq}, {"author_name", "Sara"}, {"body", body}};
    };
    QVERIFY(answer({message(1, "a"), message(2, "b"), message(3, "c")}, u"one"_s));
    QCOMPARE(results->rowCount(), 3);
    QVERIFY(answer({message(3, "c"), message(4, "d"), message(1, "a2")}, u"two"_s));
    QCOMPARE(rig.bodies(), (QStringList{u"c"_s, u"d"_s, u"a2"_s}));
    QVERIFY(answer({message(5, "e"), message(5, "e again")}, u"three"_s));
    QCOMPARE(rig.bodies(), (QStringList{u"e"_s, u"e again"_s}));
    // The roles the tile reads.
    const QHash<int, QByteArray> names = results->roleNames();
    QCOMPARE(names.value(SearchResultsModel::SeqRole), "seq");
    QCOMPARE(names.value(SearchResultsModel::AuthorRole), "author");
    QCOMPARE(names.value(SearchResultsModel::BodyRole), "body");
    QCOMPARE(names.value(SearchResultsModel::TimeRole), "time");
    QCOMPARE(names.value(SearchResultsModel::AttachmentsRole), "attachments");
    QCOMPARE(results->data(results->index(1), SearchResultsModel::SeqRole).toLongLong(), 5);
    QCOMPARE(results->data(results->index(1), SearchResultsModel::AuthorRole).toString(),
             u"Sara"_s);
    QVERIFY(answer({}, u"four"_s));
    QCOMPARE(results->rowCount(), 0);
    QVERIFY(rig.model->nothingFound());
    QVERIFY(answer({message(7, "g")}, u"five"_s));
    rig.model->typed(u"x"_s);
    rig.pause();
    QCOMPARE(results->rowCount(), 0);
    QVERIFY(rig.model->blank());
  }
};

QTEST_GUILESS_MAIN(TestSearchPanelNet)
#include "tst_search_panel_net.moc"
