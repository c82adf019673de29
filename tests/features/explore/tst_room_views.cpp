// A room's profile and a community's page on screen, in English and Persian, light, dark and
// black, 700 and 1200 px wide: the channel profile, a community as a member, as its admin and
// as an outsider, the failed page; the settings beside the page on a wide window (at the end
// side, sliding in from it) and pushed on a narrow one, the preview read again after both;
// joining; and a community reached through the public preview. Sheets of screenshots to look
// at.

#include "await.h"
#include "base/preferences.h"
#include "features/chatpicker/picker_on_screen.h"
#include "kit/navigator.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"
#include "support/worlds/public_world.h"
#include "ui/view_shots.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr qint64 kSketches = 23;
constexpr qint64 kWalks = 30;
constexpr qint64 kReaders = 31;

struct RoomShown
{
  std::unique_ptr<SignedInWindow> w;
  std::unique_ptr<ExploreWorld> explore;
};

/// The sketches (a channel profile), the walks (followed; managed when `admin`) and the
/// readers (not followed), each with a few posts.
RoomShown roomWindow(const QString& language, ThemeChoice theme, bool admin = false)
{
  RoomShown s;
  s.w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  SignedInWindow& w = *s.w;
  w.scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  s.explore = std::make_unique<ExploreWorld>(w.world);
  const bool fa = language == u"fa";
  s.explore->addRoom({{"id", kSketches},
                      {"type", "channel"},
                      {"personal", true},
                      {"name", fa ? "طرح‌های روزانه" : "Daily sketches"},
                      {"username", "daily_sketches"},
                      {"verified", "blue"},
                      {"category", "art"},
                      {"description", fa ? "هر روز یک طرح، در راه کار."
                                         : "One sketch a day, drawn on the way to work."},
                      {"member_count", 1530}});
  QJsonObject walks{
      {"id", kWalks},
      {"type", "community"},
      {"name", fa ? "پیاده‌روی با دوربین" : "Photo walks"},
      {"username", "photo_walks"},
      {"category", "lifestyle"},
      {"description", fa ? "هر جمعه با دوربین در شهر قدم می‌زنیم."
                         : "Walks with a camera through the city, every Friday."},
      {"member_count", 12000},
      {"online", 37},
      {"rules", "Be kind"}};
  if (admin)
    walks.insert("role", "admin");
  s.explore->addRoom(walks, true);
  s.explore->addRoom({{"id", kReaders},
                      {"type", "community"},
                      {"name", fa ? "کتاب‌خوان‌ها" : "Readers"},
                      {"username", "readers"},
                      {"member_count", 1500},
                      {"rules", "Read first"}});
  for (const qint64 room : {kSketches, kWalks, kReaders}) {
    s.explore->addPost(room, {{"author_id", 46},
                              {"author_name", fa ? "مینا" : "Mina"},
                              {"body", fa ? "عکس‌های این هفته را ببینید."
                                          : "This week's photos."}});
    s.explore->addPost(room, {{"author_id", 47},
                              {"author_name", fa ? "کیان" : "Kian"},
                              {"body", fa ? "فردا صبح ساعت هفت." : "Tomorrow at seven."}});
  }
  await(w.repo()->refreshRooms());
  return s;
}

QByteArray roomPage(qint64 room)
{
  return "RoomProfilePage { anchors.fill: parent; roomId: " + QByteArray::number(room) + " }";
}

const QByteArray kImport = "import Quorel.Features.Explore";

int previewsAsked(SignedInWindow& w, qint64 room)
{
  return int(w.server.requestsTo("GET", u"/api/v1/rooms/%1/preview"_s.arg(room)).size());
}

} // namespace

class TestRoomViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void pages_data()
  {
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("shownNames");
    QTest::addColumn<QStringList>("hiddenNames");
    const QStringList channel{u"room-link"_s,           u"profile-follow"_s,
                              u"channelFollowers"_s,    u"profile-tab-posts"_s,
                              u"profile-tab-reposts"_s, u"post-card"_s};
    const QStringList community{u"community-link"_s,     u"communityStats"_s,
                                u"community-new-post"_s, u"profile-tab-posts"_s,
                                u"profile-tab-media"_s,  u"post-card"_s};
    QTest::newRow("channel 700") << kSketches << false << false << 700 << channel
                                 << QStringList{u"profile-tab-replies"_s};
    QTest::newRow("channel 1200") << kSketches << false << false << 1200 << channel
                                  << QStringList{u"profile-tab-replies"_s};
    QTest::newRow("member 700") << kWalks << false << false << 700
                                << (community + QStringList{u"profile-following"_s})
                                << QStringList{u"community-settings"_s, u"profile-tab-reposts"_s,
                                               u"profile-tab-replies"_s};
    QTest::newRow("admin 1200") << kWalks << true << false << 1200
                                << (community + QStringList{u"community-settings"_s})
                                << QStringList{u"profile-tab-reposts"_s};
    QTest::newRow("outsider 700") << kReaders << false << false << 700
                                  << (community + QStringList{u"profile-follow"_s})
                                  << QStringList{u"community-settings"_s};
    QTest::newRow("outsider 1200")
        << kReaders << false << false << 1200 << (community + QStringList{u"profile-follow"_s})
        << QStringList{u"community-settings"_s};
    QTest::newRow("failed 700") << kWalks << false << true << 700
                                << QStringList{u"roomProfileNothingYet"_s}
                                << QStringList{u"room-link"_s, u"community-link"_s};
  }
  void pages()
  {
    QFETCH(qint64, room);
    QFETCH(bool, admin);
    QFETCH(bool, fails);
    QFETCH(int, width);
    QFETCH(QStringList, shownNames);
    QFETCH(QStringList, hiddenNames);
    QList<QImage> sheet;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
        RoomShown s = roomWindow(language, theme, admin);
        if (fails)
          s.explore->failPreview = TestResponse::error(500, u"boom"_s, u"Down"_s);
        HostOnScreen shown(*s.w, {width, 900}, roomPage(room), kImport);
        QVERIFY(s.w->waitUntil([&] {
          for (const QString& name : shownNames)
            if (!shown.item(name))
              return false;
          return true;
        }));
        for (const QString& name : hiddenNames)
          QVERIFY2(!shown.item(name), qPrintable(name));
        // A community's cards stand on their own community's page; a channel's do not.
        if (QQuickItem* card = shown.item(u"post-card"_s))
          QCOMPARE(card->property("home").toBool(), room != kSketches);
        sheet << shown.shot();
      }
    }
    keepSheet(sheet, 3,
              u"room-profile-"_s +
                  QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
  }

  // Wide: the panel at the end side (right in English, left in Persian), sliding in from it;
  // a tap on the barrier closes it and the preview is read again.
  void settingsWide_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("fa") << u"fa"_s;
  }
  void settingsWide()
  {
    QFETCH(QString, language);
    QList<QImage> sheet;
    for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      RoomShown s = roomWindow(language, theme, true);
      HostOnScreen shown(*s.w, {1200, 800}, roomPage(kWalks), kImport);
      QVERIFY(s.w->waitUntil([&] { return shown.item(u"community-settings"_s) != nullptr; }));
      shown.click(shown.item(u"community-settings"_s));
      QQuickItem* panel = nullptr;
      QVERIFY(s.w->waitUntil(
          [&] { return (panel = shown.item(u"community-settings-panel"_s)) != nullptr; }));
      // On its way in it stands further towards the end side than where it comes to rest.
      const qreal rest = language == u"fa" ? 0 : 1200 - 400;
      const QPointF early = panel->mapToScene(QPointF(0, 0));
      QVERIFY2(language == u"fa" ? early.x() <= rest : early.x() >= rest,
               qPrintable(QString::number(early.x())));
      QVERIFY(
          s.w->waitUntil([&] { return qAbs(panel->mapToScene(QPointF(0, 0)).x() - rest) < 1; }));
      QCOMPARE(panel->width(), 400.0);
      QVERIFY(s.w->waitUntil([&] { return shown.item(u"roomInfoPage"_s) != nullptr; }));
      sheet << shown.shot();
      const int asked = previewsAsked(*s.w, kWalks);
      // A tap on the barrier, at the other side of the window.
      QTest::mouseClick(&shown.window, Qt::LeftButton, Qt::NoModifier,
                        QPoint(language == u"fa" ? 1100 : 100, 400));
      QVERIFY(s.w->waitUntil([&] { return shown.item(u"community-settings-panel"_s) == nullptr; }));
      QVERIFY(s.w->waitUntil([&] { return previewsAsked(*s.w, kWalks) > asked; }));
    }
    keepSheet(sheet, 2, u"room-profile-settings-wide-"_s + language);
  }

  // Narrow: the information page pushed; going back reads the preview again.
  void settingsNarrow()
  {
    RoomShown s = roomWindow(u"en"_s, ThemeChoice::light, true);
    HostOnScreen shown(*s.w, {700, 800}, roomPage(kWalks), kImport);
    QVERIFY(s.w->waitUntil([&] { return shown.item(u"community-settings"_s) != nullptr; }));
    const int depth = s.w->navigator().depth();
    shown.click(shown.item(u"community-settings"_s));
    QVERIFY(s.w->waitUntil([&] { return s.w->navigator().depth() > depth; }));
    QVERIFY(!shown.item(u"community-settings-panel"_s));
    QVERIFY(s.w->waitUntil([&] { return shown.item(u"roomInfoPage"_s) != nullptr; }));
    const int asked = previewsAsked(*s.w, kWalks);
    s.w->navigator().pop();
    QVERIFY(s.w->waitUntil([&] { return previewsAsked(*s.w, kWalks) > asked; }));
  }

  // Join turns into Joined once the preview read after the join says so.
  void joinTurnsJoined()
  {
    RoomShown s = roomWindow(u"en"_s, ThemeChoice::light);
    HostOnScreen shown(*s.w, {700, 800}, roomPage(kReaders), kImport);
    QVERIFY(s.w->waitUntil([&] { return shown.item(u"profile-follow"_s) != nullptr; }));
    shown.click(shown.item(u"profile-follow"_s));
    QVERIFY(s.w->waitUntil([&] { return shown.item(u"profile-following"_s) != nullptr; }));
    QVERIFY(s.explore->follows(kReaders));
  }

  // A community reached through its public preview shows its community page.
  void previewShowsCommunity()
  {
    RoomShown s = roomWindow(u"en"_s, ThemeChoice::light);
    PublicWorld pub(s.w->world);
    pub.addPublicRoom({{"id", kReaders}, {"type", "community"}, {"name", "Readers"}});
    HostOnScreen shown(*s.w, {700, 800},
                       "PublicRoomPreview { anchors.fill: parent; roomId: 31\n"
                       "  communityPage: Component { Loader {\n"
                       "    source: \"qrc:/Quorel/Features/Explore/CommunityPage.qml\"\n"
                       "    onLoaded: item.roomId = 31 } } }",
                       "import Quorel.Features.Preview");
    QVERIFY(s.w->waitUntil([&] { return shown.item(u"communityPage"_s) != nullptr; }));
    QVERIFY(s.w->waitUntil([&] { return shown.item(u"community-new-post"_s) != nullptr; }));
  }
};

QTEST_MAIN(TestRoomViews)
#include "tst_room_views.moc"
