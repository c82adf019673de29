// Chats shared with another organisation: the sentences of federation codes, read from real
// failed requests against the loopback server; what the banner's line says for a room's
// federation state; and the rooms API's federation requests against the chat world.

#include "await.h"
#include "base/clock.h"
#include "chat/api/rooms_api.h"
#include "features/chat/federation.h"
#include "l10n/s.h"
#include "net/api_error.h"
#include "net/http_client.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;
using Kind = chat::FederationLine::Kind;
using Tone = chat::FederationLine::Tone;

namespace {

/// How the probe request fails.
enum class Failure
{
  /// The server answers with the status and the JSON body.
  Json,
  /// The server answers with the status and a body that is not JSON.
  Text,
  /// Nothing listens on the port.
  Refused,
  /// A failure that is not the HTTP exchange's (a reply of the wrong shape).
  Format,
  /// Not an ApiError at all.
  Other,
};

/// The error a GET of a probe path fails with when the server answers `response`.
std::exception_ptr failureOf(const TestResponse& response)
{
  // The error is caught as an exception_ptr, which keeps it alive after server and client are
  // gone. An empty pointer means that the server could not listen or that the request succeeded;
  // fedProblem() checks for it.
  TestServer server;
  if (!server.listen())
    return {};
  server.reply("GET", "/api/v1/probe", response);
  SystemClock clock;
  // The base URL already ends in /api/v1, so a GET of /probe reaches the /api/v1/probe path
  // registered above.
  HttpClient client(clock, {.baseUrl = server.baseUrl().toString() + u"/api/v1"_s});
  try {
    await(client.get(u"/probe"_s));
  } catch (...) {
    return std::current_exception();
  }
  return {};
}

/// The error of a request to a port nothing listens on.
std::exception_ptr refusedFailure()
{
  // Declared outside the block because the address must outlive the server. Listening first yields
  // a real port, and leaving the block destroys the server, so the port was in use a moment ago
  // and now has no listener.
  QUrl closed;
  {
    TestServer gone;
    if (!gone.listen())
      return {};
    closed = gone.baseUrl();
  }
  SystemClock clock;
  HttpClient client(clock, {.baseUrl = closed.toString() + u"/api/v1"_s});
  try {
    // The connection itself fails here, so there is neither a status nor a body to read.
    await(client.get(u"/probe"_s));
  } catch (...) {
    return std::current_exception();
  }
  return {};
}

// One table of sentences for each language, alive for the whole run, so language() can hand out
// references to them.
const SEn en;
const SFa fa;

// Every code other than "fa" gives English. The casts are needed because the two branches have
// different classes and the conditional operator needs one common type. The tests write
// `::language`, since their fetched `language` string hides this function.
const S& language(const QString& code)
{
  return code == u"fa" ? static_cast<const S&>(fa) : static_cast<const S&>(en);
}

// Builds one entry of a `servers` list. Only an undefined `online` leaves the key out; a default
// QJsonValue, as `{}` gives, is null and is inserted as null.
QJsonObject server(const char* name, const QJsonValue& online)
{
  QJsonObject o{{"name", QString::fromUtf8(name)}};
  if (!online.isUndefined())
    o.insert("online", online);
  return o;
}

} // namespace

// Lets the data tables store these types and QFETCH read them back. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(std::optional<QJsonObject>)

