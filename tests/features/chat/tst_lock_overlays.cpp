// What a chat opens over the window leaves when the chat locks again: the media viewer, the PDF
// viewer, the forward picker, and the chat page's own menus, sheets and panels close as soon as
// the gate takes the page's place, whether the application went to the background or the lock
// was set on another device. Nothing of a locked chat opens over its gate.

#include "await.h"
#include "chat/chat_repository.h"
#include "chat_on_screen.h"
#include "demo_workspace.h"
#include "features/chat/qml/file_card_model.h"
#include "features/chatpicker/qml/forward_sheet.h"
#include "features/media/media_viewer.h"
#include "kit/navigator.h"
#include "lock_book.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QQuickItem>
#include <QtTest>

#include <memory>
#include <optional>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kFamily = 58;
constexpr qint64 kSeq = 1;
constexpr qint64 kSara = 43;
const QString kCode = u"2580"_s;

MediaItem picture(const QString& base)
{
  return MediaItem{.attachment = {{u"id"_s, u"p1"_s}, {u"mime"_s, u"image/png"_s}},
                   .url = base + u"/files/beach.png"_s,
                   .roomId = kFamily,
                   .seq = kSeq,
                   .authorName = u"Sara"_s,
                   .createdAt = std::nullopt};
}

/// Forwards the family group's message; `answer` gets what the forward ends with.
QCoro::Task<> forward(Scope& scope, std::shared_ptr<std::optional<bool>> answer)
{
  QList<qint64> seqs;
  seqs.append(kSeq);
  const bool sent = co_await showForwardSheet(scope, kFamily, seqs);
  *answer = sent;
}

/// A chat page of the family group, opened with its code when `unlocked` (the room is locked
/// and opened with its code), else a room without a lock.
struct LockRig
{
  std::unique_ptr<SignedInWindow> w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = u"en"_s, .openers = true});
  LockBook* book = new LockBook(w->world);
  std::unique_ptr<ChatOnScreen> page;
  std::unique_ptr<FileCardModel> card;
  /// The forward's answer, once the picker closed.
  std::shared_ptr<std::optional<bool>> forwarded;

  explicit LockRig(bool unlocked)
  {
    w->world.addRoom({{"id", kFamily}, {"type", "group"}, {"name", "Family"}});
    w->world.addUser({{"id", kSara}, {"username", "sara"}, {"display_name", "Sara"}});
    addSeedMessage(w->world, kFamily, kSara, u"Sara"_s, u"Friday, then."_s,
                   u"2024-05-01T10:00:00Z"_s);
    w->server.replyJson("GET", "/api/v1/rooms/58/files", 200, QJsonArray());
    ChatRepository* repo = w->repo();
    if (unlocked)
      book->lock(kFamily, kCode);
    await(repo->refreshRooms());
    await(repo->refreshLocks());
    if (unlocked)
      QCOMPARE(await(repo->unlockRoom(kFamily, kCode)), std::nullopt);
    page = std::make_unique<ChatOnScreen>(*w, kFamily, QSize(420, 720));
  }

  Navigator& nav() { return w->navigator(); }
  QQuickItem* view() const { return page->item(u"chatView"_s); }

  /// Opens `overlay` from the chat; false when nothing came on the navigator within `ms`.
  bool open(const QString& overlay, int ms = 5000)
  {
    const int before = nav().depth();
    if (overlay == u"media viewer"_s) {
      openMediaViewer(w->scope, page->root, picture(w->base()), {.room = false});
    } else if (overlay == u"PDF viewer"_s) {
      // As the file card of a message opens it.
      card = std::make_unique<FileCardModel>();
      card->setName(u"Report.pdf"_s);
      card->setMime(u"application/pdf"_s);
      card->setUrl(w->base() + u"/files/report.pdf"_s);
      card->setRoomIdValue(double(kFamily));
      card->attach(w->scope);
      card->tap();
    } else if (overlay == u"forward picker"_s) {
      forwarded = std::make_shared<std::optional<bool>>();
      forward(w->scope, forwarded);
    } else if (overlay == u"message menu"_s || overlay == u"reactions sheet"_s) {
      QMetaObject::invokeMethod(view(), "showMessageActions", Q_ARG(QVariant, kSeq),
                                Q_ARG(QVariant, QPointF(60, 300)), Q_ARG(QVariant, QRectF()));
      if (overlay == u"reactions sheet"_s && nav().depth() > before) {
        nav().top()->close(u"reactions"_s);
        if (!w->waitUntil([&] { return nav().depth() > before; }, ms))
          return false;
      }
    } else if (overlay == u"side panel"_s) {
      // The room's pinned messages: a page of their own on a narrow window.
      QMetaObject::invokeMethod(view(), "openList", Q_ARG(QVariant, u"pinned"_s));
    }
    return w->waitUntil([&] { return nav().depth() > before; }, ms);
  }
};

} // namespace

