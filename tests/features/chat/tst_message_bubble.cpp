// The message bubbles on the chat page, driven as a person would, over the demo's showcase room
// (one message of every kind): where bubbles sit and how wide they get, avatars and corners of
// a run, the sections a message shows, gestures (swipe to answer on narrow windows, right
// click, taps in selection mode, the quick reaction's double click, retrying a failed
// message), the comments bar of a channel's posts, and sealed bodies never drawn as stored.
// The showcase is shot in both message styles, in English and Persian, light, dark and black.

#include "await.h"
#include "base/preferences.h"
#include "base/qml_scope.h"
#include "chat/chat_repository.h"
#include "chat_on_screen.h"
#include "demo_workspace.h"
#include "features/chat/message_window.h"
#include "features/chat/qml/bubble_frame.h"
#include "features/chat/qml/chat_view_model.h"
#include "shell/qml/app_main.h"
#include "store/app_db.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kShowcase = 27;
constexpr qint64 kChannel = 28;

/// The seq of the showcase message whose body is `body` (from the world's record).
qint64 seqOf(SignedInWindow& w, qint64 roomId, const QString& body)
{
  const QMap<qint64, QJsonObject> messages = w.world.messages(roomId);
  for (auto it = messages.cbegin(); it != messages.cend(); ++it)
    if (it->value("body").toString() == body)
      return it.key();
  return 0;
}

void setStyle(SignedInWindow& w, ThemeChoice theme, MessageStyle style, bool quick = false)
{
  w.scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    p.messageStyle = style;
    p.quickReaction = quick;
    return p;
  });
}

} // namespace

