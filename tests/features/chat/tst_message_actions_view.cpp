// A message's menu on the chat page over the demo's room of reactions: a right click opens it
// at the pointer with the quick reactions on top, a quick reaction reacts with its emoji as
// shown, "+" dismissed reacts with nothing, a cancelled delete sends nothing (a confirmed one
// deletes), the reactions sheet loads the next page as its list nears the end, and the viewers
// sheet lists who saw the message without the user. The menu and both sheets are shot in
// English and Persian, light and dark.

#include "base/preferences.h"
#include "base/qml_scope.h"
#include "demo_workspace.h"
#include "features/chat/message_window.h"
#include "features/chat/message_window_model.h"
#include "features/chat/qml/chat_view_model.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "support/qml_on_screen.h"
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

constexpr qint64 kRoom = 55;
constexpr qint64 kQuestion = 1; // Sara's
constexpr qint64 kPicnic = 2;   // the user's, with 120 reactions
const QString kHeart = u"\u2764\uFE0F"_s;

/// The chat page of the room of reactions with the window's navigator (menus, sheets, dialogs)
/// and toasts drawn over it, as the application window has them.
struct Page : QmlOnScreen
{
  QQuickItem* root = nullptr;
  SignedInWindow& w;

  explicit Page(SignedInWindow& w, QSize size = {900, 700})
      : QmlOnScreen(w,
                    "import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n"
                    "import Quorel.Features.Chat\n"
                    "Rectangle { color: Theme.tokens.background\n"
                    "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n"
                    "  onWidthChanged: Nav.windowWidth = width\n"
                    "  ChatScreen { anchors.fill: parent; roomId: 55 }\n"
                    "  NavigatorView { anchors.fill: parent; navigator: Nav.navigator }\n"
                    "  ToastHost {}\n}",
                    size)
      , root(rootItem())
      , w(w)
  {}
  ~Page()
  {
    while (w.navigator().depth() > 0 && w.navigator().top()->floating())
      w.navigator().pop();
  }

  ChatViewModel* chat() const
  {
    auto* view = root ? root->findChild<QQuickItem*>(u"chatView"_s) : nullptr;
    return view ? view->property("chat").value<ChatViewModel*>() : nullptr;
  }
  MessageWindowModel* model() const
  {
    return chat() && chat()->window() ? chat()->window()->model() : nullptr;
  }
  bool loaded(qint64 seq) const
  {
    return model() && model()->rowOfSeq(seq) >= 0 && chat()->hasRoom() && chat()->actions();
  }
  QQuickItem* list() const { return root->findChild<QQuickItem*>(u"messageList"_s); }
  QQuickItem* bubble(qint64 seq) const
  {
    const int row = model() ? model()->rowOfSeq(seq) : -1;
    if (row < 0)
      return nullptr;
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                              Q_ARG(int, row));
    const QList<QQuickItem*> found =
        item ? itemsNamed(item, u"messageRow"_s) : QList<QQuickItem*>();
    return found.isEmpty() ? nullptr : found.first();
  }
  QQuickItem* visible(const QString& name) const
  {
    for (QQuickItem* i : itemsNamed(root, name))
      if (i->isVisible())
        return i;
    return nullptr;
  }
  NavRoute* top(NavRoute::Kind kind) const
  {
    NavRoute* route = w.navigator().top();
    return route && route->kind() == kind ? route : nullptr;
  }
  /// Right-clicks the bubble of `seq` near its end and waits for the menu.
  NavRoute* openMenu(qint64 seq)
  {
    QQuickItem* b = nullptr;
    if (!w.waitUntil([&] { return (b = bubble(seq)) != nullptr; }))
      return nullptr;
    QTest::qWait(100);
    const QPoint at =
        b->mapToScene(QPointF(b->width() * (seq == kPicnic ? 0.8 : 0.2), 20)).toPoint();
    QTest::mouseClick(&window, Qt::RightButton, {}, at);
    if (!w.waitUntil([&] { return top(NavRoute::Kind::Menu) != nullptr; }))
      return nullptr;
    QTest::qWait(300); // the menu's entrance
    return top(NavRoute::Kind::Menu);
  }
  void click(QQuickItem* item)
  {
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
  }
  static QStringList ids(NavRoute* menu)
  {
    QStringList out;
    for (const QVariant& o : menu->properties().value(u"options"_s).toList())
      out << o.toMap().value(u"key"_s).toString();
    return out;
  }
};

std::unique_ptr<SignedInWindow> reactionsWorld(const QString& language = u"en"_s,
                                               ThemeChoice theme = ThemeChoice::light)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  installDemoReactions(w->world, w->world.myId());
  w->server.reply("GET", "/api/v1/rooms/<id>/members", TestResponse::json(200, QJsonArray()));
  return w;
}

int reactionPosts(SignedInWindow& w, qint64 seq)
{
  return int(
      w.server.requestsTo("POST", u"/api/v1/rooms/55/messages/%1/reactions"_s.arg(seq)).size());
}

} // namespace

