// A composer against the loopback server: the draft written 600 ms after the last change (never
// while editing; at once when the composer goes or the program quits with a write still
// waiting), a submit that clears the draft and sends the trimmed text with its reply parent and
// the preview choice, a room the cache does not hold yet, an edit and a caption removed, a
// failed edit told and kept for the next edit, typing frames for the user's own edits only, the
// mention list (groups only, stale answers dropped), a bot's menu button, voice notes (also
// when their composer goes while they upload), picked files and keys typed elsewhere.

#include "account/account_prefs.h"
#include "base/method_channel.h"
#include "features/composer/composer_state.h"
#include "features/composer/voice_recorder.h"
#include "host/clipboard_read.h"
#include "kit/file_picker.h"
#include "support/signed_in_window.h"
#include "support/worlds/upload_world.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include "await.h"

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kGroup = 7;
constexpr qint64 kDm = 8;
const QString kGroupMessages = u"/api/v1/rooms/7/messages"_s;

struct Rig
{
  SignedInWindow w{SignedInWindow::Options{.openers = true}};
  std::unique_ptr<ComposerState> composer;

  Rig()
  {
    w.world.addRoom({{"id", kGroup}, {"type", "group"}, {"name", "Team"}});
    w.world.addRoom({{"id", kDm}, {"type", "dm"}, {"peer_id", 2}});
    w.world.addMessage(kGroup, {{"author_id", 2}, {"body", "first"}});
    SignedInWindow::acceptMessages(w.server);
    await(w.repo()->refreshRooms());
  }

  // Sends still under way end before the repository goes: each posted message is over once the
  // server's row replaced the local one.
  ~Rig()
  {
    for (const QString& path :
         {kGroupMessages, u"/api/v1/rooms/8/messages"_s, u"/api/v1/rooms/30/messages"_s})
      for (const QJsonObject& post : posts(path)) {
        const QString id = post.value("client_msg_id").toString();
        w.waitUntil([&] { return !await(w.repo()->localMessage(id)); });
      }
  }

  ComposerState& make(qint64 room, const QString& type, qint64 editing = 0,
                      const QString& body = {}, const QString& attachments = {}, qint64 bot = 0)
  {
    composer = std::make_unique<ComposerState>();
    composer->setBotIdValue(double(bot));
    composer->setRoomType(type);
    // The host passes the room's row as it watches it.
    composer->setDraft(draft(room));
    composer->setEditingSeqValue(double(editing));
    composer->setEditingBody(body);
    composer->setEditingAttachments(attachments);
    composer->setRoomIdValue(double(room));
    composer->attach(w.scope);
    return *composer;
  }

  QString draft(qint64 room)
  {
    const std::optional<db::Room> row = await(w.repo()->db().room(room));
    return row ? row->draft : u"<no room>"_s;
  }

  QList<QJsonObject> posts(const QString& path = kGroupMessages) const
  {
    QList<QJsonObject> bodies;
    for (const TestRequest& r : w.server.requestsTo("POST", path))
      bodies << r.jsonObject();
    return bodies;
  }

  int typingFrames() const
  {
    int n = 0;
    for (const QString& frame : w.server.receivedFrames())
      n += frame.contains(u"\"typing\""_s);
    return n;
  }
};

/// A microphone fed by the test: a second of silence, and the levels asked for.
class TestRecorder final : public VoiceRecorder
{
public:
  static inline TestRecorder* last = nullptr;
  static inline bool opens = true;
  static inline bool microphone = true;
  QString path;

  TestRecorder() { last = this; }
  ~TestRecorder() override { last = nullptr; }
  bool hasMicrophone() const override { return microphone; }
  bool start(const QString& p) override
  {
    if (!opens)
      return false;
    path = p;
    QFile file(p);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(VoiceRecorder::kSampleRate * 2, '\0'));
    return true;
  }
  std::optional<QString> stop() override { return path; }
  void levels(int n)
  {
    for (int i = 0; i < n; ++i)
      emit level(-12);
  }
};

/// A file dialog that picks what the test says.
class TestPicker final : public FilePicker
{
public:
  std::optional<QList<QUrl>> next;
  QList<bool> asked;
  QCoro::Task<std::optional<QList<QUrl>>> pickFiles(bool media) override
  {
    asked << media;
    co_return next;
  }
};

QJsonObject member(qint64 id, const QString& name, const QString& username)
{
  return {{"user_id", id}, {"display_name", name}, {"username", username}};
}

} // namespace

class TestComposerState : public QObject
{
  Q_OBJECT

private slots:
  void draftAfterTheLastChange()
  {
    Rig rig;
    ComposerState& c = rig.make(kGroup, u"group"_s);
    c.edited(u"hel"_s, 3, 3, true);
    rig.w.clock->advance(400);
    c.edited(u"hello"_s, 5, 5, true);
    rig.w.clock->advance(400);
    QCOMPARE(rig.draft(kGroup), QString());
    rig.w.clock->advance(200);
    QVERIFY(rig.w.waitUntil([&] { return rig.draft(kGroup) == u"hello"_s; }));

    // A new composer of the room starts from the draft.
    ComposerState& again = rig.make(kGroup, u"group"_s);
    QCOMPARE(again.text(), u"hello"_s);
  }

