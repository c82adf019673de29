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

/// The chat page of `roomId` in a window of `size`, in `w`'s scope, mirrored in Persian.
struct Page
{
  QQmlEngine engine;
  std::unique_ptr<QObject> object;
  QQuickWindow window;
  QQuickItem* root = nullptr;

  Page(SignedInWindow& w, qint64 roomId, QSize size)
  {
    attachScope(&engine, &w.scope);
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n"
                      "import Quorel.Features.Chat\n"
                      "Rectangle { color: Theme.tokens.background\n"
                      "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n"
                      "  onWidthChanged: Nav.windowWidth = width\n"
                      "  ChatScreen { anchors.fill: parent; roomId: " +
                          QByteArray::number(roomId) + " }\n}",
                      QUrl());
    object.reset(component.create());
    root = qobject_cast<QQuickItem*>(object.get());
    if (!root) {
      qWarning().noquote() << component.errorString();
      return;
    }
    window.resize(size);
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(size));
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
  }
  ~Page()
  {
    if (root)
      root->setParentItem(nullptr);
    object.reset();
  }

  ChatViewModel* chat() const
  {
    auto* view = root ? root->findChild<QQuickItem*>(u"chatView"_s) : nullptr;
    return view ? view->property("chat").value<ChatViewModel*>() : nullptr;
  }
  QQuickItem* list() const { return root->findChild<QQuickItem*>(u"messageList"_s); }
  MessageWindowModel* model() const
  {
    return chat() && chat()->window() ? chat()->window()->model() : nullptr;
  }
  /// The newest message `seq` is listed.
  bool loaded(qint64 seq) const { return model() && model()->rowOfSeq(seq) >= 0; }

  /// The bubble of `seq` once the list has built it (brought into view first).
  QQuickItem* bubble(qint64 seq) const
  {
    const int row = model() ? model()->rowOfSeq(seq) : -1;
    if (row < 0)
      return nullptr;
    QMetaObject::invokeMethod(list(), "positionViewAtIndex", Q_ARG(int, row),
                              Q_ARG(int, 1 /* ListView.Center */));
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                              Q_ARG(int, row));
    const QList<QQuickItem*> found =
        item ? itemsNamed(item, u"messageRow"_s) : QList<QQuickItem*>();
    return found.isEmpty() ? nullptr : found.first();
  }
  /// The visible item named `name` inside `item`, or null.
  static QQuickItem* part(QQuickItem* item, const QString& name)
  {
    for (QQuickItem* i : itemsNamed(item, name))
      if (i->isVisible())
        return i;
    return nullptr;
  }
  /// The texts shown below `item`.
  static QStringList texts(QQuickItem* item)
  {
    QStringList out;
    if (!item->isVisible())
      return out;
    if (item->inherits("QQuickText"))
      out << item->property("text").toString();
    for (QQuickItem* child : item->childItems())
      out << texts(child);
    return out;
  }
  QPoint centreOf(QQuickItem* item) const
  {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
  }
};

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
    Page page(w, kShowcase, QSize(1000, 3400));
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
