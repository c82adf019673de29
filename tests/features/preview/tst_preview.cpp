// The preview of a public room: the audience line and the join button's label of its card in
// both languages, which messages open a run in a group and in a channel, reply previews only
// for loaded messages, the messages model under QAbstractItemModelTester, and the directory's
// record read from good and bad answers.

#include "chat/api/directory_api.h"
#include "features/preview/preview_messages.h"
#include "features/preview/preview_rules.h"
#include "l10n/s.h"
#include "net/api_error.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

const S& lang(bool fa)
{
  static const SEn en;
  static const SFa persian;
  return fa ? static_cast<const S&>(persian) : en;
}

db::Message message(qint64 seq, qint64 author, std::optional<qint64> parent = {})
{
  db::Message m;
  m.roomId = 92;
  m.seq = seq;
  m.authorId = author;
  m.authorName = u"Author %1"_s.arg(author);
  m.kind = u"text"_s;
  m.body = u"message %1"_s.arg(seq);
  m.parentSeq = parent;
  return m;
}

/// Newest first, as the list holds them: authors given oldest first.
QList<db::Message> newestFirst(const QList<qint64>& authors)
{
  QList<db::Message> out;
  for (qsizetype i = authors.size(); i > 0; --i)
    out << message(i, authors.at(i - 1));
  return out;
}

} // namespace

class TestPreview : public QObject
{
  Q_OBJECT

private slots:
  void audience_data()
  {
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("personal");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("line");
    QTest::newRow("personal, plain digits")
        << false << u"channel"_s << true << qint64(1234) << u"1234 followers"_s;
    QTest::newRow("channel, grouped")
        << false << u"channel"_s << false << qint64(1234) << u"1,234 subscribers"_s;
    QTest::newRow("group") << false << u"group"_s << false << qint64(1234567)
                           << u"1,234,567 members"_s;
    QTest::newRow("no type counts as a channel")
        << false << QString() << false << qint64(7) << u"7 subscribers"_s;
    QTest::newRow("none") << false << u"group"_s << false << qint64(0) << u"0 members"_s;
    QTest::newRow("Persian personal")
        << true << u"channel"_s << true << qint64(1234) << u"۱۲۳۴ دنبال‌کننده"_s;
    QTest::newRow("Persian channel")
        << true << u"channel"_s << false << qint64(1234) << u"۱٬۲۳۴ مشترک"_s;
    QTest::newRow("Persian group") << true << u"group"_s << false << qint64(56) << u"۵۶ عضو"_s;
  }
  void audience()
  {
    QFETCH(bool, fa);
    QFETCH(QString, type);
    QFETCH(bool, personal);
    QFETCH(qint64, count);
    QFETCH(QString, line);
    const DirectoryRoomPage room{.type = type, .memberCount = count, .personal = personal};
    QCOMPARE(preview::audience(room, lang(fa)), line);
  }

  void joinLabel_data()
  {
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("personal");
    QTest::addColumn<QString>("label");
    QTest::newRow("personal") << false << u"channel"_s << true << u"Follow"_s;
    QTest::newRow("channel") << false << u"channel"_s << false << u"Join channel"_s;
    QTest::newRow("group") << false << u"group"_s << false << u"Join group"_s;
    QTest::newRow("Persian personal") << true << u"channel"_s << true << u"دنبال کردن"_s;
    QTest::newRow("Persian channel") << true << u"channel"_s << false << u"عضویت در کانال"_s;
    QTest::newRow("Persian group") << true << u"group"_s << false << u"پیوستن به گروه"_s;
  }
  void joinLabel()
  {
    QFETCH(bool, fa);
    QFETCH(QString, type);
    QFETCH(bool, personal);
    QFETCH(QString, label);
    QCOMPARE(preview::joinLabel({.type = type, .personal = personal}, lang(fa)), label);
  }

