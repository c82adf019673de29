// The sticker client against the loopback server: each operation's method, path and body, the
// packs read from its answer, answers of the wrong shape failing the whole call, and the
// server's errors reaching the caller.

#include "await.h"
#include "chat/api/sticker_api.h"
#include "net/api_error.h"
#include "repo_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <functional>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// Runs an operation and tells what it answered, as text.
using Call = std::function<QCoro::Task<QString>(StickerApi&)>;

// Writes packs as id:name:kind:sticker count, joined by commas, so that one text column can check
// a whole list. A pack without stickers ends in 0, and an empty list gives an empty text.
QString packsText(const QList<StickerPack>& packs)
{
  QStringList out;
  for (const StickerPack& p : packs)
    out << u"%1:%2:%3:%4"_s.arg(p.id).arg(p.name, p.kind).arg(p.stickers.size());
  return out.join(u',');
}

// Goes through QVariant because a QJsonDocument is built from an object or an array, not from a
// bare value. The compact form has no spaces, as the expected texts in the table have none; a
// number or a string would come out empty.
QString raw(const QJsonValue& v)
{
  return QString::fromUtf8(
      QJsonDocument::fromVariant(v.toVariant()).toJson(QJsonDocument::Compact));
}

// The first pack leaves out kind and stickers, the second gives both. The expected
// "1:Cats:sticker:0,2:Fun:gif:1" therefore also checks what the client fills in: the kind
// "sticker" and an empty sticker list.
const QJsonArray kPacks{QJsonObject{{"id", 1}, {"name", "Cats"}},
                        QJsonObject{{"id", 2},
                                    {"name", "Fun"},
                                    {"kind", "gif"},
                                    {"stickers", QJsonArray{QJsonObject{{"id", 9}}}}}};

} // namespace

// Lets a Call be stored in a column of the test table. The macro specialises a global template, so
// it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Call)

class TestStickerApi : public QObject
{
  Q_OBJECT

private slots:
  void operations_data()
  {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("method");
    // Paths are written without "/api/v1"; operations() puts it in front, both for the reply and
    // for the search.
    QTest::addColumn<QString>("path");
    // An empty value means that the request must carry no body at all, which is not the same as
    // the "{}" of an update without changes.
    QTest::addColumn<QByteArray>("body");
    // The streamed values must have exactly the column's type, hence the QJsonValue around arrays
    // and objects below; kPacks.at(1) is one already.
    QTest::addColumn<QJsonValue>("reply");
    QTest::addColumn<QString>("read");

    // The lambdas capture nothing and get the client as a parameter. A coroutine does not keep its
    // lambda's captures alive, so a captured value could be gone when it resumes.
    QTest::newRow("all packs") << Call([](StickerApi& a) -> QCoro::Task<QString> {
      co_return packsText(co_await a.allStickerPacks());
    }) << QByteArray("GET") << u"/stickers/packs"_s
                               << QByteArray() << QJsonValue(kPacks)
                               << u"1:Cats:sticker:0,2:Fun:gif:1"_s;
    QTest::newRow("all packs, administrator") << Call([](StickerApi& a) -> QCoro::Task<QString> {
      co_return packsText(co_await a.allStickerPacks(true));
    }) << QByteArray("GET") << u"/admin/sticker-packs"_s
                                              << QByteArray() << QJsonValue(kPacks)
                                              << u"1:Cats:sticker:0,2:Fun:gif:1"_s;
    // Here the answer is a single record and not a list; it is put in a list of one just to share
    // packsText().
    QTest::newRow("one pack") << Call([](StickerApi& a) -> QCoro::Task<QString> {
      const StickerPack pack = co_await a.stickerPack(2);
      co_return packsText(QList<StickerPack>{pack});
    }) << QByteArray("GET") << u"/stickers/packs/2"_s
                              << QByteArray() << kPacks.at(1) << u"2:Fun:gif:1"_s;
    QTest::newRow("my packs") << Call([](StickerApi& a) -> QCoro::Task<QString> {
      co_return packsText(co_await a.myStickerPacks());
    }) << QByteArray("GET") << u"/stickers/mine"_s
                              << QByteArray() << QJsonValue(kPacks)
                              << u"1:Cats:sticker:0,2:Fun:gif:1"_s;
    // Adding and removing share one path, and the flag picks the method: true sends PUT, false
    // sends DELETE.
    QTest::newRow("add a pack") << Call([](StickerApi& a) -> QCoro::Task<QString> {
      co_return raw(co_await a.setStickerPackAdded(5, true));
    }) << QByteArray("PUT") << u"/stickers/packs/5"_s
                                << QByteArray() << QJsonValue(QJsonObject{{"ok", true}})
                                << uR"({"ok":true})"_s;
    QTest::newRow("remove a pack") << Call([](StickerApi& a) -> QCoro::Task<QString> {
      co_return raw(co_await a.setStickerPackAdded(5, false));
    }) << QByteArray("DELETE") << u"/stickers/packs/5"_s
                                   << QByteArray() << QJsonValue(QJsonObject{{"ok", true}})
                                   << uR"({"ok":true})"_s;
    // The body is compared byte for byte, so the order name, kind, is_default matters as much as
    // the values.
    QTest::newRow("create a pack")
        << Call([](StickerApi& a) -> QCoro::Task<QString> {
             const StickerPack pack = co_await a.createStickerPack(u"New"_s, u"gif"_s, true);
             co_return packsText(QList<StickerPack>{pack});
           })
        << QByteArray("POST") << u"/admin/sticker-packs"_s
        << QByteArray(R"({"name":"New","kind":"gif","is_default":true})")
        << QJsonValue(QJsonObject{{"id", 7}, {"name", "New"}, {"kind", "gif"}}) << u"7:New:gif:0"_s;
    // An unset field is left out of the body and not sent as null: with just the name set, the
    // body has one key.
    QTest::newRow("rename a pack") << Call([](StickerApi& a) -> QCoro::Task<QString> {
      co_return raw(co_await a.updateStickerPack(7, {.name = u"Old"_s, .isDefault = std::nullopt}));
    }) << QByteArray("PATCH") << u"/admin/sticker-packs/7"_s
                                   << QByteArray(R"({"name":"Old"})") << QJsonValue(QJsonObject{})
                                   << u"{}"_s;
    // False is a value here, not an absence. A client that tested the flag's value instead of its
    // presence would send "{}".
    QTest::newRow("mark a pack default only") << Call([](StickerApi& a) -> QCoro::Task<QString> {
      co_return raw(co_await a.updateStickerPack(7, {.name = std::nullopt, .isDefault = false}));
    }) << QByteArray("PATCH") << u"/admin/sticker-packs/7"_s
                                              << QByteArray(R"({"is_default":false})")
                                              << QJsonValue(QJsonObject{}) << u"{}"_s;
    QTest::newRow("update nothing") << Call([](StickerApi& a) -> QCoro::Task<QString> {
      co_return raw(co_await a.updateStickerPack(7, {}));
    }) << QByteArray("PATCH") << u"/admin/sticker-packs/7"_s
                                    << QByteArray("{}") << QJsonValue(QJsonObject{}) << u"{}"_s;
    QTest::newRow("delete a pack") << Call([](StickerApi& a) -> QCoro::Task<QString> {
      co_return raw(co_await a.deleteStickerPack(7));
    }) << QByteArray("DELETE") << u"/admin/sticker-packs/7"_s
                                   << QByteArray() << QJsonValue(QJsonObject{{"deleted", 7}})
                                   << uR"({"deleted":7})"_s;
    QTest::newRow("add a sticker") << Call([](StickerApi& a) -> QCoro::Task<QString> {
      co_return raw(co_await a.addSticker(7, 301, u"😺"_s));
    }) << QByteArray("POST") << u"/admin/sticker-packs/7/stickers"_s
                                   << QByteArray(R"({"attachment_id":301,"emoji":"😺"})")
                                   << QJsonValue(QJsonObject{{"id", 12}}) << uR"({"id":12})"_s;
    QTest::newRow("delete a sticker") << Call([](StickerApi& a) -> QCoro::Task<QString> {
      co_return raw(co_await a.deleteSticker(12));
    }) << QByteArray("DELETE") << u"/admin/stickers/12"_s
                                      << QByteArray() << QJsonValue(QJsonObject{}) << u"{}"_s;
  }
  // Prepares the row's reply, runs the call, then looks up what the server received under the same
  // method and path.
  void operations()
  {
    QFETCH(Call, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QJsonValue, reply);
    QFETCH(QString, read);
    RepoRig rig;
    rig.server.replyJson(method, u"/api/v1"_s + path, 200, reply);
    StickerApi api(*rig.api);
    QCOMPARE(await(call(api)), read);
    const QList<TestRequest> sent = rig.server.requestsTo(method, u"/api/v1"_s + path);
    // One call must make one request. The check also guards first() below, since a failed QCOMPARE
    // leaves the function before an empty list is read.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().body, body);
  }

