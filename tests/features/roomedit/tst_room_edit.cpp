// Editing a room against the loopback server: the ID field, which rows show and what
// body a save sends for each kind of room (the topic asked of groups and communities only, a
// private room dropping its ID), the refusals (409 reserved versus taken, 400, anything else),
// what is refused before any request, the busy guard, the snapshot, and a new room picture
// sent as a form (HEIC converted first).

#include "await.h"
#include "chat/chat_repository.h"
#include "features/roomedit/qml/edit_room_model.h"
#include "features/roomedit/qml/room_picture_model.h"
#include "features/roomedit/room_edit_rules.h"
#include "heic_fixture.h"
#include "kit/file_picker.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"
#include "support/worlds/room_admin_world.h"
#include "support/worlds/upload_world.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

// Needed to carry a TestResponse inside a QVariant, as refusals_data() does; it has to stand at
// global scope.
Q_DECLARE_METATYPE(quorel::test::TestResponse)

namespace {

// The number turns up again in the picture address that picture() expects, "70-1.".
constexpr qint64 kRoom = 70;

// Stands in for the file dialog. With no answer set it behaves like a dismissed one.
class TestPicker : public FilePicker
{
public:
  std::optional<QUrl> answer;
  QCoro::Task<std::optional<QUrl>> pickImageFile() override
  {
    const std::optional<QUrl> picked = answer; // a copy: the answer stays for the next pick
    co_return picked;
  }
};

/// A window with the room `record` stored and the admin routes on its server.
struct Rig
{
  // The caller chooses the room's record, which must carry an "id": that id is what gets refreshed
  // into the cache here, before a model opens the room.
  explicit Rig(const QJsonObject& record, const QString& language = u"en"_s)
      : w({.language = language})
      , admin(*new RoomAdminWorld(w.world, {}, true, &w.world))
  {
    w.world.addRoom(record);
    w.scope.read(toastsProvider).addHost();
    await(w.repo()->refreshRoom(record.value("id").toInteger()));
  }

  QString toast() { return w.scope.read(toastsProvider).message(); }

  /// An edit page's model of the room, its snapshot (and topic, when asked) in.
  std::unique_ptr<EditRoomModel> edit(qint64 id = kRoom)
  {
    // Attaching comes before the room id, and a timeout gives null, which callers check. Groups
    // and communities need a second wait because their topic comes from a separate preview
    // request; saving before it is in would send a body without the known topic.
    auto model = std::make_unique<EditRoomModel>();
    model->attach(w.scope);
    model->setRoomId(id);
    if (!w.waitUntil([&] { return model->ready(); }))
      return nullptr;
    if (roomedit::asksCategory(model->type()) && !w.waitUntil([&] { return model->showTopic(); }))
      return nullptr;
    return model;
  }

  // Must stay above `admin`, which is initialised from it.
  SignedInWindow w;
  /// Goes with the window's world.
  RoomAdminWorld& admin;
};

} // namespace

