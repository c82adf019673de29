// The "Forward to" panel over a signed-in window's rooms: the chats it offers (no secret chats,
// no read-only rooms the user only reads, only the allowed kinds), Saved Messages found by a
// word of its title in the interface language, one refresh of the room list per opening of an
// account without chats, ticks by row and by box up to fifty, "Send (N)" closing with the ids
// in ticking order, the model under the model tester, and sheets of the panel to look at.

#include "base/preferences.h"
#include "features/chat/keyboard_stand_ins.h"
#include "features/chatpicker/qml/chat_picker_model.h"
#include "features/chatpicker/qml/pick_chats.h"
#include "kit/navigator.h"
#include "picker_on_screen.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QAbstractItemModelTester>
#include <QJsonObject>
#include <QtTest>

#include "await.h"

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// A window in `language` and `theme` whose account has the rooms of `rooms` in its cache.
std::unique_ptr<SignedInWindow> windowWith(const QList<QJsonObject>& rooms,
                                           const QString& language = u"en"_s,
                                           ThemeChoice theme = ThemeChoice::light)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  for (const QJsonObject& room : rooms)
    w->world.addRoom(room);
  if (!rooms.isEmpty())
    await(w->repo()->refreshRooms());
  return w;
}

QJsonObject roomOf(qint64 id, const char* type, const QString& name, QJsonObject extra = {})
{
  extra.insert("id", id);
  extra.insert("type", QString::fromLatin1(type));
  extra.insert("name", name);
  if (!extra.contains("role"))
    extra.insert("role", "member");
  return extra;
}

/// Every kind of room the panel tells apart.
QList<QJsonObject> mixedRooms()
{
  return {
      roomOf(1, "saved", u"Notes to self"_s, {{"role", "owner"}}),
      roomOf(2, "dm", u""_s, {{"peer_id", 2}, {"peer_name", "Sara"}, {"peer_verified", "blue"}}),
      roomOf(3, "group", u"Team"_s, {{"verified", "gold"}}),
      roomOf(4, "channel", u"News"_s, {{"read_only", true}}),
      roomOf(5, "channel", u"My channel"_s, {{"read_only", true}, {"role", "owner"}}),
      roomOf(6, "secret", u""_s, {{"peer_id", 6}, {"peer_name", "Omid"}}),
      roomOf(7, "dm", u""_s,
             {{"peer_id", 7},
              {"peer_name", "Shop bot"},
              {"peer_is_bot", true},
              {"business_badge", "official"}}),
      roomOf(8, "community", u"Readers"_s),
  };
}

QList<qint64> idsOf(const ChatPickerModel& model)
{
  QList<qint64> ids;
  for (int i = 0; i < model.rowCount(); ++i)
    ids << model.index(i).data(ChatPickerModel::RoomIdRole).toLongLong();
  std::sort(ids.begin(), ids.end());
  return ids;
}

int roomListReads(SignedInWindow& w)
{
  return int(w.server.requestsTo("GET", u"/api/v1/rooms"_s).size());
}

} // namespace