  // Authors oldest first; the marks newest first, as the list holds them.
  void runs_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<qint64>>("authors");
    QTest::addColumn<QList<bool>>("first");
    QTest::newRow("group: three in a row by one, marked once on the topmost")
        << u"group"_s << QList<qint64>{5, 6, 6, 6} << QList<bool>{false, false, true, true};
    QTest::newRow("group: every change of author")
        << u"group"_s << QList<qint64>{5, 6, 5} << QList<bool>{true, true, true};
    QTest::newRow("group: one message") << u"group"_s << QList<qint64>{5} << QList<bool>{true};
    QTest::newRow("channel: none")
        << u"channel"_s << QList<qint64>{5, 6, 6, 6} << QList<bool>{false, false, false, false};
    QTest::newRow("nothing") << u"group"_s << QList<qint64>{} << QList<bool>{};
  }
  void runs()
  {
    QFETCH(QString, type);
    QFETCH(QList<qint64>, authors);
    QFETCH(QList<bool>, first);
    QCOMPARE(preview::runStarts(newestFirst(authors), type), first);
  }

  // The model: one row per message, newest first, with its run mark and its reply preview only
  // when the answered message is loaded.
  void model()
  {
    PreviewMessagesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<db::Message> messages{message(4, 6, 1), message(3, 6, 99), message(2, 6), message(1, 5)};
    model.setMessages(messages, u"group"_s, false);
    QCOMPARE(model.rowCount(), 4);
    const QHash<int, QByteArray> roles = model.roleNames();
    const auto role = [&](const QByteArray& name) { return roles.key(name, -1); };
    const auto at = [&](int row, const QByteArray& name) {
      return model.data(model.index(row), role(name));
    };
    QCOMPARE(at(0, "seq").toLongLong(), 4);
    QCOMPARE(at(0, "firstInGroup").toBool(), false);
    QCOMPARE(at(2, "firstInGroup").toBool(), true);
    QCOMPARE(at(3, "firstInGroup").toBool(), true);
    QCOMPARE(at(0, "mine").toBool(), false);
    QCOMPARE(at(0, "parentMessage").toMap().value(u"body"_s).toString(), u"message 1"_s);
    QCOMPARE(at(0, "parentSeq").toLongLong(), 1);
    // A reply to a message that is not among the loaded ones has no preview, nor a reply at all.
    QVERIFY(at(1, "parentMessage").toMap().isEmpty());
    QCOMPARE(at(1, "parentSeq").toLongLong(), 0);
    QVERIFY(at(0, "bubble").isValid());
    QCOMPARE(at(3, "authorName").toString(), u"Author 5"_s);
    // In a channel nothing opens a run; a repeated message shows once.
    model.setMessages(messages + QList<db::Message>{message(1, 5)}, u"channel"_s, true);
    QCOMPARE(model.rowCount(), 4);
    for (int i = 0; i < 4; ++i)
      QCOMPARE(at(i, "firstInGroup").toBool(), false);
    model.setMessages({}, u"channel"_s, false);
    QCOMPARE(model.rowCount(), 0);
  }

  void directoryRecord_data()
  {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("member");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("description");
    QTest::newRow("full") << QByteArray(R"({"type":"group","member":false,"name":"Books",
        "username":"books","member_count":1234,"description":"<b>Read</b>"})")
                          << true << u"group"_s << false << qint64(1234) << u"<b>Read</b>"_s;
    QTest::newRow("member") << QByteArray(R"({"type":"channel","member":true})") << true
                            << u"channel"_s << true << qint64(0) << QString();
    QTest::newRow("no count") << QByteArray(R"({"type":"channel"})") << true << u"channel"_s
                              << false << qint64(0) << QString();
    QTest::newRow("a count that is no whole number")
        << QByteArray(R"({"member_count":12.5,"member":"yes"})") << true << QString() << false
        << qint64(0) << QString();
    QTest::newRow("members of the wrong type")
        << QByteArray(R"({"type":7,"description":[1]})") << true << QString() << false << qint64(0)
        << QString();
    QTest::newRow("not an object")
        << QByteArray(R"([1,2])") << false << QString() << false << qint64(0) << QString();
  }
  void directoryRecord()
  {
    QFETCH(QByteArray, json);
    QFETCH(bool, ok);
    QFETCH(QString, type);
    QFETCH(bool, member);
    QFETCH(qint64, count);
    QFETCH(QString, description);
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    const QJsonValue value = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    if (!ok) {
      QVERIFY_THROWS_EXCEPTION(ApiError, DirectoryRoomPage::fromJson(value));
      return;
    }
    const DirectoryRoomPage room = DirectoryRoomPage::fromJson(value);
    QCOMPARE(room.type, type);
    QCOMPARE(room.member, member);
    QCOMPARE(room.memberCount, count);
    QCOMPARE(room.description, description);
  }
};

QTEST_GUILESS_MAIN(TestPreview)
#include "tst_preview.moc"
