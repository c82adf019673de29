/*
 * Checks the account code that needs no shared server: address normalisation, the JSON forms of
 * sessions, profiles and countries, device details, and SecureStore with its fallback in the
 * preferences file. The program is also its own helper: with QUOREL_TEST_CHILD set, main runs no
 * tests, and runChild carries out one operation and prints the answer. Tests start that mode
 * through child() to see what another process finds. The store tests share one preferences file
 * and one service name, so they reset the entry they use. main then runs the sign-in, refresh and
 * keyring suites and adds up their failures.
 */
#include "account/server_address.h"
#include "account/session.h"
#include "account/session_notifier.h"
#include "account/stored_session.h"
#include "await.h"
#include "base/app_info.h"
#include "base/clock.h"
#include "base/prefs_store.h"
#include "net/api_client.h"
#include "net/api_error.h"
#include "net/pids/pids.h"
#include "outcome.h"
#include "platform/device_info.h"
#include "platform/secure_store.h"
#include "session_fixture.h"
#include "test_server.h"

#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

Q_DECLARE_METATYPE(quorel::test::TestResponse)

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// Broken JSON gives an empty object here, not an error, so it shows up later as a missing member.
QJsonObject parseObject(const QByteArray& json)
{
  return QJsonDocument::fromJson(json).object();
}

// Tests below depend on these exact values: the server is the base of the addresses in absolute(),
// and the id 42 ends the database name.
Session sampleSession()
{
  Session s;
  s.server = u"https://chat.example.org"_s;
  s.info = ServerInfo{
      u"https://chat.example.org"_s,         u"Example"_s, u"2.1"_s, u"/logo.png"_s, u"26.0.0"_s,
      QJsonObject{{"explore_classic", true}}};
  s.profile.id = 42;
  s.profile.username = u"sara"_s;
  s.profile.displayName = u"Sara"_s;
  s.accessToken = u"access-1"_s;
  s.refreshToken = u"refresh-1"_s;
  // The 250 milliseconds are there so that the round trip also shows that fractions of a second
  // are kept.
  s.expiresAt = QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15, 250), Qt::UTC);
  return s;
}

/// What a child process does (the test re-runs itself with QUOREL_TEST_CHILD set).
int runChild()
{
  // An unknown mode matches no branch, prints nothing and still returns 0.
  const QString mode = qEnvironmentVariable("QUOREL_TEST_CHILD");
  SecureStore store(PrefsStore::open(qEnvironmentVariable("QUOREL_TEST_PREFS")),
                    qEnvironmentVariable("QUOREL_TEST_SERVICE"));
  QString out;
  // The "value:" prefix keeps a stored text "none" apart from the answer for a missing item.
  if (mode == u"read") {
    const std::optional<QString> value = await(store.read(u"item"_s));
    out = value ? u"value:"_s + *value : u"none"_s;
  } else if (mode == u"load-session") {
    // The whole record is printed as JSON, so the parent can rebuild the session and compare it
    // with its own.
    const std::optional<Session> session = await(loadStoredSession(store));
    out = session ? QString::fromUtf8(session->toJson().toJson()) : u"none"_s;
  } else if (mode == u"signin") {
    // Signs in against a server of its own; prints what the notifier says.
    TestServer server;
    if (!server.listen())
      return 1;
    server.replyJson("POST", u"/api/v1/auth/login"_s, 200,
                     QJsonObject{{"access_token", "child-access"},
                                 {"refresh_token", "child-refresh"},
                                 {"expires_in", 3600},
                                 {"user", QJsonObject{{"id", 5}}}});
    SystemClock clock;
    // Starts signed out, because no session is passed in. The sign-in must therefore come from the
    // login call below.
    SessionNotifier notifier(
        std::nullopt, PrefsStore::open(qEnvironmentVariable("QUOREL_TEST_PREFS")), store, clock);
    ServerInfo info;
    info.url = server.baseUrl().toString();
    await(notifier.login(info, u"sara"_s, u"pw"_s));
    // The two flags are printed as 1 or 0, so a sign-in that could not be kept reads "signedIn=1
    // remembered=0".
    out = u"signedIn=%1 remembered=%2"_s.arg(notifier.signedIn()).arg(notifier.remembered());
  } else if (mode == u"start") {
    // What a window starts with.
    const StartSession start = await(loadStartSession(store));
    out = u"session=%1 unread=%2"_s.arg(start.session.has_value()).arg(start.unread);
  } else if (mode == u"write") {
    // A refused write is an expected answer, so it is caught and printed, and the child still ends
    // with 0.
    try {
      await(store.write(u"item"_s, u"from-child"_s));
      out = u"written"_s;
    } catch (const SecureStoreError&) {
      out = u"failed"_s;
    }
  }
  // No newline is added, so the output holds just the answer.
  std::fputs(out.toUtf8().constData(), stdout);
  return 0;
}

} // namespace

