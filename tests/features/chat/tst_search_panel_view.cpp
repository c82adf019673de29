// The in-chat search panel on screen against the loopback server: the field's focus and the
// pause, the progress bar, results as message tiles and a tap on one, "Nothing found", the side
// panel's and the page's looks, the range menu at the date button with the day picker, the
// author sheet and the chips; the panel on the chat page beside a wide chat and as a page of a
// narrow one; and sheets of it in English and Persian, light and dark, kept to look at.

#include "chat_view_on_screen.h"
#include "features/chat/message_window.h"
#include "features/chat/qml/chat_view_model.h"
#include "features/chat/search_panel.h"
#include "kit/navigator.h"
#include "l10n/app_calendar.h"
#include "support/signed_in_window.h"
#include "text/qml/text_actions.h"
#include "ui/view_shots.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kRoom = 57;
constexpr qint64 kSara = 2;
constexpr qint64 kKian = 3;
const QString kSearch = u"/api/v1/search/messages"_s;

SignedInWindow::Options options(const QString& language = u"en"_s)
{
  return {.language = language,
          .start = QDateTime(QDate(2026, 6, 10), QTime(12, 0), Qt::UTC),
          .openers = true};
}

/// The room and its messages: a plan by Sara (with a file), a plan by Kian, and others.
void seed(SignedInWindow& w, bool persian = false)
{
  w.world.addRoom({{"id", kRoom}, {"type", "group"}, {"name", "Team"}});
  const auto say = [&](qint64 author, const QString& body, int minutes, QJsonObject extra = {}) {
    extra.insert("author_id", author);
    extra.insert("author_name", author == kSara ? (persian ? u"سارا"_s : u"Sara"_s)
                                                : (persian ? u"کیان"_s : u"Kian"_s));
    extra.insert("body", body);
    extra.insert("created_at",
                 w.clock->now().addSecs(qint64(minutes) * 60).toString(Qt::ISODateWithMs));
    w.world.addMessage(kRoom, extra);
  };
  say(kKian, u"Morning all"_s, -3000);
  say(kSara,
      persian
          ? u"برنامه‌ی هفته آماده است، لطفاً نگاهی بیندازید."_s
          : u"The plan for the week is ready, please have a look."_s,
      -2000,
      {{"attachments",
        QJsonArray{QJsonObject{{"id", 5}, {"name", "plan.pdf"}, {"mime", "application/pdf"}}}}});
  say(kKian,
      persian ? u"یک برنامه‌ی دوم هم برای روز بارانی داریم."_s
              : u"We also have a plan b for a rainy day."_s,
      -30);
  w.world.setMembers(
      kRoom,
      QJsonArray{QJsonObject{{"user_id", kSara}, {"display_name", persian ? "سارا" : "Sara"}},
                 QJsonObject{{"user_id", kKian}, {"display_name", persian ? "کیان" : "Kian"}}});
}

/// A panel of the room on screen: `side` gives it an onClose handler. The root counts closes
/// and keeps the last seq opened.
QByteArray panelQml(bool side, const QString& initial = {})
{
  QByteArray qml = "property int opened: -1\nproperty int closes: 0\n"
                   "SearchPanel { anchors.fill: parent; room: " +
                   QByteArray::number(kRoom) + "; initial: \"" + initial.toUtf8() +
                   "\"; onOpen: seq => root.opened = seq";
  if (side)
    qml += "; onClose: root.closes += 1";
  return qml + " }";
}

struct Shown : ChatViewOnScreen
{
  using ChatViewOnScreen::ChatViewOnScreen;

  SearchPanelModel* model() const
  {
    QQuickItem* panel = item(u"searchPanel"_s);
    return panel ? panel->property("model").value<SearchPanelModel*>() : nullptr;
  }
  bool shown(const QString& name, int index = 0) const
  {
    QQuickItem* it = item(name, index);
    return it && it->isVisible();
  }
  /// The tiles of the results that are on screen.
  int tiles() const
  {
    int n = 0;
    for (QQuickItem* tile : itemsNamed(root(), u"searchResult"_s))
      n += tile->isVisible() ? 1 : 0;
    return n;
  }
  /// A chip's label ("" when the chip is hidden).
  QString chip(const QString& name) const
  {
    QQuickItem* c = item(name);
    if (!c || !c->isVisible())
      return {};
    const QList<QQuickItem*> labels = itemsNamed(c, u"chipLabel"_s);
    return labels.isEmpty() ? QString() : labels.first()->property("text").toString();
  }
};

