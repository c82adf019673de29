// The preview of a public room on screen against the loopback server: the card and the room's
// latest messages (asked with limit=60) under it, runs in a group and none in a channel, the
// join button's label; one join for two quick presses, then the chat; a refused join toasts and
// gives the button back; a room the account is in opens as a chat without a preview; a
// community shows the community page; an unknown room shows the error. Sheets of a channel and
// a group in English and Persian, light and dark, kept to look at.

#include "base/preferences.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/public_world.h"
#include "ui/view_shots.h"

#include <QQuickItem>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

const QByteArray kPage = R"(
import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Preview
Rectangle {
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    property alias roomId: preview.roomId
    PublicRoomPreview {
        id: preview
        objectName: "preview"
        anchors.fill: parent
        communityPage: Component { Rectangle { objectName: "communityPage"; color: "gray" } }
    }
}
)";

QJsonObject by(qint64 author, const QString& name, const QString& body, QJsonObject extra = {})
{
  extra.insert("author_id", author);
  extra.insert("author_name", name);
  extra.insert("body", body);
  return extra;
}

/// Rooms 91 (a channel, 1234 subscribers), 92 (a group with a run of three), 93 (a community),
/// 95 (a personal channel), and 96 which the account is already in.
void seed(PublicWorld& pub, ChatWorld& world, bool fa)
{
  pub.addPublicRoom(
      {{"id", 91},
       {"type", "channel"},
       {"name", fa ? u"اخبار فناوری"_s : u"Tech News"_s},
       {"username", "tech_news"},
       {"member_count", 1234},
       {"description", fa ? u"هر صبح، خبرهای تازه‌ی فناوری."_s
                          : u"Fresh <b>tech</b> stories every morning."_s}},
      {by(56, u"Parisa"_s, fa ? u"صبح بخیر!"_s : u"Good morning!"_s),
       by(56, u"Parisa"_s, fa ? u"سه خبر امروز."_s : u"Three stories today."_s),
       by(56, u"Parisa"_s, fa ? u"تا فردا."_s : u"See you tomorrow."_s)});
  pub.addPublicRoom(
      {{"id", 92},
       {"type", "group"},
       {"name", fa ? u"کتاب‌خوان‌ها"_s : u"Book club"_s},
       {"member_count", 1234}},
      {by(57, u"Daniel"_s, u"Has anyone finished it?"_s),
       by(56, u"Parisa"_s, fa ? u"نصفش را خوانده‌ام."_s : u"Half of it."_s),
       by(56, u"Parisa"_s, fa ? u"فصل سوم عالی بود."_s : u"Chapter three was great."_s),
       by(56, u"Parisa"_s, fa ? u"جمعه جلسه داریم؟"_s : u"Meeting on Friday?"_s),
       by(57, u"Daniel"_s, u"Friday works."_s, {{"parent_seq", 4}}),
       by(57, u"Daniel"_s, u"And next month?"_s, {{"parent_seq", 1000}})});
  pub.addPublicRoom({{"id", 93}, {"type", "community"}, {"name", "Photographers"}});
  pub.addPublicRoom({{"id", 95},
                     {"type", "channel"},
                     {"personal", true},
                     {"name", "Daniel"},
                     {"member_count", 1234}},
                    {by(57, u"Daniel"_s, u"My first post"_s)});
  world.addRoom({{"id", 96}, {"type", "channel"}, {"name", "Mine already"}});
  pub.addPublicRoom({{"id", 96}, {"type", "channel"}, {"name", "Mine already"}});
}

struct Fixture
{
  explicit Fixture(const QString& language = u"en"_s, ThemeChoice theme = ThemeChoice::light)
      : w(SignedInWindow::Options{.language = language, .openers = true})
      , pub(w.world)
  {
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    seed(pub, w.world, language == u"fa");
  }
  SignedInWindow w;
  PublicWorld pub;
};

QQuickItem* visibleItem(QQuickItem* root, const QString& name)
{
  QQuickItem* found = nullptr;
  for (QQuickItem* i : itemsNamed(root, name))
    if (i->isVisible())
      found = i;
  return found;
}

QString textOf(QQuickItem* root, const QString& name)
{
  QQuickItem* i = visibleItem(root, name);
  return i ? i->property("text").toString() : QString();
}

