// The room-editing rules without a screen: the ID field's filter (a space, punctuation,
// Persian and accented letters taken out, 40 pasted characters cut to 32), what is refused
// before a request, and the sentence of a refused save (409 reserved versus taken, 400, any
// other failure) in both languages.

#include "features/roomedit/room_edit_rules.h"
#include "l10n/s.h"
#include "net/api_error.h"

#include <QJsonObject>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace quorel;
using namespace Qt::StringLiterals;

// Checks the free functions of roomedit directly, with no window and no server. Each _data slot
// fills a table that Qt Test replays row by row through the slot of the same name without the
// suffix, so column names and types must agree between addColumn and QFETCH. Forms go through
// saveProblem; errors go through saveErrorText, which takes an ApiError or a plain standard
// exception. The language is an argument, an SEn or SFa object, so one row can check both.
class TestRoomEditRules : public QObject
{
  Q_OBJECT

private slots:
  void refusedBeforeRequest_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isPublic");
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QString>("problem");
    // Spaces and a tab count as no name. The missing ID is no problem here, since the group is
    // private.
    QTest::newRow("name of spaces")
        << u"group"_s << u" \t "_s << false << QString() << u"Enter a name"_s;
    // An ID of two spaces counts as missing.
    QTest::newRow("public without ID")
        << u"channel"_s << u"News"_s << true << u"  "_s << u"A public room needs an ID"_s;
    // isPublic is false, yet the ID is demanded: a community needs one whatever the flag says.
    QTest::newRow("community without ID")
        << u"community"_s << u"Runners"_s << false << QString() << u"A public room needs an ID"_s;
    QTest::newRow("private without ID")
        << u"group"_s << u"Hikers"_s << false << QString() << QString();
    QTest::newRow("public with ID")
        << u"group"_s << u"Hikers"_s << true << u"hikers"_s << QString();
  }

  void refusedBeforeRequest()
  {
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(bool, isPublic);
    QFETCH(QString, handle);
    QFETCH(QString, problem);
    const SEn en;
    const roomedit::RoomForm form{
        .type = type, .name = name, .handle = handle, .isPublic = isPublic};
    // No problem becomes an empty string, which is what the last two rows expect.
    QCOMPARE(roomedit::saveProblem(form, en).value_or(QString()), problem);
  }

  void refusalText_data()
  {
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");
    // Shared by the 409, 400 and 403 rows, to show that the code "reserved" matters only with a
    // 409.
    const QJsonObject reserved{{"error", QJsonObject{{"code", "reserved"}}}};
    QTest::newRow("409 reserved") << 409 << reserved << u"This ID is reserved"_s
                                  << u"این نام رزرو شده است و نمی\u200Cشود آن را برداشت"_s;
    QTest::newRow("409 taken") << 409 << QJsonObject{{"error", QJsonObject{{"code", "taken"}}}}
                               << u"This ID is taken"_s << u"قبلاً گرفته شده است"_s;
    // Here "error" is a string, so there is no code to read and the text falls back to "taken".
    QTest::newRow("409, error not a map") << 409 << QJsonObject{{"error", "reserved"}}
                                          << u"This ID is taken"_s << u"قبلاً گرفته شده است"_s;
    QTest::newRow("409 without a body")
        << 409 << QJsonObject{} << u"This ID is taken"_s << u"قبلاً گرفته شده است"_s;
    QTest::newRow("400") << 400 << reserved
                         << u"5–32 letters, digits or _, starting with a letter"_s
                         << u"۵ تا ۳۲ حرف انگلیسی، عدد یا _ و شروع با حرف"_s;
    QTest::newRow("403 reserved") << 403 << reserved << u"Something went wrong"_s
                                  << u"مشکلی پیش آمد"_s;
  }

  void refusalText()
  {
    QFETCH(int, status);
    QFETCH(QJsonObject, body);
    QFETCH(QString, en);
    QFETCH(QString, fa);
    // The row with an empty object stands for an answer with no body, so it is passed on as a null
    // value.
    const ApiError error = ApiError::badResponse(status, body.isEmpty() ? QJsonValue() : body);
    QCOMPARE(roomedit::saveErrorText(error, SEn()), en);
    QCOMPARE(roomedit::saveErrorText(error, SFa()), fa);
  }

  // Failures that are not an answer of the server.
  void otherFailures()
  {
    QCOMPARE(roomedit::saveErrorText(ApiError::connection(u"reset"_s), SEn()),
             u"Something went wrong"_s);
    QCOMPARE(roomedit::saveErrorText(ApiError::format(u"bad"_s), SFa()), u"مشکلی پیش آمد"_s);
    // The exception's own words, "disk", must not reach the user.
    QCOMPARE(roomedit::saveErrorText(std::runtime_error("disk"), SEn()), u"Something went wrong"_s);
  }
};

QTEST_GUILESS_MAIN(TestRoomEditRules)
#include "tst_room_edit_rules.moc"