NavRoute* topOf(SignedInWindow& w, NavRoute::Kind kind)
{
  NavRoute* top = w.navigator().top();
  return top && top->kind() == kind ? top : nullptr;
}

} // namespace

class TestSearchPanelView : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // The field has the focus; what is typed is searched after the pause, with the progress bar
  // shown meanwhile; the results are message tiles, and a tap hands the message's seq on.
  void typeAndOpen()
  {
    SignedInWindow w(options());
    seed(w);
    w.world.searchDelayMs = 300;
    Shown shown(w, panelQml(true), QSize(380, 600));
    QVERIFY(shown.model());
    QQuickItem* field = shown.item(u"searchField"_s);
    QVERIFY(w.waitUntil([&] { return field->hasActiveFocus(); }));
    QVERIFY(!shown.shown(u"searchProgress"_s));
    QVERIFY(!shown.shown(u"searchNothing"_s));
    for (const char c : {'p', 'l', 'a', 'n'})
      QTest::keyClick(&shown.window, c);
    QCOMPARE(shown.model()->query(), u"plan"_s);
    QCOMPARE(field->property("placeholderText").toString(), u"Search in messages"_s);
    w.clock->advance(chat::kSearchPauseMs - 1);
    QTest::qWait(100);
    QVERIFY(w.server.requestsTo("GET", kSearch).isEmpty());
    w.clock->advance(1);
    QVERIFY(w.server.waitForRequest("GET", kSearch));
    QVERIFY(shown.shown(u"searchProgress"_s));
    QCOMPARE(shown.item(u"searchProgress"_s)->height(), 2.0);
    QVERIFY(w.waitUntil([&] { return shown.tiles() == 2; }));
    QVERIFY(!shown.shown(u"searchProgress"_s));
    QCOMPARE(shown.item(u"searchResult"_s)->property("body").toString(),
             u"We also have a plan b for a rainy day."_s);
    QCOMPARE(shown.item(u"searchResult"_s)->property("roomName").toString(), QString());
    QCOMPARE(shown.item(u"searchResult"_s, 1)->property("attachments").toList().size(), 1);

    shown.click(shown.item(u"searchResult"_s, 1));
    const qint64 planSeq = 2;
    QCOMPARE(shown.root()->property("opened").toLongLong(), planSeq);
  }

  // A failed search shows "Nothing found" once the bar is gone.
  void nothingFound()
  {
    SignedInWindow w(options(u"fa"_s));
    seed(w);
    w.server.reply("GET", kSearch, TestResponse::error(500, u"oops"_s, u"Oops"_s));
    Shown shown(w, panelQml(true, u"plan"_s), QSize(380, 600));
    QVERIFY(shown.model());
    // The initial query stands in the field and is searched after the pause.
    QCOMPARE(shown.item(u"searchField"_s)->property("text").toString(), u"plan"_s);
    w.clock->advance(chat::kSearchPauseMs);
    QVERIFY(w.waitUntil([&] { return shown.shown(u"searchNothing"_s); }));
    QVERIFY(!shown.shown(u"searchProgress"_s));
    QCOMPARE(shown.item(u"searchNothing"_s)->property("message").toString(), u"چیزی پیدا نشد"_s);
    QCOMPARE(shown.tiles(), 0);
  }

  // With onClose the panel has its own 56-pixel header with a close button; without it the
  // standard page bar.
  void looks_data()
  {
    QTest::addColumn<bool>("side");
    QTest::newRow("side panel") << true;
    QTest::newRow("page") << false;
  }

  void looks()
  {
    QFETCH(bool, side);
    SignedInWindow w(options());
    seed(w);
    Shown shown(w, panelQml(side), QSize(380, 600));
    QVERIFY(shown.model());
    QCOMPARE(shown.shown(u"searchHeader"_s), side);
    QQuickItem* filters = shown.item(u"searchField"_s)->parentItem();
    if (side) {
      QCOMPARE(shown.item(u"searchHeader"_s)->height(), 56.0);
      QCOMPARE(filters->y(), 56.0);
      shown.click(shown.item(u"searchClose"_s));
      QCOMPARE(shown.root()->property("closes").toInt(), 1);
    } else {
      QVERIFY(!shown.item(u"searchClose"_s)->isVisible());
      QCOMPARE(filters->y(), 64.0);
    }
  }

  // The date button opens the range menu at its bottom-left corner; a choice shows its chip
  // and searches at once; "A specific day…" opens the day picker up to today; the chip's
  // delete button clears the range.
  void rangeMenu()
  {
    SignedInWindow w(options());
    seed(w);
    Shown shown(w, panelQml(true), QSize(380, 600));
    QVERIFY(shown.model());
    QQuickItem* dates = shown.item(u"searchDates"_s);
    QCOMPARE(dates->property("tooltip").toString(), u"Date filter"_s);
    QCOMPARE(shown.item(u"searchFrom"_s)->property("tooltip").toString(), u"From"_s);
    shown.click(dates);
    QVERIFY(w.waitUntil([&] { return topOf(w, NavRoute::Kind::Menu) != nullptr; }));
    NavRoute* menu = topOf(w, NavRoute::Kind::Menu);
    QStringList labels;
    for (const QVariant& o : menu->properties().value(u"options"_s).toList())
      labels << o.toMap().value(u"label"_s).toString();
    QCOMPARE(labels, (QStringList{u"Today"_s, u"Last 7 days"_s, u"Last 30 days"_s,
                                  u"Last 90 days"_s, u"A specific day…"_s}));
    QCOMPARE(menu->options().value(u"at"_s).toPointF(),
             dates->mapToScene(QPointF(0, dates->height())));
    w.navigator().pop(u"7"_s);
    QVERIFY(w.waitUntil([&] { return shown.chip(u"searchRangeChip"_s) == u"Last 7 days"_s; }));
    QVERIFY(w.server.waitForRequest("GET", kSearch));
    QCOMPARE(w.server.requestsTo("GET", kSearch).last().query.queryItemValue(u"q"_s), QString());
    QVERIFY(w.waitUntil([&] { return shown.tiles() == 3; }));

    // A specific day: the picker starts at the range's first day and allows nothing after
    // today.
    shown.click(dates);
    QVERIFY(w.waitUntil([&] { return topOf(w, NavRoute::Kind::Menu) != nullptr; }));
    w.navigator().pop(u"day"_s);
    QVERIFY(w.waitUntil([&] { return topOf(w, NavRoute::Kind::Dialog) != nullptr; }));
    NavRoute* picker = topOf(w, NavRoute::Kind::Dialog);
    const QDateTime today = shown.model()->today();
    QCOMPARE(picker->value(u"last"_s).toDateTime(), today);
    QCOMPARE(picker->value(u"initial"_s).toDateTime(), today.addDays(-6));
    const QDateTime day = today.addDays(-3);
    w.navigator().pop(day);
    const QString label = w.scope.read(calendarProvider).value().shortDate(day, w.clock->now());
    QVERIFY(w.waitUntil([&] { return shown.chip(u"searchRangeChip"_s) == label; }));
    QCOMPARE(shown.model()->from(), std::optional(day));
    QVERIFY(w.waitUntil([&] { return w.server.requestsTo("GET", kSearch).size() == 2; }));
    QVERIFY(w.waitUntil([&] { return !shown.model()->busy(); }));

    // Cancelling the picker changes nothing.
    shown.click(dates);
    QVERIFY(w.waitUntil([&] { return topOf(w, NavRoute::Kind::Menu) != nullptr; }));
    w.navigator().pop(u"day"_s);
    QVERIFY(w.waitUntil([&] { return topOf(w, NavRoute::Kind::Dialog) != nullptr; }));
    const qsizetype asked = w.server.requestsTo("GET", kSearch).size();
    w.navigator().pop();
    QTest::qWait(100);
    QCOMPARE(shown.chip(u"searchRangeChip"_s), label);
    QCOMPARE(w.server.requestsTo("GET", kSearch).size(), asked);

    // Deleting the chip: no filter and no query left, the area goes blank.
    shown.click(itemsNamed(shown.item(u"searchRangeChip"_s), u"chipRemove"_s).first());
    QVERIFY(w.waitUntil([&] { return shown.chip(u"searchRangeChip"_s).isEmpty(); }));
    QVERIFY(shown.model()->blank());
    QVERIFY(!shown.item(u"searchResults"_s)->isVisible());
  }

  // The From button loads the members into a sheet at most 480 wide; a member becomes the
  // author chip, "Anyone" removes it, dismissing changes nothing.
  void authorSheet()
  {
    SignedInWindow w(options());
    seed(w);
    Shown shown(w, panelQml(true, u"plan"_s), QSize(380, 600));
    QVERIFY(shown.model());
    w.clock->advance(chat::kSearchPauseMs);
    QVERIFY(w.waitUntil([&] { return shown.tiles() == 2; }));

    shown.click(shown.item(u"searchFrom"_s));
    QVERIFY(w.waitUntil([&] { return topOf(w, NavRoute::Kind::Sheet) != nullptr; }));
    NavRoute* sheet = topOf(w, NavRoute::Kind::Sheet);
    QCOMPARE(sheet->option(u"maxWidth"_s).toInt(), 480);
    const QVariantList members = sheet->value(u"members"_s).toList();
    QCOMPARE(members.size(), 2);
    QCOMPARE(members.at(0).toMap().value(u"name"_s).toString(), u"Sara"_s);
    w.navigator().pop(QVariantMap{{u"userId"_s, double(kSara)}, {u"name"_s, u"Sara"_s}});
    QVERIFY(w.waitUntil([&] { return shown.chip(u"searchAuthorChip"_s) == u"Sara"_s; }));
    QVERIFY(w.waitUntil([&] { return shown.tiles() == 1 && !shown.model()->busy(); }));
    const TestRequest last = w.server.requestsTo("GET", kSearch).last();
    QCOMPARE(last.query.queryItemValue(u"author"_s), QString::number(kSara));

    // Dismissed: nothing changes.
    const qsizetype asked = w.server.requestsTo("GET", kSearch).size();
    shown.click(shown.item(u"searchFrom"_s));
    QVERIFY(w.waitUntil([&] { return topOf(w, NavRoute::Kind::Sheet) != nullptr; }));
    w.navigator().pop();
    QTest::qWait(100);
    QCOMPARE(shown.chip(u"searchAuthorChip"_s), u"Sara"_s);
    QCOMPARE(w.server.requestsTo("GET", kSearch).size(), asked);

    // "Anyone".
    shown.click(shown.item(u"searchFrom"_s));
    QVERIFY(w.waitUntil([&] { return topOf(w, NavRoute::Kind::Sheet) != nullptr; }));
    w.navigator().pop(QVariantMap());
    QVERIFY(w.waitUntil([&] { return shown.chip(u"searchAuthorChip"_s).isEmpty(); }));
    QVERIFY(w.waitUntil([&] { return shown.tiles() == 2 && !shown.model()->busy(); }));
    QVERIFY(!w.server.requestsTo("GET", kSearch).last().query.hasQueryItem(u"author"_s));
  }

  // The author sheet itself: "Anyone" first, then the members; a tap closes it with the row.
  void authorSheetRows()
  {
    SignedInWindow w(options());
    Shown shown(w,
                "property var answer\n"
                "AuthorSheet { id: sheet; width: 400; members: [{ userId: 2, name: \"Sara\", "
                "avatar: \"\" }, { userId: 3, name: \"<b>Kian</b>\", avatar: \"\" }] }",
                QSize(400, 300));
    QVERIFY(shown.root());
    QQuickItem* sheet = shown.item(u"authorSheet"_s);
    QCOMPARE(sheet->implicitHeight(), 3 * 52.0 + 8);
    QVERIFY(shown.item(u"authorAnyone"_s));
    QCOMPARE(itemsNamed(shown.root(), u"authorRow"_s).size(), 2);
    // Names are plain text.
    bool plain = false;
    for (QQuickItem* t : itemsNamed(shown.item(u"authorRow"_s, 1), QString())) {
      if (t->property("text").toString() == u"<b>Kian</b>"_s)
        plain = t->property("textFormat").toInt() == Qt::PlainText;
    }
    QVERIFY(plain);
  }

  // On the chat page: beside a wide chat the panel opens in the side panel with its own header;
  // a tapped result jumps there and the close button closes it. On a narrow window it is a
  // page of the window's navigator.
  void onTheChatPage_data()
  {
    QTest::addColumn<int>("width");
    QTest::newRow("wide") << 1000;
    QTest::newRow("narrow") << 500;
  }

  void onTheChatPage()
  {
    QFETCH(int, width);
    const bool wide = width >= 750;
    SignedInWindow w(options());
    seed(w);
    Shown shown(w, "ChatScreen { anchors.fill: parent; roomId: 57 }", QSize(width, 640));
    ChatViewModel* chat = nullptr;
    QVERIFY(w.waitUntil([&] {
      QQuickItem* view = shown.item(u"chatView"_s);
      chat = view ? view->property("chat").value<ChatViewModel*>() : nullptr;
      return chat && chat->opened() && chat->window() && chat->window()->loaded();
    }));
    const int depth = w.navigator().depth();
    // The header lays its buttons out when the window polishes.
    QTest::qWait(50);
    QVERIFY(shown.shown(u"chatSearch"_s));
    shown.click(shown.item(u"chatSearch"_s));
    if (!wide) {
      // A page of the window's navigator (shown by the window's navigator view, not here).
      QVERIFY(w.waitUntil([&] { return w.navigator().depth() == depth + 1; }));
      NavRoute* route = w.navigator().top();
      QCOMPARE(route->kind(), NavRoute::Kind::Page);
      QCOMPARE(route->value(u"room"_s).toLongLong(), kRoom);
      QCOMPARE(route->value(u"initial"_s).toString(), QString());
      return;
    }
    QQuickItem* panel = nullptr;
    QVERIFY(w.waitUntil([&] {
      panel = shown.item(u"searchPanel"_s);
      // In place once the side panel has slid in.
      return panel && panel->isVisible() && panel->width() > 0 &&
             panel->mapToScene(QPointF(panel->width(), 0)).x() <= shown.window.width() + 0.01;
    }));
    QCOMPARE(panel->property("room").toLongLong(), kRoom);
    QVERIFY(panel->property("sideLook").toBool());
    auto* model = panel->property("model").value<SearchPanelModel*>();
    QVERIFY(model);
    model->typed(u"plan"_s);
    w.clock->advance(chat::kSearchPauseMs);
    QVERIFY(w.waitUntil([&] { return model->results()->rowCount() == 2 && !model->busy(); }));
    QQuickItem* tile = nullptr;
    QVERIFY(w.waitUntil([&] {
      const QList<QQuickItem*> tiles = itemsNamed(panel, u"searchResult"_s);
      tile = tiles.size() == 2 ? tiles.at(1) : nullptr;
      return tile && tile->isVisible();
    }));
    shown.click(tile);
    QVERIFY(w.waitUntil([&] { return chat->window()->highlightValue() == QVariant(qint64(2)); }));
    QQuickItem* close = itemsNamed(panel, u"searchClose"_s).first();
    shown.click(close);
    QVERIFY(w.waitUntil([&] { return !shown.item(u"searchPanel"_s); }));
  }

  // A hashtag tapped in a message of the open chat opens the search with "#" and the tag: in
  // the side panel beside a wide chat, as a page on a narrow window.
  void hashtagOpensSearch_data() { onTheChatPage_data(); }
  void hashtagOpensSearch()
  {
    QFETCH(int, width);
    const bool wide = width >= 750;
    SignedInWindow w(options());
    seed(w);
    Shown shown(w, "ChatScreen { anchors.fill: parent; roomId: 57 }", QSize(width, 640));
    QQuickItem* bubble = nullptr;
    QVERIFY(w.waitUntil([&] {
      const QList<QQuickItem*> rows = itemsNamed(shown.root(), u"bubbleRow"_s);
      bubble = rows.isEmpty() ? nullptr : rows.first();
      return bubble != nullptr;
    }));
    const int depth = w.navigator().depth();
    w.scope.read(textActionsProvider).openHashtag(bubble, u"plan"_s);
    if (!wide) {
      QVERIFY(w.waitUntil([&] { return w.navigator().depth() == depth + 1; }));
      QCOMPARE(w.navigator().top()->value(u"initial"_s).toString(), u"#plan"_s);
      return;
    }
    QQuickItem* panel = nullptr;
    QVERIFY(w.waitUntil([&] {
      panel = shown.item(u"searchPanel"_s);
      return panel && panel->isVisible();
    }));
    QCOMPARE(panel->property("initial").toString(), u"#plan"_s);
    QCOMPARE(w.navigator().depth(), depth); // no tag page opened
  }

  // The panel with results and both chips, kept for a person to look at.
  void sheets_data() { languageThemeRows(); }

  void sheets()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    const bool fa = language == u"fa";
    SignedInWindow w(options(language));
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    seed(w, fa);
    const QString query = fa ? u"برنامه"_s : u"plan"_s;
    Shown shown(w, panelQml(true, query), QSize(380, 560));
    SearchPanelModel* model = shown.model();
    QVERIFY(model);
    w.clock->advance(chat::kSearchPauseMs);
    QVERIFY(w.waitUntil([&] { return shown.tiles() == 2 && !model->busy(); }));
    const QImage twoResults = shown.shot();
    model->chooseRange(u"7"_s);
    model->chooseAuthor({{u"userId"_s, double(kSara)}, {u"name"_s, fa ? u"سارا"_s : u"Sara"_s}});
    QVERIFY(w.waitUntil([&] { return shown.tiles() == 1 && !model->busy(); }));
    QCOMPARE(shown.chip(u"searchRangeChip"_s), fa ? u"۷ روز اخیر"_s : u"Last 7 days"_s);
    QCOMPARE(shown.chip(u"searchAuthorChip"_s), fa ? u"سارا"_s : u"Sara"_s);
    const QImage withChips = shown.shot();
    w.server.once("GET", kSearch, TestResponse::json(200, QJsonArray()));
    model->chooseRange(u"30"_s);
    QVERIFY(w.waitUntil([&] { return shown.shown(u"searchNothing"_s) && !model->busy(); }));
    const QImage nothing = shown.shot();

    Shown page(w, panelQml(false, query), QSize(380, 560));
    w.clock->advance(chat::kSearchPauseMs);
    QVERIFY(w.waitUntil(
        [&] { return page.model() && !page.model()->blank() && !page.model()->busy(); }));
    const QImage pageLook = page.shot();

    Shown sheet(w,
                "AuthorSheet { width: parent.width; members: [{ userId: 2, name: \"" +
                    QByteArray(fa ? "سارا" : "Sara") + "\", avatar: \"\" }, { userId: 3, name: \"" +
                    QByteArray(fa ? "کیان" : "Kian") + "\", avatar: \"\" }] }",
                QSize(380, 560));
    const QImage authors = sheet.shot();
    keepSheet(
        {withChips, twoResults, nothing, pageLook, authors}, 5,
        u"search_panel_%1_%2"_s.arg(language, theme == ThemeChoice::dark ? u"dark"_s : u"light"_s));
  }
};

QUOREL_VIEW_TEST_MAIN(TestSearchPanelView)
#include "tst_search_panel_view.moc"