QObject* modelOf(QmlOnScreen& shown)
{
  return itemNamed(shown.rootItem(), u"preview"_s)->property("model").value<QObject*>();
}

bool loaded(QmlOnScreen& shown)
{
  return modelOf(shown)->property("loaded").toBool() &&
         visibleItem(shown.rootItem(), u"join-public"_s) != nullptr;
}

void click(QmlOnScreen& shown, QQuickItem* target)
{
  QTest::mouseClick(
      &shown.window, Qt::LeftButton, {},
      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
}

int count(SignedInWindow& w, const QByteArray& method, const QString& path)
{
  return int(w.server.requestsTo(method, u"/api/v1"_s + path).size());
}

/// The run marks of the bubbles, bottom (newest) first.
QList<bool> runMarks(QmlOnScreen& shown)
{
  QList<QQuickItem*> rows = itemsNamed(shown.rootItem(), u"previewMessage"_s);
  std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) {
    return a->mapToScene({0, 0}).y() > b->mapToScene({0, 0}).y();
  });
  QList<bool> marks;
  for (QQuickItem* r : rows)
    marks << r->property("firstInGroup").toBool();
  return marks;
}

} // namespace

class TestPreviewViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // The card, the messages and the button of a channel, a group and a personal channel.
  void shown_data()
  {
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QString>("audience");
    QTest::addColumn<QString>("join");
    QTest::addColumn<QList<bool>>("runs");
    QTest::newRow("channel") << 91 << u"Tech News"_s << u"@tech_news"_s << u"1,234 subscribers"_s
                             << u"Join channel"_s << QList<bool>{false, false, false};
    QTest::newRow("group") << 92 << u"Book club"_s << QString() << u"1,234 members"_s
                           << u"Join group"_s << QList<bool>{false, true, false, false, true, true};
    QTest::newRow("personal channel") << 95 << u"Daniel"_s << QString() << u"1234 followers"_s
                                      << u"Follow"_s << QList<bool>{false};
  }
  void shown()
  {
    QFETCH(int, room);
    QFETCH(QString, title);
    QFETCH(QString, handle);
    QFETCH(QString, audience);
    QFETCH(QString, join);
    QFETCH(QList<bool>, runs);
    Fixture f;
    QmlOnScreen shown(f.w, kPage, {480, 1000});
    shown.rootItem()->setProperty("roomId", room);
    QVERIFY(f.w.waitUntil([&] { return loaded(shown); }));
    QTest::qWait(100);
    QQuickItem* root = shown.rootItem();
    QCOMPARE(textOf(root, u"previewName"_s), title);
    QCOMPARE(textOf(root, u"previewHandle"_s), handle);
    QCOMPARE(textOf(root, u"previewAudience"_s), audience);
    QCOMPARE(visibleItem(root, u"join-public"_s)->property("label").toString(), join);
    QCOMPARE(runMarks(shown), runs);
    // The latest 60, never stored.
    const QList<TestRequest> asked =
        f.w.server.requestsTo("GET", u"/api/v1/rooms/%1/messages"_s.arg(room));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().query.queryItemValue(u"limit"_s), u"60"_s);
    QVERIFY(f.pub.joined().isEmpty());
  }

  // A reply shows its answered message only when it is among the loaded ones.
  void replies()
  {
    Fixture f;
    QmlOnScreen shown(f.w, kPage, {480, 1000});
    shown.rootItem()->setProperty("roomId", 92);
    QVERIFY(f.w.waitUntil([&] { return loaded(shown); }));
    QList<QQuickItem*> rows = itemsNamed(shown.rootItem(), u"previewMessage"_s);
    QMap<qint64, QVariantMap> parents;
    for (QQuickItem* r : rows)
      parents.insert(r->property("message").value<QObject*>()->property("seq").toLongLong(),
                     r->property("parentMessage").toMap());
    QCOMPARE(parents.value(5).value(u"body"_s).toString(), u"Meeting on Friday?"_s);
    QVERIFY(parents.value(6).isEmpty());
    QVERIFY(parents.value(4).isEmpty());
    // The answer to a message that is not loaded draws no reply at all.
    for (QQuickItem* r : rows)
      if (r->property("message").value<QObject*>()->property("seq").toLongLong() == 6)
        QCOMPARE(r->property("message").value<QObject*>()->property("parentSeq").toLongLong(), 0);
  }

  // Two quick presses send one join; then the room is stored and its chat opens.
  void join()
  {
    Fixture f;
    f.pub.joinDelayMs = 300;
    QmlOnScreen shown(f.w, kPage, {480, 1000});
    shown.rootItem()->setProperty("roomId", 91);
    QVERIFY(f.w.waitUntil([&] { return loaded(shown); }));
    QQuickItem* button = visibleItem(shown.rootItem(), u"join-public"_s);
    QTest::qWait(100);
    click(shown, button);
    click(shown, button);
    QVERIFY(!button->isEnabled());
    QVERIFY(
        f.w.waitUntil([&] { return f.w.scope.read(routerProvider).location() == u"/rooms/91"_s; }));
    QCOMPARE(count(f.w, "POST", u"/directory/rooms/91/join"_s), 1);
    QCOMPARE(f.pub.joined(), QList<qint64>{91});
    QVERIFY(f.w.waitUntil([&] { return count(f.w, "GET", u"/rooms/91"_s) >= 1; }));
    // The joining flag stays: the chat replaces the page.
    QVERIFY(!button->isEnabled());
  }

  // A refused join: the toast, the button active again, the page as it was.
  void joinRefused()
  {
    Fixture f(u"fa"_s);
    f.pub.refuseJoins = true;
    QmlOnScreen shown(f.w, kPage, {480, 1000});
    shown.rootItem()->setProperty("roomId", 92);
    QVERIFY(f.w.waitUntil([&] { return loaded(shown); }));
    QQuickItem* button = visibleItem(shown.rootItem(), u"join-public"_s);
    QCOMPARE(button->property("label").toString(), u"پیوستن به گروه"_s);
    QTest::qWait(100);
    click(shown, button);
    QVERIFY(f.w.waitUntil(
        [&] { return f.w.scope.read(toastsProvider).message() == u"مشکلی پیش آمد"_s; }));
    QVERIFY(f.w.waitUntil([&] { return button->isEnabled(); }));
    QVERIFY(loaded(shown));
    QVERIFY(f.w.scope.read(routerProvider).location() != u"/rooms/92"_s);
    QCOMPARE(textOf(shown.rootItem(), u"previewAudience"_s), u"۱٬۲۳۴ عضو"_s);
  }

  // A room the account is in opens as a chat; a community shows the community page; an unknown
  // room fails. None of them asks for messages.
  void notPreviewed_data()
  {
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("shows");
    QTest::newRow("member") << 96 << u"chat"_s;
    QTest::newRow("community") << 93 << u"communityPage"_s;
    QTest::newRow("unknown") << 404 << u"previewFailed"_s;
  }
  void notPreviewed()
  {
    QFETCH(int, room);
    QFETCH(QString, shows);
    Fixture f;
    QmlOnScreen shown(f.w, kPage, {480, 800});
    shown.rootItem()->setProperty("roomId", room);
    if (shows == u"chat") {
      QVERIFY(f.w.waitUntil(
          [&] { return f.w.scope.read(routerProvider).location() == u"/rooms/96"_s; }));
      QVERIFY(f.w.waitUntil([&] { return count(f.w, "GET", u"/rooms/96"_s) == 1; }));
    } else {
      QVERIFY(f.w.waitUntil([&] { return visibleItem(shown.rootItem(), shows) != nullptr; }));
    }
    QVERIFY(!visibleItem(shown.rootItem(), u"join-public"_s));
    QVERIFY(!visibleItem(shown.rootItem(), u"previewCard"_s));
    QCOMPARE(count(f.w, "GET", u"/rooms/%1/messages"_s.arg(room)), 0);
    QCOMPARE(count(f.w, "GET", u"/directory/rooms/%1"_s.arg(room)), 1);
  }

  void shots()
  {
    QList<QImage> pages;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        for (const int room : {91, 92}) {
          Fixture f(language, theme);
          QmlOnScreen shown(f.w, kPage, {480, 860});
          shown.rootItem()->setProperty("roomId", room);
          QVERIFY(f.w.waitUntil([&] { return loaded(shown); }));
          QTest::qWait(300);
          pages << shown.window.grabWindow();
        }
      }
    }
    keepSheet(pages, 4, u"public-room-preview"_s);
  }
};

QUOREL_VIEW_TEST_MAIN(TestPreviewViews)
#include "tst_preview_views.moc"
