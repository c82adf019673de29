// Link previews, the format menu and forwarding on the chat page, against the loopback server
// and the demo's room of link previews (56): big and small pictures as the preview's size says,
// a picture that cannot be had taking no room, taps opening the address; the composer's bar
// fetching the preview of the first address written and going away with its close button; the
// field's text menu wrapping the selection (marks nest) and asking for a link's address; the
// selection bar's "Forward" sending through the chat picker. Sheets in English and Persian,
// light and dark, kept to look at.

#include "base/preferences.h"
#include "demo_workspace.h"
#include "features/chat/qml/chat_view_model.h"
#include "features/chatpicker/picker_on_screen.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"
#include "text/qml/text_actions.h"
#include "ui/view_shots.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMe = SignedInWindow::kMe;
constexpr qint64 kLinksRoom = 56;
/// How long a chat page may take to fetch, lay out and draw its first messages and their
/// previews on a loaded machine (the suite runs two at a time on two cores).
constexpr int kLoadWait = 20000;

/// A window in `language` and `theme` whose server has the demo's link previews, answers
/// previews of tea.example and none of other addresses.
std::unique_ptr<SignedInWindow> linksWorld(const QString& language = u"en"_s,
                                           ThemeChoice theme = ThemeChoice::light)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  installDemoLinks(w->world, kMe);
  w->server.route("GET", "/api/v1/link-preview", [](const TestRequest& r) {
    const QString url = r.query.queryItemValue(u"url"_s, QUrl::FullyDecoded);
    if (!url.startsWith(u"https://tea.example/"_s))
      return TestResponse::empty(204);
    return TestResponse::json(200, QJsonObject{{"url", url},
                                               {"site_name", "Tea Journal"},
                                               {"title", "A guide to brewing green tea"},
                                               {"description", "Cooler water, shorter steeping."},
                                               {"image", "/media/links/mug.png"}});
  });
  return w;
}

/// The chat page of `room` as the window's first page, under the window's navigator.
std::unique_ptr<HostOnScreen> chatPage(SignedInWindow& w, qint64 room, QSize size)
{
  return std::make_unique<HostOnScreen>(w, size,
                                        "ChatScreen { roomId: " + QByteArray::number(room) + " }",
                                        "import Quorel.Features.Chat");
}

QList<QQuickItem*> shownNamed(QQuickItem* root, const QString& name)
{
  QList<QQuickItem*> out;
  for (QQuickItem* i : itemsNamed(root, name))
    if (i->isVisible())
      out << i;
  return out;
}

/// The preview card whose title reads `title`, the message list scrolled up until it shows.
QQuickItem* cardTitled(HostOnScreen& page, const QString& title)
{
  for (int tries = 0; tries < 12; ++tries) {
    for (QQuickItem* card : shownNamed(page.window.contentItem(), u"linkPreviewCard"_s))
      for (QQuickItem* t : itemsNamed(card, u"linkTitle"_s))
        if (t->property("text").toString() == title)
          return card;
    const QList<QQuickItem*> lists = shownNamed(page.window.contentItem(), u"messageList"_s);
    if (lists.isEmpty())
      return nullptr;
    QQuickItem* list = lists.first();
    list->setProperty("contentY", list->property("contentY").toDouble() - 300);
    QTest::qWait(100);
  }
  return nullptr;
}

QQuickItem* in(QQuickItem* card, const QString& name)
{
  const QList<QQuickItem*> found = itemsNamed(card, name);
  return found.isEmpty() ? nullptr : found.first();
}

ChatViewModel* chatOf(HostOnScreen& page)
{
  const QList<QQuickItem*> views = shownNamed(page.window.contentItem(), u"chatView"_s);
  return views.isEmpty() ? nullptr : views.first()->property("chat").value<ChatViewModel*>();
}