// Most tests go the same way: store a room, open its model through Rig::edit(), change something,
// save, then compare the body the server received, the toast and the model's state.
class TestRoomEdit : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // The page's ID field keeps what the filter keeps.
  void handleField()
  {
    // The field's filter works on a model with no scope and no room, so no rig is needed.
    EditRoomModel model;
    // The filtered text is both returned and stored. The space and the "!" drop out of "team
    // room!", and below, 40 letters are cut to 32.
    QCOMPARE(model.editHandle(u"team room!"_s), u"teamroom"_s);
    QCOMPARE(model.handle(), u"teamroom"_s);
    QCOMPARE(model.editHandle(u"x"_s.repeated(40)), u"x"_s.repeated(32));
    QCOMPARE(model.handle(), u"x"_s.repeated(32));
  }

  // What shows and what a save sends, per kind of room.
  void bodies_data()
  {
    // `shown` lists the visible rows in the fixed order in which bodies() collects them, and
    // `body` is the exact text of the request, order of fields included.
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QVariant>("category"); // the preview's topic; invalid: the preview fails
    QTest::addColumn<bool>("turnPrivate");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("body");

    // With neither a privacy nor a username the group opens as private, so there is no handle row
    // and an empty username is sent. The failed preview still lets the topic row show, with an
    // empty category. Name and description go out trimmed.
    QTest::newRow("private group, its topic unknown")
        << QJsonObject{{"id", kRoom},
                       {"type", "group"},
                       {"name", " Hikers "},
                       {"description", "Weekend walks \n"}}
        << QVariant() << false << u"readOnly topic public"_s
        << uR"({"name":"Hikers","description":"Weekend walks","read_only":false,"category":"","username":""})"_s;
    // Turning the group private hides the handle row and sends an empty username in place of
    // "hikers_club", while read_only and the topic go out unchanged.
    QTest::newRow("public group made private")
        << QJsonObject{{"id", kRoom},
                       {"type", "group"},
                       {"name", "Hikers"},
                       {"username", "hikers_club"},
                       {"read_only", true}}
        << QVariant(u"sports"_s) << true << u"readOnly topic public"_s
        << uR"({"name":"Hikers","description":"","read_only":true,"category":"sports","username":""})"_s;
    // The privacy alone makes this one public. QVariant(QString()) is a valid variant holding an
    // empty string, so the preview succeeds without a topic, unlike the invalid QVariant() of the
    // first row.
    QTest::newRow("group public by privacy, no topic in the answer")
        << QJsonObject{{"id", kRoom},
                       {"type", "group"},
                       {"name", "Hikers"},
                       {"privacy", "public"},
                       {"username", " hikers "}}
        << QVariant(QString()) << false << u"readOnly topic public handle"_s
        << uR"({"name":"Hikers","description":"","read_only":false,"category":"","username":"hikers"})"_s;
    // A channel has no topic row and its body no category, although the server knows one; it sends
    // comments_enabled instead.
    QTest::newRow("public channel")
        << QJsonObject{{"id", kRoom},          {"type", "channel"},
                       {"name", "Daily news"}, {"username", "daily_news"},
                       {"read_only", true},    {"comments_enabled", true}}
        << QVariant(u"news"_s) << false << u"readOnly comments public handle"_s
        << uR"({"name":"Daily news","description":"","read_only":true,"comments_enabled":true,"username":"daily_news"})"_s;
    // A community has no public switch: setPublic(false) changes nothing and the username is still
    // sent. Its read_only is left out of the body, and the rules are trimmed.
    QTest::newRow("community")
        << QJsonObject{{"id", kRoom},           {"type", "community"},   {"name", "Runners"},
                       {"username", "runners"}, {"rules", " Be kind. "}, {"read_only", true}}
        << QVariant(u"sports"_s) << true << u"rules topic handle"_s
        << uR"({"name":"Runners","description":"","category":"sports","rules":"Be kind.","username":"runners"})"_s;
  }

  void bodies()
  {
    QFETCH(QJsonObject, record);
    QFETCH(QVariant, category);
    QFETCH(bool, turnPrivate);
    QFETCH(QString, shown);
    QFETCH(QString, body);
    Rig rig(record);
    // The preview's answer is arranged before edit() opens the model, since opening is what
    // requests it.
    if (category.isValid())
      rig.admin.setCategory(kRoom, category.toString());
    else
      rig.admin.failPreview = TestResponse::error(503, u"down"_s, u"down"_s);
    auto edit = rig.edit();
    QVERIFY(edit);
    const QString type = record.value("type").toString();
    // One preview for the kinds that have a topic, none for a channel.
    QCOMPARE(rig.w.server.requestsTo("GET", u"/api/v1/rooms/%1/preview"_s.arg(kRoom)).size(),
             roomedit::asksCategory(type) ? 1 : 0);
    if (turnPrivate)
      edit->setPublic(false);
    QStringList rows;
    for (const auto& [name, on] : {std::pair{u"rules"_s, edit->showRules()},
                                   {u"readOnly"_s, edit->showReadOnly()},
                                   {u"comments"_s, edit->showComments()},
                                   {u"topic"_s, edit->showTopic()},
                                   {u"public"_s, edit->showPublic()},
                                   {u"handle"_s, edit->showHandle()}}) {
      if (on)
        rows << name;
    }
    QCOMPARE(rows.join(u' '), shown);
    // Off keeps the ID's text, though it is not sent.
    QCOMPARE(edit->handle(), record.value("username").toString());

    // The spy is set up before save() so that the signal cannot be missed.
    QSignalSpy saved(edit.get(), &EditRoomModel::saved);
    edit->save();
    // Busy holds as soon as save() returns, which is what lets other tests wait for its end
    // without passing too early.
    QVERIFY(edit->busy());
    QVERIFY(saved.wait());
    const QList<QJsonObject> patches = rig.admin.patches(kRoom);
    QCOMPARE(patches.size(), 1);
    const TestRequest sent =
        rig.w.server.requestsTo("PATCH", u"/api/v1/rooms/%1"_s.arg(kRoom)).last();
    // Compared as raw text because parsed objects, as patches() gives them, would hide the order
    // of the fields.
    QCOMPARE(QString::fromUtf8(sent.body), body);
    QCOMPARE(rig.toast(), u"Saved"_s);
    QVERIFY(!edit->busy());
    // The row was read again: the room's pages show the change.
    const std::optional<db::Room> row = await(rig.w.repo()->db().room(kRoom));
    QVERIFY(row);
    // For the first row, " Hikers " was stored and "Hikers" must come back, which shows that the
    // cached row is newer than the save.
    QCOMPARE(row->name, record.value("name").toString().trimmed());
  }

  void refusals_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("handle");
    // Left invalid, the server's own lists of reserved and taken handles decide.
    QTest::addColumn<QVariant>("answer"); // a TestResponse instead of the world's own
    QTest::addColumn<QString>("toast");
    QTest::newRow("reserved") << u"en"_s << u"support"_s << QVariant() << u"This ID is reserved"_s;
    // The list holds "support" in small letters, so this row also covers a handle that differs in
    // case.
    QTest::newRow("reserved, fa") << u"fa"_s << u"Support"_s << QVariant()
                                  << u"این نام رزرو شده است و نمی\u200Cشود آن را برداشت"_s;
    QTest::newRow("taken") << u"en"_s << u"sara_rad"_s << QVariant() << u"This ID is taken"_s;
    QTest::newRow("taken, fa") << u"fa"_s << u"sara_rad"_s << QVariant() << u"قبلاً گرفته شده است"_s;
    // A 409 whose body lacks the usual error code is reported as taken, even though its text says
    // "reserved".
    QTest::newRow("409 without a code")
        << u"en"_s << u"any_name"_s
        << QVariant::fromValue(TestResponse::json(409, QJsonObject{{"error", "reserved"}}))
        << u"This ID is taken"_s;
    // The page's filter lets "1abc" through, and the refusal comes from the server: refusals()
    // counts one request for this row as well.
    QTest::newRow("wrong form") << u"en"_s << u"1abc"_s << QVariant()
                                << u"5–32 letters, digits or _, starting with a letter"_s;
    // The reverse case: the code says "reserved" but the status is 503, so the general message is
    // expected.
    QTest::newRow("server down") << u"en"_s << u"fine_name"_s
                                 << QVariant::fromValue(
                                        TestResponse::error(503, u"reserved"_s, u"down"_s))
                                 << u"Something went wrong"_s;
    QTest::newRow("no answer, fa")
        << u"fa"_s << u"fine_name"_s
        << QVariant::fromValue(TestResponse::json(200, QJsonObject{}).cutOff(0))
        << u"مشکلی پیش آمد"_s;
  }

  void refusals()
  {
    QFETCH(QString, language);
    QFETCH(QString, handle);
    QFETCH(QVariant, answer);
    QFETCH(QString, toast);
    // The room has no username and opens private, hence the setPublic(true) below; without it the
    // handle would not be sent.
    Rig rig({{"id", kRoom}, {"type", "channel"}, {"name", "News"}}, language);
    rig.admin.reservedHandles = {u"support"_s};
    rig.admin.takenHandles = {u"sara_rad"_s};
    if (answer.isValid())
      rig.admin.failPatch = answer.value<TestResponse>();
    auto edit = rig.edit();
    QVERIFY(edit);
    edit->setPublic(true);
    // The handles used here all pass the filter unchanged, so what the server judges is exactly
    // what was typed.
    QCOMPARE(edit->editHandle(handle), handle);
    QSignalSpy saved(edit.get(), &EditRoomModel::saved);
    edit->save();
    // Waits for the end of the save and not for `saved`, which must not be emitted after a
    // refusal.
    QVERIFY(rig.w.waitUntil([&] { return !edit->busy(); }));
    QCOMPARE(rig.toast(), toast);
    QCOMPARE(saved.size(), 0);
    QCOMPARE(rig.admin.patches(kRoom).size(), 1);
    // The page keeps what was typed for another try.
    QCOMPARE(edit->handle(), handle);
    QVERIFY(edit->isPublic());
  }

  // Refused before any request.
  void refusedHere_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("makePublic");
    QTest::addColumn<QString>("toast");
    QTest::newRow("a name of spaces") << u"group"_s << u"   "_s << false << u"Enter a name"_s;
    // The first two rows are groups, and this one fails on the missing ID because the test
    // switches it to public.
    QTest::newRow("public without an ID")
        << u"group"_s << u"Hikers"_s << true << u"A public room needs an ID"_s;
    // A community needs an ID without being switched to public.
    QTest::newRow("community without an ID")
        << u"community"_s << u"Runners"_s << false << u"A public room needs an ID"_s;
  }

  void refusedHere()
  {
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(bool, makePublic);
    QFETCH(QString, toast);
    Rig rig({{"id", kRoom}, {"type", type}, {"name", "Room"}});
    auto edit = rig.edit();
    QVERIFY(edit);
    edit->setName(name);
    // The filter drops the space, which leaves the ID empty.
    edit->editHandle(u" "_s);
    if (makePublic)
      edit->setPublic(true);
    edit->save();
    // Checked straight after save() with no wait in between: these refusals are decided within the
    // call.
    QCOMPARE(rig.toast(), toast);
    QVERIFY(!edit->busy());
    // Time for a wrongly sent request to arrive before the list is found empty.
    QTest::qWait(50);
    QVERIFY(rig.admin.patches(kRoom).isEmpty());
  }

  // One save at a time; the page keeps the row it opened with.
  void busyGuardAndSnapshot()
  {
    // A channel, so that no preview is involved and edit() waits for the snapshot alone.
    Rig rig({{"id", kRoom}, {"type", "channel"}, {"name", "News"}});
    auto edit = rig.edit();
    QVERIFY(edit);
    // The room changes elsewhere after the page opened.
    rig.w.world.patchRoom(kRoom, {{"name", "Renamed elsewhere"}});
    await(rig.w.repo()->refreshRoom(kRoom));
    // Gives the changed row time to reach the model, if it were still listening to it.
    QTest::qWait(50);
    QCOMPARE(edit->name(), u"News"_s);

    // Despite its name, failPatch carries a successful answer here. The 300 ms delay keeps the
    // first save under way while the second is tried.
    rig.admin.failPatch = TestResponse::json(200, rig.w.world.roomRecord(kRoom)).withDelay(300);
    QSignalSpy saved(edit.get(), &EditRoomModel::saved);
    edit->save();
    // Dropped, since the first is still busy. Three calls to save() therefore end in two signals
    // and two requests.
    edit->save();
    QVERIFY(edit->busy());
    QVERIFY(saved.wait());
    edit->save(); // a new one after the first ended
    QVERIFY(saved.wait());
    QCOMPARE(saved.size(), 2);
    QCOMPARE(rig.admin.patches(kRoom).size(), 2);
    // The body carries the name the page opened with, not "Renamed elsewhere".
    QCOMPARE(rig.admin.patches(kRoom).first().value("name").toString(), u"News"_s);
  }

  // A new picture goes as the form's part "file" with its name and type; HEIC as PNG.
  void picture_data()
  {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("sentName");
    QTest::addColumn<QString>("sentType");
    QTest::newRow("jpg") << u"Lake.JPG"_s << u"Lake.JPG"_s << u"image/jpeg"_s;
    QTest::newRow("HEIC") << u"IMG_7.HEIC"_s << u"IMG_7.png"_s << u"image/png"_s;
    // An empty file name leaves the picker without an answer.
    QTest::newRow("dismissed") << QString() << QString() << QString();
  }

  void picture()
  {
    QFETCH(QString, fileName);
    QFETCH(QString, sentName);
    QFETCH(QString, sentType);
    Rig rig({{"id", kRoom}, {"type", "group"}, {"name", "Hikers"}, {"role", "owner"}});
    // The scope owns the picker; the reference serves to set its answer later. It is replaced
    // before the model is attached to the scope.
    auto& picker = rig.w.scope.override(filePickerProvider, std::make_unique<TestPicker>());
    QByteArray bytes;
    if (!fileName.isEmpty()) {
      const QImage picture = quarteredPicture(64, 48);
      if (fileName.endsWith(u"HEIC")) {
        bytes = encodeHeic(picture);
        if (bytes.isEmpty())
          QSKIP("this libheif has no HEVC encoder");
      } else {
        // The encoded bytes are kept so that the upload can be compared with them.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "JPG"));
      }
      QFile file(rig.w.dir.filePath(fileName));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(bytes);
      // Closing flushes the bytes to disk before the model reads the file by its path.
      file.close();
      picker.answer = QUrl::fromLocalFile(file.fileName());
    }
    RoomPictureModel model;
    model.attach(rig.w.scope);
    model.setRoomId(kRoom);
    model.change();
    QVERIFY(rig.w.waitUntil([&] { return !model.busy(); }));
    const QList<QHash<QString, QByteArray>> forms = rig.admin.avatars(kRoom);
    // A dismissed dialog is no error: nothing is sent and no toast appears.
    if (fileName.isEmpty()) {
      QVERIFY(forms.isEmpty());
      QCOMPARE(rig.toast(), QString());
      return;
    }
    QCOMPARE(forms.size(), 1);
    QCOMPARE(QString::fromUtf8(forms.first().value(u"filename"_s)), sentName);
    QCOMPARE(QString::fromUtf8(forms.first().value(u"file-type"_s)), sentType);
    const QByteArray sent = forms.first().value(u"file"_s);
    // A converted picture has new bytes, so its size is compared: 64 x 48 is far below the 2048
    // limit and stays as it is. A JPEG has to arrive byte for byte.
    if (sentType == u"image/png")
      QCOMPARE(QImage::fromData(sent, "png").size(), QSize(64, 48));
    else
      QCOMPARE(sent, bytes);
    // The row was read again with the new address.
    const std::optional<db::Room> row = await(rig.w.repo()->db().room(kRoom));
    QVERIFY(row && row->avatarUrl);
    const QString ext = sentType == u"image/png" ? u"png"_s : u"jpg"_s;
    // The ending follows the type that was sent, so IMG_7.HEIC leads to an address in "png".
    QVERIFY2(row->avatarUrl->endsWith(u"/media/room-avatars/70-1."_s + ext),
             qPrintable(*row->avatarUrl));
    QCOMPARE(rig.toast(), QString());
  }

  void pictureRefused()
  {
    Rig rig({{"id", kRoom}, {"type", "group"}, {"name", "Hikers"}, {"role", "owner"}}, u"fa"_s);
    auto& picker = rig.w.scope.override(filePickerProvider, std::make_unique<TestPicker>());
    QFile file(rig.w.dir.filePath(u"a.png"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(quarteredPicture(8, 8).save(&file, "PNG"));
    file.close();
    picker.answer = QUrl::fromLocalFile(file.fileName());
    // The refusal comes after the upload: the server still records one form, and the user sees the
    // general message in Persian.
    rig.admin.failAvatar = TestResponse::error(413, u"too_large"_s, u"too large"_s);
    RoomPictureModel model;
    model.attach(rig.w.scope);
    model.setRoomId(kRoom);
    model.change();
    QVERIFY(rig.w.waitUntil([&] { return !model.busy(); }));
    QCOMPARE(rig.admin.avatars(kRoom).size(), 1);
    QCOMPARE(rig.toast(), u"مشکلی پیش آمد"_s);
  }
};

// Guiless is enough here: the models run without a window, and QImage can encode and decode under
// a QCoreApplication.
QTEST_GUILESS_MAIN(TestRoomEdit)
#include "tst_room_edit.moc"