  // Text typed within the last 600 ms is not lost when the composer goes or the program quits:
  // the wait only gathers keystrokes into one write.
  void aPendingDraftIsSavedWhenTheComposerGoes_data()
  {
    QTest::addColumn<QString>("how"); // "end", "destroyed", "quit"
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("draft");
    QTest::newRow("the composer ends") << u"end"_s << false << u"hello there"_s;
    QTest::newRow("the composer is destroyed") << u"destroyed"_s << false << u"hello there"_s;
    QTest::newRow("the program quits") << u"quit"_s << false << u"hello there"_s;
    QTest::newRow("an edit ends: no draft") << u"end"_s << true << u"before"_s;
  }

  void aPendingDraftIsSavedWhenTheComposerGoes()
  {
    QFETCH(QString, how);
    QFETCH(bool, editing);
    QFETCH(QString, draft);
    Rig rig;
    await(rig.w.repo()->saveDraft(kGroup, u"before"_s));
    ComposerState& c =
        editing ? rig.make(kGroup, u"group"_s, 1, u"first"_s) : rig.make(kGroup, u"group"_s);
    c.edited(u"hello there"_s, 11, 11, true);
    rig.w.clock->advance(300);
    QCOMPARE(rig.draft(kGroup), u"before"_s);
    if (how == u"end"_s)
      c.end();
    else if (how == u"destroyed"_s)
      rig.composer.reset();
    else
      QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit",
                                        Qt::DirectConnection));
    QVERIFY(rig.w.waitUntil([&] { return rig.draft(kGroup) == draft; }));
    // Written once: the debounce that was pending does not write it again later.
    rig.w.clock->advance(1000);
    QTest::qWait(50);
    QCOMPARE(rig.draft(kGroup), draft);
  }

  void editingWritesNoDraft()
  {
    Rig rig;
    await(rig.w.repo()->saveDraft(kGroup, u"before the edit"_s));
    ComposerState& c = rig.make(kGroup, u"group"_s, 1, u"first"_s);
    QCOMPARE(c.text(), u"first"_s);
    QCOMPARE(c.sendButton(), u"check"_s);
    c.edited(u"first, fixed"_s, 12, 12, true);
    rig.w.clock->advance(1000);
    QVERIFY(!c.draftPending());
    QCOMPARE(rig.draft(kGroup), u"before the edit"_s);
  }

  void submitSendsTrimmedWithItsParent()
  {
    Rig rig;
    ComposerState& c = rig.make(kGroup, u"group"_s);
    QSignalSpy sent(&c, &ComposerState::sent);
    QSignalSpy put(&c, &ComposerState::putText);
    c.setReplySeqValue(1);
    c.edited(u"  see https://example.com/a  "_s, 10, 10, true);
    c.setDismissedLink(u"https://example.com/a"_s);
    rig.w.clock->advance(700);
    QVERIFY(rig.w.waitUntil([&] { return !rig.draft(kGroup).isEmpty(); }));
    QVERIFY(c.submit());
    QCOMPARE(sent.size(), 1);
    QCOMPARE(put.last().at(0).toString(), QString());
    QCOMPARE(c.text(), QString());
    QVERIFY(rig.w.waitUntil([&] { return rig.posts().size() == 1; }));
    const QJsonObject post = rig.posts().first();
    QCOMPARE(post.value("body").toString(), u"see https://example.com/a"_s);
    QCOMPARE(post.value("parent_seq").toInteger(), 1);
    QCOMPARE(post.value("no_link_preview").toBool(), true);
    QCOMPARE(rig.draft(kGroup), QString());
    QCOMPARE(c.dismissedLink(), QString());

    // The next message goes with its preview and, the reply over, without a parent.
    c.setReplySeqValue(0);
    c.edited(u"https://example.com/a again"_s, 5, 5, true);
    QVERIFY(c.submit());
    QVERIFY(rig.w.waitUntil([&] { return rig.posts().size() == 2; }));
    QVERIFY(!rig.posts().last().contains("no_link_preview"));
    QVERIFY(rig.posts().last().value("parent_seq").isNull());
  }

  // A room the cache does not hold yet (opened from a link): a group the server knows takes the
  // message; one the server cannot tell about gets nothing, and the composer says why.
  void aRoomTheCacheLacks_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("toast");
    QTest::newRow("a group from a link") << u"en"_s << true << QString();
    QTest::newRow("unknown") << u"en"_s << false
                             << u"The message was not sent: it is not known what kind of chat "
                                u"this is."_s;
    QTest::newRow("unknown, Persian")
        << u"fa"_s << false << u"پیام فرستاده نشد: معلوم نیست این چه نوع گفتگویی است."_s;
  }

  void aRoomTheCacheLacks()
  {
    QFETCH(QString, language);
    QFETCH(bool, known);
    QFETCH(QString, toast);
    constexpr qint64 kLinked = 30;
    const QString path = u"/api/v1/rooms/30/messages"_s;
    Rig rig;
    rig.w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.language = language;
      return p;
    });
    if (known)
      rig.w.world.addRoom({{"id", kLinked}, {"type", "group"}, {"name", "Linked"}});
    ComposerState& c = rig.make(kLinked, u"group"_s);
    c.edited(u"hello"_s, 5, 5, true);
    QVERIFY(c.submit());
    Toasts& toasts = rig.w.scope.read(toastsProvider);
    if (known) {
      QVERIFY(rig.w.waitUntil([&] { return rig.posts(path).size() == 1; }));
      QCOMPARE(rig.posts(path).first().value("body").toString(), u"hello"_s);
      QVERIFY(toasts.message().isEmpty());
      return;
    }
    QVERIFY(rig.w.waitUntil([&] { return toasts.visible(); }));
    QCOMPARE(toasts.message(), toast);
    QVERIFY(rig.posts(path).isEmpty());
  }

  void nothingToSubmit_data()
  {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << u""_s;
    QTest::newRow("white space") << u" \n\u00a0 "_s;
  }

  void nothingToSubmit()
  {
    QFETCH(QString, text);
    Rig rig;
    ComposerState& c = rig.make(kGroup, u"group"_s);
    c.edited(text, 0, 0, true);
    QCOMPARE(c.sendButton(), u"microphone"_s);
    QVERIFY(!c.submit());
    QTest::qWait(50);
    QVERIFY(rig.posts().isEmpty());
    ComposerState& secret = rig.make(kDm, u"secret"_s);
    QCOMPARE(secret.sendButton(), u"disabled"_s);
  }

  void editsAndCaptions_data()
  {
    QTest::addColumn<QString>("attachments");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("patched");
    QTest::addColumn<QString>("patchedBody");
    const QString files = u"[{\"url\":\"/f/1\",\"name\":\"a.png\"}]"_s;
    QTest::newRow("text edited") << QString() << u"old"_s << u" new "_s << true << u"new"_s;
    QTest::newRow("unchanged still patched")
        << QString() << u"old"_s << u"old"_s << true << u"old"_s;
    QTest::newRow("caption removed") << files << u"caption"_s << u""_s << true << u""_s;
    QTest::newRow("no caption, empty field") << files << u""_s << u""_s << false << QString();
    QTest::newRow("text emptied, no attachments")
        << QString() << u"old"_s << u""_s << false << QString();
  }

  void editsAndCaptions()
  {
    QFETCH(QString, attachments);
    QFETCH(QString, body);
    QFETCH(QString, typed);
    QFETCH(bool, patched);
    QFETCH(QString, patchedBody);
    Rig rig;
    QList<QJsonObject> patches;
    rig.w.server.route("PATCH", u"/api/v1/rooms/<id>/messages/<seq>"_s, [&](const TestRequest& r) {
      patches << r.jsonObject();
      return TestResponse::json(200, QJsonObject{});
    });
    ComposerState& c = rig.make(kGroup, u"group"_s, 1, body, attachments);
    QCOMPARE(c.editingCaption(), !attachments.isEmpty());
    c.edited(typed, 0, 0, true);
    QCOMPARE(c.submit(), patched);
    if (patched) {
      QVERIFY(rig.w.waitUntil([&] { return patches.size() == 1; }));
      QCOMPARE(patches.first().value("body").toString(), patchedBody);
    } else {
      QTest::qWait(50);
      QVERIFY(patches.isEmpty());
    }
  }

  void aFailedEditIsToldAndKept()
  {
    Rig rig;
    rig.w.server.reply("PATCH", u"/api/v1/rooms/<id>/messages/<seq>"_s,
                       TestResponse::json(500, QJsonObject{}));
    ComposerState& c = rig.make(kGroup, u"group"_s, 1, u"first"_s);
    c.edited(u"first, but better"_s, 0, 0, true);
    QVERIFY(c.submit());
    Toasts& toasts = rig.w.scope.read(toastsProvider);
    QVERIFY(rig.w.waitUntil([&] { return toasts.visible(); }));
    QCOMPARE(toasts.message(), u"Something went wrong"_s);
    // The next edit of that message starts from the text that failed, once.
    QCOMPARE(rig.make(kGroup, u"group"_s, 1, u"first"_s).text(), u"first, but better"_s);
    QCOMPARE(rig.make(kGroup, u"group"_s, 1, u"first"_s).text(), u"first"_s);
  }

  void typingFramesForTheUsersEditsOnly()
  {
    Rig rig;
    rig.w.repo()->start();
    QVERIFY(rig.w.waitUntil([&] { return rig.w.repo()->handledJobs() >= 1; }, 10'000));
    ComposerState& c = rig.make(kGroup, u"group"_s);
    c.putInline(u"@bot cats"_s);
    c.edited(u"@bot cats"_s, 9, 9, false);
    rig.w.clock->advance(3000);
    c.edited(u"h"_s, 1, 1, true);
    c.edited(u"hi"_s, 2, 2, true);
    QVERIFY(rig.w.server.waitForFrame([](const QJsonObject& f) { return f["t"] == "typing"; }));
    rig.w.repo()->realtime().resume(); // a ping: once answered, every earlier frame is in
    QVERIFY(rig.w.waitUntil(
        [&] { return rig.w.server.receivedFrames().last().contains(u"\"ping\""_s); }));
    QCOMPARE(rig.typingFrames(), 1);
  }

  void mentions()
  {
    Rig rig;
    QJsonArray members{member(SignedInWindow::kMe, u"Me"_s, u"me"_s)};
    for (int i = 1; i <= 8; ++i)
      members.append(
          member(100 + i, u"Member "_s + QString::number(i), u"user"_s + QString::number(i)));
    rig.w.world.setMembers(kGroup, members);
    ComposerState& c = rig.make(kGroup, u"group"_s);
    c.edited(u"@"_s, 1, 1, true);
    QVERIFY(rig.w.waitUntil([&] { return c.mentions().size() == 6; }));
    QCOMPARE(c.mentions().first().toMap().value(u"username"_s).toString(), u"user1"_s);
    c.edited(u"@user8"_s, 6, 6, true);
    QVERIFY(rig.w.waitUntil([&] { return c.mentions().size() == 1; }));
    c.insertMention(0);
    QCOMPARE(c.text(), u"@user8 "_s);
    QVERIFY(c.mentions().isEmpty());

    // An answer for a text changed meanwhile is dropped.
    rig.w.server.route("GET", u"/api/v1/rooms/<id>/members"_s, [&](const TestRequest&) {
      return TestResponse::json(200, members).withDelay(300);
    });
    c.edited(u"hi @us"_s, 6, 6, true);
    c.edited(u"hi @us "_s, 7, 7, true);
    QTest::qWait(500);
    QVERIFY(c.mentions().isEmpty());

    // Never in a direct chat.
    rig.w.world.setMembers(kDm, members);
    ComposerState& dm = rig.make(kDm, u"dm"_s);
    dm.edited(u"@"_s, 1, 1, true);
    QTest::qWait(200);
    QVERIFY(dm.mentions().isEmpty());
    QVERIFY(rig.w.server.requestsTo("GET", u"/api/v1/rooms/8/members"_s).isEmpty());
  }

  // The menu button of a bot chat: stored per account, shown before the server answers, kept
  // when the load fails, dropped when it opens no web app.
  void menuButtonStoredThenFetched()
  {
    Rig rig;
    const qint64 bot = 5;
    QJsonObject menu{{"type", "web_app"},
                     {"text", "Shop"},
                     {"web_app", QJsonObject{{"url", "https://shop.example/app"}}}};
    int delay = 0;
    bool failing = false;
    rig.w.server.route("GET", u"/api/v1/bots/<id>/menu-button"_s, [&](const TestRequest& r) {
      if (r.query.queryItemValue(u"room_id"_s) != QString::number(kDm))
        return TestResponse::json(400, QJsonObject{});
      return failing ? TestResponse::json(500, QJsonObject{})
                     : TestResponse::json(200, menu).withDelay(delay);
    });
    const auto menuText = [](const ComposerState& c) {
      return c.menuApp().toMap().value(u"text"_s).toString();
    };

    // First opening: nothing stored, the server's answer comes.
    ComposerState& first = rig.make(kDm, u"dm"_s, 0, {}, {}, bot);
    QVERIFY(first.menuApp().isNull());
    QVERIFY(rig.w.waitUntil([&] { return !first.menuApp().isNull(); }));
    QCOMPARE(menuText(first), u"Shop"_s);
    const QString key =
        accountPrefKey(u"bot_menu_5_8"_s, *rig.w.scope.read(sessionProvider).session());
    QVERIFY(rig.w.prefs()->getString(key).value_or(QString()).contains(u"web_app"_s));

    // Opened again (a restart reads the same preferences): the stored copy shows at once.
    delay = 400;
    QCOMPARE(menuText(rig.make(kDm, u"dm"_s, 0, {}, {}, bot)), u"Shop"_s);

    // A failed load keeps what was stored.
    failing = true;
    ComposerState& offline = rig.make(kDm, u"dm"_s, 0, {}, {}, bot);
    QTest::qWait(200);
    QCOMPARE(menuText(offline), u"Shop"_s);

    // A menu button that opens no web app removes the stored one.
    failing = false;
    delay = 0;
    menu = QJsonObject{{"type", "commands"}};
    ComposerState& plain = rig.make(kDm, u"dm"_s, 0, {}, {}, bot);
    QVERIFY(rig.w.waitUntil([&] { return plain.menuApp().isNull(); }));
    QVERIFY(!rig.w.prefs()->contains(key));

    // Not a bot chat: nothing asked.
    QTest::qWait(300); // the last load in
    const qsizetype asked = rig.w.server.requestsTo("GET", u"/api/v1/bots/5/menu-button"_s).size();
    rig.make(kGroup, u"group"_s);
    QTest::qWait(100);
    QCOMPARE(rig.w.server.requestsTo("GET", u"/api/v1/bots/5/menu-button"_s).size(), asked);
  }

  void voiceNotes()
  {
    Rig rig;
    UploadWorld uploads(rig.w.server);
    rig.w.scope.override(voiceRecorderFactoryProvider,
                         std::make_unique<VoiceRecorderFactory>(VoiceRecorderFactory{
                             [] { return std::make_unique<TestRecorder>(); }, rig.w.dir.path()}));
    Toasts& toasts = rig.w.scope.read(toastsProvider);

    // A microphone that does not open: told, nothing changes.
    TestRecorder::opens = false;
    ComposerState& c = rig.make(kGroup, u"group"_s);
    c.startRecording();
    QCOMPARE(toasts.message(), u"Microphone access is off. Allow it to record voice messages."_s);
    QCOMPARE(c.sendButton(), u"microphone"_s);
    // None on the device: told so, with nothing to allow.
    TestRecorder::microphone = false;
    c.startRecording();
    QCOMPARE(toasts.message(), u"There is no microphone on this device."_s);
    QCOMPARE(c.sendButton(), u"microphone"_s);
    TestRecorder::microphone = true;
    TestRecorder::opens = true;

    // Record, keep, send: one message with the note, answering the message replied to.
    c.setReplySeqValue(1);
    c.startRecording();
    QCOMPARE(c.sendButton(), u"stop"_s);
    QVERIFY(!c.typeHere(u"x"_s, Qt::NoModifier, false, false, true));
    TestRecorder::last->levels(34);
    // −12 dBFS: 38 of the 50 decibels the level shows.
    QCOMPARE(c.voiceLevel(), 0.76);
    rig.w.clock->advance(3400);
    QCOMPARE(c.voiceElapsedMs(), 3000.0);
    c.stopRecording();
    QCOMPARE(c.voiceLevel(), 0.0);
    QVERIFY(rig.w.waitUntil([&] { return c.voiceDraft(); }, 20'000));
    QCOMPARE(c.sendButton(), u"sendVoice"_s);
    QCOMPARE(c.voiceDurationMs(), 3500.0);
    const QString file = c.voicePath();
    QVERIFY(QFile::exists(file));
    QSignalSpy sent(&c, &ComposerState::sent);
    c.sendVoice();
    QVERIFY(!c.voiceDraft());
    QVERIFY(rig.w.waitUntil([&] { return rig.posts().size() == 1; }, 10'000));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(rig.posts().first().value("parent_seq").toInteger(), 1);
    QCOMPARE(rig.posts().first().value("attachment_ids").toArray().size(), 1);
    // Once the server has it, the file goes.
    QVERIFY(rig.w.waitUntil([&] { return !QFile::exists(file); }, 10'000));

    // Over the upload limit: told, nothing sent, the draft gone with its file.
    uploads.usage = QJsonObject{{"upload_limit", 10}, {"storage_limit", 0}, {"storage_used", 0}};
    c.startRecording();
    TestRecorder::last->levels(20);
    rig.w.clock->advance(2000);
    c.stopRecording();
    QVERIFY(rig.w.waitUntil([&] { return c.voiceDraft(); }, 20'000));
    const QString second = c.voicePath();
    c.sendVoice();
    QVERIFY(rig.w.waitUntil([&] { return toasts.message() == u"The file is too large"_s; }));
    QVERIFY(!QFile::exists(second));
    QCOMPARE(rig.posts().size(), 1);

    // Cancelled and discarded takes leave nothing; a composer ending drops its take.
    c.startRecording();
    TestRecorder::last->levels(20);
    rig.w.clock->advance(2000);
    c.stopRecording(true);
    QVERIFY(!c.voiceDraft());
    c.startRecording();
    const QString running = TestRecorder::last->path;
    QVERIFY(QFile::exists(running));
    c.end();
    QVERIFY(!QFile::exists(running));
  }

  // Takes are recorded into the account's own recordings folder, which the repository sweeps
  // of recordings no message names.
  void takesGoToTheAccountsRecordings()
  {
    Rig rig;
    rig.w.scope.override(voiceRecorderFactoryProvider,
                         std::make_unique<VoiceRecorderFactory>(VoiceRecorderFactory{
                             [] { return std::make_unique<TestRecorder>(); }}));
    TestRecorder::opens = true;
    ComposerState& c = rig.make(kGroup, u"group"_s);
    c.startRecording();
    QVERIFY(TestRecorder::last);
    const QString folder = rig.w.repo()->recordingsFolder() + u'/';
    QVERIFY2(TestRecorder::last->path.startsWith(folder), qPrintable(TestRecorder::last->path));
    c.stopRecording(true);
  }

  // A voice note whose composer goes while it uploads (another chat opened) still goes, and
  // its file is removed once the server has it; one whose composer went before the message was
  // made goes nowhere and leaves no file.
  void aVoiceNoteOutlivesItsComposer_data()
  {
    QTest::addColumn<QString>("when"); // "uploading", "ended while uploading", "quota check"
    QTest::addColumn<bool>("delivered");
    QTest::newRow("destroyed while uploading") << u"uploading"_s << true;
    QTest::newRow("ended while uploading") << u"ended while uploading"_s << true;
    QTest::newRow("destroyed during the quota check") << u"quota check"_s << false;
  }

  void aVoiceNoteOutlivesItsComposer()
  {
    QFETCH(QString, when);
    QFETCH(bool, delivered);
    Rig rig;
    UploadWorld uploads(rig.w.server);
    rig.w.scope.override(voiceRecorderFactoryProvider,
                         std::make_unique<VoiceRecorderFactory>(VoiceRecorderFactory{
                             [] { return std::make_unique<TestRecorder>(); }, rig.w.dir.path()}));
    ComposerState& c = rig.make(kGroup, u"group"_s);
    c.startRecording();
    TestRecorder::last->levels(20);
    rig.w.clock->advance(2000);
    c.stopRecording();
    QVERIFY(rig.w.waitUntil([&] { return c.voiceDraft(); }, 20'000));
    const QString file = c.voicePath();
    QVERIFY(QFile::exists(file));

    if (when == u"quota check"_s) {
      rig.w.server.route("GET", u"/api/v1/me/usage"_s, [](const TestRequest&) {
        return TestResponse::json(200, QJsonObject{}).withDelay(300);
      });
      c.sendVoice();
      QVERIFY(rig.w.server.waitForRequest("GET", u"/api/v1/me/usage"_s));
      rig.composer.reset();
    } else {
      uploads.faults.append({UploadWorld::Fault::Slow, 300});
      c.sendVoice();
      QVERIFY(
          rig.w.server.waitForRequest([](const TestRequest& r) { return r.method == "PATCH"; }));
      if (when == u"uploading"_s)
        rig.composer.reset();
      else
        c.end();
    }
    // Removed once the server has the message (its local row gone), or at once when it did
    // not go.
    QVERIFY(rig.w.waitUntil([&] { return !QFile::exists(file); }, 10'000));
    QCOMPARE(rig.posts().size(), delivered ? 1 : 0);
    if (delivered)
      QCOMPARE(rig.posts().first().value("attachment_ids").toArray().size(), 1);
  }

  void pickedFiles_data()
  {
    QTest::addColumn<QString>("pick");  // "file", "missing", "folder", "web", "none"
    QTest::addColumn<QString>("sheet"); // the caption the sheet answers; "-" cancels
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("toast");
    QTest::newRow("picked and captioned") << u"file"_s << u"from the sheet"_s << true << QString();
    QTest::newRow("sheet cancelled") << u"file"_s << u"-"_s << false << QString();
    QTest::newRow("dialog dismissed") << u"none"_s << QString() << false << QString();
    QTest::newRow("vanished file") << u"missing"_s << QString() << false << u"Upload failed"_s;
    QTest::newRow("a folder") << u"folder"_s << QString() << false << u"Upload failed"_s;
    QTest::newRow("not a local file") << u"web"_s << QString() << false << u"Upload failed"_s;
  }

  void pickedFiles()
  {
    QFETCH(QString, pick);
    QFETCH(QString, sheet);
    QFETCH(bool, sent);
    QFETCH(QString, toast);
    Rig rig;
    UploadWorld uploads(rig.w.server);
    auto& picker = static_cast<TestPicker&>(
        rig.w.scope.override(filePickerProvider, std::make_unique<TestPicker>()));
    const QString path = rig.w.dir.filePath(u"notes.TXT"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("some notes");
    file.close();
    if (pick == u"file"_s)
      picker.next = QList<QUrl>{QUrl::fromLocalFile(path)};
    else if (pick == u"missing"_s)
      picker.next = QList<QUrl>{QUrl::fromLocalFile(rig.w.dir.filePath(u"gone.pdf"_s))};
    else if (pick == u"folder"_s)
      picker.next = QList<QUrl>{QUrl::fromLocalFile(rig.w.dir.path())};
    else if (pick == u"web"_s)
      picker.next = QList<QUrl>{QUrl(u"https://example.com/a.png"_s)};

    ComposerState& c = rig.make(kGroup, u"group"_s);
    QList<QList<Upload>> shown;
    QStringList captions;
    c.setCaptionAsker(
        [&](QList<Upload> files, QString caption) -> QCoro::Task<std::optional<QString>> {
          shown << files;
          captions << caption;
          co_return sheet == u"-"_s ? std::nullopt : std::optional<QString>(sheet);
        });
    c.edited(u" typed "_s, 7, 7, true);
    c.pickFiles(false);
    QCOMPARE(picker.asked, QList<bool>{false});
    Toasts& toasts = rig.w.scope.read(toastsProvider);
    if (sent) {
      QVERIFY(rig.w.waitUntil([&] { return rig.posts().size() == 1; }, 10'000));
      QCOMPARE(rig.posts().first().value("body").toString(), sheet);

      QCOMPARE(shown.size(), 1);
      QCOMPARE(captions, QStringList{u"typed"_s});
      QCOMPARE(shown.first().first().name, u"notes.TXT"_s);
      QCOMPARE(shown.first().first().mime, std::optional<QString>(u"text/plain"_s));
      QCOMPARE(c.text(), QString());
      return;
    }
    if (!toast.isEmpty())
      QVERIFY(rig.w.waitUntil([&] { return toasts.message() == toast; }));
    QTest::qWait(100);
    QVERIFY(rig.posts().isEmpty());
    // The field keeps its text.
    QCOMPARE(c.text(), u" typed "_s);
  }

  void keysTypedElsewhere()
  {
    Rig rig;
    ComposerState& c = rig.make(kGroup, u"group"_s);
    c.edited(u"helo"_s, 3, 3, true);
    QSignalSpy put(&c, &ComposerState::putText);
    QVERIFY(c.typeHere(u"l"_s, Qt::NoModifier, false, false, true));
    QCOMPARE(c.text(), u"hello"_s);
    QCOMPARE(put.last().at(1).toInt(), 4);
    QVERIFY(!c.typeHere(u"x"_s, Qt::MetaModifier, false, false, true));
    QVERIFY(!c.typeHere(u"x"_s, Qt::NoModifier, false, false, false));
    c.setRecording(true);
    QVERIFY(!c.typeHere(u"x"_s, Qt::NoModifier, false, false, true));
    QCOMPARE(c.text(), u"hello"_s);
  }

  // Control+V: files or a picture on the system clipboard go to the send-files sheet with the
  // field's text as the caption; text leaves the paste to the field.
  void paste_data()
  {
    QTest::addColumn<QString>("clip"); // "text", "file", "picture", "folder", "web"
    QTest::addColumn<QStringList>("sheet");
    QTest::newRow("plain text") << u"text"_s << QStringList();
    QTest::newRow("a copied file") << u"file"_s << QStringList{u"notes.txt|text/plain"_s};
    QTest::newRow("a picture") << u"picture"_s << QStringList{u"pasted.png|image/png"_s};
    QTest::newRow("a folder") << u"folder"_s << QStringList();
    QTest::newRow("a web address") << u"web"_s << QStringList();
  }

  void paste()
  {
    QFETCH(QString, clip);
    QFETCH(QStringList, sheet);
    Rig rig;
    UploadWorld uploads(rig.w.server);
    // The window's clipboard channel, served as the host serves it, over the real clipboard.
    rig.w.scope.read(methodChannelsProvider)
        .channel(channel_names::clipboard)
        .setHandler([](const QString& method, const QVariant&) {
          return host::handleClipboardCall(QGuiApplication::clipboard()->mimeData(), method);
        });
    const QString path = rig.w.dir.filePath(u"notes.txt"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("pasted notes");
    file.close();
    auto* data = new QMimeData;
    if (clip == u"text"_s) {
      data->setText(u"just words"_s);
    } else if (clip == u"file"_s) {
      data->setUrls({QUrl::fromLocalFile(path)});
    } else if (clip == u"picture"_s) {
      QImage image(6, 6, QImage::Format_RGB32);
      image.fill(Qt::blue);
      data->setImageData(image);
    } else if (clip == u"folder"_s) {
      data->setUrls({QUrl::fromLocalFile(rig.w.dir.path())});
    } else {
      data->setUrls({QUrl(u"https://example.com/a.png"_s)});
    }
    QGuiApplication::clipboard()->setMimeData(data);

    ComposerState& c = rig.make(kGroup, u"group"_s);
    QStringList shown;
    QStringList captions;
    c.setCaptionAsker(
        [&](QList<Upload> files, QString caption) -> QCoro::Task<std::optional<QString>> {
          for (const Upload& f : files)
            shown << f.name + u'|' + f.mime.value_or(u"none"_s);
          captions << caption;
          co_return caption;
        });
    c.edited(u"look "_s, 5, 5, true);
    QCOMPARE(c.pasteFromClipboard(), !sheet.isEmpty());
    if (sheet.isEmpty()) {
      QTest::qWait(100);
      QVERIFY(shown.isEmpty());
      QCOMPARE(c.text(), u"look "_s);
      return;
    }
    QVERIFY(rig.w.waitUntil([&] { return rig.posts().size() == 1; }, 10'000));
    QCOMPARE(shown, sheet);
    QCOMPARE(captions, QStringList{u"look"_s});
    QCOMPARE(rig.posts().first().value("body").toString(), u"look"_s);
    QCOMPARE(rig.posts().first().value("attachment_ids").toArray().size(), 1);
    QCOMPARE(c.text(), QString());
  }

  // The reply or edit bar's two lines.
  void bar_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<qint64>("editing");
    QTest::addColumn<QString>("attachments");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("line");
    const QString files = u"[{\"url\":\"/f/1\",\"name\":\"a.png\"}]"_s;
    QTest::newRow("reply") << u"en"_s << qint64(0) << QString() << u"see **this** now"_s
                           << u"Sara"_s << u"see this now"_s;
    QTest::newRow("reply to a file")
        << u"en"_s << qint64(0) << QString() << QString() << u"Sara"_s << u"📎 Attachment"_s;
    QTest::newRow("reply, Persian")
        << u"fa"_s << qint64(0) << QString() << QString() << u"Sara"_s << u"📎 پیوست"_s;
    QTest::newRow("edit") << u"en"_s << qint64(1) << QString() << u"old text"_s << u"Edit message"_s
                          << u"old text"_s;
    QTest::newRow("caption") << u"en"_s << qint64(1) << files << u"a caption"_s
                             << u"Editing caption"_s << u"📎 Leave empty to remove the caption"_s;
    QTest::newRow("caption, Persian")
        << u"fa"_s << qint64(1) << files << u"a caption"_s << u"ویرایش توضیح"_s
        << u"📎 برای حذف توضیح، متن را خالی بگذارید"_s;
  }

  void bar()
  {
    QFETCH(QString, language);
    QFETCH(qint64, editing);
    QFETCH(QString, attachments);
    QFETCH(QString, body);
    QFETCH(QString, title);
    QFETCH(QString, line);
    Rig rig;
    rig.w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.language = language;
      return p;
    });
    ComposerState& c = rig.make(kGroup, u"group"_s, editing, body, attachments);
    QVERIFY(c.barShown() == (editing > 0));
    if (editing == 0) {
      c.setReplySeqValue(1);
      c.setReplyAuthor(u"Sara"_s);
      c.setReplyBody(body);
    }
    QVERIFY(c.barShown());
    QCOMPARE(c.barTitle(), title);
    QCOMPARE(c.barText(), line);
    // Closing it: an edit's text goes first; a reply keeps the text.
    QSignalSpy cancelled(&c, &ComposerState::cancelled);
    c.edited(u"typed"_s, 5, 5, true);
    c.cancel();
    QCOMPARE(cancelled.size(), 1);
    QCOMPARE(c.text(), editing > 0 ? QString() : u"typed"_s);
  }

  // Which sends answer the message replied to: the bot's "Menu" and stickers do; a palette
  // command and a keyboard key (sendText) do not, and leave reply mode on.
  void replyParentPerKindOfSend()
  {
    Rig rig;
    ComposerState& c = rig.make(kGroup, u"group"_s);
    QSignalSpy sent(&c, &ComposerState::sent);
    c.setReplySeqValue(1);
    c.sendText(u"/help"_s);
    QVERIFY(rig.w.waitUntil([&] { return rig.posts().size() == 1; }));
    QVERIFY(rig.posts().at(0).value("parent_seq").isNull());
    QCOMPARE(sent.size(), 0);
    c.chooseCommand(u"/start"_s);
    QVERIFY(rig.w.waitUntil([&] { return rig.posts().size() == 2; }));
    QCOMPARE(rig.posts().at(1).value("body").toString(), u"/start"_s);
    QCOMPARE(rig.posts().at(1).value("parent_seq").toInteger(), 1);
    QCOMPARE(sent.size(), 1);
    c.sendSticker(12);
    QVERIFY(rig.w.waitUntil([&] { return rig.posts().size() == 3; }));
    QCOMPARE(rig.posts().at(2).value("sticker_id").toInteger(), 12);
    QCOMPARE(rig.posts().at(2).value("parent_seq").toInteger(), 1);
    QCOMPARE(sent.size(), 2);

    // No stickers while editing or in a secret chat.
    ComposerState& edit = rig.make(kGroup, u"group"_s, 1, u"first"_s);
    QVERIFY(!edit.stickers());
    edit.sendSticker(12);
    ComposerState& secret = rig.make(kDm, u"secret"_s);
    QVERIFY(!secret.stickers());
    QTest::qWait(100);
    QCOMPARE(rig.posts().size(), 3);
  }

  // An emoji replaces the selection, or goes at the end without one.
  void emojiIntoTheText_data()
  {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caret");
    QTest::newRow("at the caret") << 2 << 2 << u"hi🙂 there"_s << 4;
    QTest::newRow("over a selection") << 3 << 7 << u"hi 🙂e"_s << 5;
    QTest::newRow("no selection") << -1 << -1 << u"hi there🙂"_s << 10;
  }

  void emojiIntoTheText()
  {
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, after);
    QFETCH(int, caret);
    Rig rig;
    ComposerState& c = rig.make(kGroup, u"group"_s);
    c.edited(u"hi there"_s, start, end, true);
    QSignalSpy put(&c, &ComposerState::putText);
    c.insertEmoji(u"🙂"_s);
    QCOMPARE(c.text(), after);
    QCOMPARE(put.last().at(1).toInt(), caret);
  }
};

QTEST_MAIN(TestComposerState)
#include "tst_composer_state.moc"