class TestMessageBubble : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void showcase_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<ThemeChoice>("theme");
    QTest::addColumn<MessageStyle>("style");
    QTest::newRow("en light bubbles") << u"en"_s << ThemeChoice::light << MessageStyle::bubbles;
    QTest::newRow("fa light bubbles") << u"fa"_s << ThemeChoice::light << MessageStyle::bubbles;
    QTest::newRow("en dark bubbles") << u"en"_s << ThemeChoice::dark << MessageStyle::bubbles;
    QTest::newRow("fa dark bubbles") << u"fa"_s << ThemeChoice::dark << MessageStyle::bubbles;
    QTest::newRow("fa black bubbles") << u"fa"_s << ThemeChoice::black << MessageStyle::bubbles;
    QTest::newRow("en light compact") << u"en"_s << ThemeChoice::light << MessageStyle::compact;
    QTest::newRow("fa dark compact") << u"fa"_s << ThemeChoice::dark << MessageStyle::compact;
  }

  // Own bubbles stay at the right end and others' at the left in both languages; the small
  // corner of a run's first message follows the reading direction; the avatar shows on the
  // first message of others' runs only.
  void placement_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("fa") << u"fa"_s;
  }
  void placement()
  {
    QFETCH(QString, language);
    const bool fa = language == u"fa";
    SignedInWindow w({.language = language, .openers = true});
    installBubbleShowcase(w.world, kShowcase, w.world.myId());
    ChatOnScreen page(w, kShowcase, QSize(1000, 900));
    QVERIFY(w.waitUntil([&] { return page.loaded(w.world.lastSeq(kShowcase)); }));
    const qint64 first = seqOf(w, kShowcase, u"Good morning! Here is every kind of message."_s);
    const qint64 second = seqOf(w, kShowcase, u"A second message from Sara, in the same run."_s);
    const qint64 mine = seqOf(w, kShowcase, u"Morning! This one is mine."_s);
    QVERIFY(first > 0 && second > 0 && mine > 0);

    QQuickItem* own = nullptr;
    QVERIFY(w.waitUntil([&] { return (own = page.bubble(mine)) != nullptr; }));
    QQuickItem* ownBox = ChatOnScreen::visibleNamed(own, u"bubbleBox"_s);
    QVERIFY(ownBox);
    QVERIFY(w.waitUntil([&] {
      const QRectF r = ownBox->mapRectToItem(own, QRectF(0, 0, ownBox->width(), ownBox->height()));
      return std::abs(r.right() - (own->width() - 12)) < 1;
    }));
    // An own run's first message: the small corner on the end side.
    auto* ownFrame = qobject_cast<BubbleFrame*>(ChatOnScreen::visibleNamed(own, u"bubbleFrame"_s));
    QVERIFY(ownFrame);
    QCOMPARE(ownFrame->property(fa ? "radiusTopLeft" : "radiusTopRight").toDouble(), 5.0);
    QCOMPARE(ownFrame->property(fa ? "radiusTopRight" : "radiusTopLeft").toDouble(), 18.0);

    QQuickItem* opener = nullptr;
    QVERIFY(w.waitUntil([&] { return (opener = page.bubble(first)) != nullptr; }));
    QQuickItem* box = ChatOnScreen::visibleNamed(opener, u"bubbleBox"_s);
    const QRectF r = box->mapRectToItem(opener, QRectF(0, 0, box->width(), box->height()));
    QCOMPARE(r.left(), 12.0 + 36 + 8);
    // An author without a photo: the initials, 36 pixels round, which open the author.
    QQuickItem* avatar = ChatOnScreen::visibleNamed(opener, u"bubbleAvatar"_s);
    QVERIFY(avatar);
    QCOMPARE(avatar->size(), QSizeF(36, 36));
    QCOMPARE(ChatOnScreen::texts(avatar), QStringList{u"S"_s});
    auto* frame = qobject_cast<BubbleFrame*>(ChatOnScreen::visibleNamed(opener, u"bubbleFrame"_s));
    QCOMPARE(frame->property(fa ? "radiusTopRight" : "radiusTopLeft").toDouble(), 5.0);
    QVERIFY(ChatOnScreen::texts(opener).contains(u"Sara"_s));

    QQuickItem* next = nullptr;
    QVERIFY(w.waitUntil([&] { return (next = page.bubble(second)) != nullptr; }));
    QVERIFY(!ChatOnScreen::visibleNamed(next, u"bubbleAvatar"_s));
    auto* plain = qobject_cast<BubbleFrame*>(ChatOnScreen::visibleNamed(next, u"bubbleFrame"_s));
    for (const char* corner :
         {"radiusTopLeft", "radiusTopRight", "radiusBottomLeft", "radiusBottomRight"})
      QCOMPARE(plain->property(corner).toDouble(), 18.0);
    // Every framed message of others names its sender, not only a run's first.
    QVERIFY(ChatOnScreen::texts(next).contains(u"Sara"_s));

    QSignalSpy authorTaps(opener, SIGNAL(authorTap()));
    QTest::mouseClick(&page.window, Qt::LeftButton, {}, page.centreOf(avatar));
    QCOMPARE(authorTaps.count(), 1);
  }

  // A long message is as wide as the window allows: (w - 340) x 0.45 above 1100 pixels, else
  // 0.85 w, within 220..640; a short one stays narrow.
  void widthLimit_data()
  {
    QTest::addColumn<int>("window");
    QTest::addColumn<double>("limit");
    QTest::newRow("1440") << 1440 << 495.0;
    QTest::newRow("1000") << 1000 << 640.0;
  }
  void widthLimit()
  {
    QFETCH(int, window);
    QFETCH(double, limit);
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", kShowcase}, {"name", "Wide"}});
    const qint64 longOne =
        w.world
            .addMessage(kShowcase, {{"author_id", 2}, {"body", QString(u"word "_s).repeated(200)}})
            .value("seq")
            .toInteger();
    const qint64 shortOne =
        w.world.addMessage(kShowcase, {{"author_id", 2}, {"body", "ok"}}).value("seq").toInteger();
    ChatOnScreen page(w, kShowcase, QSize(window, 700));
    QVERIFY(w.waitUntil([&] { return page.loaded(shortOne); }));
    QQuickItem* wide = nullptr;
    QVERIFY(w.waitUntil([&] { return (wide = page.bubble(longOne)) != nullptr; }));
    QQuickItem* box = ChatOnScreen::visibleNamed(wide, u"bubbleBox"_s);
    QVERIFY(w.waitUntil([&] { return std::abs(box->width() - limit) < 1; }));
    QQuickItem* narrow = page.bubble(shortOne);
    QVERIFY(narrow);
    QVERIFY(ChatOnScreen::visibleNamed(narrow, u"bubbleBox"_s)->width() < 150);
  }

  // Reaction chips take their own width in both reading directions: a bubble with two chips is
  // as wide in Persian as in English.
  void reactionsKeepTheWidth()
  {
    double widths[2] = {0, 0};
    for (int fa = 0; fa < 2; ++fa) {
      SignedInWindow w({.language = fa ? u"fa"_s : u"en"_s, .openers = true});
      installBubbleShowcase(w.world, kShowcase, w.world.myId());
      ChatOnScreen page(w, kShowcase, QSize(1000, 900));
      const qint64 seq = seqOf(w, kShowcase, u"Morning! This one is mine."_s);
      QVERIFY(w.waitUntil([&] { return page.loaded(seq); }));
      QQuickItem* bubble = nullptr;
      QVERIFY(w.waitUntil([&] { return (bubble = page.bubble(seq)) != nullptr; }));
      QVERIFY(w.waitUntil([&] {
        QQuickItem* chips = ChatOnScreen::visibleNamed(bubble, u"bubbleReactions"_s);
        return chips && chips->property("count").toInt() == 2 && chips->width() > 40;
      }));
      QTest::qWait(200);
      widths[fa] = ChatOnScreen::visibleNamed(bubble, u"bubbleBox"_s)->width();
    }
    QVERIFY2(widths[0] < 320, qPrintable(QString::number(widths[0])));
    QVERIFY2(std::abs(widths[1] - widths[0]) < 24,
             qPrintable(u"%1 in English, %2 in Persian"_s.arg(widths[0]).arg(widths[1])));
  }

  // The sections a message shows: the reply's preview, the forward's line, stand-ins of the
  // kinds still to come, and a sealed body shown as not readable, never as stored.
  void sections()
  {
    SignedInWindow w({.openers = true});
    installBubbleShowcase(w.world, kShowcase, w.world.myId());
    ChatOnScreen page(w, kShowcase, QSize(1000, 900));
    QVERIFY(w.waitUntil([&] { return page.loaded(w.world.lastSeq(kShowcase)); }));
    const auto shown = [&](const QString& body) {
      QQuickItem* item = nullptr;
      w.waitUntil([&] { return (item = page.bubble(seqOf(w, kShowcase, body))) != nullptr; });
      return item;
    };
    QQuickItem* reply = shown(u"Answering Sara's first message."_s);
    QVERIFY(reply);
    QVERIFY(ChatOnScreen::visibleNamed(reply, u"bubbleReply"_s));
    QVERIFY(ChatOnScreen::texts(reply).contains(u"Good morning! Here is every kind of message."_s));
    QQuickItem* forward = shown(u"A note passed on from the team room."_s);
    QVERIFY(ChatOnScreen::texts(forward).contains(u"Forwarded from \u2068Kian\u2069"_s));
    QQuickItem* poll = shown(u"Lunch at one?"_s);
    QVERIFY(ChatOnScreen::visibleNamed(poll, u"bubblePoll"_s));
    QVERIFY(!ChatOnScreen::visibleNamed(poll, u"bubbleText"_s));
    QQuickItem* sealed = shown(u"e2e1:c2hvd2Nhc2Utbm90LXJlYWRhYmxl"_s);
    QVERIFY(ChatOnScreen::visibleNamed(sealed, u"sealedNotReadable"_s));
    // Nothing on the page shows a sealed body.
    QTest::qWait(200);
    for (const QString& text : ChatOnScreen::texts(page.root))
      QVERIFY2(!text.contains(u"e2e1:"_s), qPrintable(text));
  }

  // Narrow windows: dragging a message 48 pixels or more to the left answers it, less does
  // not; wide windows have no swipe.
  void swipeReplies_data()
  {
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("drag");
    QTest::addColumn<bool>("answers");
    QTest::newRow("narrow 60") << 700 << 60 << true;
    QTest::newRow("narrow 40") << 700 << 40 << false;
    QTest::newRow("wide 60") << 1200 << 60 << false;
  }
  void swipeReplies()
  {
    QFETCH(int, window);
    QFETCH(int, drag);
    QFETCH(bool, answers);
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", kShowcase}, {"name", "Swipe"}});
    const qint64 seq = w.world.addMessage(kShowcase, {{"author_id", 2}, {"body", "Answer me"}})
                           .value("seq")
                           .toInteger();
    ChatOnScreen page(w, kShowcase, QSize(window, 600));
    QVERIFY(w.waitUntil([&] { return page.loaded(seq) && page.chat()->canReply(); }));
    QQuickItem* bubble = nullptr;
    QVERIFY(w.waitUntil([&] { return (bubble = page.bubble(seq)) != nullptr; }));
    QTest::qWait(300);
    const QPoint from = page.centreOf(ChatOnScreen::visibleNamed(bubble, u"bubbleBox"_s));
    QTest::mousePress(&page.window, Qt::LeftButton, {}, from);
    for (int dx = 4; dx <= drag; dx += 4)
      QTest::mouseMove(&page.window, from - QPoint(dx, 0), 5);
    QTest::mouseRelease(&page.window, Qt::LeftButton, {}, from - QPoint(drag, 0), 5);
    QTest::qWait(200);
    QCOMPARE(page.chat()->replySeq(), answers ? seq : 0);
  }

  // A right click opens the message's menu at the pointer; its "Select" selects the message;
  // while selecting, a tap on another toggles it.
  void clicksSelect()
  {
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", kShowcase}, {"name", "Select"}});
    const qint64 a = w.world.addMessage(kShowcase, {{"author_id", 2}, {"body", "First"}})
                         .value("seq")
                         .toInteger();
    const qint64 b = w.world.addMessage(kShowcase, {{"author_id", 2}, {"body", "Second"}})
                         .value("seq")
                         .toInteger();
    ChatOnScreen page(w, kShowcase, QSize(1200, 600));
    QVERIFY(w.waitUntil([&] { return page.loaded(b) && page.chat()->hasRoom(); }));
    QQuickItem* first = nullptr;
    QVERIFY(w.waitUntil([&] { return (first = page.bubble(a)) != nullptr; }));
    QTest::qWait(300);
    QTest::mouseClick(&page.window, Qt::RightButton, {},
                      page.centreOf(ChatOnScreen::visibleNamed(first, u"bubbleBox"_s)));
    QVERIFY(w.waitUntil([&] {
      return w.navigator().top() && w.navigator().top()->kind() == NavRoute::Kind::Menu;
    }));
    w.navigator().top()->close(u"select"_s);
    QVERIFY(w.waitUntil([&] { return page.chat()->selectedSeqs() == QList<qint64>{a}; }));
    QQuickItem* second = page.bubble(b);
    QTest::qWait(300);
    QTest::mouseClick(&page.window, Qt::LeftButton, {},
                      page.centreOf(ChatOnScreen::visibleNamed(second, u"bubbleBox"_s)));
    QVERIFY(w.waitUntil([&] { return page.chat()->selectedSeqs() == QList<qint64>{a, b}; }));
  }

  // With the quick reaction on, a double click on a message in the wide layout reacts with
  // the chosen emoji; off, it does not.
  void quickReaction_data()
  {
    QTest::addColumn<bool>("on");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
  }
  void quickReaction()
  {
    QFETCH(bool, on);
    SignedInWindow w({.openers = true});
    setStyle(w, ThemeChoice::light, MessageStyle::bubbles, on);
    w.world.addRoom({{"id", kShowcase}, {"name", "React"}});
    const qint64 seq = w.world.addMessage(kShowcase, {{"author_id", 2}, {"body", "React to me"}})
                           .value("seq")
                           .toInteger();
    const QString path = u"/api/v1/rooms/%1/messages/%2/reactions"_s.arg(kShowcase).arg(seq);
    w.server.replyJson("POST", path, 200, QJsonObject());
    ChatOnScreen page(w, kShowcase, QSize(1200, 600));
    QVERIFY(w.waitUntil([&] { return page.loaded(seq) && page.chat()->hasRoom(); }));
    QQuickItem* bubble = nullptr;
    QVERIFY(w.waitUntil([&] { return (bubble = page.bubble(seq)) != nullptr; }));
    QTest::qWait(300);
    const QPoint at = page.centreOf(ChatOnScreen::visibleNamed(bubble, u"bubbleBox"_s));
    QTest::mouseDClick(&page.window, Qt::LeftButton, {}, at);
    if (on) {
      QVERIFY(w.waitUntil([&] { return !w.server.requestsTo("POST", path).isEmpty(); }));
      QCOMPARE(
          w.server.requestsTo("POST", path).first().json().toObject().value("emoji").toString(),
          Preferences().quickEmoji);
    } else {
      QTest::qWait(500);
      QVERIFY(w.server.requestsTo("POST", path).isEmpty());
    }
  }

  // A channel's post has its comments bar while comments are on or it already has comments;
  // it reads the count, or asks for the first comment.
  void commentsBar()
  {
    SignedInWindow w({.openers = true});
    installBubbleShowcase(w.world, kShowcase, w.world.myId());
    ChatOnScreen page(w, kChannel, QSize(1000, 700));
    const qint64 last = w.world.lastSeq(kChannel);
    QVERIFY(w.waitUntil([&] { return page.loaded(last) && page.chat()->commentsEnabled(); }));
    QQuickItem* counted = nullptr;
    QVERIFY(w.waitUntil([&] { return (counted = page.bubble(last - 1)) != nullptr; }));
    QVERIFY(w.waitUntil([&] { return ChatOnScreen::texts(counted).contains(u"3 comments"_s); }));
    QQuickItem* fresh = page.bubble(last);
    QVERIFY(
        w.waitUntil([&] { return ChatOnScreen::texts(fresh).contains(u"Write a comment…"_s); }));
  }

  // A message the server refused shows its failure line; a tap on it sends it again.
  void failedRetries()
  {
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", kShowcase}, {"name", "Retry"}});
    const qint64 seq = w.world.addMessage(kShowcase, {{"author_id", 2}, {"body", "Hello"}})
                           .value("seq")
                           .toInteger();
    const QString path = u"/api/v1/rooms/%1/messages"_s.arg(kShowcase);
    const int refusing =
        w.server.replyJson("POST", path, 400, QJsonObject{{"error", QJsonObject{{"code", "bad"}}}});
    ChatOnScreen page(w, kShowcase, QSize(1000, 600));
    QVERIFY(w.waitUntil([&] { return page.loaded(seq) && page.chat()->hasRoom(); }));
    page.chat()->send(u"Try me"_s);
    const auto ownRow = [&]() -> const chat::MessageRow* {
      MessageWindowModel* m = page.model();
      for (int i = 0; m && i < m->rowCount(); ++i)
        if (m->row(i).message.body == u"Try me")
          return &m->row(i);
      return nullptr;
    };
    QVERIFY(w.waitUntil([&] { return ownRow() && ownRow()->message.state == 2; }));
    QQuickItem* bubble = nullptr;
    QVERIFY(w.waitUntil([&] {
      bubble = page.bubble(ownRow()->message.seq);
      return bubble && ChatOnScreen::visibleNamed(bubble, u"bubbleFailure"_s);
    }));
    QVERIFY(ChatOnScreen::texts(bubble).contains(u"Not sent. Tap to retry"_s));
    w.server.removeRoute(refusing);
    QTest::qWait(300);
    QTest::mouseClick(&page.window, Qt::LeftButton, {},
                      page.centreOf(ChatOnScreen::visibleNamed(bubble, u"bubbleBox"_s)));
    QVERIFY(w.waitUntil([&] { return ownRow() && ownRow()->message.seq > 0; }));
  }

  // Bodies and reaction lists far beyond the usual lay out without holding the page up for
  // long, and the bubble takes the width limit.
  void hugeMessages_data()
  {
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("reactions");
    QTest::newRow("2,000 words") << 2000 << 0;
    QTest::newRow("5,000 reactions") << 3 << 5000;
    QTest::newRow("250 reactions, 2,000 words") << 2000 << 250;
    // A mebibyte of text: laid out once and drawn only near the window.
    QTest::newRow("1 MiB body") << 150000 << 0;
  }
  void hugeMessages()
  {
    QFETCH(int, words);
    QFETCH(int, reactions);
    SignedInWindow w({.openers = true});
    w.world.addRoom({{"id", kShowcase}, {"name", "Huge"}});
    QString body;
    for (int i = 0; i < words; ++i)
      body += u"word%1 "_s.arg(i % 97);
    QJsonArray list;
    for (int i = 0; i < reactions; ++i)
      list.append(QJsonObject{{"emoji", QString(QChar(0x2600 + i % 200)) + QString::number(i)},
                              {"user_ids", QJsonArray{2}}});
    const qint64 seq =
        w.world.addMessage(kShowcase, {{"author_id", 2}, {"body", body}, {"reactions", list}})
            .value("seq")
            .toInteger();
    // The longest the event loop went without turning, from a timer that fires every 20 ms.
    QElapsedTimer since;
    qint64 longest = 0;
    QTimer beat;
    beat.setInterval(20);
    QObject::connect(&beat, &QTimer::timeout,
                     [&] { longest = std::max(longest, since.restart()); });
    since.start();
    beat.start();
    ChatOnScreen page(w, kShowcase, QSize(1000, 800));
    QQuickItem* bubble = nullptr;
    QVERIFY(w.waitUntil([&] { return page.loaded(seq) && (bubble = page.bubble(seq)); }, 60000));
    QQuickItem* box = ChatOnScreen::visibleNamed(bubble, u"bubbleBox"_s);
    QVERIFY(box);
    QVERIFY(w.waitUntil([&] { return box->width() > 400 && box->height() > 40; }));
    QTest::qWait(500);
    beat.stop();
    // Building 5,000 chips takes seconds on a slow machine; a layout fed by its own result
    // would take minutes.
    QVERIFY2(longest < 30000, qPrintable(u"the page stood still for %1 ms"_s.arg(longest)));
    qInfo("longest pause %lld ms", longest);
  }

  // The whole room in one tall window, kept in three pictures for a person to look at.
  void showcase()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    QFETCH(MessageStyle, style);
    SignedInWindow w({.language = language, .openers = true});
    installBubbleShowcase(w.world, kShowcase, w.world.myId());
    setStyle(w, theme, style);
    const qint64 rows = w.world.lastSeq(kShowcase);
    ChatOnScreen page(w, kShowcase, QSize(1000, 3400));
    QVERIFY(w.waitUntil([&] { return page.loaded(rows); }));
    QTest::qWait(800); // pictures, arrivals and the list's layout settle
    const QImage shot = page.window.grabWindow();
    QVERIFY(!shot.isNull());
    const QString name =
        u"bubble-showcase-"_s + language + u'-' + enumName(theme) + u'-' + enumName(style);
    for (int i = 0; i < 3; ++i)
      keepScreenshot(shot.copy(0, i * shot.height() / 3, shot.width(), shot.height() / 3),
                     name + u'-' + QString::number(i + 1));
  }
};

QUOREL_VIEW_TEST_MAIN(TestMessageBubble)
#include "tst_message_bubble.moc"