/// The keys of the entries of the text menu on top, by group.
QList<QStringList> menuKeys(SignedInWindow& w)
{
  QList<QStringList> keys;
  NavRoute* top = w.navigator().top();
  if (!top || top->kind() != NavRoute::Kind::Menu)
    return keys;
  for (const QVariant& group : top->properties().value(u"groups"_s).toList()) {
    QStringList k;
    for (const QVariant& entry : group.toList())
      k << entry.toMap().value(u"key"_s).toString();
    keys << k;
  }
  return keys;
}

/// Selects the text of the field from `start` to `end`.
void select(QQuickItem* field, int start, int end)
{
  QMetaObject::invokeMethod(field, "select", Q_ARG(int, start), Q_ARG(int, end));
}

void rightClick(HostOnScreen& page, QQuickItem* target)
{
  page.click(target, Qt::RightButton);
}

} // namespace

class TestLinkViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // ---- the cards in bubbles ----

  void cardsInBubbles()
  {
    auto w = linksWorld();
    QStringList opened;
    w->scope.read(textActionsProvider).setUrlOpener([&](const QUrl& url) {
      opened << url.toString();
      return true;
    });
    auto page = chatPage(*w, kLinksRoom, {900, 1000});
    QVERIFY(w->waitUntil(
        [&] { return shownNamed(page->window.contentItem(), u"linkPreviewCard"_s).size() >= 3; },
        kLoadWait));
    // A picture that is not there takes no room.
    QQuickItem* gone = cardTitled(*page, u"A page whose picture is gone"_s);
    QVERIFY(gone);
    QVERIFY(w->waitUntil([&] { return !in(gone, u"linkBigPicture"_s)->isVisible(); }, kLoadWait));
    // No picture.
    QQuickItem* docs = cardTitled(*page, u"Getting started"_s);
    QVERIFY(!in(docs, u"linkBigPicture"_s)->isVisible());
    QVERIFY(!in(docs, u"linkSmallPicture"_s)->isVisible());
    // A tap opens the address.
    page->click(in(docs, u"linkTitle"_s));
    QCOMPARE(opened, QStringList{u"https://docs.example/start"_s});

    // Upwards, newest first. 360 x 300: big at 1.5 (at most 200 high).
    QQuickItem* card = cardTitled(*page, u"A picture exactly 1.2 times as wide as high"_s);
    QVERIFY(card);
    QQuickItem* cardPicture = in(card, u"linkBigPicture"_s);
    QVERIFY(cardPicture->isVisible());
    QCOMPARE(card->width(), 360.0);
    QCOMPARE(cardPicture->height() - 6, std::min(200.0, cardPicture->width() / 1.5));
    // 300 x 300 and 200 x 200: a 56-pixel square beside the texts.
    for (const QString& title : {u"راهنمای دم کردن چای سبز"_s, u"Stoneware mug, 350 ml"_s}) {
      QQuickItem* small = cardTitled(*page, title);
      QVERIFY2(small, qPrintable(title));
      QQuickItem* picture = in(small, u"linkSmallPicture"_s);
      QVERIFY(picture->isVisible());
      QCOMPARE(picture->width(), 56.0);
      QCOMPARE(picture->height(), 56.0);
      QVERIFY(!in(small, u"linkBigPicture"_s)->isVisible());
    }
    // 1200 x 400: big at 2.2.
    QQuickItem* banner = cardTitled(*page, u"Three days of talks on building calm software"_s);
    QVERIFY(banner);
    QQuickItem* bannerPicture = in(banner, u"linkBigPicture"_s);
    QVERIFY(bannerPicture->isVisible());
    QCOMPARE(bannerPicture->height() - 6, bannerPicture->width() / 2.2);
    // 1200 x 630: big, under the texts, at its own ratio.
    QQuickItem* tea = cardTitled(*page, u"A guide to brewing green tea"_s);
    QVERIFY(tea);
    QQuickItem* teaPicture = in(tea, u"linkBigPicture"_s);
    QVERIFY(teaPicture->isVisible());
    QVERIFY(!in(tea, u"linkSmallPicture"_s)->isVisible());
    QCOMPARE(teaPicture->height() - 6, std::min(200.0, teaPicture->width() * 630 / 1200));
  }

  // ---- the composer ----

  void composerBar()
  {
    auto w = linksWorld();
    auto page = chatPage(*w, kLinksRoom, {900, 800});
    QVERIFY(w->waitUntil([&] { return page->item(u"composerField"_s) != nullptr; }));
    QQuickItem* field = page->item(u"composerField"_s);
    QVERIFY(!page->item(u"composerLinkBar"_s));
    field->setProperty("text", u"read https://tea.example/green-tea#top, it is good"_s);
    QVERIFY(w->waitUntil([&] { return page->item(u"composerLinkBar"_s) != nullptr; }));
    QQuickItem* bar = page->item(u"composerLinkBar"_s);
    QVERIFY(w->waitUntil([&] {
      return in(bar, u"linkBarHeadline"_s)->property("text") == u"A guide to brewing green tea"_s;
    }));
    QCOMPARE(in(bar, u"linkBarDetail"_s)->property("text").toString(),
             u"Cooler water, shorter steeping."_s);
    const QList<TestRequest> asked = w->server.requestsTo("GET", u"/api/v1/link-preview"_s);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().query.queryItemValue(u"url"_s, QUrl::FullyDecoded),
             u"https://tea.example/green-tea"_s);
    // The bar sits above the field.
    QVERIFY(bar->mapToScene(QPointF(0, bar->height())).y() <= field->mapToScene(QPointF(0, 0)).y());
    // Closed: this address goes without a preview.
    page->click(in(bar, u"link-preview-remove"_s));
    QVERIFY(w->waitUntil([&] { return !page->item(u"composerLinkBar"_s); }));
    // Another address without a preview: the address on both lines.
    field->setProperty("text", u"and www.other.example"_s);
    QVERIFY(w->waitUntil([&] {
      QQuickItem* b = page->item(u"composerLinkBar"_s);
      return b && in(b, u"linkBarHeadline"_s)->property("text") == u"https://www.other.example"_s;
    }));
    QCOMPARE(in(page->item(u"composerLinkBar"_s), u"linkBarDetail"_s)->property("text").toString(),
             u"https://www.other.example"_s);
    field->setProperty("text", u"no address"_s);
    QVERIFY(w->waitUntil([&] { return !page->item(u"composerLinkBar"_s); }));
  }

  void formatMenu()
  {
    auto w = linksWorld();
    auto page = chatPage(*w, kLinksRoom, {900, 800});
    QVERIFY(w->waitUntil([&] { return page->item(u"composerField"_s) != nullptr; }));
    QQuickItem* field = page->item(u"composerField"_s);
    field->setProperty("text", u"say hello now"_s);
    // Without a selection only the field's own entries.
    rightClick(*page, field);
    QVERIFY(w->waitUntil([&] { return !menuKeys(*w).isEmpty(); }));
    QCOMPARE(menuKeys(*w).value(1), QStringList());
    QCOMPARE(menuKeys(*w).value(2), QStringList());
    w->navigator().pop();

    select(field, 4, 9);
    rightClick(*page, field);
    QVERIFY(w->waitUntil([&] { return !menuKeys(*w).isEmpty(); }));
    QCOMPARE(menuKeys(*w).value(1),
             (QStringList{u"format-bold"_s, u"format-italic"_s, u"format-underline"_s,
                          u"format-strike"_s, u"format-mono"_s, u"format-spoiler"_s}));
    QCOMPARE(menuKeys(*w).value(2), QStringList{u"format-link"_s});
    w->navigator().top()->close(u"format-bold"_s);
    QCOMPARE(field->property("text").toString(), u"say **hello** now"_s);
    QCOMPARE(field->property("selectedText").toString(), u"hello"_s);
    // Italic next goes inside.
    rightClick(*page, field);
    QVERIFY(w->waitUntil([&] { return !menuKeys(*w).isEmpty(); }));
    w->navigator().top()->close(u"format-italic"_s);
    QCOMPARE(field->property("text").toString(), u"say **_hello_** now"_s);
    QCOMPARE(field->property("selectedText").toString(), u"hello"_s);
  }

  void linkDialog_data()
  {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text");
    QTest::newRow("the prefilled text") << u"https://"_s << u"see page"_s;
    QTest::newRow("a space") << u"https://a.io/x y"_s << u"see page"_s;
    QTest::newRow("a no-break space") << u"https://a.io/x\u00A0y"_s << u"see page"_s;
    QTest::newRow("capitals") << u"HTTPS://a.io"_s << u"see page"_s;
    QTest::newRow("a parenthesis")
        << u" https://a.io/Tea_(drink) "_s << u"see [page](https://a.io/Tea_(drink%29)"_s;
  }
  void linkDialog()
  {
    QFETCH(QString, answer);
    QFETCH(QString, text);
    auto w = linksWorld();
    auto page = chatPage(*w, kLinksRoom, {900, 800});
    QVERIFY(w->waitUntil([&] { return page->item(u"composerField"_s) != nullptr; }));
    QQuickItem* field = page->item(u"composerField"_s);
    field->setProperty("text", u"see page"_s);
    select(field, 4, 8);
    rightClick(*page, field);
    QVERIFY(w->waitUntil([&] { return !menuKeys(*w).isEmpty(); }));
    w->navigator().top()->close(u"format-link"_s);
    QVERIFY(w->waitUntil([&] {
      return w->navigator().top() && w->navigator().top()->kind() == NavRoute::Kind::Dialog;
    }));
    NavRoute* dialog = w->navigator().top();
    QCOMPARE(dialog->value(u"initial"_s).toString(), u"https://"_s);
    QCOMPARE(dialog->value(u"title"_s).toString(), u"Link"_s);
    QCOMPARE(dialog->value(u"hint"_s).toString(), u"Link address"_s);
    QCOMPARE(dialog->value(u"confirmText"_s).toString(), u"OK"_s);
    // The selection moves on while the dialog is open; the remembered one is wrapped.
    select(field, 0, 1);
    dialog->close(answer);
    QTest::qWait(50);
    QCOMPARE(field->property("text").toString(), text);
    if (text != u"see page"_s)
      QCOMPARE(field->property("selectedText").toString(), u"page"_s);
  }

  void noLinkForABracket()
  {
    auto w = linksWorld();
    auto page = chatPage(*w, kLinksRoom, {900, 800});
    QVERIFY(w->waitUntil([&] { return page->item(u"composerField"_s) != nullptr; }));
    QQuickItem* field = page->item(u"composerField"_s);
    field->setProperty("text", u"see [1] here"_s);
    select(field, 4, 7);
    rightClick(*page, field);
    QVERIFY(w->waitUntil([&] { return !menuKeys(*w).isEmpty(); }));
    QCOMPARE(menuKeys(*w).value(1).size(), 6);
    QCOMPARE(menuKeys(*w).value(2), QStringList());
  }

  // ---- forwarding the selection ----

  void forwardSelection_data()
  {
    QTest::addColumn<int>("status");
    QTest::newRow("taken") << 200;
    QTest::newRow("refused") << 403;
  }
  void forwardSelection()
  {
    QFETCH(int, status);
    auto w = linksWorld();
    w->server.route("POST", "/api/v1/messages/forward", [status](const TestRequest&) {
      return status == 200 ? TestResponse::json(200, QJsonObject{})
                           : TestResponse::error(status, u"forbidden"_s, u"No"_s);
    });
    auto page = chatPage(*w, kLinksRoom, {900, 800});
    QVERIFY(w->waitUntil(
        [&] { return !shownNamed(page->window.contentItem(), u"linkPreviewCard"_s).isEmpty(); }));
    ChatViewModel* chat = chatOf(*page);
    QVERIFY(chat);
    chat->toggleSelect(3);
    chat->toggleSelect(1);
    QVERIFY(w->waitUntil([&] { return page->item(u"selection-forward"_s) != nullptr; }));
    page->click(page->item(u"selection-forward"_s));
    QVERIFY(w->waitUntil([&] { return page->item(u"pickerRow"_s) != nullptr; }));
    const qint64 target = page->item(u"pickerRow"_s)->property("roomId").toLongLong();
    page->click(page->item(u"pickerRow"_s));
    // The panel takes its clicks: nothing under it is selected.
    QCOMPARE(chat->selectedCount(), 2);
    page->click(page->item(u"send"_s));
    QVERIFY(w->waitUntil(
        [&] { return !w->server.requestsTo("POST", u"/api/v1/messages/forward"_s).isEmpty(); }));
    const QJsonObject body =
        w->server.requestsTo("POST", u"/api/v1/messages/forward"_s).first().jsonObject();
    QCOMPARE(body.value("from_room").toInteger(), kLinksRoom);
    QCOMPARE(body.value("seqs").toArray(), (QJsonArray{1, 3}));
    QCOMPARE(body.value("to_rooms").toArray(), QJsonArray{target});
    // Forwarded, the selection is cleared; refused, it stays and the toast says so.
    if (status == 200) {
      QVERIFY(w->waitUntil([&] { return chat->selectedCount() == 0; }));
    } else {
      QVERIFY(w->waitUntil(
          [&] { return w->scope.read(toastsProvider).message() == u"Something went wrong"_s; }));
      QCOMPARE(chat->selectedCount(), 2);
    }
  }

  // ---- screenshots ----

  void shots()
  {
    QList<QImage> cards, menus, dialogs;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        auto w = linksWorld(language, theme);
        auto page = chatPage(*w, kLinksRoom, {700, 1500});
        QVERIFY(w->waitUntil([&] {
          return shownNamed(page->window.contentItem(), u"linkPreviewCard"_s).size() >= 5;
        }));
        QQuickItem* field = page->item(u"composerField"_s);
        field->setProperty("text", language == u"fa"_s
                                       ? u"این را بخوان https://tea.example/green-tea"_s
                                       : u"read this https://tea.example/green-tea"_s);
        QVERIFY(w->waitUntil([&] {
          QQuickItem* b = page->item(u"composerLinkBar"_s);
          return b &&
                 in(b, u"linkBarHeadline"_s)->property("text") == u"A guide to brewing green tea"_s;
        }));
        cards << page->shot();
        select(field, 0, 4);
        rightClick(*page, field);
        QVERIFY(w->waitUntil([&] { return !menuKeys(*w).isEmpty(); }));
        const QImage withMenu = page->shot();
        // The bottom of the page: the bar, the field and the menu.
        menus << withMenu.copy(0, withMenu.height() - 560, withMenu.width(), 560);
        // The link's address dialog.
        w->navigator().top()->close(u"format-link"_s);
        QVERIFY(w->waitUntil([&] {
          return w->navigator().top() && w->navigator().top()->kind() == NavRoute::Kind::Dialog;
        }));
        const QImage withDialog = page->shot();
        dialogs << withDialog.copy(0, withDialog.height() / 2 - 300, withDialog.width(), 600);
        w->navigator().pop();
      }
    }
    keepSheet(cards, 4, u"chat-link-previews"_s);
    keepSheet(menus, 2, u"chat-format-menu"_s);
    keepSheet(dialogs, 2, u"chat-link-dialog"_s);
  }
};

QUOREL_VIEW_TEST_MAIN(TestLinkViews)
#include "tst_link_views.moc"
