// The composer's bot panels on screen: the reply keyboard panel and the command palette (keys
// and rows answering taps), the inline results as a grid and as a list with broken thumbnails
// showing the type's icon, a tapped result posted and the field cleared, and the hand-over of
// inline queries to a composer that starts later. Shot in English and Persian, light and dark.

#include "base/preferences.h"
#include "features/composer/inline_bus.h"
#include "features/composer/qml/bot_intro_model.h"
#include "features/composer/qml/composer_aids_model.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// The two ids must differ, because busHandOver checks that a text put for one room is left alone
// by the other room's composer. The QML in kPanels writes the same ids out as the literals 64 and
// 65.
constexpr qint64 kGridRoom = 64;
constexpr qint64 kListRoom = 65;

// Encodes a plain 64 by 64 picture in memory: the buffer writes straight into `bytes`, so the
// array holds the whole PNG once the save returns and no file is needed.
QByteArray png(QColor colour)
{
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

/// The inline answers of the demo's two bots: pictures (two of them broken) and a list.
void inlineRoutes(TestServer& server)
{
  for (const char* name : {"red", "blue"}) {
    const QByteArray bytes =
        png(QLatin1String(name) == "red"_L1 ? QColor(0xE5, 0x39, 0x35) : QColor(0x1E, 0x88, 0xE5));
    // The handler keeps its own copy of the bytes, since it runs when a request comes in, long
    // after this turn of the loop has ended.
    server.route("GET", u"/t/"_s + QLatin1String(name) + u".png"_s, [bytes](const TestRequest&) {
      return TestResponse{200, {{"Content-Type", "image/png"}}, bytes};
    });
  }
  // The reply has status 200 and a picture's content type, so the request itself succeeds and the
  // failure comes only when the body is decoded.
  server.route("GET", u"/t/broken.png"_s, [](const TestRequest&) {
    return TestResponse{200, {{"Content-Type", "image/png"}}, "not a picture"};
  });
  // The answer depends on the "bot" field alone: "picbot" gets the pictures and any other name
  // gets the list. The query text is not looked at.
  server.route("POST", u"/api/v1/inline"_s, [](const TestRequest& r) {
    const QString bot = r.jsonObject().value("bot").toString();
    QJsonArray results;
    if (bot == u"picbot") {
      // p2 has an address that fails to decode, while p4 has no address at all. These are two
      // different ways to end up with an icon, and panels() checks both.
      results = {QJsonObject{{"id", "p1"}, {"type", "photo"}, {"thumb_url", "/t/red.png"}},
                 QJsonObject{{"id", "p2"}, {"type", "gif"}, {"thumb_url", "/t/broken.png"}},
                 QJsonObject{{"id", "p3"}, {"type", "photo"}, {"thumb_url", "/t/blue.png"}},
                 QJsonObject{{"id", "p4"}, {"type", "sticker"}},
                 QJsonObject{{"id", "p5"}, {"type", "photo"}, {"thumb_url", "/t/red.png"}}};
    } else {
      // a2 and a3 repeat the broken and the missing thumbnail for list rows. The title of a4 is
      // the number 12 instead of a string, and panels() waits for that row, so a title of the
      // wrong type must not drop the result.
      results = {
          QJsonObject{{"id", "a1"},
                      {"type", "article"},
                      {"title", "Rain expected in Tehran"},
                      {"description", "Showers in the north through the weekend; "
                                      "temperatures drop by five degrees."},
                      {"thumb_url", "/t/blue.png"}},
          QJsonObject{
              {"id", "a2"},
              {"type", "article"},
              {"title", "گزارش بازار"},
              {"description", "قیمت‌ها در هفته‌ی گذشته ثابت ماند."},
              {"thumb_url", "/t/broken.png"}},
          QJsonObject{
              {"id", "a3"}, {"type", "audio"}, {"title", "Evening song"}, {"performer", "Sima"}},
          QJsonObject{{"id", "a4"}, {"type", "venue"}, {"title", 12}, {"address", "Valiasr St."}}};
    }
    // The bot's name becomes part of the answer's id, so "picbot" gives "q-picbot". That id
    // returns in the path of the send request, which lets panels() tell which answer a result was
    // taken from.
    return TestResponse::json(200, QJsonObject{{"id", "q-" + bot},
                                               {"bot_id", 36},
                                               {"results", results},
                                               {"button", QJsonObject{{"text", "Open the bot"}}}});
  });
  server.replyJson("POST", u"/api/v1/inline/<id>/send"_s, 200, QJsonObject{{"ok", true}});
}

// The root's lastKey, lastCommand and sent are how taps reach the test, which reads them with
// property(). Only the grid's model counts sent results. The two result panels are of one type and
// are told apart by objectName.
const QByteArray kPanels = R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Composer

Rectangle {
    id: root

    property string lastKey
    property string lastCommand
    property int sent

    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    Column {
        width: parent.width
        spacing: 10

        CommandPalette {
            width: parent.width
            height: implicitHeight
            commands: [
                { text: "/start", description: S.t("Start the bot", "شروع ربات") },
                { text: "/settings", description: S.t("Your settings, language and notifications",
                                                      "تنظیمات، زبان و اعلان‌ها") },
                { text: "/help", description: "" }
            ]
            onPick: text => root.lastCommand = text
        }
        ReplyKeyboardPanel {
            width: parent.width
            height: implicitHeight
            rows: [["Yes", "No"], [S.t("Today's menu", "منوی امروز"), "A very long key label that cannot fit in its place"], ["🍕 Pizza", "☕", "3"]]
            onKey: label => root.lastKey = label
        }
        ComposerAidsModel {
            id: gridAids

            roomId: 64
            text: "@picbot cats"
            onResultSent: root.sent++
        }
        InlineResultsPanel {
            objectName: "gridPanel"
            aids: gridAids
            width: parent.width
            height: implicitHeight
        }
        ComposerAidsModel {
            id: listAids

            roomId: 65
            text: "@newsbot weather"
        }
        InlineResultsPanel {
            objectName: "listPanel"
            aids: listAids
            width: parent.width
            height: implicitHeight
        }
    }
}
)";

