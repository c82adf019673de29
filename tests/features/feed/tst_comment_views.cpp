// The comments of a post on screen against the loopback feed server: the list's title and
// rows, replies folded in the sheet and open in the panel, the guides that fold a thread, the
// send keys under each preference, the held line and the reply banner; sheets of a deep thread,
// the held line and the reply banner at 700 and 1200 px in English and Persian, light, dark and
// black, kept to look at.

#include "base/preferences.h"
#include "chat/chat_repository.h"
#include "features/feed/qml/comments_model.h"
#include "features/feed/show_comments.h"
#include "kit/navigator.h"
#include "kit/qml/nav_object.h"
#include "store/records.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"
#include "ui/view_shots.h"

#include "await.h"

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
    property bool write: false
    property int reported: -1
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    onWidthChanged: Nav.windowWidth = width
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
                    roomId: root.roomId; seq: root.seq; count: root.count; write: root.write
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

/// The first item named `name` shown in the window of `root` (a list's header, sections and
/// footer included).
QQuickItem* shownNamed(QQuickItem* item, const QString& name)
{
  if (!item->isVisible())
    return nullptr;
  if (item->objectName() == name)
    return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* found = shownNamed(child, name))
      return found;
  return nullptr;
}

QQuickItem* named(QQuickItem* root, const QString& name)
{
  return shownNamed(root->window()->contentItem(), name);
}

/// Types `text` (Latin letters) into the window's focused item, key by key.
void typeInto(QWindow* window, const QString& text)
{
  for (const QChar c : text)
    QTest::keyClick(window, c.toLatin1());
}

QPoint centreOf(QQuickItem* item)
{
  return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

/// The comments of the news post on screen, as the sheet or the panel shows them.
struct CommentsOnScreen
{
  explicit CommentsOnScreen(const QString& language = u"en"_s, SendKey sendKey = SendKey::enter,
                            bool enabled = true)
      : w(commentsWorld(language, ThemeChoice::light, sendKey))
      , feed(w->world)
  {
    seq = addNewsPost(feed, enabled);
  }
  /// Shows the comments; returns whether the first page is in.
  bool show(bool panel = false, int count = 0, bool write = false, QSize size = {700, 700})
  {
    shown = std::make_unique<QmlOnScreen>(*w, kCommentsBoard, size);
    root = shown->rootItem();
    if (!root)
      return false;
    root->setProperty("panel", panel);
    root->setProperty("count", count);
    root->setProperty("write", write);
    root->setProperty("seq", int(seq));
    root->setProperty("roomId", int(kNews));
    return w->waitUntil([&] {
      CommentsModel* m = model();
      return m && !m->first() && !m->loading();
    });
  }
  /// Shows the board without comments of its own: the window's navigator on screen.
  bool host(QSize size = {700, 700})
  {
    shown = std::make_unique<QmlOnScreen>(*w, kCommentsBoard, size);
    root = shown->rootItem();
    return root != nullptr;
  }
  /// The sheet's comments once its first page is in.
  CommentsModel* sheetModel()
  {
    CommentsModel* m = nullptr;
    (void)w->waitUntil([&] {
      QQuickItem* sheet = item(u"comments-sheet"_s);
      m = sheet ? sheet->property("model").value<CommentsModel*>() : nullptr;
      return m && !m->first();
    });
    return m;
  }
  /// Drags the sheet's handle by `dy` pixels in small slow steps.
  void dragHandle(double dy)
  {
    QQuickItem* handle = item(u"comments-handle"_s);
    QVERIFY(handle);
    const QPoint from = centreOf(handle);
    QTest::mousePress(&shown->window, Qt::LeftButton, {}, from);
    const int steps = 20;
    for (int i = 1; i <= steps; ++i) {
      QTest::mouseMove(&shown->window, from + QPoint(0, int(dy * i / steps)), 20);
    }
    QTest::qWait(120);
    QTest::mouseRelease(&shown->window, Qt::LeftButton, {}, from + QPoint(0, int(dy)), 20);
  }
  QQuickItem* list() const { return named(root, u"comments"_s); }
  CommentsModel* model() const
  {
    QQuickItem* l = list();
    return l ? l->property("model").value<CommentsModel*>() : nullptr;
  }
  QQuickItem* item(const QString& name) const { return named(root, name); }
  bool waitFor(const QString& name)
  {
    return w->waitUntil([&] { return item(name) != nullptr; });
  }
  void click(QQuickItem* item)
  {
    QTest::mouseClick(&shown->window, Qt::LeftButton, {}, centreOf(item));
  }
  /// The link rows' and tiles' names shown, in order, as "<what>-<id>".
  QStringList rows() const
  {
    QStringList out;
    CommentsModel* m = model();
    for (int i = 0; m && i < m->rowCount(); ++i)
      out << m->data(m->index(i), CommentsModel::WhatRole).toString() + u'-' +
                 m->data(m->index(i), CommentsModel::CommentIdRole).toString();
    return out;
  }

  std::unique_ptr<SignedInWindow> w;
  ExploreWorld feed;
  qint64 seq = 0;
  std::unique_ptr<QmlOnScreen> shown;
  QQuickItem* root = nullptr;
};

} // namespace

class TestCommentViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void theTitleReadsTheCount_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("comments");
    QTest::addColumn<QString>("title");
    QTest::newRow("none") << u"en"_s << 0 << u"Comments"_s;
    QTest::newRow("one") << u"en"_s << 1 << u"1 comments"_s;
    QTest::newRow("twelve") << u"en"_s << 12 << u"12 comments"_s;
    QTest::newRow("none fa") << u"fa"_s << 0 << u"نظرها"_s;
    QTest::newRow("three fa") << u"fa"_s << 3 << u"۳ نظر"_s;
  }
  void theTitleReadsTheCount()
  {
    QFETCH(QString, language);
    QFETCH(int, comments);
    QFETCH(QString, title);
    CommentsOnScreen t(language);
    for (int id = 1; id <= comments; ++id)
      t.feed.addComment(kNews, t.seq, {{"id", id}});
    QVERIFY(t.show(false, comments));
    QVERIFY(t.waitFor(u"comments-title"_s));
    QCOMPARE(t.item(u"comments-title"_s)->property("text").toString(), title);
    QCOMPARE(t.item(u"comments-empty"_s) != nullptr, comments == 0);
  }

  void theSheetFoldsRepliesThePanelOpensThem()
  {
    for (const bool panel : {false, true}) {
      CommentsOnScreen t;
      t.feed.replyPreview = 3;
      t.feed.addComment(kNews, t.seq, {{"id", 1}});
      for (qint64 id = 2; id <= 4; ++id)
        t.feed.addComment(kNews, t.seq, {{"id", id}, {"parent_id", 1}});
      QVERIFY(t.show(panel, 4));
      if (!panel) {
        QVERIFY(t.waitFor(u"comment-open-1"_s));
        QCOMPARE(t.item(u"comment-open-1"_s)->property("text").toString(), u"View 3 replies"_s);
        QVERIFY(!t.item(u"comment-tile-2"_s));
        t.click(t.item(u"comment-open-1"_s));
        QVERIFY(t.waitFor(u"comment-close-1"_s));
        QCOMPARE(t.item(u"comment-close-1"_s)->property("text").toString(), u"Hide replies"_s);
        QCOMPARE(t.rows(), (QStringList{u"comment-1"_s, u"comment-2"_s, u"comment-3"_s,
                                        u"comment-4"_s, u"close-1"_s}));
        t.click(t.item(u"comment-close-1"_s));
        QVERIFY(t.waitFor(u"comment-open-1"_s));
        QCOMPARE(t.rows(), (QStringList{u"comment-1"_s, u"open-1"_s}));
      } else {
        QVERIFY(t.waitFor(u"comment-tile-4"_s));
        QCOMPARE(t.rows(),
                 (QStringList{u"comment-1"_s, u"comment-2"_s, u"comment-3"_s, u"comment-4"_s}));
        QVERIFY(!t.item(u"comment-close-1"_s));
      }
    }
  }

  void thePanelsHeaderStaysInViewWhileTheUserDoesNotScroll()
  {
    CommentsOnScreen t;
    for (qint64 id = 1; id <= 15; ++id)
      t.feed.addComment(kNews, t.seq, {{"id", id}});
    QVERIFY(t.show(true, 15, false, {700, 500}));
    QVERIFY(t.waitFor(u"comment-reply-15"_s));
    t.click(t.item(u"comment-reply-15"_s));
    QVERIFY(t.waitFor(u"comments-reply-banner"_s));
    QTest::qWait(100);
    QQuickItem* header = t.item(u"panel-header"_s);
    QVERIFY(header);
    QCOMPARE(header->mapToScene(QPointF(0, 0)).y(), 0.0);
    QQuickItem* title = t.item(u"comments-title"_s);
    QVERIFY(title);
    QCOMPARE(title->mapToScene(QPointF(0, 0)).y(), 80.0);
  }

  void theTopGuideFoldsTheWholeThread()
  {
    CommentsOnScreen t;
    t.feed.replyPreview = 3;
    t.feed.addComment(kNews, t.seq, {{"id", 1}});
    t.feed.addComment(kNews, t.seq, {{"id", 2}, {"parent_id", 1}});
    t.feed.addComment(kNews, t.seq, {{"id", 3}, {"parent_id", 2}});
    QVERIFY(t.show(false, 3));
    QVERIFY(t.waitFor(u"comment-open-1"_s));
    t.click(t.item(u"comment-open-1"_s));
    QVERIFY(t.waitFor(u"comment-tile-3"_s));
    // The guide of the parent's level is named after the row; the top level's on the reply of
    // a reply folds the thread from its top.
    QVERIFY(t.item(u"fold-3"_s));
    QQuickItem* top = t.item(u"guide-0-3/comment"_s);
    QVERIFY(top);
    QCOMPARE(top->property("width").toDouble(), 18.0);
    t.click(top);
    QVERIFY(t.w->waitUntil([&] { return t.rows() == QStringList{u"comment-1"_s, u"open-1"_s}; }));
    QVERIFY(t.waitFor(u"comment-open-1"_s));
    QVERIFY(!t.item(u"comment-tile-3"_s));
  }

  void sendKeys_data()
  {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("sends");
    QTest::newRow("enter: Enter") << int(SendKey::enter) << int(Qt::NoModifier) << true;
    QTest::newRow("enter: Shift+Enter") << int(SendKey::enter) << int(Qt::ShiftModifier) << false;
    QTest::newRow("ctrl: Enter") << int(SendKey::ctrlEnter) << int(Qt::NoModifier) << false;
    QTest::newRow("ctrl: Ctrl+Enter")
        << int(SendKey::ctrlEnter) << int(Qt::ControlModifier) << true;
    QTest::newRow("ctrl: Meta+Enter") << int(SendKey::ctrlEnter) << int(Qt::MetaModifier) << true;
    QTest::newRow("ctrl: Shift+Enter")
        << int(SendKey::ctrlEnter) << int(Qt::ShiftModifier) << false;
  }
  void sendKeys()
  {
    QFETCH(int, mode);
    QFETCH(int, modifiers);
    QFETCH(bool, sends);
    CommentsOnScreen t(u"en"_s, SendKey(mode));
    QVERIFY(t.show());
    QQuickItem* field = t.item(u"comment-field"_s);
    QVERIFY(field);
    t.click(field);
    QVERIFY(t.w->waitUntil([&] { return field->hasActiveFocus(); }));
    typeInto(&t.shown->window, u"Hello"_s);
    QTest::keyClick(&t.shown->window, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    const QString path = u"/api/v1/rooms/%1/messages/%2/comments"_s.arg(kNews).arg(t.seq);
    if (sends) {
      QVERIFY(t.w->waitUntil([&] { return !t.w->server.requestsTo("POST", path).isEmpty(); }));
      QVERIFY(t.w->waitUntil([&] { return field->property("text").toString().isEmpty(); }));
      QCOMPARE(t.root->property("reported").toInt(), 1);
    } else {
      QCOMPARE(field->property("text").toString(), u"Hello\n"_s);
      QTest::qWait(100);
      QVERIFY(t.w->server.requestsTo("POST", path).isEmpty());
    }
  }

  void theFieldRefusesThe2001stCodePoint()
  {
    CommentsOnScreen t;
    QVERIFY(t.show());
    QQuickItem* field = t.item(u"comment-field"_s);
    QVERIFY(field);
    t.click(field);
    QVERIFY(t.w->waitUntil([&] { return field->hasActiveFocus(); }));
    // 1999 letters and an emoji (two UTF-16 units) make 2000 code points.
    const QString full = QString(1999, u'a') + u"😀"_s;
    field->setProperty("text", full);
    QCOMPARE(field->property("text").toString(), full);
    field->setProperty("cursorPosition", full.size());
    typeInto(&t.shown->window, u"b"_s);
    QCOMPARE(field->property("text").toString(), full);
    QCOMPARE(t.model()->text(), full);
  }

  void writeFocusesTheFieldOnlyWhenCommentsAreOn()
  {
    for (const bool enabled : {true, false}) {
      CommentsOnScreen t(u"en"_s, SendKey::enter, enabled);
      if (!enabled)
        t.feed.commentsClosed.insert({kNews, t.seq});
      t.feed.addComment(kNews, t.seq, {{"id", 1}});
      QVERIFY(t.show(false, 1, true));
      QCOMPARE(t.model()->enabled(), enabled);
      if (enabled) {
        QQuickItem* field = t.item(u"comment-field"_s);
        QVERIFY(field);
        QVERIFY(t.w->waitUntil([&] { return field->hasActiveFocus(); }));
      } else {
        QTest::qWait(100);
        QVERIFY(!t.item(u"comment-field"_s));
        QVERIFY(!t.item(u"send-comment"_s));
      }
    }
  }

  void theHeldLineShowsAndFoldsTheHeldReplies()
  {
    CommentsOnScreen t;
    t.feed.addComment(kNews, t.seq, {{"id", 1}});
    t.feed.addComment(kNews, t.seq, {{"id", 2}, {"parent_id", 1}, {"held", true}});
    QVERIFY(t.show(true, 2));
    QCOMPARE(t.model()->held(), 1);
    QVERIFY(t.waitFor(u"held-comments"_s));
    t.click(t.item(u"held-comments"_s));
    QVERIFY(t.w->waitUntil([&] { return t.model()->heldShown(); }));
    QVERIFY(t.waitFor(u"comment-tile-2"_s));
    t.click(t.item(u"held-comments"_s));
    QVERIFY(t.w->waitUntil([&] { return !t.model()->heldShown(); }));
    QVERIFY(t.w->waitUntil([&] { return !t.item(u"comment-tile-2"_s); }));
  }

  void theReplyBannerNamesTheAnsweredAndCancels()
  {
    CommentsOnScreen t;
    t.feed.addComment(kNews, t.seq, {{"id", 1}, {"display_name", "Sara"}});
    QVERIFY(t.show(false, 1));
    QVERIFY(t.waitFor(u"comment-reply-1"_s));
    QVERIFY(!t.item(u"comments-reply-banner"_s));
    t.click(t.item(u"comment-reply-1"_s));
    QVERIFY(t.waitFor(u"comments-reply-banner"_s));
    QQuickItem* field = t.item(u"comment-field"_s);
    QVERIFY(t.w->waitUntil([&] { return field->hasActiveFocus(); }));
    typeInto(&t.shown->window, u"Yes"_s);
    t.click(t.item(u"comments-reply-cancel"_s));
    QVERIFY(t.w->waitUntil([&] { return !t.item(u"comments-reply-banner"_s); }));
    QCOMPARE(field->property("text").toString(), QString());
  }

  void everyWayOfClosingTheSheetHandsBackTheCount_data()
  {
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << u"escape"_s;
    QTest::newRow("a tap on the barrier") << u"barrier"_s;
    QTest::newRow("a drag down") << u"snap"_s;
    QTest::newRow("a navigation elsewhere") << u"appGo"_s;
  }
  void everyWayOfClosingTheSheetHandsBackTheCount()
  {
    QFETCH(QString, how);
    CommentsOnScreen t;
    for (qint64 id = 1; id <= 3; ++id)
      t.feed.addComment(kNews, t.seq, {{"id", id}});
    QVERIFY(t.host());
    CommentsSheetFull full;
    full.setFull(true);
    std::optional<std::optional<qint64>> result;
    auto task = [](Scope& scope, qint64 seq, CommentsSheetFull* full,
                   std::optional<std::optional<qint64>>& out) -> QCoro::Task<> {
      ShowCommentsOptions options;
      options.full = full;
      out = co_await showComments(scope, kNews, seq, 1, options);
    }(t.w->scope, t.seq, &full, result);
    CommentsModel* m = t.sheetModel();
    QVERIFY(m);
    // The caller's 1 grows to the three comments loaded.
    QCOMPARE(m->count(), 3);
    if (how == u"escape"_s) {
      QTest::keyClick(&t.shown->window, Qt::Key_Escape);
    } else if (how == u"barrier"_s) {
      QTest::mouseClick(&t.shown->window, Qt::LeftButton, {}, QPoint(20, 20));
    } else if (how == u"snap"_s) {
      t.dragHandle(300);
    } else {
      t.w->scope.read(navObjectProvider).appGo(u"/"_s);
    }
    QVERIFY(t.w->waitUntil([&] { return result.has_value(); }));
    if (how == u"appGo"_s)
      QCOMPARE(*result, std::optional<qint64>());
    else
      QCOMPARE(*result, std::optional<qint64>(3));
    QVERIFY(!full.full());
    QVERIFY(t.w->waitUntil([&] { return !t.item(u"comments-sheet"_s); }));
  }

  void theHandleMovesTheSheetBetweenHalfAndFull()
  {
    CommentsOnScreen t;
    t.feed.addComment(kNews, t.seq, {{"id", 1}});
    QVERIFY(t.host({700, 800}));
    CommentsSheetFull full;
    std::optional<std::optional<qint64>> result;
    auto task = [](Scope& scope, qint64 seq, CommentsSheetFull* full,
                   std::optional<std::optional<qint64>>& out) -> QCoro::Task<> {
      ShowCommentsOptions options;
      options.full = full;
      out = co_await showComments(scope, kNews, seq, 1, options);
    }(t.w->scope, t.seq, &full, result);
    QVERIFY(t.sheetModel());
    QQuickItem* sheet = t.item(u"comments-sheet"_s);
    QQuickItem* card = t.item(u"comments-card"_s);
    QCOMPARE(sheet->property("size").toDouble(), 0.6);
    QCOMPARE(card->height(), 0.6 * sheet->height());
    // Slowly up to 0.9: full height.
    t.dragHandle(-0.3 * sheet->height());
    QVERIFY(t.w->waitUntil([&] { return sheet->property("size").toDouble() == 1.0; }));
    QVERIFY(full.full());
    // A tap at full height: half.
    QTest::mouseClick(&t.shown->window, Qt::LeftButton, {}, centreOf(t.item(u"comments-handle"_s)));
    QVERIFY(t.w->waitUntil([&] { return sheet->property("size").toDouble() == 0.6; }));
    QVERIFY(!full.full());
    // Slowly down to 0.5: back to half, the content laid out at 0.6 meanwhile.
    t.dragHandle(0.1 * sheet->height());
    QVERIFY(t.w->waitUntil([&] { return sheet->property("size").toDouble() == 0.6; }));
    QVERIFY(!result.has_value());
    QTest::keyClick(&t.shown->window, Qt::Key_Escape);
    QVERIFY(t.w->waitUntil([&] { return result.has_value(); }));
    QCOMPARE(*result, std::optional<qint64>(1));
  }

  void aChannelPostsCommentsBarOpensTheSheetAndANewCountIsCached()
  {
    CommentsOnScreen t;
    const QJsonObject message =
        t.feed.addPost(kNews, {{"body", "The river today"}, {"author_id", 7}, {"comments", 2}});
    const qint64 seq = message.value("seq"_L1).toInteger();
    for (qint64 id = 1; id <= 2; ++id)
      t.feed.addComment(kNews, seq, {{"id", id}});
    ChatRepository* repo = t.w->repo();
    const QByteArray chat = R"(
import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat
Rectangle {
    color: Theme.tokens.background
    onWidthChanged: Nav.windowWidth = width
    NavigatorHost {
        anchors.fill: parent
        initialPage: Component { ChatScreen { roomId: 20 } }
    }
}
)";
    t.shown = std::make_unique<QmlOnScreen>(*t.w, chat, QSize(700, 700));
    t.root = t.shown->rootItem();
    QVERIFY(t.root);
    QVERIFY(t.waitFor(u"bubbleComments"_s));
    t.click(t.item(u"bubbleComments"_s));
    CommentsModel* m = t.sheetModel();
    QVERIFY(m);
    QCOMPARE(m->roomId(), kNews);
    QCOMPARE(m->seq(), seq);
    QCOMPARE(m->count(), 2);
    // A comment written in the sheet raises the count the chat keeps.
    m->setText(u"Lovely"_s);
    m->send();
    QVERIFY(t.w->waitUntil([&] { return m->count() == 3; }));
    QTest::keyClick(&t.shown->window, Qt::Key_Escape);
    QVERIFY(t.w->waitUntil([&] {
      const std::optional<db::Message> row = await(repo->db().message(kNews, seq));
      return row && row->comments == 3;
    }));
  }

  void sheetShots_data()
  {
    QTest::addColumn<int>("width");
    QTest::newRow("700") << 700;
    QTest::newRow("1200") << 1200;
  }
  void sheetShots()
  {
    QFETCH(int, width);
    QList<QImage> shots;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        CommentsOnScreen t(language);
        t.w->scope.read(preferencesProvider).patch([&](Preferences p) {
          p.theme = theme;
          return p;
        });
        addThread(t.feed, t.seq, language == u"fa"_s);
        QVERIFY(t.host({width, 760}));
        auto task = showComments(t.w->scope, kNews, t.seq, 7);
        QVERIFY(t.sheetModel());
        QVERIFY(t.waitFor(u"comment-tile-5"_s));
        QTest::mouseMove(&t.shown->window, QPoint(1, 1));
        QTest::qWait(300);
        shots << t.shown->window.grabWindow();
        QTest::mouseClick(&t.shown->window, Qt::LeftButton, {},
                          centreOf(t.item(u"comments-handle"_s)));
        QQuickItem* sheet = t.item(u"comments-sheet"_s);
        QVERIFY(t.w->waitUntil([&] { return sheet->property("size").toDouble() == 1.0; }));
        QTest::qWait(100);
        shots << t.shown->window.grabWindow();
        QTest::keyClick(&t.shown->window, Qt::Key_Escape);
        QVERIFY(t.w->waitUntil([&] { return !t.item(u"comments-sheet"_s); }));
      }
    }
    keepSheet(shots, 4, u"comments-sheet-%1"_s.arg(width));
  }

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
