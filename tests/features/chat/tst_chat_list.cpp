// The message list of the chat page on screen, driven as a person would: scrolling away from
// the newest message shows the scroll-to-bottom control and pressing it goes back; a jump
// brings its row into view; a message deleted from the middle animates out and then leaves the
// model; scrolling toward the oldest row widens the window; a double click in the wide layout
// selects a word and the page holds it as the selected text.

#include "await.h"
#include "base/qml_scope.h"
#include "chat_on_screen.h"
#include "features/chat/message_window.h"
#include "features/chat/qml/chat_view_model.h"
#include "shell/qml/app_main.h"
#include "support/signed_in_window.h"
#include "text/qml/run_text.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

class TestChatList : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
  }

  void scrollAndJump()
  {
    SignedInWindow w;
    w.world.addRoom({{"id", 7}, {"name", "Team"}});
    w.world.addSilentMessages(7, 120);
    ChatOnScreen page(w, 7, QSize(700, 600));
    QVERIFY(page.root);
    QVERIFY(w.waitUntil([&] { return page.chat() && page.chat()->window(); }));
    MessageWindow* window = page.chat()->window();
    // The room's newest page (71 to 120) is stored and listed.
    QVERIFY(w.waitUntil([&] { return window->model()->rowOfSeq(71) >= 0; }));
    QTest::qWait(100);
    QVERIFY(w.waitUntil([&] { return page.offset() < 1; }));
    QVERIFY(!page.showDown()->isVisible());

    // Far from the newest message the control shows; pressing it slides back to the bottom.
    QQuickItem* list = page.list();
    list->setProperty("contentY", list->property("contentY").toDouble() - 1500);
    QVERIFY(w.waitUntil([&] { return window->showDown() && page.showDown()->isVisible(); }));
    QMetaObject::invokeMethod(page.showDown(), "clicked");
    QVERIFY(w.waitUntil([&] { return page.offset() < 1 && !page.showDown()->isVisible(); }));

    // A jump to an old message brings its row into view and highlights it.
    QVERIFY(!page.rowInView(75));
    window->jump(75);
    QVERIFY(w.waitUntil([&] { return page.rowInView(75); }));
    QCOMPARE(window->highlight().value_or(0), qint64(75));
    QVERIFY(!page.rowInView(120));
  }

  // Closed while scrolled up, the chat opens again where it was left, in the same run.
  void reopenedWhereLeft()
  {
    SignedInWindow w;
    w.world.addRoom({{"id", 7}, {"name", "Team"}});
    w.world.addSilentMessages(7, 120);
    double left = 0;
    {
      ChatOnScreen page(w, 7, QSize(700, 600));
      QVERIFY(w.waitUntil([&] { return page.chat() && page.chat()->window(); }));
      MessageWindow* window = page.chat()->window();
      QVERIFY(w.waitUntil([&] { return window->model()->rowOfSeq(71) >= 0; }));
      QVERIFY(w.waitUntil([&] { return page.offset() < 1; }));
      QTest::qWait(100);
      QQuickItem* list = page.list();
      list->setProperty("contentY", list->property("contentY").toDouble() - 900);
      QVERIFY(w.waitUntil([&] { return window->showDown(); }));
      QTest::qWait(100);
      // Where it was left (rows still settling on a slow machine may move it a little).
      left = page.offset();
      QVERIFY2(std::abs(left - 900) < 20, qPrintable(QString::number(left)));
    }
    ChatOnScreen again(w, 7, QSize(700, 600));
    QVERIFY(w.waitUntil([&] { return again.chat() && again.chat()->window(); }));
    QCOMPARE(again.chat()->window()->initialOffset(), left);
    // Rows still unbuilt count at an estimated height: a few pixels either way are the same
    // place to the eye.
    const bool placed = w.waitUntil([&] { return std::abs(again.offset() - left) < 4; });
    QVERIFY2(placed, qPrintable(u"at %1, left at %2"_s.arg(again.offset()).arg(left)));
    QVERIFY(w.waitUntil([&] { return again.showDown()->isVisible(); }));
  }

  void deletedRowVanishes()
  {
    SignedInWindow w;
    w.world.addRoom({{"id", 7}, {"name", "Team"}});
    w.world.addSilentMessages(7, 20);
    ChatOnScreen page(w, 7, QSize(700, 600));
    QVERIFY(w.waitUntil([&] { return page.chat() && page.chat()->window(); }));
    MessageWindow* window = page.chat()->window();
    QVERIFY(w.waitUntil([&] { return window->model()->rowOfSeq(18) >= 0; }));
    QSignalSpy changes(window->model(), &QAbstractItemModel::dataChanged);
    page.chat()->toggleSelect(18);
    page.chat()->deleteSelected();
    // The row stays while it animates out, then goes from the model. A slow machine may look
    // only after the animation: the model's change of the row's vanishing mark tells it then.
    const auto markedVanishing = [&] {
      for (const QList<QVariant>& change : std::as_const(changes))
        if (change.at(2).value<QList<int>>().contains(MessageWindowModel::VanishingRole))
          return true;
      return false;
    };
    QVERIFY(w.waitUntil([&] {
      const int row = window->model()->rowOfSeq(18);
      return (row >= 0 &&
              window->model()->index(row).data(MessageWindowModel::VanishingRole).toBool()) ||
             markedVanishing();
    }));
    QVERIFY(w.waitUntil([&] { return window->model()->rowOfSeq(18) < 0; }));
    QVERIFY(window->model()->rowOfSeq(17) >= 0);
    QVERIFY(window->model()->rowOfSeq(19) >= 0);
  }

  void olderRowsOnScroll()
  {
    SignedInWindow w;
    w.world.addRoom({{"id", 7}, {"name", "Team"}});
    w.world.addSilentMessages(7, 250);
    ChatOnScreen page(w, 7, QSize(700, 600));
    QVERIFY(w.waitUntil([&] { return page.chat() && page.chat()->window(); }));
    MessageWindow* window = page.chat()->window();
    // Scrolled to its oldest row, the list asks for an older page and the window grows by one.
    QVERIFY(w.waitUntil([&] { return window->model()->rowOfSeq(201) >= 0; }));
    QTest::qWait(300);
    QVERIFY(w.waitUntil([&] { return !window->loadingOlder(); }));
    QVERIFY(window->hasMore());
    const int limit = window->limit();
    const int rows = window->model()->rowCount();
    QVERIFY(w.waitUntil([&] {
      QMetaObject::invokeMethod(page.list(), "positionViewAtEnd");
      return window->limit() == limit + MessageWindow::kPage;
    }));
    QVERIFY(w.waitUntil([&] { return window->model()->rowCount() > rows; }));
  }

  void wideSelection()
  {
    SignedInWindow w;
    w.world.addRoom({{"id", 7}, {"name", "Team"}});
    w.world.addMessage(7, {{"body", "alpha beta gamma"}});
    ChatOnScreen page(w, 7, QSize(1200, 600));
    QVERIFY(w.waitUntil([&] { return page.chat() && page.chat()->window(); }));
    RunText* text = nullptr;
    QVERIFY(w.waitUntil([&] {
      QList<RunText*> texts;
      ChatOnScreen::collect(page.root, texts);
      for (RunText* t : std::as_const(texts))
        if (t->width() > 0)
          text = t;
      return text != nullptr;
    }));
    QTest::qWait(300);
    // The middle of the first line: "beta".
    const QPointF at = text->mapToScene(QPointF(text->width() / 2, 8));
    QTest::mouseDClick(&page.window, Qt::LeftButton, {}, at.toPoint());
    QVERIFY(w.waitUntil([&] { return !page.chat()->selectedText().isEmpty(); }));
    QCOMPARE(page.chat()->selectedText(), u"beta"_s);
    QTest::keyClick(&page.window, Qt::Key_Escape);
    QVERIFY(w.waitUntil([&] { return page.chat()->selectedText().isEmpty(); }));
  }
};

QTEST_MAIN(TestChatList)
#include "tst_chat_list.moc"
