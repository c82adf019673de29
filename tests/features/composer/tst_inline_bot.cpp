// Inline bots against the loopback server: one query 350 ms after the last change, what it
// posts, a changed name emptying the results at once and a changed query keeping them, answers
// and failures of older queries ignored, paging that appends and stops, 404 remembered in other
// rooms, other failures, answers of the wrong shape, and choosing a result.

#include "await.h"
#include "features/composer/inline_bot.h"
#include "support/signed_in_window.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kRoom = 64;
constexpr qint64 kOtherRoom = 65;
const QString kInline = u"/api/v1/inline"_s;

QJsonObject result(const QString& id, const QString& type = u"photo"_s)
{
  return {{"id", id}, {"type", type}, {"title", u"T "_s + id}, {"thumb_url", u"/t/"_s + id}};
}

QJsonObject answer(const QJsonArray& results, const QString& next = {})
{
  QJsonObject out{{"id", "q1"}, {"bot_id", 36}, {"results", results}};
  if (!next.isEmpty())
    out.insert("next_offset", next);
  return out;
}

QStringList ids(const InlineQueryController& c)
{
  QStringList out;
  for (const InlineResult& r : c.results())
    out << r.id;
  return out;
}

struct Rig
{
  SignedInWindow w;
  InlineQueryController controller{w.scope, kRoom};

  QList<TestRequest> queries() const { return w.server.requestsTo("POST", kInline); }
  /// Types `text` and lets the pause run out.
  void type(const QString& text)
  {
    controller.update(text);
    w.clock->advance(InlineQueryController::kDelayMs);
  }
  bool settled()
  {
    return w.waitUntil([&] { return !controller.loading(); });
  }
};

} // namespace

class TestInlineBot : public QObject
{
  Q_OBJECT

private slots:
  // Typing fast sends one query, 350 ms after the last key, with what was typed last.
  void oneQueryAfterFastTyping()
  {
    Rig rig;
    rig.w.server.replyJson("POST", kInline, 200, answer({result(u"a"_s)}));
    const QString typed = u"@picbot cats"_s;
    for (int i = 8; i <= typed.size(); ++i) {
      rig.controller.update(typed.left(i));
      rig.w.clock->advance(100);
    }
    QCOMPARE(rig.controller.bot(), std::optional<QString>(u"picbot"_s));
    QCOMPARE(rig.controller.query(), u"cats"_s);
    QVERIFY(rig.controller.visible() == false);
    rig.w.clock->advance(InlineQueryController::kDelayMs - 101);
    QTest::qWait(30);
    QCOMPARE(rig.queries().size(), 0);
    rig.w.clock->advance(1);
    QVERIFY(rig.controller.loading());
    QVERIFY(rig.controller.visible());
    QVERIFY(rig.settled());
    QCOMPARE(rig.queries().size(), 1);
    QCOMPARE(
        rig.queries().constFirst().jsonObject(),
        (QJsonObject{{"bot", "picbot"}, {"query", "cats"}, {"offset", ""}, {"room_id", kRoom}}));
    QCOMPARE(ids(rig.controller), QStringList{u"a"_s});
    QCOMPARE(rig.controller.queryId(), std::optional<QString>(u"q1"_s));
    QCOMPARE(rig.controller.botId(), std::optional<qint64>(36));
    QVERIFY(rig.controller.grid());
    // The same text again asks nothing; plain text ends inline mode.
    rig.type(u"@picbot cats"_s);
    QTest::qWait(30);
    QCOMPARE(rig.queries().size(), 1);
    rig.type(u"@picbot"_s);
    QVERIFY(!rig.controller.bot());
    QVERIFY(rig.controller.results().isEmpty());
    QVERIFY(!rig.controller.visible());
  }

  // A changed query keeps the results on screen until its answer; a changed name empties them
  // at once.
  void nameAndQueryChanges()
  {
    Rig rig;
    rig.w.server.replyJson("POST", kInline, 200, answer({result(u"a"_s)}));
    rig.type(u"@picbot cats"_s);
    QVERIFY(rig.settled());
    QCOMPARE(ids(rig.controller), QStringList{u"a"_s});
    rig.controller.update(u"@picbot dogs"_s);
    QCOMPARE(ids(rig.controller), QStringList{u"a"_s});
    rig.controller.update(u"@gifbot dogs"_s);
    QVERIFY(rig.controller.results().isEmpty());
  }

