// The composer's bot aids on the chat page: a bot's keyboard opens under the field by itself, a
// key sends its label, closing it is remembered; a lone "/" lists the bot's commands; an inline
// query shows its results above the field; a query handed over by a button reaches the page of
// its room; and a bot's empty chat shows its introduction. Shot in English and Persian, light and
// dark.

#include "await.h"
#include "base/preferences.h"
#include "chat_on_screen.h"
#include "features/composer/inline_bus.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QJsonArray>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kRoom = 64;
constexpr qint64 kBot = 35;
constexpr qint64 kGuideRoom = 66;
constexpr qint64 kGuide = 38;

void keyboardBot(SignedInWindow& w, const QString& language)
{
  w.world.addUser(
      {{"id", kBot}, {"username", "keys_bot"}, {"display_name", "Pizza"}, {"is_bot", true}});
  w.world.addRoom({{"id", kRoom},
                   {"type", "dm"},
                   {"name", "Pizza"},
                   {"peer_id", kBot},
                   {"peer_name", "Pizza"},
                   {"peer_is_bot", true}});
  const bool fa = language == u"fa";
  const QJsonArray keys{QJsonArray{fa ? "مارگاریتا" : "Margherita", fa ? "قارچ" : "Funghi"},
                        QJsonArray{fa ? "منوی امروز" : "Today's menu"}};
  w.world.addMessage(kRoom,
                     {{"author_id", kBot},
                      {"author_name", "Pizza"},
                      {"body", fa ? "چه می‌خواهید؟" : "What would you like?"},
                      {"meta", QJsonObject{{"reply_markup", QJsonObject{{"keyboard", keys}}}}}});
  w.server.replyJson("GET", u"/api/v1/bots/%1/commands"_s.arg(kBot), 200,
                     QJsonArray{QJsonObject{{"command", "start"}, {"description", "Start over"}},
                                QJsonObject{{"command", "menu"}, {"description", "Today's menu"}}});
  w.server.replyJson(
      "POST", u"/api/v1/inline"_s, 200,
      QJsonObject{{"id", "q1"},
                  {"bot_id", 36},
                  {"results",
                   QJsonArray{QJsonObject{{"id", "a"}, {"type", "article"}, {"title", "First"}},
                              QJsonObject{{"id", "b"}, {"type", "audio"}, {"title", "Second"}}}}});
}

bool shownItem(ChatOnScreen& page, const QString& name)
{
  QQuickItem* item = page.item(name);
  return item && item->isVisible() && item->height() > 0;
}

/// The centre of the item named `name` once it lies inside the window and has stopped moving
/// (the composer's parts slide and fade into place), or a null point.
QPoint restingCentre(SignedInWindow& w, ChatOnScreen& page, const QString& name)
{
  QPoint at(-1, -1);
  const bool settled = w.waitUntil([&] {
    QQuickItem* item = page.item(name);
    if (!item)
      return false;
    const QPoint now = page.centreOf(item);
    const bool still = now == at && QRect(QPoint(), page.window.size()).contains(now);
    at = now;
    if (!still)
      QTest::qWait(50);
    return still;
  });
  return settled ? at : QPoint();
}

} // namespace