class TestLockOverlays : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // Each overlay opened from an open chat, and the chat locked: by going to the background
  // (after its code opened it), or by a lock set on another device.
  void closesWhenTheChatLocks_data()
  {
    QTest::addColumn<QString>("overlay");
    QTest::addColumn<QString>("locked");
    QTest::addColumn<QString>("route"); // the overlay's route: its name, else its kind
    const QList<std::pair<const char*, const char*>> overlays = {
        {"media viewer", "mediaViewer"}, {"PDF viewer", "pdfViewer"},  {"forward picker", "Panel"},
        {"message menu", "Menu"},        {"reactions sheet", "Sheet"}, {"side panel", "Page"},
    };
    for (const auto& [overlay, route] : overlays)
      for (const char* locked : {"in the background", "on another device"})
        QTest::addRow("%s, %s", overlay, locked)
            << QString::fromLatin1(overlay) << QString::fromLatin1(locked)
            << QString::fromLatin1(route);
  }
  void closesWhenTheChatLocks()
  {
    QFETCH(QString, overlay);
    QFETCH(QString, locked);
    QFETCH(QString, route);
    const bool away = locked == u"in the background"_s;
    LockRig rig(away);
    SignedInWindow& w = *rig.w;
    QVERIFY(w.waitUntil([&] { return rig.page->chat() && rig.page->loaded(kSeq); }));
    QVERIFY(w.server.waitForWebSocket());
    const int depth = rig.nav().depth();
    QVERIFY2(rig.open(overlay), qPrintable(overlay));
    NavRoute* top = rig.nav().top();
    QVERIFY(top);
    const QString kind =
        QString::fromLatin1(QMetaEnum::fromType<NavRoute::Kind>().valueToKey(int(top->kind())));
    QCOMPARE(top->name().isEmpty() ? kind : top->name(), route);

    if (away)
      w.repo()->relock();
    else
      rig.book->lock(kFamily, kCode); // announced over the realtime link
    QVERIFY(w.waitUntil([&] { return w.repo()->isLocked(kFamily); }));
    QVERIFY(w.waitUntil([&] { return rig.page->item(u"chat-lock-gate"_s) != nullptr; }));
    QVERIFY2(
        w.waitUntil([&] { return rig.nav().depth() == depth; }),
        qPrintable(u"still open: %1"_s.arg(rig.nav().top() ? rig.nav().top()->name() : QString())));
    if (rig.forwarded) {
      // Closed by the lock: nothing is sent.
      QVERIFY(w.waitUntil([&] { return rig.forwarded->has_value(); }));
      QCOMPARE(**rig.forwarded, false);
    }
  }

  // While the chat counts as locked its pictures, files and messages open nothing; opened with
  // its code they do.
  void nothingOpensOverTheGate()
  {
    LockRig rig(true);
    SignedInWindow& w = *rig.w;
    QVERIFY(w.waitUntil([&] { return rig.page->chat() && rig.page->loaded(kSeq); }));
    w.repo()->relock();
    QVERIFY(w.waitUntil([&] { return rig.page->item(u"chat-lock-gate"_s) != nullptr; }));
    const int depth = rig.nav().depth();
    for (const QString& overlay : {u"media viewer"_s, u"PDF viewer"_s, u"forward picker"_s}) {
      QVERIFY2(!rig.open(overlay, 300), qPrintable(overlay));
      QCOMPARE(rig.nav().depth(), depth);
    }
    QVERIFY(w.waitUntil([&] { return rig.forwarded->has_value(); }));
    QCOMPARE(**rig.forwarded, false);

    QCOMPARE(await(w.repo()->unlockRoom(kFamily, kCode)), std::nullopt);
    QVERIFY(rig.open(u"media viewer"_s));
    QCOMPARE(rig.nav().top()->name(), u"mediaViewer"_s);
  }
};

QUOREL_VIEW_TEST_MAIN(TestLockOverlays)
#include "tst_lock_overlays.moc"
