// The composer on the chat page: a reply's bar and its parent, Escape and the bar's close
// button; a caption's edit emptied to remove it; a voice note recorded, kept, played and
// deleted; the mention list and a member picked; the bot's "Menu"; typing while the message
// list has the focus. Shot in English and Persian, light and dark.

#include "audio/fake_audio_engine.h"
#include "base/preferences.h"
#include "chat_on_screen.h"
#include "features/composer/composer_state.h"
#include "features/composer/voice_recorder.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QFile>
#include <QJsonArray>
#include <QKeyEvent>
#include <QtTest>

#include <cmath>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kGroup = 7;
constexpr qint64 kBotRoom = 65;
constexpr qint64 kBot = 36;

/// A microphone fed by the test: a second of silence, and levels rising and falling.
class ScreenRecorder final : public VoiceRecorder
{
public:
  static inline ScreenRecorder* last = nullptr;
  QString path;

  ScreenRecorder() { last = this; }
  ~ScreenRecorder() override
  {
    if (last == this)
      last = nullptr;
  }
  bool start(const QString& p) override
  {
    path = p;
    QFile file(p);
    if (!file.open(QIODevice::WriteOnly))
      return false;
    file.write(QByteArray(VoiceRecorder::kSampleRate * 2, '\0'));
    return true;
  }
  std::optional<QString> stop() override { return path; }
  void levels(int n)
  {
    for (int i = 0; i < n; ++i)
      emit level(-30 + 26 * std::sin(i * 0.45) * std::sin(i * 0.13));
  }
};

struct Screen
{
  SignedInWindow w;
  std::unique_ptr<ChatOnScreen> page;
  QString tag;

  explicit Screen(const QString& language = u"en"_s, ThemeChoice theme = ThemeChoice::light)
      : w({.language = language, .openers = true})
  {
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    const bool fa = language == u"fa"_s;
    w.world.addRoom({{"id", kGroup}, {"type", "group"}, {"name", fa ? "تیم" : "Team"}});
    w.world.addMessage(
        kGroup, {{"author_id", 2},
                 {"author_name", fa ? "سارا" : "Sara"},
                 {"body", fa ? "فردا ساعت **ده** جلسه داریم" : "We meet at **ten** tomorrow"}});
    w.world.addMessage(
        kGroup, {{"author_id", SignedInWindow::kMe},
                 {"author_name", "Me"},
                 {"body", fa ? "غروب دیروز" : "Yesterday's sunset"},
                 {"attachments", QJsonArray{QJsonObject{{"id", 1}, {"name", "sunset.pdf"}}}}});
    QJsonArray members{
        QJsonObject{{"user_id", SignedInWindow::kMe}, {"display_name", "Me"}, {"username", "me"}}};
    const QStringList names = fa ? QStringList{u"سارا"_s, u"کیان"_s, u"مینا"_s, u"آرش"_s}
                                 : QStringList{u"Sara"_s, u"Kian"_s, u"Mina"_s, u"Arash"_s};
    for (int i = 0; i < names.size(); ++i)
      members.append(QJsonObject{{"user_id", 100 + i},
                                 {"display_name", names.at(i)},
                                 {"username", u"user"_s + QString::number(i + 1)}});
    members.append(QJsonObject{{"user_id", 120}, {"display_name", "No handle"}});
    w.world.setMembers(kGroup, members);
  }

  bool open(qint64 room, QSize size = QSize(520, 640))
  {
    page = std::make_unique<ChatOnScreen>(w, room, size);
    tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
    return page->root && w.waitUntil([&] { return shown(u"composerField"_s); }, 8000) &&
           w.waitUntil([&] { return page->chat() && page->loaded(1); }, 8000);
  }
  bool shown(const QString& name) const
  {
    QQuickItem* item = page->item(name);
    return item && item->isVisible() && item->height() > 0;
  }
  QQuickItem* field() const { return page->item(u"composerField"_s); }
  QString text() const { return field()->property("text").toString(); }
  void click(const QString& name)
  {
    QTest::qWait(50); // what just showed is placed when the window polishes
    QTest::mouseClick(&page->window, Qt::LeftButton, {}, page->centreOf(page->item(name)));
  }
  /// Typed into the field as a keyboard types it, character by character.
  void type(const QString& text)
  {
    field()->forceActiveFocus();
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(&page->window, &press);
      QCoreApplication::sendEvent(&page->window, &release);
    }
  }
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
  {
    QTest::keyClick(&page->window, key, modifiers);
  }
  QString sendIcon() const { return page->item(u"sendIcon"_s)->property("name").toString(); }
  /// The send button shows `name` (once its change has played).
  bool iconIs(const QString& name)
  {
    return w.waitUntil([&] { return sendIcon() == name; });
  }
  /// The bottom of the window: the composer and what is over it.
  void shoot(const QString& name, int height = 300)
  {
    QTest::qWait(300);
    const QImage all = page->window.grabWindow();
    keepScreenshot(all.copy(0, all.height() - height, all.width(), height),
                   u"composer_"_s + name + u'_' + tag);
  }
};

} // namespace

