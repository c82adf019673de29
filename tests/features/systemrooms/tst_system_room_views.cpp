// The system rooms on screen against the loopback server: "inbox", "history" and any other
// kind show their empty text at once and ask nothing; "starred" lists the starred messages of
// every room with their rooms' names (GET /me/starred) and a tap opens the room at the message;
// a failed load offers Retry; signed out, "starred" is empty without a request.

#include "base/preferences.h"
#include "kit/router.h"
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
import Quorel.Features.Systemrooms
Rectangle {
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    property alias kind: screen.kind
    SystemRoomScreen { id: screen; anchors.fill: parent }
}
)";

QQuickItem* visibleItem(QQuickItem* root, const QString& name)
{
  for (QQuickItem* i : itemsNamed(root, name))
    if (i->isVisible())
      return i;
  return nullptr;
}

/// The visible texts under `root` (the rows' texts among them).
QStringList texts(QQuickItem* root)
{
  QStringList out;
  if (!root || !root->isVisible())
    return out;
  if (root->inherits("QQuickText"))
    out << root->property("text").toString();
  for (QQuickItem* c : root->childItems())
    out << texts(c);
  return out;
}

/// The visible text item showing `text`.
QQuickItem* textItem(QQuickItem* root, const QString& text)
{
  if (!root || !root->isVisible())
    return nullptr;
  if (root->inherits("QQuickText") && root->property("text").toString() == text)
    return root;
  for (QQuickItem* c : root->childItems())
    if (QQuickItem* found = textItem(c, text))
      return found;
  return nullptr;
}

int starredAsked(SignedInWindow& w)
{
  return int(w.server.requestsTo("GET", u"/api/v1/me/starred"_s).size());
}

} // namespace

class TestSystemRoomViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void emptyKinds_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("empty");
    QTest::newRow("inbox") << u"en"_s << u"inbox"_s << u"Inbox"_s << u"No messages yet"_s;
    QTest::newRow("history") << u"en"_s << u"history"_s << u"History"_s << u"No messages yet"_s;
    QTest::newRow("anything") << u"fa"_s << u"anything"_s << u"تاریخچه"_s << u"هنوز پیامی نیست"_s;
  }
  void emptyKinds()
  {
    QFETCH(QString, language);
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, empty);
    SignedInWindow w({.language = language});
    PublicWorld pub(w.world);
    pub.star(1, 1);
    QmlOnScreen shown(w, kPage, {480, 700});
    shown.rootItem()->setProperty("kind", kind);
    QVERIFY(w.waitUntil([&] { return visibleItem(shown.rootItem(), u"listEmpty"_s); }));
    QCOMPARE(visibleItem(shown.rootItem(), u"systemTitle"_s)->property("text").toString(), title);
    QCOMPARE(visibleItem(shown.rootItem(), u"listEmpty"_s)->property("message").toString(), empty);
    QTest::qWait(150);
    QCOMPARE(starredAsked(w), 0);
  }

  // Starred: the messages of every room, named by their rooms; a tap opens the room there.
  void starred()
  {
    SignedInWindow w({.openers = true});
    PublicWorld pub(w.world);
    w.world.addRoom({{"id", 7}, {"type", "group"}, {"name", "Team"}});
    w.world.addRoom({{"id", 8}, {"type", "dm"}, {"name", "Sara"}});
    w.world.addMessage(7, {{"author_id", 2}, {"author_name", "Sara"}, {"body", "The plan"}});
    w.world.addMessage(8, {{"author_id", 2}, {"author_name", "Sara"}, {"body", "Lunch?"}});
    pub.star(7, 1);
    pub.star(8, 1);
    QmlOnScreen shown(w, kPage, {480, 700});
    shown.rootItem()->setProperty("kind", u"starred"_s);
    QVERIFY(w.waitUntil([&] { return texts(shown.rootItem()).contains(u"Lunch?"_s); }));
    const QStringList seen = texts(shown.rootItem());
    QVERIFY(seen.contains(u"The plan"_s));
    QVERIFY(seen.contains(u"Team"_s));
    QVERIFY(seen.contains(u"Starred"_s));
    QCOMPARE(starredAsked(w), 1);
    QQuickItem* tile = textItem(shown.rootItem(), u"Lunch?"_s);
    QVERIFY(tile);
    QTest::qWait(100);
    QTest::mouseClick(&shown.window, Qt::LeftButton, {},
                      tile->mapToScene({tile->width() / 2, tile->height() / 2}).toPoint());
    QVERIFY(w.waitUntil(
        [&] { return w.scope.read(routerProvider).location() == u"/rooms/8?jump=1"_s; }));
  }

  // A failed load offers Retry, which asks again.
  void starredFailed()
  {
    SignedInWindow w;
    PublicWorld pub(w.world);
    const int refused = w.server.once("GET", u"/api/v1/me/starred"_s,
                                      TestResponse::error(500, u"oops"_s, u"Broken"_s));
    Q_UNUSED(refused)
    QmlOnScreen shown(w, kPage, {480, 700});
    shown.rootItem()->setProperty("kind", u"starred"_s);
    QVERIFY(w.waitUntil([&] { return visibleItem(shown.rootItem(), u"listRetry"_s); }));
    QMetaObject::invokeMethod(visibleItem(shown.rootItem(), u"listRetry"_s), "clicked");
    QVERIFY(w.waitUntil([&] { return visibleItem(shown.rootItem(), u"listEmpty"_s); }));
    QCOMPARE(visibleItem(shown.rootItem(), u"listEmpty"_s)->property("message").toString(),
             u"No starred messages"_s);
    QCOMPARE(starredAsked(w), 2);
  }

  // Nobody signed in: the starred room is empty at once.
  void starredSignedOut()
  {
    SignedInWindow w({.signedIn = false, .language = u"fa"_s});
    PublicWorld pub(w.world);
    QmlOnScreen shown(w, kPage, {480, 700});
    shown.rootItem()->setProperty("kind", u"starred"_s);
    QVERIFY(w.waitUntil([&] { return visibleItem(shown.rootItem(), u"listEmpty"_s); }));
    QCOMPARE(visibleItem(shown.rootItem(), u"listEmpty"_s)->property("message").toString(),
             u"پیام منتخبی نیست"_s);
    QTest::qWait(150);
    QCOMPARE(starredAsked(w), 0);
  }
};

QUOREL_VIEW_TEST_MAIN(TestSystemRoomViews)
#include "tst_system_room_views.moc"