class TestSession : public QObject
{
  Q_OBJECT

private:
  // One folder serves the whole run and is deleted with this object. The preferences file in it
  // carries over from one test to the next.
  QTemporaryDir dir_;
  QString prefsPath() const { return dir_.filePath(u"preferences.json"_s); }

private slots:
  // Runs once, after the last test. Deleting the temporary folder does not empty the credential
  // store, so the entries under the test service name are removed here.
  void cleanupTestCase()
  {
    const std::shared_ptr<PrefsStore> prefs = PrefsStore::open(prefsPath());
    SecureStore store(prefs, testService());
    await(store.remove(u"item"_s));
    await(store.remove(u"session"_s));
  }

  // ---- addresses ----

  void normalizeServer_data()
  {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normalised");
    // Outer blanks go first, then the trailing slashes, and a 10.x address without a scheme gets
    // http. The port stays.
    QTest::newRow("private with port and slashes")
        << u"  10.0.0.7:8080///  "_s << u"http://10.0.0.7:8080"_s;
    QTest::newRow("192.168") << u"192.168.1.5"_s << u"http://192.168.1.5"_s;
    // This address lies in a private range too, yet it gets https like a public host.
    QTest::newRow("172.16 is not local") << u"172.16.0.2"_s << u"https://172.16.0.2"_s;
    QTest::newRow("localhost") << u"localhost:8787"_s << u"http://localhost:8787"_s;
    QTest::newRow("loopback") << u"127.0.0.1:8787/"_s << u"http://127.0.0.1:8787"_s;
    QTest::newRow("host name") << u"chat.example.org"_s << u"https://chat.example.org"_s;
    // A typed scheme wins over the guess that would have given this host https, while the trailing
    // slashes still go.
    QTest::newRow("scheme kept") << u"http://chat.example.org//"_s << u"http://chat.example.org"_s;
    QTest::newRow("other scheme kept") << u"ftp://x"_s << u"ftp://x"_s;
    QTest::newRow("empty") << u""_s << u""_s;
    // Trimming leaves "//" and dropping the slashes leaves nothing. No scheme is put in front of
    // an empty address.
    QTest::newRow("blank and slashes") << u"  // "_s << u""_s;
  }

  void normalizeServer()
  {
    QFETCH(QString, typed);
    QFETCH(QString, normalised);
    // The qualifier is needed: inside the class the plain name means this slot, which takes no
    // argument.
    QCOMPARE(quorel::normalizeServer(typed), normalised);
  }

  void defaultServer_data()
  {
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("server");
    QTest::newRow("port only") << u":8787"_s << u"http://127.0.0.1:8787"_s;
    QTest::newRow("address") << u"https://api.example.org"_s << u"https://api.example.org"_s;
    QTest::newRow("none") << u""_s << u""_s;
  }

  void defaultServer()
  {
    QFETCH(QString, configured);
    QFETCH(QString, server);
    QCOMPARE(defaultServerFrom(configured), server);
  }

  // ---- records ----