class TestComposerPage : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void keyboardOnThePage_data() { languageThemeRows(); }
  void keyboardOnThePage()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    SignedInWindow w({.language = language, .openers = true});
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    keyboardBot(w, language);
    ChatOnScreen page(w, kRoom, QSize(420, 640));
    QVERIFY(page.root);
    QVERIFY(w.waitUntil([&] { return shownItem(page, u"replyKeyboard"_s); }, 8000));
    QVERIFY(shownItem(page, u"keyboardToggle"_s));
    QTest::qWait(300);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
    keepScreenshot(page.window.grabWindow(), u"composer_page_keyboard_"_s + tag);

    // A key sends its label as a message of the room.
    const QString key = language == u"fa" ? u"قارچ"_s : u"Funghi"_s;
    QVERIFY(w.waitUntil([&] { return shownItem(page, u"key:"_s + key); }));
    // The keyboard slides up into place: the key is pressed where it comes to rest.
    const QPoint at = restingCentre(w, page, u"key:"_s + key);
    QVERIFY(!at.isNull());
    QTest::mouseClick(&page.window, Qt::LeftButton, {}, at);
    QVERIFY(w.waitUntil([&] { return w.posted(kRoom).contains(key); }));
    // Not a one-time keyboard: it stays.
    QTest::qWait(200);
    QVERIFY(shownItem(page, u"replyKeyboard"_s));

    // A lone slash lists the commands above the field; a space after ends the palette.
    QQuickItem* field = page.item(u"composerField"_s);
    QVERIFY(field);
    field->setProperty("text", u"/"_s);
    QVERIFY(w.waitUntil([&] { return shownItem(page, u"commandPalette"_s); }));
    QVERIFY(w.waitUntil([&] { return page.item(u"command:/menu"_s) != nullptr; }));
    QVERIFY(page.item(u"command:/start"_s));
    keepScreenshot(page.window.grabWindow(), u"composer_page_palette_"_s + tag);
    field->setProperty("text", u"/start "_s);
    QVERIFY(w.waitUntil([&] { return !shownItem(page, u"commandPalette"_s); }));

    // An inline query: the results above the field after the pause.
    field->setProperty("text", u"@picbot cats"_s);
    w.clock->advance(350);
    QVERIFY(w.waitUntil(
        [&] { return shownItem(page, u"inlineResults"_s) && page.item(u"inline-b"_s); }));
    QVERIFY(!shownItem(page, u"commandPalette"_s));
  }

  // Closing the keyboard is remembered for the room; the toggle opens it again.
  void closingIsRemembered()
  {
    SignedInWindow w({.openers = true});
    keyboardBot(w, u"en"_s);
    {
      ChatOnScreen page(w, kRoom, QSize(420, 640));
      QVERIFY(w.waitUntil([&] { return shownItem(page, u"replyKeyboard"_s); }, 8000));
      QTest::qWait(500); // the keyboard message read from the cache
      const QPoint toggle = restingCentre(w, page, u"keyboardToggle"_s);
      QVERIFY(!toggle.isNull());
      QTest::mouseClick(&page.window, Qt::LeftButton, {}, toggle);
      QVERIFY(w.waitUntil([&] { return !shownItem(page, u"replyKeyboard"_s); }));
    }
    ChatOnScreen again(w, kRoom, QSize(420, 640));
    QVERIFY(w.waitUntil([&] { return shownItem(again, u"keyboardToggle"_s); }, 8000));
    QTest::qWait(200);
    QVERIFY(!shownItem(again, u"replyKeyboard"_s));
    const QPoint toggle = restingCentre(w, again, u"keyboardToggle"_s);
    QVERIFY(!toggle.isNull());
    QTest::mouseClick(&again.window, Qt::LeftButton, {}, toggle);
    QVERIFY(w.waitUntil([&] { return shownItem(again, u"replyKeyboard"_s); }));
  }

  // A query handed over for a room fills the field of that room's page when it opens.
  void handedOverQuery()
  {
    SignedInWindow w({.openers = true});
    keyboardBot(w, u"en"_s);
    w.scope.read(inlineBusProvider).put(kRoom, u"@picbot mugs"_s);
    ChatOnScreen page(w, kRoom, QSize(420, 640));
    QVERIFY(page.root);
    QVERIFY(w.waitUntil([&] {
      QQuickItem* field = page.item(u"composerField"_s);
      return field && field->property("text").toString() == u"@picbot mugs"_s;
    }));
    w.clock->advance(350);
    QVERIFY(w.waitUntil([&] { return page.item(u"inline-a"_s) != nullptr; }));
    const QList<TestRequest> asked = w.server.requestsTo("POST", u"/api/v1/inline"_s);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().jsonObject().value("query").toString(), u"mugs"_s);
  }

  // A bot's empty chat shows its introduction instead of the empty state.
  void botIntroduction()
  {
    SignedInWindow w({.openers = true});
    w.world.addUser({{"id", kGuide},
                     {"username", "guide_bot"},
                     {"display_name", "Guide"},
                     {"is_bot", true},
                     {"bio", "I know the museums of your city."}});
    w.world.addRoom({{"id", kGuideRoom},
                     {"type", "dm"},
                     {"name", "Guide"},
                     {"peer_id", kGuide},
                     {"peer_name", "Guide"},
                     {"peer_is_bot", true}});
    ChatOnScreen page(w, kGuideRoom, QSize(420, 640));
    QVERIFY(page.root);
    QVERIFY(w.waitUntil([&] { return shownItem(page, u"botIntro"_s); }, 8000));
    QVERIFY(!shownItem(page, u"startConversation"_s));
    QCOMPARE(page.item(u"botIntroBio"_s)->property("text").toString(),
             u"I know the museums of your city."_s);
  }
};

QUOREL_VIEW_TEST_MAIN(TestComposerPage)
#include "tst_composer_page.moc"
