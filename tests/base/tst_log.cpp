#include "base/log.h"

#include <QtTest>

using namespace quorel;

namespace {

struct LogLine
{
  QtMsgType type;
  QString category;
  QString text;
};

QList<LogLine> captured;

void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
  captured.append({type, QString::fromUtf8(context.category), text});
}

} // namespace

class TestLog : public QObject
{
  Q_OBJECT

private slots:
  void redactSecrets_data()
  {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Headers.
    QTest::newRow("authorization bearer") << "Authorization: Bearer eyJhbGciOi.J9x-_~+/abc== sent"
                                          << "Authorization: Bearer *** sent";
    QTest::newRow("bare bearer") << "got bearer abc123 back"
                                 << "got bearer *** back";
    QTest::newRow("authorization basic") << "Authorization: Basic dXNlcjpwYXNz"
                                         << "Authorization: Basic ***";
    QTest::newRow("authorization in json")
        << R"({"Authorization":"Basic dXNl","Accept":"text/html"})"
        << R"({"Authorization":"Basic ***","Accept":"text/html"})";
    QTest::newRow("cookie") << "Cookie: sid=abc123; theme=dark\nAccept: text/html"
                            << "Cookie: ***\nAccept: text/html";
    QTest::newRow("set-cookie") << "Set-Cookie: refresh=r1; Path=/; HttpOnly, retried"
                                << "Set-Cookie: ***, retried";
    QTest::newRow("cookie in json") << R"({"Cookie":"sid=abc; x=1","Accept":"text/html"})"
                                    << R"({"Cookie":"***","Accept":"text/html"})";
    QTest::newRow("header pairs, debug form")
        << R"(QList(std::pair("Cookie","sid=abc"), std::pair("Accept","text/html")))"
        << R"(QList(std::pair("Cookie","***"), std::pair("Accept","text/html")))";

    // JSON members.
    QTest::newRow("json password") << R"({"user":"ali","password":"hunter2"})"
                                   << R"({"user":"ali","password":"***"})";
    QTest::newRow("json escaped quote") << "{\"token\" : \"a\\\"b\", \"next\":1}"
                                        << R"({"token" : "***", "next":1})";
    QTest::newRow("json number code") << R"({"code": 123456, "x": 1})"
                                      << R"({"code": ***, "x": 1})";
    QTest::newRow("json name case") << R"({"Refresh_Token":"r1"})"
                                    << R"({"Refresh_Token":"***"})";
    QTest::newRow("escaped json") << "body {\\\"passcode\\\":\\\"1234\\\",\\\"ok\\\":true}"
                                  << "body {\\\"passcode\\\":\\\"***\\\",\\\"ok\\\":true}";
    QTest::newRow("json in a json string") << "{\"body\":\"{\\\"refresh_token\\\":\\\"r9\\\"}\"}"
                                           << "{\"body\":\"{\\\"refresh_token\\\":\\\"***\\\"}\"}";
    QTest::newRow("camel case tokens")
        << R"({"accessToken":"a1","refreshToken":"r1","expiresIn":3600})"
        << R"({"accessToken":"***","refreshToken":"***","expiresIn":3600})";
    QTest::newRow("snake case tokens") << R"({"access_token":"a1","refresh_token":"r1"})"
                                       << R"({"access_token":"***","refresh_token":"***"})";
    QTest::newRow("one-time code fields")
        << R"({"sent":true,"dev_code":"482913","devCode":"1","otp":"77"})"
        << R"({"sent":true,"dev_code":"***","devCode":"***","otp":"***"})";
    QTest::newRow("sign-in code") << R"({"phone":"+989121234567","code":"48291"})"
                                  << R"({"phone":"+989121234567","code":"***"})";
    QTest::newRow("error code is kept") << R"({"error":{"code":"rate_limited","message":"wait"}})"
                                        << R"({"error":{"code":"rate_limited","message":"wait"}})";
    QTest::newRow("ticket and totp") << R"({"ticket":"t-9f2","totp":"123456","totp_code":"1"})"
                                     << R"({"ticket":"***","totp":"***","totp_code":"***"})";
    QTest::newRow("pins") << R"({"current_pin":"1234","pin":"5678","new_pin":9,"can_pin":true})"
                          << R"({"current_pin":"***","pin":"***","new_pin":***,"can_pin":true})";
    QTest::newRow("passwords")
        << R"({"old_password":"a","new_password":"b","oldPassword":"c"})"
        << R"({"old_password":"***","new_password":"***","oldPassword":"***"})";
    QTest::newRow("sip settings")
        << R"({"sip":{"username":"1001","password":"s1p","ws_url":"wss://pbx.example/ws"},"sip_password":"x"})"
        << R"({"sip":{"username":"1001","password":"***","ws_url":"wss://pbx.example/ws"},"sip_password":"***"})";
    QTest::newRow("call token") << R"({"call":{"url":"wss://lk.example","token":"lk-abc"}})"
                                << R"({"call":{"url":"wss://lk.example","token":"***"}})";
    QTest::newRow("sms provider")
        << R"({"sms_token":"st","api_key":"ak","apiKey":"ak2","sms_ippanel_token":"t","sms_ippanel_token_set":true})"
        << R"({"sms_token":"***","api_key":"***","apiKey":"***","sms_ippanel_token":"***","sms_ippanel_token_set":true})";
    QTest::newRow("invite key") << R"({"invite_key":"Xy12ab","inviteKey":"Q","invite_active":true})"
                                << R"({"invite_key":"***","inviteKey":"***","invite_active":true})";
    QTest::newRow("values in arrays")
        << R"({"backup_codes":["1234-5678", "8765"],"tokens":[12,"ab"],"ids":[1,2]})"
        << R"({"backup_codes":["***", "***"],"tokens":[***,"***"],"ids":[1,2]})";
    QTest::newRow("objects in an array") << R"([{"token":"a"},{"token":"b","n":1}])"
                                         << R"([{"token":"***"},{"token":"***","n":1}])";
    QTest::newRow("arrays in escaped json")
        << "x {\\\"codes\\\":[\\\"1\\\",\\\"2\\\"],\\\"n\\\":[3]}"
        << "x {\\\"codes\\\":[\\\"***\\\",\\\"***\\\"],\\\"n\\\":[3]}";
    QTest::newRow("cut-off array") << R"({"codes":["12", 34)"
                                   << R"({"codes":["***", ***)";
    QTest::newRow("flags say nothing") << R"({"totp_required":true,"totp":null,"pin":false})"
                                       << R"({"totp_required":true,"totp":null,"pin":false})";

    // Query, form and loose pairs.
    QTest::newRow("query") << "GET /cb?code=abc&state=s1&access_token=xyz#frag"
                           << "GET /cb?code=***&state=s1&access_token=***#frag";
    QTest::newRow("form") << "otp=123456&secret=s3&key=k1"
                          << "otp=***&secret=***&key=***";
    QTest::newRow("camel case query") << "?accessToken=abc&refreshToken=def&page=2"
                                      << "?accessToken=***&refreshToken=***&page=2";
    QTest::newRow("indexed names") << "codes[]=111&codes[]=222&tokens[0]=t&room=5"
                                   << "codes[]=***&codes[]=***&tokens[0]=***&room=5";
    QTest::newRow("link inside a pair") << "url=https://x.example/cb?code=99&state=1"
                                        << "url=https://x.example/cb?code=***&state=1";
    QTest::newRow("pair with colon") << "password: hunter2, retry"
                                     << "password: ***, retry";
    QTest::newRow("compound names") << "new_password=p X-Api-Key: k2"
                                    << "new_password=*** X-Api-Key: ***";
    QTest::newRow("quoted pair") << "ticket='t 1' pin=\"12 34\" ok"
                                 << "ticket='***' pin=\"***\" ok";
    QTest::newRow("variant map, debug form")
        << R"(QMap(("password", QVariant(QString, "hunter2"))("user", QVariant(QString, "ali"))))"
        << R"(QMap(("password", QVariant(QString, "***"))("user", QVariant(QString, "ali"))))";
    QTest::newRow("authenticator uri")
        << "setup otpauth://totp/Quorel:sara?secret=JBSWY3DPEHPK3PXP&issuer=Quorel done"
        << "setup otpauth://totp/Quorel:sara?secret=***&issuer=Quorel done";
    QTest::newRow("authenticator setup reply")
        << R"({"secret":"JBSWY3DPEHPK3PXP","uri":"otpauth://totp/Q:s?secret=JBSWY3DPEHPK3PXP&issuer=Q"})"
        << R"({"secret":"***","uri":"otpauth://totp/Q:s?secret=***&issuer=Q"})";
    QTest::newRow("persian around")
        << QString::fromUtf8("رمز password=abc خطا") << QString::fromUtf8("رمز password=*** خطا");

    // Secrets without a name.
    QTest::newRow("bare jwt") << "expired: eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.sig-_x9 (retry)"
                              << "expired: *** (retry)";
    QTest::newRow("invite links")
        << "opened https://quorel.app/invite/Xy12ab and https://quorel.app/+Ab34cd"
        << "opened https://quorel.app/invite/*** and https://quorel.app/+***";
    QTest::newRow("invite api path") << "POST /api/v1/invites/Xy12ab/join failed: 404"
                                     << "POST /api/v1/invites/***/join failed: 404";
    QTest::newRow("invite preview path, encoded key") << "GET /api/v1/invites/k%201%2Fx failed: 404"
                                                      << "GET /api/v1/invites/*** failed: 404";
    QTest::newRow("push token and sip secret")
        << R"({"platform":"Linux","token":"fcm-1"} {"extension":"1001","password":"p"})"
        << R"({"platform":"Linux","token":"***"} {"extension":"1001","password":"***"})";
    QTest::newRow("invite in a link query") << "quorel://join?invite=abc123"
                                            << "quorel://join?invite=***";
    QTest::newRow("password in a url") << "connect wss://1001:s3cret@pbx.example/ws failed"
                                       << "connect wss://1001:***@pbx.example/ws failed";

    // What must stay.
    QTest::newRow("not secrets")
        << "status_code=500 referral_code=AB12 pinned_at=5 keyboard=1 token_type=bearer, 3 "
           "tokens left monkey=2 sms_pattern_code=77 can_pin=1 https://x.example/a?b=c"
        << "status_code=500 referral_code=AB12 pinned_at=5 keyboard=1 token_type=bearer, 3 "
           "tokens left monkey=2 sms_pattern_code=77 can_pin=1 https://x.example/a?b=c";
    QTest::newRow("plain text") << "connection refused"
                                << "connection refused";
  }