class TestComposerScreen : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // A reply: the bar names the author and shows the message as plain text; the text goes
  // with its parent and the bar closes; Escape and the close button end it too.
  void reply_data() { languageThemeRows(); }
  void reply()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    Screen s(language, theme);
    QVERIFY(s.open(kGroup));
    const bool fa = language == u"fa"_s;
    s.page->chat()->replyTo(1);
    QVERIFY(s.w.waitUntil([&] { return s.shown(u"replyBar"_s); }));
    QCOMPARE(s.page->item(u"replyBarTitle"_s)->property("text").toString(),
             fa ? u"سارا"_s : u"Sara"_s);
    QCOMPARE(s.page->item(u"replyBarText"_s)->property("text").toString(),
             fa ? u"فردا ساعت ده جلسه داریم"_s : u"We meet at ten tomorrow"_s);
    QVERIFY(s.iconIs(u"mic"_s));
    s.type(fa ? u"حتما"_s : u"Sure"_s);
    QVERIFY(s.iconIs(u"send"_s));
    s.shoot(u"reply"_s);

    s.key(Qt::Key_Return);
    QVERIFY(s.w.waitUntil([&] { return s.w.posted(kGroup).contains(fa ? u"حتما"_s : u"Sure"_s); }));
    QVERIFY(s.w.waitUntil([&] { return !s.shown(u"replyBar"_s); }));
    QCOMPARE(s.text(), QString());
    QCOMPARE(s.page->chat()->replySeq(), 0);

    // Escape ends the reply, keeping the text; so does the close button.
    s.page->chat()->replyTo(1);
    QVERIFY(s.w.waitUntil([&] { return s.shown(u"replyBar"_s); }));
    s.type(u"kept"_s);
    s.key(Qt::Key_Escape);
    QVERIFY(s.w.waitUntil([&] { return !s.shown(u"replyBar"_s); }));
    QCOMPARE(s.text(), u"kept"_s);
    s.page->chat()->replyTo(1);
    QVERIFY(s.w.waitUntil([&] { return s.shown(u"replyBar"_s); }));
    s.click(u"replyBarClose"_s);
    QVERIFY(s.w.waitUntil([&] { return !s.shown(u"replyBar"_s); }));
    QCOMPARE(s.text(), u"kept"_s);
  }

  // A caption's edit: the field starts from it, the bar says what emptying does, the button
  // keeps the check mark when emptied, and Enter removes the caption; a fresh composer
  // follows with the field empty.
  void captionEdit_data() { languageThemeRows(); }
  void captionEdit()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    Screen s(language, theme);
    QList<QJsonObject> patches;
    s.w.server.route("PATCH", u"/api/v1/rooms/<id>/messages/<seq>"_s, [&](const TestRequest& r) {
      patches << r.jsonObject();
      return TestResponse::json(200, QJsonObject{});
    });
    QVERIFY(s.open(kGroup));
    QVERIFY(s.w.waitUntil([&] { return s.page->loaded(2); }));
    const bool fa = language == u"fa"_s;
    s.page->chat()->edit(2);
    QVERIFY(s.w.waitUntil([&] { return s.shown(u"replyBar"_s) && s.field(); }));
    QVERIFY(s.w.waitUntil(
        [&] { return s.text() == (fa ? u"غروب دیروز"_s : u"Yesterday's sunset"_s); }));
    QCOMPARE(s.page->item(u"replyBarTitle"_s)->property("text").toString(),
             fa ? u"ویرایش توضیح"_s : u"Editing caption"_s);
    QVERIFY(s.iconIs(u"check"_s));
    s.shoot(u"caption_edit"_s);

    s.field()->setProperty("text", QString());
    QVERIFY(s.iconIs(u"check"_s));
    s.field()->forceActiveFocus();
    s.key(Qt::Key_Return);
    QVERIFY(s.w.waitUntil([&] { return patches.size() == 1; }));
    QCOMPARE(patches.first().value("body").toString(), QString());
    QVERIFY(s.w.waitUntil([&] { return !s.shown(u"replyBar"_s); }));
    QVERIFY(s.w.waitUntil([&] { return s.field() && s.text().isEmpty(); }));
    QVERIFY(s.iconIs(u"mic"_s));
  }

  // A voice note: the strip while recording (the field hidden, typing elsewhere kept out), the
  // draft with its waveform once stopped, its own player, and Delete.
  void voiceNote_data() { languageThemeRows(); }
  void voiceNote()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    Screen s(language, theme);
    FakeAudioEngine* player = nullptr;
    s.w.scope.override(voiceRecorderFactoryProvider,
                       std::make_unique<VoiceRecorderFactory>(VoiceRecorderFactory{
                           [] { return std::make_unique<ScreenRecorder>(); }, s.w.dir.path(),
                           [&player] {
                             auto fake = std::make_unique<FakeAudioEngine>();
                             player = fake.get();
                             return fake;
                           }}));
    QVERIFY(s.open(kGroup));
    QVERIFY(s.iconIs(u"mic"_s));
    s.click(u"sendButton"_s);
    QVERIFY(s.w.waitUntil([&] { return s.shown(u"recordingStrip"_s); }));
    QVERIFY(!s.field()->isVisible());
    QVERIFY(s.iconIs(u"stop"_s));
    ScreenRecorder::last->levels(34);
    s.w.clock->advance(3400);
    QVERIFY(s.w.waitUntil([&] {
      return s.page->item(u"recordingTime"_s)->property("text").toString() ==
             (language == u"fa"_s ? u"۰۰:۰۳"_s : u"00:03"_s);
    }));
    s.page->list()->forceActiveFocus();
    s.key(Qt::Key_H);
    QCOMPARE(s.text(), QString());
    s.shoot(u"recording"_s, 200);

    s.click(u"recordingStop"_s);
    QVERIFY(s.w.waitUntil([&] { return s.shown(u"voiceDraftStrip"_s); }, 20'000));
    QVERIFY(s.iconIs(u"send"_s));
    QCOMPARE(s.page->item(u"voiceLength"_s)->property("text").toString(),
             language == u"fa"_s ? u"۰۰:۰۳"_s : u"00:03"_s);
    s.shoot(u"voice_draft"_s, 200);
    const QString file = s.w.dir.path();
    QVERIFY(!player);
    s.click(u"voicePlay"_s);
    QVERIFY(player);
    QCOMPARE(player->opened.size(), 1);
    QVERIFY(player->opened.first().startsWith(file));
    QVERIFY(QFile::exists(player->opened.first()));
    s.click(u"voiceDelete"_s);
    QVERIFY(s.w.waitUntil([&] { return !s.shown(u"voiceDraftStrip"_s); }));
    QVERIFY(s.field()->isVisible());
    QVERIFY(s.iconIs(u"mic"_s));
    QVERIFY(s.w.waitUntil([&] { return !QFile::exists(player->opened.first()); }));
  }

  // "@" lists the members (not the user, none without a username); a tap puts the username.
  void mentions_data() { languageThemeRows(); }
  void mentions()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    Screen s(language, theme);
    QVERIFY(s.open(kGroup));
    s.type(language == u"fa"_s ? u"سلام @"_s : u"hi @"_s);
    QVERIFY(s.w.waitUntil(
        [&] { return s.shown(u"mentionList"_s) && s.page->item(u"mention:user4"_s); }));
    QVERIFY(!s.page->item(u"mention:me"_s));
    QCOMPARE(itemsNamed(s.page->item(u"mentionList"_s), u"mention:"_s).size(), 0);
    s.shoot(u"mentions"_s, 340);
    s.type(u"us"_s);
    s.click(u"mention:user3"_s);
    QVERIFY(s.w.waitUntil([&] { return !s.shown(u"mentionList"_s); }));
    QCOMPARE(s.text(), (language == u"fa"_s ? u"سلام "_s : u"hi "_s) + u"@user3 "_s);
    QVERIFY(s.field()->hasActiveFocus());
  }

  // A bot with commands and no keyboard: its "Menu" sends the chosen command.
  void botMenu()
  {
    Screen s;
    s.w.world.addUser(
        {{"id", kBot}, {"username", "menu_bot"}, {"display_name", "Helper"}, {"is_bot", true}});
    s.w.world.addRoom({{"id", kBotRoom},
                       {"type", "dm"},
                       {"name", "Helper"},
                       {"peer_id", kBot},
                       {"peer_name", "Helper"},
                       {"peer_is_bot", true}});
    s.w.world.addMessage(kBotRoom,
                         {{"author_id", kBot}, {"author_name", "Helper"}, {"body", "Hi"}});
    s.w.server.replyJson(
        "GET", u"/api/v1/bots/%1/commands"_s.arg(kBot), 200,
        QJsonArray{QJsonObject{{"command", "start"}, {"description", "Begin"}},
                   QJsonObject{{"command", "help"}, {"description", "What I do"}}});
    QVERIFY(s.open(kBotRoom));
    QVERIFY(s.w.waitUntil([&] { return s.shown(u"botMenuButton"_s); }, 8000));
    // The commands open beside the button; the one chosen goes as typed text, answering the
    // message replied to.
    s.page->chat()->replyTo(1);
    s.click(u"botMenuButton"_s);
    QVERIFY(s.w.waitUntil([&] {
      return s.w.navigator().top() && s.w.navigator().top()->kind() == NavRoute::Kind::Popup;
    }));
    s.w.navigator().top()->close(u"/help"_s);
    QVERIFY(s.w.waitUntil([&] { return s.w.posted(kBotRoom).contains(u"/help"_s); }));
    const QList<TestRequest> posts =
        s.w.server.requestsTo("POST", u"/api/v1/rooms/%1/messages"_s.arg(kBotRoom));
    QCOMPARE(posts.last().jsonObject().value("parent_seq").toInteger(), 1);
    QVERIFY(s.w.waitUntil([&] { return s.page->chat()->replySeq() == 0; }));
  }

  // Typing while the message list has the focus starts the message there; with Control
  // nothing is taken.
  void typingAnywhere()
  {
    Screen s;
    QVERIFY(s.open(kGroup));
    s.page->list()->forceActiveFocus();
    s.key(Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(s.text(), QString());
    s.key(Qt::Key_H);
    QVERIFY(s.w.waitUntil([&] { return s.text() == u"h"_s; }));
    QVERIFY(s.field()->hasActiveFocus());
    s.key(Qt::Key_I);
    QCOMPARE(s.text(), u"hi"_s);
  }

  // "+" opens the attachment panel with the built-in kinds first; the emoji button opens the
  // picker beside it, 380 by 440.
  void attachAndEmoji()
  {
    Screen s;
    QVERIFY(s.open(kGroup));
    s.click(u"composerAttach"_s);
    QVERIFY(s.w.waitUntil([&] { return s.w.navigator().top() != nullptr; }));
    NavRoute* panel = s.w.navigator().top();
    const QVariantList tiles =
        panel->value(u"state"_s).value<QObject*>()
            ? panel->value(u"state"_s).value<QObject*>()->property("tiles").toList()
            : QVariantList();
    QStringList keys;
    for (const QVariant& tile : tiles)
      keys << tile.toMap().value(u"key"_s).toString();
    QCOMPARE(keys.mid(0, 2), (QStringList{u"attach-media"_s, u"attach-file"_s}));
    QCOMPARE(tiles.size(), 5);
    panel->close();
    QVERIFY(s.w.waitUntil([&] { return s.w.navigator().top() == nullptr; }));

    s.click(u"composerEmoji"_s);
    QVERIFY(s.w.waitUntil([&] {
      return s.w.navigator().top() && s.w.navigator().top()->kind() == NavRoute::Kind::Popup;
    }));
    QCOMPARE(s.w.navigator().top()->option(u"size"_s).toSizeF(), QSizeF(380, 440));
  }
};

QUOREL_VIEW_TEST_MAIN(TestComposerScreen)
#include "tst_composer_screen.moc"