class TestChatPicker : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  void offersWhatCanBeSentTo()
  {
    auto w = windowWith(mixedRooms());
    ChatPickerModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return model.rowCount() > 0; }));
    QVERIFY(!model.waiting());
    // Secret chats and the channel the user only reads are left out.
    QCOMPARE(idsOf(model), (QList<qint64>{1, 2, 3, 5, 7, 8}));
    const auto titleOf = [&](qint64 id) {
      for (int i = 0; i < model.rowCount(); ++i)
        if (model.index(i).data(ChatPickerModel::RoomIdRole).toLongLong() == id)
          return model.index(i).data(ChatPickerModel::TitleRole).toString();
      return QString();
    };
    QCOMPARE(titleOf(1), u"Saved Messages"_s);
    QCOMPARE(titleOf(2), u"Sara"_s);

    model.setAllow(QVariantList{u"users"_s});
    QCOMPARE(idsOf(model), (QList<qint64>{1, 2}));
    model.setAllow(QVariantList{u"bots"_s, u"groups"_s});
    QCOMPARE(idsOf(model), (QList<qint64>{3, 7, 8}));
    // An empty set offers nothing, and the list is shown empty rather than waited for.
    model.setAllow(QVariantList{});
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.waiting());
    model.setAllow(QVariant());
    QCOMPARE(model.rowCount(), 6);
  }

  void savedFoundByItsTitle_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("word");
    QTest::newRow("en") << u"en"_s << u"MESSAGES"_s;
    QTest::newRow("fa") << u"fa"_s << u"ذخیره"_s;
  }
  void savedFoundByItsTitle()
  {
    QFETCH(QString, language);
    QFETCH(QString, word);
    auto w = windowWith(mixedRooms(), language);
    ChatPickerModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return model.rowCount() > 0; }));
    model.setQuery(word);
    QCOMPARE(idsOf(model), QList<qint64>{1});
    // The name the row stores is not what is searched.
    model.setQuery(u"notes"_s);
    QCOMPARE(model.rowCount(), 0);
  }

  void oneRefreshPerOpening()
  {
    auto w = windowWith({});
    // The account's own start (its first sync) is over before the picker opens.
    QVERIFY(w->repo());
    QTest::qWait(300);
    const int before = roomListReads(*w);
    {
      ChatPickerModel model;
      model.attach(w->scope);
      QVERIFY(w->waitUntil([&] { return roomListReads(*w) == before + 1; }));
      QVERIFY(model.refreshAsked());
      // The refresh brought nothing: the spinner stays, and nothing more is asked.
      model.setRooms({});
      QTest::qWait(200);
      QCOMPARE(roomListReads(*w), before + 1);
      QVERIFY(model.waiting());
    }
    // The next opening asks once again.
    ChatPickerModel again;
    again.attach(w->scope);
    QVERIFY(w->waitUntil([&] { return roomListReads(*w) == before + 2; }));
    QTest::qWait(200);
    QCOMPARE(roomListReads(*w), before + 2);
  }

  void ticksByRowAndBoxUpToFifty()
  {
    QList<QJsonObject> rooms;
    for (qint64 id = 101; id <= 160; ++id)
      rooms << roomOf(id, "group", u"Group "_s + QString::number(id));
    auto w = windowWith(rooms);
    HostOnScreen shown(*w, {480, 720});
    QVERIFY(shown.root());
    auto picking = pickChatsToSend(w->scope);
    QVERIFY(w->waitUntil([&] { return shown.item(u"pickerRow"_s) != nullptr; }));
    QQuickItem* firstRow = shown.item(u"pickerRow"_s, 0);
    QQuickItem* secondRow = shown.item(u"pickerRow"_s, 1);
    const qint64 first = firstRow->property("roomId").toLongLong();
    const qint64 second = secondRow->property("roomId").toLongLong();
    auto* model =
        qobject_cast<ChatPickerModel*>(itemsNamed(shown.window.contentItem(), u"pickerList"_s)
                                           .first()
                                           ->property("model")
                                           .value<QObject*>());
    QVERIFY(model);
    // Fifty ticked, the first row's room not among them.
    for (qint64 id = 101; id <= 160 && model->selectedCount() < 50; ++id)
      if (id != first)
        model->toggle(id);
    QCOMPARE(model->selectedCount(), 50);
    QVERIFY(!model->selection().contains(first));
    // A 51st by its row, then by its box, changes nothing.
    shown.click(firstRow);
    QCOMPARE(model->selectedCount(), 50);
    shown.click(itemsNamed(firstRow, u"pickerBox"_s).first());
    QCOMPARE(model->selectedCount(), 50);
    QVERIFY(!model->selection().contains(first));
    QVERIFY(model->selection().contains(second));
    QCOMPARE(shown.item(u"send"_s)->property("text").toString(), u"Send (50)"_s);
    // Unticking one by its box makes room; the row's tick goes to the end.
    shown.click(itemsNamed(secondRow, u"pickerBox"_s).first());
    QCOMPARE(model->selectedCount(), 49);
    shown.click(firstRow);
    QCOMPARE(model->selectedCount(), 50);
    QCOMPARE(model->selection().last().toLongLong(), first);
    // Ticked, unticked and ticked again by its row: at the end again.
    shown.click(secondRow);
    QCOMPARE(model->selectedCount(), 50); // full again: the second row is not taken
    shown.click(firstRow);
    shown.click(secondRow);
    QCOMPARE(model->selection().last().toLongLong(), second);
    QVERIFY(!model->selection().contains(first));

    const QVariantList expected = model->selection();
    shown.click(shown.item(u"send"_s));
    const std::optional<QList<qint64>> picked = await(std::move(picking));
    QVERIFY(picked);
    QCOMPARE(picked->size(), 50);
    for (int i = 0; i < expected.size(); ++i)
      QCOMPARE(picked->at(i), expected.at(i).toLongLong());
  }

  // The button speaks the window's language before anything is ticked.
  void sendIsDisabledWithoutTicks_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("label");
    QTest::newRow("en") << u"en"_s << u"Send"_s;
    QTest::newRow("fa") << u"fa"_s << u"ارسال"_s;
  }
  void sendIsDisabledWithoutTicks()
  {
    QFETCH(QString, language);
    auto w = windowWith(mixedRooms(), language);
    HostOnScreen shown(*w, {480, 720});
    auto picking = pickChatsToSend(w->scope);
    QVERIFY(w->waitUntil([&] { return shown.item(u"pickerRow"_s) != nullptr; }));
    QQuickItem* send = shown.item(u"send"_s);
    QVERIFY(!send->isEnabled());
    QTEST(send->property("text").toString(), "label");
    shown.click(send);
    QVERIFY(w->navigator().top());
    // Closing the panel chooses nothing.
    w->navigator().pop();
    QVERIFY(!await(std::move(picking)));
  }

  void onlyAllowedKindsThroughTheCall()
  {
    auto w = windowWith(mixedRooms());
    HostOnScreen shown(*w, {480, 720});
    auto picking = pickChatsToSend(w->scope, QSet<QString>{u"users"_s});
    QVERIFY(w->waitUntil([&] { return shown.item(u"pickerRow"_s) != nullptr; }));
    QTest::qWait(50);
    QList<qint64> ids;
    for (QQuickItem* row : itemsNamed(shown.window.contentItem(), u"pickerRow"_s))
      if (row->isVisible())
        ids << row->property("roomId").toLongLong();
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, (QList<qint64>{1, 2}));
    w->navigator().pop();
    QVERIFY(!await(std::move(picking)));
  }

  // A bot's switch-inline button picks chats through this panel once it is handed in.
  void keyboardButtonsPickThroughThePanel()
  {
    auto w = windowWith(mixedRooms());
    HostOnScreen shown(*w, {480, 720});
    offerPickerToKeyboards();
    auto picking = w->scope.read(keyboardStandInsProvider).pickChatsToSend();
    QVERIFY(w->waitUntil([&] { return shown.item(u"pickerRow"_s) != nullptr; }));
    const qint64 second = shown.item(u"pickerRow"_s, 1)->property("roomId").toLongLong();
    const qint64 first = shown.item(u"pickerRow"_s, 0)->property("roomId").toLongLong();
    shown.click(shown.item(u"pickerRow"_s, 1));
    shown.click(shown.item(u"pickerRow"_s, 0));
    shown.click(shown.item(u"send"_s));
    QCOMPARE(await(std::move(picking)), (QList<qint64>{second, first}));

    // Closed without "Send": nothing picked.
    auto closing = w->scope.read(keyboardStandInsProvider).pickChatsToSend();
    QVERIFY(w->waitUntil([&] { return shown.item(u"pickerRow"_s) != nullptr; }));
    w->navigator().pop();
    QVERIFY(await(std::move(closing)).isEmpty());
    KeyboardStandIns::setChatPicker({});
  }

  // ---- screenshots ----

  void shots()
  {
    QList<QImage> sheet;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        auto w = windowWith(mixedRooms(), language, theme);
        HostOnScreen shown(*w, {480, 640});
        auto picking = pickChatsToSend(w->scope);
        QVERIFY(w->waitUntil([&] { return shown.item(u"pickerRow"_s) != nullptr; }));
        shown.click(shown.item(u"pickerRow"_s, 2));
        shown.click(shown.item(u"pickerRow"_s, 0));
        sheet << shown.shot();
        w->navigator().pop();
        QVERIFY(!await(std::move(picking)));
      }
    }
    keepSheet(sheet, 4, u"chat-picker"_s);
  }

  // On a wide window the panel is a dialog over the page; an account without chats waits.
  void wideAndWaitingShots()
  {
    QList<QImage> sheet;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      auto w = windowWith(mixedRooms(), language);
      HostOnScreen shown(*w, {900, 760});
      auto picking = pickChatsToSend(w->scope);
      QVERIFY(w->waitUntil([&] { return shown.item(u"pickerRow"_s) != nullptr; }));
      QCOMPARE(w->navigator().top()->kind(), NavRoute::Kind::Panel);
      shown.click(shown.item(u"pickerRow"_s, 1));
      sheet << shown.shot();
      w->navigator().pop();
      QVERIFY(!await(std::move(picking)));
    }
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      auto w = windowWith({}, language);
      HostOnScreen shown(*w, {900, 760});
      auto picking = pickChatsToSend(w->scope);
      QVERIFY(w->waitUntil([&] { return shown.item(u"pickerSpinner"_s) != nullptr; }));
      QVERIFY(!shown.item(u"pickerList"_s));
      sheet << shown.shot();
      w->navigator().pop();
      QVERIFY(!await(std::move(picking)));
    }
    keepSheet(sheet, 2, u"chat-picker-wide"_s);
  }
};

QUOREL_VIEW_TEST_MAIN(TestChatPicker)
#include "tst_chat_picker.moc"
