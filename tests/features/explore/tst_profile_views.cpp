// A person's profile page on screen, in English and Persian, light, dark and black, 700 and
// 1200 px wide: a person with a personal channel (its tabs, the bio folded and opened), one
// without a channel, the user's own page, a compact width and the follow menu; sheets of
// screenshots to look at.

#include "await.h"
#include "base/preferences.h"
#include "features/chatpicker/picker_on_screen.h"
#include "features/chatpicker/qml/chat_picker_model.h"
#include "features/explore/qml/person_profile_model.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"
#include "support/worlds/info_world.h"
#include "ui/view_shots.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// Puts the real profile page on screen over a seeded window and checks it by the names of its
// items and the texts it shows. profileWindow() prepares people, channel, posts and theme,
// pageOf() writes the QML for one person, and HostOnScreen shows it. A test first waits until
// something expected is there, and only then checks what must be absent, clicks or takes a
// picture. Most tests repeat this for each language with a fresh window and gather the pictures
// into one sheet.
constexpr qint64 kMina = 46;
constexpr qint64 kKian = 48;

// The adjacent pieces join into one text with two line breaks. Like the English one it has three
// paragraphs, more than the two lines a folded bio takes, so the "more" link has to appear in
// either language.
const char kFaBio[] = "طراح رابط کاربری در تهران. "
                      "عاشق کوه، سفر و عکاسی "
                      "از شهرهای کوچک.\n"
                      "هر هفته یک طرح تازه "
                      "اینجا می‌گذارم و از نظر "
                      "شما خوشحال می‌شوم.\n"
                      "برای همکاری پیام بدهید.";
const char kEnBio[] =
    "Interface designer in Tehran. I love mountains, travel and photos of small towns.\n"
    "A new sketch here every week; tell me what you think.\n"
    "Write for work together.";

// Members are destroyed in reverse order, so both worlds go before the window whose server world
// they were built on. Being held by pointer, the window keeps its address when the struct is
// returned or moved.
struct ProfileShown
{
  std::unique_ptr<SignedInWindow> w;
  std::unique_ptr<InfoWorld> info;
  std::unique_ptr<ExploreWorld> explore;
};

ProfileShown profileWindow(const QString& language, ThemeChoice theme, bool following = false)
{
  ProfileShown s;
  s.w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  SignedInWindow& w = *s.w;
  // The theme is set before any page exists, so the page is built in it from the start.
  w.scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  s.info = std::make_unique<InfoWorld>(w.world);
  s.explore = std::make_unique<ExploreWorld>(w.world);
  const bool fa = language == u"fa";
  // The direct chat brings Mina's local row, whose online flag lights the dot.
  w.world.addRoom({{"id", 73},
                   {"type", "dm"},
                   {"name", "Mina"},
                   {"peer_id", kMina},
                   {"peer_name", fa ? "مینا" : "Mina"}});
  // Works together with the direct chat above: the chat gives Mina a local row, and this sets the
  // online state shown on her avatar.
  w.world.setOnline(kMina, true);
  s.info->setProfile(kMina, {{"display_name", fa ? "مینا کریمی" : "Mina Karimi"},
                             {"username", "mina"},
                             {"verified", "blue"},
                             {"note", fa ? "در نمایشگاه دیدمش" : "Met at the book fair"},
                             {"bio", fa ? kFaBio : kEnBio}});
  // One story not seen yet: the gradient ring round Mina's avatar.
  s.info->setStories(kMina, {QJsonObject{{"id", 5}, {"user_id", kMina}}});
  // Kian has closed messages and no channel record, so his page has neither a message nor a follow
  // button to show.
  s.info->setProfile(kKian, {{"display_name", fa ? "کیان مرادی" : "Kian Moradi"},
                             {"username", "kian"},
                             {"messages_closed", true}});
  s.info->setProfile(SignedInWindow::kMe, {{"display_name", fa ? "من" : "Me"},
                                           {"username", "me"},
                                           {"bio", fa ? "سلام!" : "Hello there!"}});
  // The same following value goes here and to the explore room below, so that the channel record
  // and the room agree.
  w.world.setUserChannel(kMina, {{"room_id", 80},
                                 {"followers", 1240},
                                 {"posts", 3},
                                 {"following_count", 87},
                                 {"following", following}});
  s.explore->addRoom(
      {{"id", 80}, {"name", fa ? "مینا کریمی" : "Mina Karimi"}, {"personal_of", kMina}}, following);
  s.explore->addPost(80,
                     {{"body", fa ? "طرح تازه‌ی این هفته: صفحه‌ی ورود."
                                  : "This week's sketch: the sign-in page."}});
  s.explore->addPost(80, {{"body", fa ? "از سفر شمال برگشتم." : "Back from the north."}});
  // Awaited, so that the rooms, the direct chat among them, are in the local rows before a page is
  // shown.
  await(w.repo()->refreshRooms());
  return s;
}