  // Only the newest query's answer counts: an older answer, or an older failure, arriving after
  // the newer one changes nothing; and only the newest ends the loading state.
  void staleAnswersIgnored_data()
  {
    QTest::addColumn<int>("staleStatus");
    QTest::newRow("an older answer") << 200;
    QTest::newRow("an older 404") << 404;
    QTest::newRow("an older 500") << 500;
  }
  void staleAnswersIgnored()
  {
    QFETCH(int, staleStatus);
    Rig rig;
    bool releaseOld = false;
    bool releaseNew = false;
    rig.w.server.route("POST", kInline, [&](const TestRequest& r) {
      const bool old = r.jsonObject().value("query").toString() == u"old";
      const TestResponse reply =
          old && staleStatus != 200
              ? TestResponse::error(staleStatus, u"x"_s, u"no"_s)
              : TestResponse::json(200, answer({result(old ? u"old"_s : u"new"_s)}));
      return reply.heldUntil([&, old] { return old ? releaseOld : releaseNew; });
    });
    rig.type(u"@picbot old"_s);
    QVERIFY(rig.w.server.waitForRequest("POST", kInline));
    rig.type(u"@picbot new"_s);
    QVERIFY(rig.w.waitUntil([&] { return rig.queries().size() == 2; }));
    releaseNew = true;
    QVERIFY(rig.settled());
    QCOMPARE(ids(rig.controller), QStringList{u"new"_s});
    releaseOld = true;
    QTest::qWait(150);
    QCOMPARE(ids(rig.controller), QStringList{u"new"_s});
    QVERIFY(!rig.controller.loading());
    // An older 404 did not mark the bot.
    rig.type(u"@picbot again"_s);
    QVERIFY(rig.w.waitUntil([&] { return rig.queries().size() == 3; }));
  }

  // A clearing in between drops every answer still on its way.
  void clearingDropsAnswers()
  {
    Rig rig;
    bool release = false;
    rig.w.server.route("POST", kInline, [&](const TestRequest&) {
      return TestResponse::json(200, answer({result(u"a"_s)})).heldUntil([&] { return release; });
    });
    rig.type(u"@picbot cats"_s);
    QVERIFY(rig.w.server.waitForRequest("POST", kInline));
    rig.controller.update(u"hello"_s);
    QVERIFY(!rig.controller.loading());
    release = true;
    QTest::qWait(150);
    QVERIFY(rig.controller.results().isEmpty());
    QVERIFY(!rig.controller.bot());
  }