// Gives the first match, or null when there is none, so waits can use the result directly as their
// condition.
QQuickItem* named(QQuickItem* root, const QString& name)
{
  const QList<QQuickItem*> found = itemsNamed(root, name);
  return found.isEmpty() ? nullptr : found.first();
}

/// Whether the result `key` shows its type's icon instead of a picture.
bool showsIcon(QQuickItem* root, const QString& key)
{
  QQuickItem* cell = named(root, key);
  // A missing cell gives the same answer as a cell with a picture, so a check that no icon shows
  // means something only once the cell exists.
  if (!cell)
    return false;
  // This walks the QObject children at every depth, so an icon nested inside other items of the
  // cell is found too.
  for (QQuickItem* item : cell->findChildren<QQuickItem*>()) {
    // The icon is recognised by its "variant" property, not by its type. isVisible() also takes
    // the parents into account, so an icon inside a hidden container does not count.
    if (item->metaObject()->indexOfProperty("variant") >= 0 && item->isVisible())
      return true;
  }
  return false;
}

// The item must not be null and must lie inside the window. An item 60 wide and 40 high is clicked
// at its own point (30, 20), turned into window coordinates first.
void clickCentre(QQuickWindow& window, QQuickItem* item)
{
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
}

} // namespace

// Each test builds its own SignedInWindow with its own server routes, so no test depends on what
// another left behind or on the order they run in.
class TestComposerAidsViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void panels_data() { languageThemeRows(); }
  void panels()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    SignedInWindow w({.language = language});
    // The theme is set before the scene is built, so the scene comes up in the row's theme instead
    // of changing to it later.
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    // The routes must be in place before the scene loads, because its models already hold a query
    // text when they are created.
    inlineRoutes(w.server);
    QmlOnScreen shown(w, kPanels, QSize(380, 960));
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    // The window's clock is moved by hand, and only after the scene exists, so that whatever the
    // scene has scheduled on it by then can fall due.
    w.clock->advance(350);
    // p5 and a4 are the last results of their answers, so both lists have been laid out to the end
    // once these two are found.
    QVERIFY(
        w.waitUntil([&] { return named(root, u"inline-p5"_s) && named(root, u"inline-a4"_s); }));
    // Pictures settle; the broken ones and those without an address show their icon.
    QVERIFY(w.waitUntil([&] { return showsIcon(root, u"inline-p2"_s); }));
    QVERIFY(w.waitUntil([&] { return showsIcon(root, u"inline-a2"_s); }));
    // These two have no address to load, so their icon is expected at once, without a wait.
    QVERIFY(showsIcon(root, u"inline-p4"_s));
    QVERIFY(showsIcon(root, u"inline-a3"_s));
    // That an icon does not appear cannot be waited for, so a fixed pause gives the good pictures
    // time to load before the next two checks.
    QTest::qWait(300);
    QVERIFY(!showsIcon(root, u"inline-p1"_s));
    QVERIFY(!showsIcon(root, u"inline-a1"_s));
    // Both panels are of the same type, so the search starts inside the named panel; from the root
    // it could land on the other panel's view.
    QVERIFY(named(named(root, u"gridPanel"_s), u"inlineGrid"_s)->isVisible());
    QVERIFY(named(named(root, u"listPanel"_s), u"inlineList"_s)->isVisible());

    // The row's name becomes part of the screenshot's name, with its spaces turned into
    // underscores.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
    // The picture is taken before the taps, which change what the panels show.
    keepScreenshot(shown.window.grabWindow(), u"composer_panels_"_s + tag);

    // A key reports its label as stored, a palette row its command, a result is posted.
    clickCentre(shown.window, named(root, u"key:No"_s));
    // The label is read straight after the click with no wait, so the panel has to report the key
    // while the click is being handled.
    QCOMPARE(root->property("lastKey").toString(), u"No"_s);
    clickCentre(shown.window, named(root, u"command:/settings"_s));
    QCOMPARE(root->property("lastCommand").toString(), u"/settings"_s);
    clickCentre(shown.window, named(root, u"inline-p3"_s));
    // Sending goes through the server, so unlike the two taps before it this one has to be waited
    // for.
    QVERIFY(w.waitUntil([&] { return root->property("sent").toInt() == 1; }));
    const QList<TestRequest> posted =
        w.server.requestsTo("POST", u"/api/v1/inline/q-picbot/send"_s);
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted.constFirst().jsonObject().value("result_id").toString(), u"p3"_s);
  }

  // A bot's introduction: its picture, title and bio on glass over the chat's background.
  void botIntro_data() { languageThemeRows(); }
  void botIntro()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    SignedInWindow w({.language = language});
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    inlineRoutes(w.server);
    w.server.replyJson(
        "GET", u"/api/v1/users/37"_s, 200,
        QJsonObject{
            {"id", 37},
            {"username", "weatherbot"},
            {"bio",
             language == u"fa"
                 ? u"هر صبح هوای شهر شما را می‌گویم. بنویسید "
                   u"/start "
                   u"و نام شهر را بفرستید."_s
                 : u"I tell you your city's weather every morning. "
                   u"Write /start and send the name of a city."_s},
            {"bot_info", QJsonObject{{"description_photo_url", "/t/blue.png"}}}});
    QmlOnScreen shown(w, R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Composer

Rectangle {
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    Wallpaper {
        id: wallpaper

        anchors.fill: parent
        name: "none"
    }
    BotIntroModel {
        id: intro

        botId: 37
    }
    BotIntroCard {
        visible: intro.shown
        anchors.centerIn: parent
        available: parent.width - 48
        bio: intro.bio
        picture: intro.picture
        backdrop: wallpaper
    }
}
)",
                      QSize(380, 520));
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    // The card is created even while hidden, as only its `visible` follows the model. It can
    // therefore be looked up once here and then watched until the profile arrives.
    QQuickItem* card = named(root, u"botIntro"_s);
    QVERIFY(card);
    QVERIFY(w.waitUntil([&] { return card->isVisible(); }));
    QQuickItem* picture = named(root, u"botIntroPicture"_s);
    QVERIFY(w.waitUntil([&] { return picture->property("ready").toBool(); }));
    QVERIFY(picture->isVisible());
    // Both bios contain "/start", so one check serves both languages, including the command set
    // inside right-to-left text.
    QVERIFY(named(root, u"botIntroBio"_s)->property("text").toString().contains(u"/start"_s));
    QTest::qWait(200);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
    keepScreenshot(shown.window.grabWindow(), u"composer_bot_intro_"_s + tag);
  }

  // Nothing shows for a bot without bio or picture, or whose profile fails to load; a picture
  // that fails to load leaves the rest.
  void botIntroStates_data()
  {
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("profile");
    QTest::addColumn<bool>("cardShown");
    QTest::addColumn<bool>("pictureShown");
    // The profile loads but has neither bio nor picture, so the card stays hidden for lack of
    // content, not because of an error as in the next row.
    QTest::newRow("nothing") << 200 << QJsonObject{{"id", 37}, {"username", "b"}} << false << false;
    QTest::newRow("load failure") << 500 << QJsonObject{} << false << false;
    QTest::newRow("picture only") << 200
                                  << QJsonObject{{"id", 37},
                                                 {"username", "b"},
                                                 {"bot_info", QJsonObject{{"description_photo_url",
                                                                           "/t/red.png"}}}}
                                  << true << true;
    // The bio is what keeps the card worth showing here, while the picture's address is valid but
    // its bytes do not decode.
    QTest::newRow("broken picture")
        << 200
        << QJsonObject{{"id", 37},
                       {"username", "b"},
                       {"bio", "Hi"},
                       {"bot_info", QJsonObject{{"description_photo_url", "/t/broken.png"}}}}
        << true << false;
  }
  void botIntroStates()
  {
    QFETCH(int, status);
    QFETCH(QJsonObject, profile);
    QFETCH(bool, cardShown);
    QFETCH(bool, pictureShown);
    SignedInWindow w;
    inlineRoutes(w.server);
    w.server.replyJson("GET", u"/api/v1/users/37"_s, status, profile);
    BotIntroModel model;
    model.setBotIdValue(37);
    model.attach(w.scope);
    QVERIFY(w.server.waitForRequest("GET", u"/api/v1/users/37"_s));
    // The wait above only proves that the request reached the server. The pause lets the reply get
    // back to the model, which matters most for the rows where nothing is meant to change and
    // there is no signal to wait for.
    QTest::qWait(150);
    QCOMPARE(model.shown(), cardShown);
    if (!cardShown)
      return;
    // The card is built without a model: the address the model found replaces PICTURE, and the bio
    // is fixed, so only the picture's own state differs between rows.
    QmlOnScreen shown(w, R"(
import QtQuick
import Quorel.Features.Composer
BotIntroCard { picture: "PICTURE"; bio: "Hi" }
)"_ba.replace("PICTURE", model.picture().toUtf8()),
                      QSize(340, 400));
    QQuickItem* picture = named(shown.rootItem(), u"botIntroPicture"_s);
    QVERIFY(picture);
    // Each row waits for its own outcome. "broken picture" waits for `failed` and then expects a
    // hidden picture; "picture only" waits for `ready` and expects a visible one. Checking
    // visibility earlier could catch the picture still loading.
    QVERIFY(
        w.waitUntil([&] { return picture->property(pictureShown ? "ready" : "failed").toBool(); }));
    QCOMPARE(picture->isVisible(), pictureShown);
  }

  // A text put for a room waits for that room's composer; an open composer takes its own
  // room's texts at once and leaves the others'.
  void busHandOver()
  {
    SignedInWindow w;
    InlineBus& bus = w.scope.read(inlineBusProvider);
    // No composer exists yet, so the text has to stay in the bus until one for room 64 attaches.
    bus.put(kGridRoom, u"@picbot cats"_s);

    ComposerAidsModel first;
    QSignalSpy firstTook(&first, &ComposerAidsModel::takeText);
    first.setRoomIdValue(double(kGridRoom));
    first.attach(w.scope);
    // The spy's wait counts only signals sent after it starts, so this also requires that attach()
    // hands over a waiting text later, from the event loop, and not during the call itself.
    QVERIFY(firstTook.wait(1000));
    QCOMPARE(firstTook.constFirst().at(0).toString(), u"@picbot cats"_s);
    QVERIFY(!bus.pending(kGridRoom));

    // Only room 64 has a composer now, so its count must stay at 1 and the text must remain
    // pending for room 65.
    bus.put(kListRoom, u"@newsbot rain"_s);
    QCOMPARE(firstTook.size(), 1);
    QCOMPARE(bus.pending(kListRoom), std::optional<QString>(u"@newsbot rain"_s));
    // The count is read right after put() with no wait, so an attached composer must receive the
    // text within that call, unlike one that finds it on attaching.
    bus.put(kGridRoom, u"@picbot dogs"_s);
    QCOMPARE(firstTook.size(), 2);
    QCOMPARE(firstTook.last().at(0).toString(), u"@picbot dogs"_s);

    ComposerAidsModel later;
    QSignalSpy laterTook(&later, &ComposerAidsModel::takeText);
    later.setRoomIdValue(double(kListRoom));
    later.attach(w.scope);
    QVERIFY(laterTook.wait(1000));
    QCOMPARE(laterTook.constFirst().at(0).toString(), u"@newsbot rain"_s);
    QVERIFY(!bus.pending(kListRoom));

    // A composer that is editing takes nothing: the text waits.
    first.setEditing(true);
    // Both ways of taking a text are tried: `first` is already attached when the text is put, and
    // `editing` attaches while it is pending. Both are set to editing beforehand, so neither may
    // take it.
    bus.put(kGridRoom, u"@picbot birds"_s);
    ComposerAidsModel editing;
    editing.setEditing(true);
    QSignalSpy editingTook(&editing, &ComposerAidsModel::takeText);
    editing.setRoomIdValue(double(kGridRoom));
    editing.attach(w.scope);
    // A hand-over on attaching comes through the event loop, so without this pause the zero below
    // would hold even if the text were about to be taken.
    QTest::qWait(50);
    QCOMPARE(editingTook.size(), 0);
    QCOMPARE(firstTook.size(), 2);
    QCOMPARE(bus.pending(kGridRoom), std::optional<QString>(u"@picbot birds"_s));
  }
};

QUOREL_VIEW_TEST_MAIN(TestComposerAidsViews)
#include "tst_composer_aids_views.moc"