class TestFederation : public QObject
{
  Q_OBJECT

private slots:
  void fedProblem_data()
  {
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonValue>("body");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");

    // One federation code with the exact sentence expected for it in each language.
    struct Code
    {
      const char* code;
      QString en;
      QString fa;
    };
    // The sentences are compared character by character, the zero-width non-joiners in the Persian
    // ones included, so a change of wording has to be made here too.
    const QList<Code> codes{
        {"org_not_connected",
         u"Their organisation is not connected to yours yet. Ask your admin to connect it."_s,
         u"سازمان او هنوز به سازمان شما وصل نیست. از مدیرتان بخواهید آن را وصل کند."_s},
        {"org_unreachable",
         u"Their organisation's server cannot be reached right now. Try again in a little while."_s,
         u"الان به سرور سازمان او دسترسی نیست. کمی بعد دوباره امتحان کنید."_s},
        {"not_allowed_external",
         u"You are not allowed to talk with other organisations. Ask your admin."_s,
         u"شما اجازه‌ی ارتباط با سازمان‌های دیگر را ندارید. از مدیرتان بپرسید."_s},
        {"person_unavailable",
         u"This person cannot be reached (wrong address, or not allowed by their organisation)."_s,
         u"به این فرد نمی‌شود دسترسی داشت (نشانی اشتباه است یا سازمانش اجازه نمی‌دهد)."_s},
        {"room_not_allowed",
         u"This group or channel is not allowed to have members from other organisations. Ask "
         u"your admin."_s,
         u"این گروه یا کانال اجازه‌ی عضو از سازمان‌های دیگر را ندارد. از مدیرتان بپرسید."_s},
        {"shared_room_ended",
         u"This conversation is no longer shared between organisations; it is kept here, "
         u"read-only."_s,
         u"این گفتگو دیگر بین دو سازمان مشترک نیست؛ همین‌جا فقط‌خواندنی نگه داشته شده است."_s},
        {"not_in_shared_room",
         u"This cannot be done in a conversation shared with another organisation."_s,
         u"این کار در گفتگویی که با سازمان دیگر مشترک است ممکن نیست."_s},
    };
    // The status does not matter: the code does.
    int status = 400;
    // Each code gives two rows with the same status, then the status moves on: 400, 403, 502 and
    // again 400. So org_not_connected comes with 400, org_unreachable with 403,
    // not_allowed_external with 502 and person_unavailable with 400 again.
    for (const Code& c : codes) {
      const QJsonObject body{{"error", QString::fromLatin1(c.code)}};
      QTest::addRow("%s en", c.code)
          << Failure::Json << status << QJsonValue(body) << u"en"_s << c.en;
      QTest::addRow("%s fa", c.code)
          << Failure::Json << status << QJsonValue(body) << u"fa"_s << c.fa;
      status = status == 400 ? 403 : status == 403 ? 502 : 400;
    }
    // From here on the expected sentence is empty, which is how fedProblem() says that the failure
    // is not a federation one. A well-formed error code from elsewhere belongs to this group.
    QTest::newRow("unknown code") << Failure::Json << 400
                                  << QJsonValue(QJsonObject{{"error", "limit_reached"}}) << u"en"_s
                                  << QString();
    // Codes are matched with their case: the capitals make this an unknown code.
    QTest::newRow("code in another case")
        << Failure::Json << 400 << QJsonValue(QJsonObject{{"error", "ORG_UNREACHABLE"}}) << u"en"_s
        << QString();
    // The code counts only when it is itself the value of `error`. Inside an error object it is
    // not picked up, even though the word is a known one.
    QTest::newRow("error object with a federation code")
        << Failure::Json << 400
        << QJsonValue(QJsonObject{
               {"error", QJsonObject{{"code", "org_unreachable"}, {"message", "Unreachable"}}}})
        << u"fa"_s << QString();
    QTest::newRow("error a number")
        << Failure::Json << 400 << QJsonValue(QJsonObject{{"error", 7}}) << u"en"_s << QString();
    // The known code is in the body but not under an `error` key, so it must not be found.
    QTest::newRow("body a list") << Failure::Json << 400
                                 << QJsonValue(QJsonArray{"org_unreachable"}) << u"en"_s
                                 << QString();
    // The body is the bare word, sent as plain text. It gives no sentence because it cannot be
    // read as a JSON object.
    QTest::newRow("body not JSON")
        << Failure::Text << 502 << QJsonValue(u"org_unreachable"_s) << u"en"_s << QString();
    // Status and body are fillers in this row and the next two: fedProblem() does not use them for
    // these kinds of failure.
    QTest::newRow("no response") << Failure::Refused << 0 << QJsonValue() << u"en"_s << QString();
    QTest::newRow("reply of the wrong shape")
        << Failure::Format << 0 << QJsonValue() << u"en"_s << QString();
    QTest::newRow("another kind") << Failure::Other << 0 << QJsonValue() << u"fa"_s << QString();
  }