  void redactSecrets()
  {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    const QString once = quorel::redactSecrets(input);
    QCOMPARE(once, expected);
    // A line already masked stays as it is.
    QCOMPARE(quorel::redactSecrets(once), expected);
  }

  void failureIsOneRedactedLine_data()
  {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << "push registration failed: "
                           << "timeout"
                           << "push registration failed: timeout";
    QTest::newRow("line breaks") << "sync failed: "
                                 << "first\r\n  second\n\nthird\n"
                                 << "sync failed: first second third";
    QTest::newRow("other controls")
        << "x: " << QString::fromUtf8("a\tb\x1b[31mc") << "x: a b [31mc";
    QTest::newRow("secret over lines") << "login failed: "
                                       << "{\n  \"password\": \"hunter2\"\n}"
                                       << R"(login failed: { "password": "***" })";
    QTest::newRow("secret in prefix") << "refresh token=abc failed: "
                                      << "401"
                                      << "refresh token=*** failed: 401";
  }

  void failureIsOneRedactedLine()
  {
    QFETCH(QString, prefix);
    QFETCH(QString, error);
    QFETCH(QString, line);
    captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    logFailure(prefix, error);
    qInstallMessageHandler(previous);

    QCOMPARE(captured.size(), 1);
    QCOMPARE(captured[0].type, QtWarningMsg);
    QCOMPARE(captured[0].category, "quorel");
    QCOMPARE(captured[0].text, line);
  }
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