  // A list of the wrong shape, or one entry breaking the rules, fails the whole call; so do the
  // server's errors.
  void failures_data()
  {
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonValue>("reply");
    // The packs themselves are good, but they sit under a key of an object where a bare list is
    // expected.
    QTest::newRow("not a list") << 200 << QJsonValue(QJsonObject{{"packs", kPacks}});
    // A good entry comes first, so a client that kept what it could read and dropped the rest
    // would not throw and would be caught.
    QTest::newRow("an entry that is no record") << 200 << QJsonValue(QJsonArray{kPacks.at(0), 5});
    QTest::newRow("an id as text")
        << 200 << QJsonValue(QJsonArray{kPacks.at(0), QJsonObject{{"id", "2"}}});
    // The id is right in this entry, which leaves the name as the one cause of the failure.
    QTest::newRow("a name that is no text")
        << 200 << QJsonValue(QJsonArray{QJsonObject{{"id", 2}, {"name", 3}}});
    QTest::newRow("not found") << 404 << QJsonValue(QJsonObject{});
    QTest::newRow("server error") << 500 << QJsonValue(QJsonObject{});
  }
  void failures()
  {
    QFETCH(int, status);
    QFETCH(QJsonValue, reply);
    RepoRig rig;
    rig.server.replyJson("GET", u"/api/v1/stickers/packs"_s, status, reply);
    StickerApi api(*rig.api);
    try {
      await(api.allStickerPacks());
      // QFAIL returns from the function, so it is reached just when nothing was thrown. An
      // exception of another type is not caught here either.
      QFAIL("the call succeeded");
    } catch (const ApiError& e) {
      // An answer of the wrong shape came with 200, yet the error must carry status 0; 404 and 500
      // are passed on as they are.
      QCOMPARE(e.status(), status == 200 ? 0 : status);
    }
  }
};

// Runs the tests with a QCoreApplication, whose event loop needs no display. The .moc include must
// follow because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestStickerApi)
#include "tst_sticker_api.moc"