  void fedProblem()
  {
    QFETCH(Failure, failure);
    QFETCH(int, status);
    QFETCH(QJsonValue, body);
    QFETCH(QString, language);
    QFETCH(QString, expected);

    std::exception_ptr error;
    // Json and Text go through a real server and Refused through a closed port. Format and Other
    // are built by hand, since no exchange is needed to get them.
    switch (failure) {
    case Failure::Json:
      error = failureOf(TestResponse::json(status, body));
      break;
    case Failure::Text:
      error = failureOf(TestResponse::text(status, body.toString()));
      break;
    case Failure::Refused:
      error = refusedFailure();
      break;
    case Failure::Format:
      error = std::make_exception_ptr(ApiError::format(u"federation state is not an object"_s));
      break;
    case Failure::Other:
      error = std::make_exception_ptr(std::runtime_error("disk full"));
      break;
    }
    // Has to come before the rethrow, because rethrowing an empty exception_ptr is undefined
    // behaviour.
    QVERIFY(error);
    // The request failed the way the row says.
    try {
      // Rethrowing is the way to get from the pointer back to the typed error. Handlers are tried
      // in order, so the one for ApiError stands before the general one.
      std::rethrow_exception(error);
    } catch (const ApiError& e) {
      // Makes sure that the row tests what it names. Without this, a Json row whose request failed
      // to connect could still pass where the expected sentence is empty.
      if (failure == Failure::Json || failure == Failure::Text) {
        QCOMPARE(e.kind(), ApiError::Kind::BadResponse);
        QCOMPARE(e.status(), status);
      } else if (failure == Failure::Refused) {
        QCOMPARE(e.kind(), ApiError::Kind::Connection);
      }
      QCOMPARE(chat::fedProblem(::language(language), e), expected);
    } catch (const std::exception& e) {
      // A failure that is not an ApiError is accepted only in the Other row. If an HTTP failure
      // came out as some other exception, the row would fail here.
      QCOMPARE(failure, Failure::Other);
      QCOMPARE(chat::fedProblem(::language(language), e), expected);
    }
    // The same error is passed once more as an exception_ptr. Callers may hold it in either form,
    // and both must give the same sentence.
    QCOMPARE(chat::fedProblem(::language(language), error), expected);
  }

  void fedProblemOfNothing()
  {
    // Two inputs with no exception object to ask: an empty pointer and a thrown int, which is not
    // a std::exception. Both must give an empty string and not throw.
    QCOMPARE(chat::fedProblem(en, std::exception_ptr()), QString());
    QCOMPARE(chat::fedProblem(en, std::make_exception_ptr(42)), QString());
  }