// For example pageOf(46) gives "PersonProfilePage { anchors.fill: parent; userId: 46 }", and own
// adds "; ownTab: true" before the closing brace.
QByteArray pageOf(qint64 user, bool own = false)
{
  return "PersonProfilePage { anchors.fill: parent; userId: " + QByteArray::number(user) +
         (own ? "; ownTab: true" : "") + " }";
}

const QByteArray kImport = "import Quorel.Features.Explore";

/// The visible texts under `root` that read `text`.
int textsReading(QQuickItem* root, const QString& text)
{
  // The match is exact, so a longer label that contains the text does not count. An item without a
  // text property reads as an empty string. Children are visited even under a hidden item but add
  // nothing there, since isVisible() is false when a parent is hidden.
  int n = root->isVisible() && root->property("text").toString() == text ? 1 : 0;
  for (QQuickItem* child : root->childItems())
    n += textsReading(child, text);
  return n;
}

} // namespace

// Every combination of language and theme gets its own window, so nothing opened or scrolled in
// one picture carries over into the next.
class TestProfileViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // Each page in both languages and the three themes, with what must show and what must not.
  void pages_data()
  {
    QTest::addColumn<qint64>("user");
    QTest::addColumn<bool>("own");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("shownNames");
    QTest::addColumn<QStringList>("hiddenNames");
    const QStringList tabs{u"profile-tab-posts"_s, u"profile-tab-replies"_s,
                           u"profile-tab-reposts"_s, u"profile-tab-media"_s};
    QTest::newRow("person with tabs 700")
        << kMina << false << 700
        << (tabs + QStringList{u"profile-follow"_s, u"person-message"_s, u"bio-more"_s,
                               u"profileNote"_s, u"profileOnline"_s, u"person-menu"_s,
                               u"profileStoryRing"_s})
        << QStringList{u"profile-settings"_s, u"profileNothingYet"_s};
    QTest::newRow("person with tabs 1200")
        << kMina << false << 1200 << (tabs + QStringList{u"profile-follow"_s})
        << QStringList{u"profile-settings"_s};
    // Kian is the opposite of the first row: the "nothing yet" text, which must be absent for
    // Mina, has to show here, while tabs, buttons and story ring must be gone.
    QTest::newRow("no channel 700") << kKian << false << 700 << QStringList{u"profileNothingYet"_s}
                                    << QStringList{u"profile-follow"_s, u"person-message"_s,
                                                   u"profile-tab-posts"_s, u"profileStoryRing"_s};
    QTest::newRow("own 700") << SignedInWindow::kMe << true << 700
                             << QStringList{u"profile-settings"_s, u"person-edit"_s}
                             << QStringList{u"profileNote"_s, u"person-message"_s};
    QTest::newRow("own 1200") << SignedInWindow::kMe << true << 1200
                              << QStringList{u"profile-settings"_s, u"person-edit"_s}
                              << QStringList{u"profileNote"_s};
    // 380 is below the 420 from which the message button gets its icon; both buttons must still be
    // there.
    QTest::newRow("compact 380") << kMina << false << 380
                                 << QStringList{u"profile-follow"_s, u"person-message"_s}
                                 << QStringList{};
  }
  void pages()
  {
    QFETCH(qint64, user);
    QFETCH(bool, own);
    QFETCH(int, width);
    QFETCH(QStringList, shownNames);
    QFETCH(QStringList, hiddenNames);
    QList<QImage> sheet;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
        // Declared before the host, so the page on screen is taken down before the window and its
        // worlds.
        ProfileShown s = profileWindow(language, theme);
        HostOnScreen shown(*s.w, {width, 900}, pageOf(user, own), kImport);
        // All expected items have to be there at the same moment. This also makes the next check
        // mean something: on a page that is still loading, the hidden items would be missing
        // anyway.
        QVERIFY(s.w->waitUntil([&] {
          for (const QString& name : shownNames)
            if (!shown.item(name))
              return false;
          return true;
        }));
        for (const QString& name : hiddenNames)
          QVERIFY2(!shown.item(name), qPrintable(name));
        sheet << shown.shot();
      }
    }
    // Six pictures, light, dark and black for English and then for Persian. The row's tag becomes
    // the name, so "own 700" is kept as "person-profile-own-700".
    keepSheet(sheet, 3,
              u"person-profile-"_s +
                  QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
  }

  // The bio folded, then opened by a tap on it.
  void bioOpens()
  {
    QList<QImage> sheet;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
        ProfileShown s = profileWindow(language, theme);
        HostOnScreen shown(*s.w, {700, 700}, pageOf(kMina), kImport);
        QVERIFY(s.w->waitUntil([&] { return shown.item(u"bio-more"_s) != nullptr; }));
        QQuickItem* bio = shown.item(u"profileBio"_s);
        QVERIFY(bio);
        // The height is copied as a number before the click, because the item itself grows when
        // the bio opens.
        const qreal folded = bio->height();
        sheet << shown.shot();
        shown.click(shown.item(u"bio-more"_s));
        // The link has to go first and the height to grow after it; the second picture is taken
        // only when both have happened, so it shows the opened bio.
        QVERIFY(s.w->waitUntil([&] { return shown.item(u"bio-more"_s) == nullptr; }));
        QVERIFY(s.w->waitUntil([&] { return shown.item(u"profileBio"_s)->height() > folded; }));
        sheet << shown.shot();
      }
    }
    keepSheet(sheet, 4, u"person-profile-bio"_s);
  }

  // The Following button opens the follow menu: a personal channel offers only Unfollow.
  void followMenu()
  {
    QList<QImage> sheet;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      // Following is set, so the page shows the Following button, which opens the menu, and not
      // Follow.
      ProfileShown s = profileWindow(language, ThemeChoice::light, true);
      HostOnScreen shown(*s.w, {700, 800}, pageOf(kMina), kImport);
      QVERIFY(s.w->waitUntil([&] { return shown.item(u"profile-following"_s) != nullptr; }));
      QTest::qWait(100);
      shown.click(shown.item(u"profile-following"_s));
      const QString unfollow = language == u"fa" ? u"دنبال نکردن"_s : u"Unfollow"_s;
      const QString open = language == u"fa" ? u"باز کردن کانال"_s : u"Open channel"_s;
      // The menu is known to be open once "Unfollow" can be read. Only then does it say something
      // that "Open channel" is not there; before the click it would be missing as well.
      QVERIFY(
          s.w->waitUntil([&] { return textsReading(shown.window.contentItem(), unfollow) > 0; }));
      QCOMPARE(textsReading(shown.window.contentItem(), open), 0);
      QTest::qWait(300);
      sheet << shown.shot();
    }
    keepSheet(sheet, 2, u"person-profile-follow-menu"_s);
  }

  // Share: the person's link goes to each chat picked, one after the other, then "Sent".
  void shareToTwoChats()
  {
    ProfileShown s = profileWindow(u"en"_s, ThemeChoice::light);
    SignedInWindow& w = *s.w;
    w.world.addRoom({{"id", 75}, {"type", "group"}, {"name", "Studio"}, {"role", "member"}});
    w.world.addRoom({{"id", 76}, {"type", "group"}, {"name", "Family"}, {"role", "member"}});
    // A second refresh, since the one in profileWindow() ran before these two groups were added
    // and the picker would not find them in the local rows.
    await(w.repo()->refreshRooms());
    w.scope.read(toastsProvider).addHost();
    HostOnScreen shown(w, {700, 800}, pageOf(kKian), kImport);
    QQuickItem* page = nullptr;
    QVERIFY(w.waitUntil([&] { return (page = shown.item(u"personProfilePage"_s)) != nullptr; }));
    // The page's own model is taken from its property, so share() below acts on the very page that
    // is shown. A property of another type would give null and stop at the check.
    auto* person = page->property("model").value<PersonProfileModel*>();
    QVERIFY(person);
    QVERIFY(w.waitUntil([&] { return !person->waiting(); }));
    person->share();
    // The first row shows that the picker is up. The list is looked up only afterwards, because
    // first() must not be called on an empty result.
    QVERIFY(w.waitUntil([&] { return shown.item(u"pickerRow"_s) != nullptr; }));
    auto* picker =
        qobject_cast<ChatPickerModel*>(itemsNamed(shown.window.contentItem(), u"pickerList"_s)
                                           .first()
                                           ->property("model")
                                           .value<QObject*>());
    QVERIFY(picker);
    picker->toggle(75);
    picker->toggle(76);
    shown.click(shown.item(u"send"_s));
    // The toast is awaited before the messages are counted, as it comes after both have gone out.
    QVERIFY(w.waitUntil([&] { return w.scope.read(toastsProvider).message() == u"Sent"_s; }));
    for (const qint64 room : {75, 76}) {
      const QList<TestRequest> sent =
          w.server.requestsTo("POST", u"/api/v1/rooms/%1/messages"_s.arg(room));
      QCOMPARE(sent.size(), 1);
      // The body has to carry Kian's id, 48, which ties the link sent to the person whose page was
      // shared.
      QVERIFY(sent.first().jsonObject().value("body").toString().contains(u"48"_s));
    }
  }
};

QTEST_MAIN(TestProfileViews)
#include "tst_profile_views.moc"