  void sessionRoundTrip()
  {
    const Session s = sampleSession();
    const QByteArray json = s.toJson().toJson();
    // Comparing the raw text pins both the member order and the compact form without blanks.
    QVERIFY(json.startsWith("{\"server\":\"https://chat.example.org\",\"info\":{\"url\":"));
    QVERIFY(json.contains("\"expires_at\":\"2026-03-01T09:30:15.250Z\""));
    // QJsonObject sorts its keys, so the written order can only be checked with OrderedJson.
    const OrderedJson ordered = OrderedJson::parse(json);
    QCOMPARE(ordered.keys(), QStringList({u"server"_s, u"info"_s, u"profile"_s, u"access_token"_s,
                                          u"refresh_token"_s, u"expires_at"_s}));
    // The sample sets three profile members, but 14 are written. One without a value, such as
    // guest_room, appears as null and is not left out.
    QCOMPARE(ordered.value(u"profile"_s).keys().size(), 14);
    QCOMPARE(ordered.value(u"profile"_s).value(u"guest_room"_s).type(), OrderedJson::Type::Null);
    QCOMPARE(Session::fromJson(parseObject(json)), s);
  }

  void sessionExpiryForms_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("instant");
    const QDateTime at(QDate(2026, 3, 1), QTime(9, 30, 15, 250), Qt::UTC);
    QTest::newRow("utc") << u"2026-03-01T09:30:15.250Z"_s << at;
    // 13:00 at +03:30 is 09:30 UTC, the same instant as the row above.
    QTest::newRow("offset") << u"2026-03-01T13:00:15.250+03:30"_s << at;
    // Digits past the milliseconds are cut, not rounded: .250999 gives 250, where rounding would
    // give 251.
    QTest::newRow("microseconds") << u"2026-03-01T09:30:15.250999Z"_s << at;
    // Text without a zone is read as local time. The expected value is built in the machine's own
    // zone, so the row holds wherever the test runs.
    QTest::newRow("local, no zone")
        << u"2026-03-01T09:30:15.250"_s
        << QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15, 250), Qt::LocalTime).toUTC();
    // Outer blanks, a space for the T and a comma for the point are accepted. The fraction ",25"
    // means 250 milliseconds, not 25.
    QTest::newRow("space, comma") << u" 2026-03-01 09:30:15,25Z "_s << at;
    // A negative offset is added back: 05:00 plus 4:30 is 09:30 UTC.
    QTest::newRow("offset without colon") << u"2026-03-01T05:00:15.250-0430"_s << at;
    QTest::newRow("hours-only offset") << u"2026-03-01T11:30:15.250+02"_s << at;
    // A small z counts as UTC too, and missing seconds are taken as 0.
    QTest::newRow("no seconds") << u"2026-03-01T09:30z"_s
                                << QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);
    // From here on the text is unreadable. The result is then an invalid QDateTime, which compares
    // equal to the default one in the column.
    QTest::newRow("not a date") << u"tomorrow"_s << QDateTime();
    QTest::newRow("empty fraction") << u"2026-03-01T09:30:15.Z"_s << QDateTime();
    QTest::newRow("colon, no minutes") << u"2026-03-01T09:30:15+03:"_s << QDateTime();
    QTest::newRow("offset hours") << u"2026-03-01T09:30:15+24:00"_s << QDateTime();
    QTest::newRow("trailing text") << u"2026-03-01T09:30:15Zx"_s << QDateTime();
    QTest::newRow("short year") << u"226-03-01T09:30:15Z"_s << QDateTime();
    QTest::newRow("bad month") << u"2026-13-01T09:30:15Z"_s << QDateTime();
  }

  void sessionExpiryForms()
  {
    QFETCH(QString, text);
    QFETCH(QDateTime, instant);
    // QDateTime compares instants, so this does not check which zone the result is expressed in.
    QCOMPARE(parseIsoInstant(text), instant);
  }

  void sessionRejectsBadMembers_data()
  {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value"); // undefined: removed
    QTest::newRow("no server") << u"server"_s << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("no info") << u"info"_s << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("info not object") << u"info"_s << QJsonValue(u"x"_s);
    QTest::newRow("no profile") << u"profile"_s << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("token not text") << u"access_token"_s << QJsonValue(12);
    QTest::newRow("no refresh token") << u"refresh_token"_s << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("expiry not a date") << u"expires_at"_s << QJsonValue(u"soon"_s);
    // The expiry must be text. A number is refused even though it could be read as a time.
    QTest::newRow("expiry a number") << u"expires_at"_s << QJsonValue(1700000000);
  }

  void sessionRejectsBadMembers()
  {
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    // Starts from a valid record and spoils one member, so an error can only come from that
    // member.
    QJsonObject json = parseObject(sampleSession().toJson().toJson());
    if (value.isUndefined())
      json.remove(member);
    else
      json.insert(member, value);
    try {
      Session::fromJson(json);
      // Without this line a record that was wrongly accepted would pass the test.
      QFAIL("no error");
    } catch (const ApiError& e) {
      QCOMPARE(e.kind(), ApiError::Kind::Format);
      // The message has to name the spoilt member, so that a bad record can be traced from the
      // error alone.
      QVERIFY(e.message().contains(member));
    }
  }

  void copyWithKeepsWhatIsNotGiven()
  {
    const Session s = sampleSession();
    // Members left out of the braces count as not given and keep the old value. With empty braces
    // the copy equals the original.
    const Session t = s.copyWith({.accessToken = u"access-2"_s});
    QCOMPARE(t.accessToken, u"access-2"_s);
    QCOMPARE(t.refreshToken, s.refreshToken);
    QCOMPARE(t.profile, s.profile);
    QCOMPARE(t.server, s.server);
    QCOMPARE(s.copyWith({}), s);
  }

  void profileMembers_data()
  {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("presence");
    QTest::addColumn<bool>("isAdmin");
    QTest::newRow("minimal") << QJsonObject{{"id", 7}} << true << u"online"_s << false;
    // A flag of the wrong type is read as false and raises no error, while a username or guest
    // room of the wrong type further down makes the profile invalid.
    QTest::newRow("admin as text")
        << QJsonObject{{"id", 7}, {"is_admin", "true"}} << true << u"online"_s << false;
    QTest::newRow("admin") << QJsonObject{{"id", 7}, {"is_admin", true}, {"presence", "away"}}
                           << true << u"away"_s << true;
    // A null is treated like a member that is not there.
    QTest::newRow("null text is absent")
        << QJsonObject{{"id", 7}, {"bio", QJsonValue()}} << true << u"online"_s << false;
    QTest::newRow("no id") << QJsonObject{{"username", "a"}} << false << QString() << false;
    QTest::newRow("id as text") << QJsonObject{{"id", "7"}} << false << QString() << false;
    // A fractional id is refused, not cut to 7.
    QTest::newRow("fractional id") << QJsonObject{{"id", 7.5}} << false << QString() << false;
    QTest::newRow("username a number")
        << QJsonObject{{"id", 7}, {"username", 3}} << false << QString() << false;
    QTest::newRow("guest room text")
        << QJsonObject{{"id", 7}, {"guest_room", "9"}} << false << QString() << false;
  }

  void profileMembers()
  {
    QFETCH(QJsonObject, json);
    QFETCH(bool, valid);
    QFETCH(QString, presence);
    QFETCH(bool, isAdmin);
    try {
      const Profile p = Profile::fromJson(json);
      // Reached only when parsing worked, so a row marked invalid fails here.
      QVERIFY(valid);
      QCOMPARE(p.presence, presence);
      QCOMPARE(p.isAdmin, isAdmin);
      // Writing and reading again must give an equal profile, including values filled in by
      // default, such as the presence "online".
      QCOMPARE(Profile::fromJson(parseObject(p.toJson().toJson())), p);
    } catch (const ApiError& e) {
      QVERIFY2(!valid, qPrintable(e.message()));
      QCOMPARE(e.kind(), ApiError::Kind::Format);
    }
  }

  void databaseNameAndHost()
  {
    Session s = sampleSession();
    s.server = u"http://192.168.1.20:8080"_s;
    // Each character of the address that is not a letter or digit becomes an underscore, so "://"
    // gives three. The profile id follows, which keeps two accounts on one server apart.
    QCOMPARE(s.databaseName(), u"quorel_http___192_168_1_20_8080_42"_s);
    // The host comes from info.url, which is unchanged here, and not from the server set above.
    QCOMPARE(s.info.host(), u"chat.example.org"_s);
  }

  void absolute_data()
  {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("address");
    QTest::newRow("rooted") << u"/media/a.jpg"_s << u"https://chat.example.org/media/a.jpg"_s;
    QTest::newRow("relative") << u"media/a.jpg"_s << u"https://chat.example.org/media/a.jpg"_s;
    // Under URL rules a leading "//" would make "media" the host. Here the path is still joined to
    // the server.
    QTest::newRow("double slash") << u"//media/a.jpg"_s
                                  << u"https://chat.example.org/media/a.jpg"_s;
    // An empty path stays empty and does not turn into the bare server address, so "no picture"
    // remains recognisable.
    QTest::newRow("empty") << u""_s << u""_s;
    QTest::newRow("absolute") << u"https://cdn.example.org/a.jpg"_s
                              << u"https://cdn.example.org/a.jpg"_s;
    QTest::newRow("plain http") << u"http://x/a.jpg"_s << u"http://x/a.jpg"_s;
  }

  void absolute()
  {
    QFETCH(QString, path);
    QFETCH(QString, address);
    QCOMPARE(sampleSession().absolute(path), address);
  }

  void countries()
  {
    const Country ir =
        Country::fromJson(QJsonObject{{"code", "ir"}, {"dial", "98"}, {"name", "Iran"}});
    // The reply gave no digits, so the length falls back to 10. Germany below shows that a given
    // 11 is kept.
    QCOMPARE(ir.digits, 10);
    QCOMPARE(ir.flag(), u"🇮🇷"_s);
    // The flag does not depend on the case of the code.
    QCOMPARE(
        Country::fromJson(QJsonObject{{"code", "IR"}, {"dial", "98"}, {"name", "Iran"}}).flag(),
        ir.flag());
    QCOMPARE(Country::fromJson(
                 QJsonObject{{"code", "DE"}, {"dial", "49"}, {"name", "Germany"}, {"digits", 11}})
                 .digits,
             11);
    QVERIFY_THROWS_EXCEPTION(ApiError, Country::fromJson(QJsonObject{{"code", "DE"}}));
  }

  // ---- device ----

  void deviceDetails_data()
  {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("osName");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("fields"); // name=value, in order
    QTest::newRow("full") << u" ThinkPad X1 "_s << u"Debian GNU/Linux"_s << u"12.11"_s
                          << QStringList{u"device_name=ThinkPad X1"_s,
                                         u"system=Debian GNU/Linux 12.11"_s};
    // A version with a major number only gets ".0", so "12" becomes "12.0". The empty model leaves
    // out device_name altogether.
    QTest::newRow("major only") << u""_s << u"Debian GNU/Linux"_s << u"12"_s
                                << QStringList{u"system=Debian GNU/Linux 12.0"_s};
    // A patch of 0 is dropped, so 14.2.0 is sent as 14.2, while 14.2.1 in the next row stays
    // whole.
    QTest::newRow("patch 0 dropped")
        << u"MacBook Pro"_s << u"macOS"_s << u"14.2.0"_s
        << QStringList{u"device_name=MacBook Pro"_s, u"system=macOS 14.2"_s};
    QTest::newRow("patch kept") << u""_s << u"macOS"_s << u"14.2.1"_s
                                << QStringList{u"system=macOS 14.2.1"_s};
    // Without a version the system field is left out, even though the name is known.
    QTest::newRow("blank model") << u"   "_s << u"macOS"_s << u""_s << QStringList{};
  }

  void deviceDetails()
  {
    QFETCH(QString, model);
    QFETCH(QString, osName);
    QFETCH(QString, version);
    QFETCH(QStringList, fields);
    QStringList got;
    for (const auto& [name, value] : deviceDetailsFrom({model, osName, version}))
      got << name + u"="_s + value;
    QCOMPARE(got, fields);
  }

  void osRelease()
  {
    // The name must come from NAME, not from the longer PRETTY_NAME before it. The quotes are
    // taken off and the comment line is skipped.
    const NativeDeviceInfo info = parseOsRelease(
        "# comment\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
        "VERSION_ID=\"12\"\nID=debian\n");
    QCOMPARE(info.osName, u"Debian GNU/Linux"_s);
    QCOMPARE(info.osVersion, u"12"_s);
    // This reads the real machine, so only a non-empty name can be expected.
    QVERIFY(!operatingSystemName().isEmpty());
    QCOMPARE(&quorel::deviceDetails(), &quorel::deviceDetails()); // computed once
  }

  // ---- secure store ----

  void secureStoreRoundTrip()
  {
    const std::shared_ptr<PrefsStore> prefs = PrefsStore::open(prefsPath());
    SecureStore store(prefs, testService());
    await(store.write(u"item"_s, u"first"_s));
    QCOMPARE(await(store.read(u"item"_s)), std::optional<QString>(u"first"_s));
    await(store.write(u"item"_s, u"second"_s));
    QCOMPARE(await(store.read(u"item"_s)), std::optional<QString>(u"second"_s));
    // Another process sees it.
    QCOMPARE(child(u"read"_s, prefsPath()), u"value:second"_s);
    await(store.remove(u"item"_s));
    QCOMPARE(await(store.read(u"item"_s)), std::nullopt);
    await(store.remove(u"item"_s)); // deleting nothing is fine
  }

  void clearCopyIsMovedIntoTheStore()
  {
    const std::shared_ptr<PrefsStore> prefs = PrefsStore::open(prefsPath());
    SecureStore store(prefs, testService());
    // An entry left in the store could answer the read below, so it is removed first and the clear
    // copy is the only source.
    await(store.remove(u"item"_s));
    prefs->set(SecureStore::clearCopyKey(u"item"_s), u"old"_s);
    QCOMPARE(await(store.read(u"item"_s)), std::optional<QString>(u"old"_s));
    // The literal key checks the name that clearCopyKey makes for "item".
    QVERIFY(!prefs->contains(u"secret_item"_s));
    // The clear copy is already gone, so the child can only get the value from the credential
    // store.
    QCOMPARE(child(u"read"_s, prefsPath()), u"value:old"_s);
    await(store.remove(u"item"_s));
  }

  void writeRemovesTheClearCopy()
  {
    const std::shared_ptr<PrefsStore> prefs = PrefsStore::open(prefsPath());
    SecureStore store(prefs, testService());
    prefs->set(u"secret_item"_s, u"old"_s);
    await(store.write(u"item"_s, u"new"_s));
    QVERIFY(!prefs->contains(u"secret_item"_s));
    // The write has just removed the clear copy. It is put back to show that remove clears it as
    // well.
    prefs->set(u"secret_item"_s, u"old"_s);
    await(store.remove(u"item"_s));
    QVERIFY(!prefs->contains(u"secret_item"_s));
  }

  void withoutKeyringNothingIsStoredInTheClear()
  {
    // A child without a session bus has no credential store at all.
    PrefsStore::open(prefsPath())->set(u"secret_item"_s, u"old"_s);
    // The last argument, false, runs the child without a session bus.
    QCOMPARE(child(u"read"_s, prefsPath(), false), u"value:old"_s); // the fallback still reads
    QCOMPARE(child(u"write"_s, prefsPath(), false), u"failed"_s);   // and a write says it failed
    const std::shared_ptr<PrefsStore> prefs = PrefsStore::open(prefsPath());
    // The children changed the file from outside, so this process reads it again before looking.
    prefs->reload();
    QVERIFY(!prefs->contains(u"secret_item"_s)); // the older copy is gone, nothing new written
    QFile file(prefsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Searching the raw file also finds the value if it was saved under some other key.
    QVERIFY(!file.readAll().contains("from-child"));
  }
};

int main(int argc, char** argv)
{
  // Must exist before runChild and the tests, since both wait on tasks that need an event loop.
  QCoreApplication app(argc, argv);
  // This check comes before the suites. A child that ran the tests would start children of its
  // own.
  if (qEnvironmentVariableIsSet("QUOREL_TEST_CHILD"))
    return runChild();
  TestSession records;
  // qExec returns the number of failed tests, so the sum is 0 only when the four suites pass. They
  // receive the same arguments, so a test name given on the command line reaches each of them.
  int failures = QTest::qExec(&records, argc, argv);
  failures += runSignInTests(argc, argv);
  failures += runRefreshTests(argc, argv);
  failures += runKeyringTests(argc, argv);
  return failures;
}

#include "tst_session.moc"