class TestMessageActionsView : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // The menu opens where the pointer was, the quick reactions over the entries; a quick reaction
  // reacts with its emoji as the row shows it.
  void quickReaction()
  {
    auto w = reactionsWorld();
    Page page(*w);
    QVERIFY(w->waitUntil([&] { return page.loaded(kPicnic); }));
    NavRoute* menu = page.openMenu(kPicnic);
    QVERIFY(menu);
    QCOMPARE(Page::ids(menu),
             QStringList({u"reply"_s, u"reactions"_s, u"copy"_s, u"speak"_s, u"forward"_s,
                          u"save"_s, u"pin"_s, u"edit"_s, u"select"_s, u"seen"_s, u"delete"_s}));
    QVERIFY(menu->options().value(u"at"_s).isValid());
    const QList<QQuickItem*> quick = itemsNamed(page.root, u"quickReaction"_s);
    QCOMPARE(quick.size(), 5);
    page.click(quick.at(1));
    QVERIFY(w->waitUntil([&] { return reactionPosts(*w, kPicnic) == 1; }));
    const QString sent = w->server.requestsTo("POST", u"/api/v1/rooms/55/messages/2/reactions"_s)
                             .first()
                             .jsonObject()
                             .value("emoji")
                             .toString();
    QCOMPARE(sent, kHeart);
    QVERIFY(!page.top(NavRoute::Kind::Menu));
  }

  // The menu leaves its message uncovered where the window has room beside it: a message of
  // someone else and the user's own, in both reading directions.
  void menuLeavesItsMessageUncovered_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<qint64>("seq");
    QTest::newRow("en, Sara's") << u"en"_s << kQuestion;
    QTest::newRow("en, own") << u"en"_s << kPicnic;
    QTest::newRow("fa, Sara's") << u"fa"_s << kQuestion;
    QTest::newRow("fa, own") << u"fa"_s << kPicnic;
  }
  void menuLeavesItsMessageUncovered()
  {
    QFETCH(QString, language);
    QFETCH(qint64, seq);
    auto w = reactionsWorld(language);
    Page page(*w, {1100, 760});
    QVERIFY(w->waitUntil([&] { return page.loaded(seq); }));
    NavRoute* menu = page.openMenu(seq);
    QVERIFY(menu);
    QQuickItem* card = page.visible(u"menuCard"_s);
    QVERIFY(card);
    QQuickItem* row = page.bubble(seq);
    QVERIFY(row);
    QRectF message;
    QVERIFY(QMetaObject::invokeMethod(row, "messageRect", Q_RETURN_ARG(QRectF, message)));
    message = row->mapRectToScene(message);
    const QRectF shown = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    QVERIFY2(!shown.intersects(message),
             qPrintable(u"menu %1,%2 %3x%4 over the message %5,%6 %7x%8"_s.arg(shown.x())
                            .arg(shown.y())
                            .arg(shown.width())
                            .arg(shown.height())
                            .arg(message.x())
                            .arg(message.y())
                            .arg(message.width())
                            .arg(message.height())));
    // Within the window.
    QVERIFY(QRectF(0, 0, page.window.width(), page.window.height()).contains(shown));
    w->navigator().pop();
  }

  // "+" opens the emoji picker at the pointer; dismissing it reacts with nothing.
  void plusDismissed()
  {
    auto w = reactionsWorld();
    Page page(*w);
    QVERIFY(w->waitUntil([&] { return page.loaded(kQuestion); }));
    QVERIFY(page.openMenu(kQuestion));
    QQuickItem* plus = page.visible(u"moreReactions"_s);
    QVERIFY(plus);
    page.click(plus);
    QVERIFY(w->waitUntil([&] { return page.top(NavRoute::Kind::Popup) != nullptr; }));
    w->navigator().pop();
    QTest::qWait(200);
    QCOMPARE(reactionPosts(*w, kQuestion), 0);
    QVERIFY(!w->navigator().top() || !w->navigator().top()->floating());
  }

  // Delete asks first: a cancelled question sends nothing, a confirmed one deletes.
  void deleteAsksFirst()
  {
    auto w = reactionsWorld();
    Page page(*w);
    QVERIFY(w->waitUntil([&] { return page.loaded(kQuestion); }));
    for (const bool confirm : {false, true}) {
      NavRoute* menu = page.openMenu(kQuestion);
      QVERIFY(menu);
      QVERIFY(Page::ids(menu).contains(u"delete"_s)); // the user owns the room
      menu->close(u"delete"_s);
      QVERIFY(w->waitUntil([&] { return page.top(NavRoute::Kind::Dialog) != nullptr; }));
      QCOMPARE(page.top(NavRoute::Kind::Dialog)->properties().value(u"message"_s).toString(),
               u"Delete this message?"_s);
      page.top(NavRoute::Kind::Dialog)->close(confirm);
      QTest::qWait(200);
      QCOMPARE(w->world.deleted(kRoom).size(), confirm ? 1 : 0);
    }
    QCOMPARE(w->world.deleted(kRoom), QList<qint64>({kQuestion}));
  }

  // The reactions sheet: 50 people, the next 50 once the list is scrolled near its end.
  void reactionsSheet()
  {
    auto w = reactionsWorld();
    Page page(*w);
    QVERIFY(w->waitUntil([&] { return page.loaded(kPicnic); }));
    NavRoute* menu = page.openMenu(kPicnic);
    QVERIFY(menu);
    menu->close(u"reactions"_s);
    QVERIFY(w->waitUntil([&] { return page.top(NavRoute::Kind::Sheet) != nullptr; }));
    QQuickItem* people = nullptr;
    QVERIFY(w->waitUntil([&] {
      people = page.visible(u"reactionPeople"_s);
      return people && people->property("count").toInt() == 50;
    }));
    QQuickItem* chips = page.visible(u"reactionChips"_s);
    QVERIFY(chips);
    QCOMPARE(chips->property("count").toInt(), 5);
    // To the end of the list: the next page comes.
    QMetaObject::invokeMethod(people, "positionViewAtEnd");
    QVERIFY(w->waitUntil([&] { return people->property("count").toInt() == 100; }));
  }

  // Edit from the menu: no toast, the composer starts from the message's text, and what is saved
  // reaches the server and comes back into the row.
  void editFromTheMenu()
  {
    auto w = reactionsWorld();
    w->scope.read(toastsProvider).addHost();
    Page page(*w);
    QVERIFY(w->waitUntil([&] { return page.loaded(kPicnic); }));
    NavRoute* menu = page.openMenu(kPicnic);
    QVERIFY(menu);
    menu->close(u"edit"_s);
    QQuickItem* field = nullptr;
    QVERIFY(w->waitUntil([&] {
      field = page.visible(u"composerField"_s);
      return field && field->property("text").toString() ==
                          u"I'll bring the tea and the **big** blanket 🧺"_s;
    }));
    QCOMPARE(page.chat()->editSeqValue(), double(kPicnic));
    QVERIFY(page.visible(u"replyBar"_s));
    QCOMPARE(w->scope.read(toastsProvider).message(), QString());

    field->setProperty("text", u"I'll bring the tea and two blankets"_s);
    field->forceActiveFocus();
    QTest::keyClick(&page.window, Qt::Key_Return);
    QVERIFY(w->waitUntil([&] {
      return w->server.requestsTo("PATCH", u"/api/v1/rooms/55/messages/2"_s).size() == 1;
    }));
    QCOMPARE(w->server.requestsTo("PATCH", u"/api/v1/rooms/55/messages/2"_s)
                 .first()
                 .jsonObject()
                 .value("body")
                 .toString(),
             u"I'll bring the tea and two blankets"_s);
    QVERIFY(w->waitUntil([&] {
      const int row = page.model()->rowOfSeq(kPicnic);
      return row >= 0 &&
             page.model()->row(row).message.body == u"I'll bring the tea and two blankets"_s;
    }));
    QVERIFY(page.model()->row(page.model()->rowOfSeq(kPicnic)).message.editedAt.has_value());
    QCOMPARE(page.chat()->editSeqValue(), 0.0);
    QTest::qWait(100);
    QCOMPARE(w->scope.read(toastsProvider).message(), QString());
  }

  // The viewers sheet leaves the user out.
  void viewersSheet()
  {
    auto w = reactionsWorld();
    Page page(*w);
    QVERIFY(w->waitUntil([&] { return page.loaded(kPicnic); }));
    NavRoute* menu = page.openMenu(kPicnic);
    QVERIFY(menu);
    menu->close(u"seen"_s);
    QVERIFY(w->waitUntil([&] { return page.top(NavRoute::Kind::Sheet) != nullptr; }));
    QVERIFY(w->waitUntil([&] { return itemsNamed(page.root, u"viewerRow"_s).size() == 3; }));
  }

  void shots_data() { languageThemeRows(); }

  // The menu of the user's message, the reactions sheet and the viewers sheet.
  void shots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    auto w = reactionsWorld(language, theme);
    Page page(*w, {700, 620});
    QVERIFY(w->waitUntil([&] { return page.loaded(kPicnic); }));
    QList<QImage> shots;
    NavRoute* menu = page.openMenu(kPicnic);
    QVERIFY(menu);
    shots << page.window.grabWindow();
    menu->close(u"reactions"_s);
    QVERIFY(w->waitUntil([&] {
      QQuickItem* people = page.visible(u"reactionPeople"_s);
      return people && people->property("count").toInt() == 50;
    }));
    QTest::qWait(500);
    shots << page.window.grabWindow();
    w->navigator().pop();
    QTest::qWait(300);
    menu = page.openMenu(kPicnic);
    QVERIFY(menu);
    menu->close(u"seen"_s);
    QVERIFY(w->waitUntil([&] { return itemsNamed(page.root, u"viewerRow"_s).size() == 3; }));
    QTest::qWait(500);
    shots << page.window.grabWindow();
    keepSheet(shots, 3, u"message-actions-"_s + language + u'-' + enumName(theme));
  }
};

QUOREL_VIEW_TEST_MAIN(TestMessageActionsView)
#include "tst_message_actions_view.moc"
