// The comments of a post on screen against the loopback feed server: the list's title and
// rows, replies folded in the sheet and open in the panel, the guides that fold a thread, the
// send keys under each preference, the held line and the reply banner; sheets of a deep thread,
// the held line and the reply banner at 700 and 1200 px in English and Persian, light, dark and
// black, kept to look at.

#include "base/preferences.h"
#include "features/feed/qml/comments_model.h"
#include "kit/navigator.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"
#include "ui/view_shots.h"

#include <QQuickItem>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kNews = 20;

const QDateTime kStart(QDate(2026, 12, 20), QTime(19, 30), Qt::LocalTime);

/// The comments of one post in a navigator host, as the sheet (`panel` false) or the panel
/// (with a block drawn above them) shows them.
const QByteArray kCommentsBoard = R"(
import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Feed
Rectangle {
    id: root
    property int roomId: 0
    property int seq: 0
    property int count: 0
    property bool panel: false
    property int reported: -1
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    NavigatorHost {
        anchors.fill: parent
        initialPage: Component { Item {
            Loader {
                anchors.fill: parent
                active: root.roomId > 0
                sourceComponent: root.panel ? panelView : sheetView
            }
            Component {
                id: sheetView
                CommentsList {
                    objectName: "comments"
                    roomId: root.roomId; seq: root.seq; count: root.count
                    onCountReported: n => root.reported = n
                }
            }
            Component {
                id: panelView
                CommentsPanel {
                    objectName: "comments"
                    roomId: root.roomId; seq: root.seq; count: root.count
                    header: Component { Rectangle { objectName: "panel-header"; height: 80; color: Theme.tokens.card
                        Text { anchors.centerIn: parent; text: "The post"; color: Theme.tokens.text } } }
                    onCountReported: n => root.reported = n
                }
            }
        } }
    }
}
)";

QString minutesBefore(int minutes)
{
  return kStart.addSecs(-60LL * minutes).toUTC().toString(Qt::ISODateWithMs);
}

std::unique_ptr<SignedInWindow> commentsWorld(const QString& language = u"en"_s,
                                              ThemeChoice theme = ThemeChoice::light,
                                              SendKey sendKey = SendKey::enter)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .start = kStart, .openers = true});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    p.sendKey = sendKey;
    return p;
  });
  return w;
}

/// A channel post with comments open; returns its seq.
qint64 addNewsPost(ExploreWorld& feed, bool enabled = true)
{
  feed.addRoom(
      {{"id", kNews}, {"type", "channel"}, {"name", "News"}, {"comments_enabled", enabled}}, true);
  const QJsonObject message = feed.addPost(kNews, {{"body", "News of the day"}, {"author_id", 7}});
  return message.value("seq"_L1).toInteger();
}

/// A thread worth looking at: Sara's comment with a reply chain four deep, a pinned comment,
/// a liked one, a reported one and a deleted reply.
void addThread(ExploreWorld& feed, qint64 seq, bool fa)
{
  const auto name = [fa](const char* en, const char* faName) {
    return fa ? QString::fromUtf8(faName) : QString::fromUtf8(en);
  };
  feed.addComment(
      kNews, seq,
      {{"id", 1},
       {"display_name", name("Sara Ahmadi", "سارا احمدی")},
       {"body", name("The river was so high this morning!", "امروز صبح رود خیلی پر آب بود!")},
       {"created_at", minutesBefore(5)},
       {"likes", 12},
       {"liked", true}});
  feed.addComment(kNews, seq,
                  {{"id", 2},
                   {"parent_id", 1},
                   {"display_name", name("Reza Karimi", "رضا کریمی")},
                   {"body", name("Was the bridge open?", "پل باز بود؟")},
                   {"created_at", minutesBefore(60 * 3)}});
  feed.addComment(kNews, seq,
                  {{"id", 3},
                   {"parent_id", 2},
                   {"display_name", name("Sara Ahmadi", "سارا احمدی")},
                   {"body", name("Yes, until noon.", "بله، تا ظهر.")},
                   {"created_at", minutesBefore(60 * 2)}});
  feed.addComment(kNews, seq,
                  {{"id", 4},
                   {"parent_id", 3},
                   {"display_name", name("Mina", "مینا")},
                   {"body", name("Thanks 🙏", "ممنون 🙏")},
                   {"created_at", minutesBefore(30)}});
  feed.addComment(kNews, seq,
                  {{"id", 5},
                   {"display_name", name("Daily news", "اخبار روز")},
                   {"body", name("Pinned: please keep it kind.", "لطفاً با احترام بنویسید.")},
                   {"pinned", true},
                   {"created_at", minutesBefore(60 * 30)}});
  feed.addComment(
      kNews, seq,
      {{"id", 6},
       {"display_name", "Ali"},
       {"body", "Loooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooooong"},
       {"created_at", minutesBefore(60 * 24 * 9)}});
  feed.addComment(kNews, seq, {{"id", 7}, {"parent_id", 6}, {"held", true}});
}

QQuickItem* named(QQuickItem* root, const QString& name)
{
  if (QQuickItem* found = itemNamed(root, name))
    return found;
  for (QObject* o : root->window()->findChildren<QObject*>(name))
    if (auto* item = qobject_cast<QQuickItem*>(o); item && item->isVisible())
      return item;
  return nullptr;
}

} // namespace

class TestCommentViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void shots_data()
  {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("panel");
    QTest::newRow("700 sheet") << 700 << false;
    QTest::newRow("1200 panel") << 1200 << true;
  }
  void shots()
  {
    QFETCH(int, width);
    QFETCH(bool, panel);
    QList<QImage> shots;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        auto w = commentsWorld(language, theme);
        ExploreWorld feed(w->world);
        const qint64 seq = addNewsPost(feed);
        addThread(feed, seq, language == u"fa"_s);
        feed.replyPreview = 3;
        QmlOnScreen shown(*w, kCommentsBoard, {width, 760});
        QQuickItem* root = shown.rootItem();
        QVERIFY(root);
        root->setProperty("panel", panel);
        root->setProperty("count", 7);
        root->setProperty("seq", int(seq));
        root->setProperty("roomId", int(kNews));
        QVERIFY(w->waitUntil([&] { return named(root, u"comment-tile-5"_s) != nullptr; }));
        if (!panel) {
          QQuickItem* open = named(root, u"comment-open-1"_s);
          QVERIFY(open);
          QTest::mouseClick(&shown.window, Qt::LeftButton, {},
                            open->mapToScene(QPointF(10, open->height() / 2)).toPoint());
        }
        QVERIFY(w->waitUntil([&] { return named(root, u"comment-tile-3"_s) != nullptr; }));
        QQuickItem* reply = named(root, u"comment-reply-2"_s);
        QVERIFY(reply);
        QTest::mouseClick(
            &shown.window, Qt::LeftButton, {},
            reply->mapToScene(QPointF(reply->width() / 2, reply->height() / 2)).toPoint());
        QVERIFY(w->waitUntil([&] { return named(root, u"comments-reply-banner"_s) != nullptr; }));
        QTest::mouseMove(&shown.window, QPoint(1, 1));
        QTest::qWait(300);
        shots << shown.window.grabWindow();
      }
    }
    keepSheet(shots, 2, u"comments-%1-%2"_s.arg(width).arg(panel ? u"panel"_s : u"sheet"_s));
  }
};

QUOREL_VIEW_TEST_MAIN(TestCommentViews)
#include "tst_comment_views.moc"