  void line_data()
  {
    // An empty optional stands for a state that has not been read, which is different from an
    // object that says the room is not shared.
    QTest::addColumn<std::optional<QJsonObject>>("info");
    QTest::addColumn<QString>("language");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Tone>("tone");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("unreachable");
    QTest::addColumn<bool>("buttons");

    // The two lists differ only in the `online` of Tehran Office, so a row that swaps one for the
    // other shows the effect of that flag alone.
    const QJsonArray bothOnline{server("Parsian Bank", true), server("Tehran Office", true)};
    const QJsonArray oneDown{server("Parsian Bank", true), server("Tehran Office", false)};
    // The same English sentence that the code shared_room_ended gives in fedProblem_data().
    const QString ended =
        u"This conversation is no longer shared between organisations; it is kept here, read-only."_s;

    // For Kind::None the tone, icon and text are fillers, as line() returns before comparing them.
    // The names, the unreachable list and the buttons are compared and must be empty or false.
    QTest::newRow("nothing read yet")
        << std::optional<QJsonObject>() << u"en"_s << Kind::None << Tone::Muted << QString()
        << QString() << QStringList() << QStringList() << false;
    // `shared` is decided first: with false, neither the servers nor the open request leave a
    // trace in the result.
    QTest::newRow("not shared") << std::optional<QJsonObject>(QJsonObject{{"shared", false},
                                                                          {"servers", bothOnline},
                                                                          {"request", true}})
                                << u"en"_s << Kind::None << Tone::Muted << QString() << QString()
                                << QStringList() << QStringList() << false;
    // The text "true" is not the JSON value true, so the room counts as not shared.
    QTest::newRow("shared a text")
        << std::optional<QJsonObject>(QJsonObject{{"shared", "true"}, {"servers", bothOnline}})
        << u"en"_s << Kind::None << Tone::Muted << QString() << QString() << QStringList()
        << QStringList() << false;
    // The names are the servers in their order and then the host. They are joined with the Persian
    // comma in the English sentence as well.
    QTest::newRow("both online, with a host")
        << std::optional<QJsonObject>(QJsonObject{
               {"shared", true}, {"servers", bothOnline}, {"host", "chat.tehran.example"}})
        << u"en"_s << Kind::Shared << Tone::Muted << u"public"_s
        << u"Shared with another organisation: Parsian Bank، Tehran Office، chat.tehran.example"_s
        << QStringList{u"Parsian Bank"_s, u"Tehran Office"_s, u"chat.tehran.example"_s}
        << QStringList() << false;
    QTest::newRow("shared, fa") << std::optional<QJsonObject>(
                                       QJsonObject{{"shared", true}, {"servers", bothOnline}})
                                << u"fa"_s << Kind::Shared << Tone::Muted << u"public"_s
                                << u"مشترک با سازمان دیگر: Parsian Bank، Tehran Office"_s
                                << QStringList{u"Parsian Bank"_s, u"Tehran Office"_s}
                                << QStringList() << false;
    // The host equals the second server's name, so the list keeps two names and not three.
    QTest::newRow("host among the names once")
        << std::optional<QJsonObject>(
               QJsonObject{{"shared", true}, {"servers", bothOnline}, {"host", "Tehran Office"}})
        << u"en"_s << Kind::Shared << Tone::Muted << u"public"_s
        << u"Shared with another organisation: Parsian Bank، Tehran Office"_s
        << QStringList{u"Parsian Bank"_s, u"Tehran Office"_s} << QStringList() << false;
    // Without a `servers` key the host alone is enough to fill the names.
    QTest::newRow("host only, no servers")
        << std::optional<QJsonObject>(
               QJsonObject{{"shared", true}, {"host", "chat.parsian.example"}})
        << u"en"_s << Kind::Shared << Tone::Muted << u"public"_s
        << u"Shared with another organisation: chat.parsian.example"_s
        << QStringList{u"chat.parsian.example"_s} << QStringList() << false;
    // `names` still has both servers, while the sentence and `unreachable` have only the one that
    // is down.
    QTest::newRow("one server down: only it is named")
        << std::optional<QJsonObject>(QJsonObject{{"shared", true}, {"servers", oneDown}})
        << u"en"_s << Kind::Unreachable << Tone::Warning << u"cloud_off"_s
        << u"Tehran Office cannot be reached right now. Your messages are kept and sent by "
           u"themselves when it is back."_s
        << QStringList{u"Parsian Bank"_s, u"Tehran Office"_s} << QStringList{u"Tehran Office"_s}
        << false;
    // Only the JSON value true counts as online. "yes" and the null that `{}` gives both make a
    // server unreachable, so two of the three are named in the warning and Karaj Branch is not.
    QTest::newRow("two down, online not true, fa")
        << std::optional<QJsonObject>(QJsonObject{
               {"shared", true},
               {"servers", QJsonArray{server("Parsian Bank", "yes"), server("Tehran Office", {}),
                                      server("Karaj Branch", true)}}})
        << u"fa"_s << Kind::Unreachable << Tone::Warning << u"cloud_off"_s
        << u"الان به Parsian Bank، Tehran Office دسترسی نیست. "
           u"پیام‌هایتان نگه داشته می‌شوند و "
           u"بعد از برگشتن، خودکار فرستاده می‌شوند."_s
        << QStringList{u"Parsian Bank"_s, u"Tehran Office"_s, u"Karaj Branch"_s}
        << QStringList{u"Parsian Bank"_s, u"Tehran Office"_s} << false;
    // The sentence names the host, not the server Parsian Bank, although both are in `names`. This
    // is the first row in which the buttons are shown.
    QTest::newRow("request with host")
        << std::optional<QJsonObject>(
               QJsonObject{{"shared", true},
                           {"servers", QJsonArray{server("Parsian Bank", true)}},
                           {"host", "chat.parsian.example"},
                           {"request", true}})
        << u"en"_s << Kind::Request << Tone::Body << u"mark_unread_chat_alt"_s
        << u"A message from someone at chat.parsian.example. Reply or accept to continue, or "
           u"block them."_s
        << QStringList{u"Parsian Bank"_s, u"chat.parsian.example"_s} << QStringList() << true;
    QTest::newRow("request, fa")
        << std::optional<QJsonObject>(
               QJsonObject{{"shared", true}, {"host", "chat.parsian.example"}, {"request", true}})
        << u"fa"_s << Kind::Request << Tone::Body << u"mark_unread_chat_alt"_s
        << u"پیامی از فردی در chat.parsian.example. برای ادامه پاسخ بدهید یا بپذیرید؛ یا او را "
           u"مسدود کنید."_s
        << QStringList{u"chat.parsian.example"_s} << QStringList() << true;
    // A server that is down takes the kind, tone, icon and text from the request, but the buttons
    // follow the request and stay. So the kind alone does not tell whether there are buttons.
    QTest::newRow("request while a server is down: the warning, with the buttons")
        << std::optional<QJsonObject>(QJsonObject{{"shared", true},
                                                  {"servers", oneDown},
                                                  {"host", "chat.parsian.example"},
                                                  {"request", true}})
        << u"en"_s << Kind::Unreachable << Tone::Warning << u"cloud_off"_s
        << u"Tehran Office cannot be reached right now. Your messages are kept and sent by "
           u"themselves when it is back."_s
        << QStringList{u"Parsian Bank"_s, u"Tehran Office"_s, u"chat.parsian.example"_s}
        << QStringList{u"Tehran Office"_s} << true;
    // Together with the row above this fixes the order: ended, then unreachable, then request,
    // then plain shared. The unreachable list is still filled, though the line no longer speaks of
    // it.
    QTest::newRow("ended beats request and hides the buttons")
        << std::optional<QJsonObject>(QJsonObject{{"shared", true},
                                                  {"servers", oneDown},
                                                  {"host", "chat.parsian.example"},
                                                  {"ended", true},
                                                  {"request", true}})
        << u"en"_s << Kind::Ended << Tone::Muted << u"link_off"_s << ended
        << QStringList{u"Parsian Bank"_s, u"Tehran Office"_s, u"chat.parsian.example"_s}
        << QStringList{u"Tehran Office"_s} << false;
    // With neither servers nor a host the names are empty, and the sentence needs none.
    QTest::newRow("ended, fa")
        << std::optional<QJsonObject>(QJsonObject{{"shared", true}, {"ended", true}}) << u"fa"_s
        << Kind::Ended << Tone::Muted << u"link_off"_s
        << u"این گفتگو دیگر بین دو سازمان مشترک نیست؛ همین‌جا فقط‌خواندنی نگه داشته شده است."_s
        << QStringList() << QStringList() << false;
    // The flags are read as strictly as `shared`: the number 1 and the text "true" count as not
    // set, which leaves a plain shared line without buttons.
    QTest::newRow("ended and request not true")
        << std::optional<QJsonObject>(QJsonObject{
               {"shared", true}, {"servers", bothOnline}, {"ended", 1}, {"request", "true"}})
        << u"en"_s << Kind::Shared << Tone::Muted << u"public"_s
        << u"Shared with another organisation: Parsian Bank، Tehran Office"_s
        << QStringList{u"Parsian Bank"_s, u"Tehran Office"_s} << QStringList() << false;
    // A single server object in place of the list is ignored as a whole. Its `online` is false,
    // yet the line does not become a warning.
    QTest::newRow("servers not a list")
        << std::optional<QJsonObject>(QJsonObject{{"shared", true},
                                                  {"servers", server("Parsian Bank", false)},
                                                  {"host", "chat.parsian.example"}})
        << u"en"_s << Kind::Shared << Tone::Muted << u"public"_s
        << u"Shared with another organisation: chat.parsian.example"_s
        << QStringList{u"chat.parsian.example"_s} << QStringList() << false;
    // The first entry has no name, the second has a number for one and the third is not an object,
    // so only Parsian Bank is left. The skipped entries that are offline must not raise the
    // warning, and the host 7 is dropped because it is not text.
    QTest::newRow("entries without a text name skipped")
        << std::optional<QJsonObject>(
               QJsonObject{{"shared", true},
                           {"servers", QJsonArray{QJsonObject{{"online", false}},
                                                  QJsonObject{{"name", 12}, {"online", false}},
                                                  "Shiraz Office", server("Parsian Bank", true)}},
                           {"host", 7}})
        << u"en"_s << Kind::Shared << Tone::Muted << u"public"_s
        << u"Shared with another organisation: Parsian Bank"_s << QStringList{u"Parsian Bank"_s}
        << QStringList() << false;
  }