  // Pages are appended; a page without next_offset ends the paging; nothing is asked while a
  // page loads.
  void paging()
  {
    Rig rig;
    rig.w.server.route("POST", kInline, [](const TestRequest& r) {
      const QString offset = r.jsonObject().value("offset").toString();
      if (offset.isEmpty())
        return TestResponse::json(200, answer({result(u"1"_s), result(u"2"_s)}, u"p2"_s));
      if (offset == u"p2")
        return TestResponse::json(200, answer({result(u"3"_s)}, u"p3"_s));
      return TestResponse::json(200, answer({result(u"4"_s)}));
    });
    QSignalSpy appended(&rig.controller, &InlineQueryController::resultsChanged);
    rig.type(u"@picbot cats"_s);
    QVERIFY(rig.settled());
    QCOMPARE(rig.controller.nextOffset(), u"p2"_s);
    rig.controller.more();
    rig.controller.more(); // still loading: nothing more
    QVERIFY(rig.settled());
    QCOMPARE(ids(rig.controller), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    rig.controller.more();
    QVERIFY(rig.settled());
    QCOMPARE(ids(rig.controller), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    QCOMPARE(rig.controller.nextOffset(), QString());
    rig.controller.more();
    QTest::qWait(50);
    const QList<TestRequest> asked = rig.queries();
    QCOMPARE(asked.size(), 3);
    QCOMPARE(asked.at(1).jsonObject().value("offset").toString(), u"p2"_s);
    QCOMPARE(asked.at(2).jsonObject().value("offset").toString(), u"p3"_s);
    // The appended pages are announced from where they start.
    QCOMPARE(appended.last().at(0).toInt(), 3);
  }

  // A 404 makes the name plain text for the rest of the window's life, in every room; other
  // HTTP failures empty the results; a lost connection leaves them.
  void failures_data()
  {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<bool>("emptied");
    QTest::addColumn<bool>("remembered");
    QTest::newRow("404") << 404 << false << true << true;
    QTest::newRow("500") << 500 << false << true << false;
    QTest::newRow("403") << 403 << false << true << false;
    QTest::newRow("connection lost") << 0 << true << false << false;
  }
  void failures()
  {
    QFETCH(int, status);
    QFETCH(bool, dropped);
    QFETCH(bool, emptied);
    QFETCH(bool, remembered);
    Rig rig;
    rig.w.server.once("POST", kInline, TestResponse::json(200, answer({result(u"a"_s)}, u"p2"_s)));
    rig.type(u"@PicBot cats"_s);
    QVERIFY(rig.settled());
    QCOMPARE(ids(rig.controller), QStringList{u"a"_s});
    rig.w.server.reply("POST", kInline,
                       dropped ? TestResponse::dropped()
                               : TestResponse::error(status, u"x"_s, u"no"_s));
    rig.type(u"@PicBot dogs"_s);
    QVERIFY(rig.w.waitUntil([&] { return rig.queries().size() == 2; }));
    QVERIFY(rig.settled());
    QCOMPARE(rig.controller.results().isEmpty(), emptied);

    // Another room of the same window, the name in another case. (A lost connection may be
    // tried again by the client: the count is taken now.)
    rig.w.server.replyJson("POST", kInline, 200, answer({result(u"b"_s)}));
    const qsizetype asked = rig.queries().size();
    InlineQueryController other(rig.w.scope, kOtherRoom);
    QCOMPARE(other.matches(u"@picbot birds"_s), !remembered);
    other.update(u"@picbot birds"_s);
    rig.w.clock->advance(InlineQueryController::kDelayMs);
    QTest::qWait(50);
    QCOMPARE(rig.queries().size(), remembered ? asked : asked + 1);
    QCOMPARE(other.bot().has_value(), !remembered);
  }

  // Answers of the wrong shape: results that are no list change nothing; members of the wrong
  // type count as absent.
  void wrongShapes()
  {
    Rig rig;
    rig.w.server.once("POST", kInline, TestResponse::json(200, answer({result(u"a"_s)})));
    rig.type(u"@picbot cats"_s);
    QVERIFY(rig.settled());
    rig.w.server.once("POST", kInline,
                      TestResponse::json(200, QJsonObject{{"id", "q2"}, {"results", 5}}));
    rig.type(u"@picbot dogs"_s);
    QVERIFY(rig.w.waitUntil([&] { return rig.queries().size() == 2; }));
    QVERIFY(rig.settled());
    QCOMPARE(ids(rig.controller), QStringList{u"a"_s});

    const QJsonArray odd{
        QJsonObject{{"id", "n"},
                    {"type", "article"},
                    {"title", 7},
                    {"description", QJsonArray{}},
                    {"thumbnail_url", QJsonObject{{"u", 1}}},
                    {"thumb_url", "/t/n"}},
        5,
        QJsonObject{
            {"id", 9}, {"type", "contact"}, {"first_name", "Sara"}, {"phone_number", "+98 912"}},
        QJsonObject{{"id", "v"},
                    {"type", "venue"},
                    {"title", "Cafe"},
                    {"caption", ""},
                    {"address", "Tehran"},
                    {"gif_url", "https://x.example/g.gif"}}};
    rig.w.server.once("POST", kInline,
                      TestResponse::json(200, QJsonObject{{"id", 3},
                                                          {"bot_id", "36"},
                                                          {"results", odd},
                                                          {"button", "go"},
                                                          {"next_offset", 4}}));
    rig.type(u"@picbot odd"_s);
    QVERIFY(rig.w.waitUntil([&] { return rig.queries().size() == 3; }));
    QVERIFY(rig.settled());
    const QList<InlineResult>& got = rig.controller.results();
    QCOMPARE(got.size(), 3);
    QCOMPARE(got.at(0).title, u"article"_s);
    QCOMPARE(got.at(0).subtitle, QString());
    QCOMPARE(got.at(0).thumb, u"/t/n"_s);
    QCOMPARE(got.at(1).id, QString());
    QCOMPARE(got.at(1).title, u"Sara"_s);
    QCOMPARE(got.at(1).subtitle, u"+98 912"_s);
    QCOMPARE(got.at(2).subtitle, u"Tehran"_s);
    QCOMPARE(got.at(2).thumb, u"https://x.example/g.gif"_s);
    QVERIFY(!rig.controller.grid());
    QVERIFY(!rig.controller.queryId());
    QVERIFY(!rig.controller.botId());
    QVERIFY(!rig.controller.button());
    QCOMPARE(rig.controller.nextOffset(), QString());
  }

  // Choosing a result: the id goes into the path as one segment; success ends inline mode; a
  // failure or a missing query id keeps everything.
  void send_data()
  {
    QTest::addColumn<QJsonValue>("queryId");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("sent");
    QTest::newRow("taken") << QJsonValue(u"q 1?x"_s) << 200 << true;
    QTest::newRow("refused") << QJsonValue(u"q1"_s) << 400 << false;
    QTest::newRow("no query id") << QJsonValue() << 200 << false;
    QTest::newRow("a number as query id") << QJsonValue(12) << 200 << false;
  }
  void send()
  {
    QFETCH(QJsonValue, queryId);
    QFETCH(int, status);
    QFETCH(bool, sent);
    Rig rig;
    QJsonObject reply = answer({result(u"a"_s), result(u"b"_s)});
    reply.remove("id");
    if (!queryId.isUndefined())
      reply.insert("id", queryId);
    rig.w.server.replyJson("POST", kInline, 200, reply);
    QString sentTo;
    QJsonObject body;
    rig.w.server.route("POST", u"/api/v1/inline/<id>/send"_s, [&](const TestRequest& r) {
      sentTo = r.params.value(u"id"_s);
      body = r.jsonObject();
      return TestResponse::json(status, QJsonObject{{"ok", status == 200}});
    });
    rig.type(u"@picbot cats"_s);
    QVERIFY(rig.settled());
    const bool outcome = await(rig.controller.send(rig.controller.results().at(1)));
    QCOMPARE(outcome, sent);
    if (queryId.isString()) {
      QCOMPARE(sentTo, queryId.toString());
      QCOMPARE(body, (QJsonObject{{"result_id", "b"}, {"room_id", kRoom}}));
    } else {
      QVERIFY(sentTo.isEmpty());
    }
    QCOMPARE(rig.controller.bot().has_value(), !sent);
    QCOMPARE(rig.controller.results().size(), sent ? 0 : 2);
  }

  // Signed out: nothing is asked and nothing can be sent.
  void signedOut()
  {
    SignedInWindow w({.signedIn = false});
    InlineQueryController controller(w.scope, kRoom);
    controller.update(u"@picbot cats"_s);
    w.clock->advance(InlineQueryController::kDelayMs);
    QTest::qWait(30);
    QVERIFY(w.server.requestsTo("POST", kInline).isEmpty());
    QVERIFY(!controller.visible());
    QVERIFY(!await(controller.send(InlineResult{})));
  }

  // After dispose the timer is gone: nothing is asked.
  void disposed()
  {
    Rig rig;
    rig.controller.update(u"@picbot cats"_s);
    rig.controller.dispose();
    rig.w.clock->advance(InlineQueryController::kDelayMs * 2);
    QTest::qWait(30);
    QVERIFY(rig.queries().isEmpty());
  }
};

QTEST_MAIN(TestInlineBot)
#include "tst_inline_bot.moc"