  void line()
  {
    QFETCH(std::optional<QJsonObject>, info);
    QFETCH(QString, language);
    QFETCH(Kind, kind);
    QFETCH(Tone, tone);
    QFETCH(QString, icon);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QStringList, unreachable);
    QFETCH(bool, buttons);

    // The lists and the buttons are compared for every kind, before the early return for
    // Kind::None.
    const chat::FederationLine line = chat::federationLine(info, ::language(language));
    QCOMPARE(line.kind, kind);
    QCOMPARE(line.names, names);
    QCOMPARE(line.unreachable, unreachable);
    QCOMPARE(line.buttons, buttons);
    if (kind == Kind::None)
      return;
    QCOMPARE(line.tone, tone);
    QCOMPARE(line.icon, icon);
    QCOMPARE(line.text, text);
  }

  void warningColours()
  {
    // QColor works without a GUI application, so this check can run under the guiless main below.
    QCOMPARE(chat::warningInk, QColor(0x8A, 0x53, 0x00));
    QCOMPARE(chat::warningFill, QColor(0xFF, 0xF4, 0xE0));
  }

  // The rooms API against the chat world: the state as the server keeps it, the answers posted
  // without a body, and a reply that is not an object refused as a format error.
  void roomsApi()
  {
    // The world is built on the server and the API on the client, so each is declared after what
    // it uses and destroyed before it.
    TestServer server;
    QVERIFY(server.listen());
    ChatWorld world(server);
    world.addRoom({{"id", 41}, {"type", "dm"}, {"name", "Arash"}});
    world.addRoom({{"id", 42}, {"type", "group"}, {"name", "Plain"}});
    const QJsonObject state{{"shared", true}, {"host", "chat.parsian.example"}, {"request", true}};
    // Only room 41 gets a federation state. Room 42 stays without one, to show what the server
    // answers then.
    world.setFederation(41, state);
    SystemClock clock;
    HttpClient client(clock, {.baseUrl = server.baseUrl().toString() + u"/api/v1"_s});
    RoomsApi rooms(client);

    // The object comes back whole and unchanged, and a room without a state reads as `shared`
    // false, not as an error.
    QCOMPARE(await(rooms.federation(41)), state);
    QCOMPARE(await(rooms.federation(42)), QJsonObject({{"shared", false}}));

    await(rooms.acceptFederation(41));
    QCOMPARE(world.federationActions(41), QStringList{u"accept"_s});
    // The path is asked for exactly, and there must be one request: a second POST for the same
    // answer would fail the size check.
    const QList<TestRequest> posts =
        server.requestsTo("POST", u"/api/v1/rooms/41/federation/accept"_s);
    QCOMPARE(posts.size(), 1);
    QVERIFY(posts.first().body.isEmpty());
    // Accepting takes the `request` key away altogether, so the test asks whether the key exists
    // and not whether it is false.
    QVERIFY(!await(rooms.federation(41)).contains(u"request"_s));

    // Runs on the room that was just accepted, so the recorded actions must be accept and then
    // block. Blocking also sets `ended` in the state and makes the room's own record read-only.
    await(rooms.blockFederation(41));
    QCOMPARE(world.federationActions(41), (QStringList{u"accept"_s, u"block"_s}));
    QCOMPARE(await(rooms.federation(41)).value(u"ended"), QJsonValue(true));
    QCOMPARE(world.roomRecord(41).value(u"read_only"), QJsonValue(true));

    // A room the server does not know, and a body of the wrong shape.
    try {
      await(rooms.federation(99));
      // Reached only if the read succeeds. QFAIL records the failure and returns, so the handler
      // below cannot mistake it for the expected error.
      QFAIL("an unknown room was read");
    } catch (const ApiError& e) {
      QCOMPARE(e.status(), 404);
    }
    // Replaces the world's answer for room 42, which was still an object above, so it has to come
    // after that read. The list holds a valid state, yet the reply must be refused because its
    // outermost value is not an object.
    server.reply("GET", "/api/v1/rooms/42/federation",
                 TestResponse::json(200, QJsonArray{QJsonObject{{"shared", true}}}));
    try {
      await(rooms.federation(42));
      QFAIL("a list was taken for the state");
    } catch (const ApiError& e) {
      // The status was 200, so the error has to come from the shape of the body and be of the
      // Format kind.
      QCOMPARE(e.kind(), ApiError::Kind::Format);
    }
  }
};

// No window is opened here, so a core application is enough: it gives the event loop that the
// network requests need.
QTEST_GUILESS_MAIN(TestFederation)
#include "tst_federation.moc"
