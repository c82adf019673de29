/*
 * Follows formatted text from its model through layout and drawing to what a tap on it does.
 * FormattedTextModel splits a body into blocks and runs, RunText lays the runs out and finds the
 * run under a point, and TextActions carries out links, mentions, tags and copies, reporting by
 * signals that the tests spy on. Harness loads a QML fixture into a real window whose engine
 * shares a scope with the test, so a test can change preferences or replace the URL opener and
 * name resolver behind the view. Model tests need no window; those that click or grab pictures
 * first wait until the window is exposed.
 */
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/qml_scope.h"
#include "base/scope.h"
#include "text/qml/code_highlighter.h"
#include "text/qml/formatted_text_model.h"
#include "text/qml/hashtag_tap.h"
#include "text/qml/run_text.h"
#include "text/qml/text_actions.h"
#include "ui/qml/text_style.h"
#include "ui/screenshot.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <optional>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

/// A window's scope with preferences of its own (Persian, as by default).
struct TestScope
{
  // The override must be in place before anything reads the preferences. They live in a file of
  // the temporary folder, so a run neither reads nor changes those of the user.
  TestScope()
  {
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"p.json"_s))));
  }
  // Declared before the scope: members are destroyed in reverse order, so the scope lets go of its
  // preferences before the folder is removed.
  QTemporaryDir dir;
  Scope scope;
};

/// A window whose engine has a scope, showing the fixture `file` of the qml folder.
struct Harness
{
  // Sets things up in a fixed order: preferences, then the engine's scope, then the fixture, whose
  // first bindings already read both. If the fixture fails to load, root stays null and nothing is
  // shown; find() then gives null, which the tests check.
  explicit Harness(const QString& file, const QString& language = u"en"_s,
                   ThemeChoice theme = ThemeChoice::light)
  {
    window.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.language = language;
      p.theme = theme;
      return p;
    });
    view.engine()->addImportPath(u"qrc:/"_s);
    attachScope(view.engine(), &window.scope);
    actions = &window.scope.read(textActionsProvider);
    // Links are recorded instead of being handed to the system; true reports them as opened.
    actions->setUrlOpener([this](const QUrl& url) {
      opened << url.toString();
      return true;
    });
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    // A white ground lets longTextInBands count dark pixels as drawn text.
    view.setColor(Qt::white);
    QQmlComponent component(view.engine(),
                            QUrl::fromLocalFile(QStringLiteral(QUOREL_TEST_QML_DIR "/") + file));
    if (component.isError())
      qWarning() << component.errors();
    root = qobject_cast<QQuickItem*>(component.create());
    if (root) {
      view.setContent(QUrl(), &component, root);
      view.show();
    }
  }

  // Searches by objectName below the root; the root itself is not among the candidates. A wrong
  // name or type gives null.
  template <class T> T* find(const char* name) const
  {
    return root ? root->findChild<T*>(QString::fromLatin1(name)) : nullptr;
  }

  // Declared before the view, so that the view and its engine are destroyed while the scope
  // attached to that engine still exists.
  TestScope window;
  QQuickView view;
  QQuickItem* root = nullptr;
  TextActions* actions = nullptr;
  QStringList opened;
};

/// A point over run `run` of `text`, in scene coordinates (scanned on a 2-pixel grid).
std::optional<QPoint> pointOnRun(RunText* text, int run)
{
  // Scans rows from the top and each row from the left, so the answer is the run's first point in
  // that order. Asking runAt() itself keeps the tests free of font metrics; a piece that falls
  // between the grid points, under 2 pixels wide, can be missed.
  for (int y = 1; y < text->height(); y += 2) {
    for (int x = 1; x < text->width(); x += 2) {
      if (text->runAt(QPointF(x, y)) == run)
        return text->mapToScene(QPointF(x, y)).toPoint();
    }
  }
  return std::nullopt;
}

void click(QQuickView& view, QPoint p)
{
  QTest::mouseClick(&view, Qt::LeftButton, {}, p);
}

// The text must match a whole run, not a part of it; the first match counts, and -1 means none.
// Runs are looked up by text so that tests don't depend on how many come before.
int runIndex(const FormattedTextModel& m, int block, const QString& text)
{
  const auto& runs = m.runs(block);
  for (int i = 0; i < runs.size(); ++i) {
    if (runs[i].text == text)
      return i;
  }
  return -1;
}

} // namespace

class TestTextViews : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void modelUnderTester()
  {
    FormattedTextModel model;
    // The tester listens to the model's signals and checks rows and indexes at each change; a
    // broken promise fails this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setBody(u"intro\n```py\nx = 1\n```\nafter ||a|| ||b||"_s);
    // The paragraph, the fenced code and the paragraph with the spoilers make one row each.
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.data(model.index(1), FormattedTextModel::KindRole).toInt(), 1);
    QCOMPARE(model.data(model.index(1), FormattedTextModel::CodeRole).toString(), u"x = 1"_s);
    QCOMPARE(model.data(model.index(1), FormattedTextModel::LanguageRole).toString(), u"py"_s);
    QCOMPARE(model.spoilerCount(), 2);

    // Markup spoilers reveal one by one, and start hidden again when the text changes.
    QSignalSpy revealed(&model, &FormattedTextModel::revealedChanged);
    model.reveal(1);
    QVERIFY(model.isHidden(0));
    QVERIFY(!model.isHidden(1));
    // Revealing a spoiler that is already shown changes nothing and must not signal again, so the
    // count stays at 1.
    model.reveal(1);
    QCOMPARE(revealed.size(), 1);
    model.setBody(u"||c||"_s);
    QVERIFY(model.isHidden(0));
    QCOMPARE(model.rowCount(), 1);
    model.setBody(QString());
    QCOMPARE(model.rowCount(), 0);
  }

  void editKeepsTheOtherBlocks()
  {
    // Blocks are known by their place: an edit inside one block changes that row only, a
    // shorter text removes rows at the end; no reset, and the other rows' persistent indexes
    // stay. The runs are read again at contentChanged.
    FormattedTextModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setBody(u"intro\n```py\nx = 1\n```\nafter"_s);
    QCOMPARE(model.rowCount(), 3);
    // Persistent indexes show how the model made its change: they survive an edit in place, while
    // a reset would invalidate them all.
    const QPersistentModelIndex intro(model.index(0));
    const QPersistentModelIndex code(model.index(1));
    const QPersistentModelIndex after(model.index(2));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy content(&model, &FormattedTextModel::contentChanged);

    model.setBody(u"intro\n```py\nx = 2\n```\nafter **all**"_s);
    // Row 2 gains a bold run in the same edit, yet the one dataChanged is for row 1: runs are read
    // through runs(), not through a role, so contentChanged speaks for them.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].value<QModelIndex>().row(), 1);
    QCOMPARE(changed[0][2].value<QList<int>>(), QList<int>{FormattedTextModel::CodeRole});
    QCOMPARE(code.data(FormattedTextModel::CodeRole).toString(), u"x = 2"_s);
    QCOMPARE(content.size(), 1);
    QVERIFY(runIndex(model, 2, u"all"_s) >= 0);
    QCOMPARE(after.row(), 2);

    model.setBody(u"intro"_s);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(intro.row(), 0);
    // Removing rows 1 and 2 invalidates their indexes, while "intro" keeps its own.
    QVERIFY(!code.isValid());
    QVERIFY(!after.isValid());
    QCOMPARE(reset.size(), 0);
  }

  // The model is bridged when it takes the source text with its entities instead of parsing the
  // body. That needs a text, a valid list of entities that isn't empty, and preview off; the other
  // rows each break one of these.
  void handOver_data()
  {
    QTest::addColumn<QVariant>("sourceText");
    QTest::addColumn<QVariant>("entities");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("bridged");
    // Offset 0 and length 2 cover "hi" of "hi there", which makes "hi" a run of its own.
    const QVariantList bold{
        QVariantMap{{u"type"_s, u"bold"_s}, {u"offset"_s, 0}, {u"length"_s, 2}}};
    QTest::newRow("text and entities")
        << QVariant(u"hi there"_s) << QVariant(bold) << false << true;
    QTest::newRow("preview uses the markup")
        << QVariant(u"hi there"_s) << QVariant(bold) << true << false;
    QTest::newRow("no text") << QVariant() << QVariant(bold) << false << false;
    QTest::newRow("invalid entities")
        << QVariant(u"hi there"_s) << QVariant(QVariantList{1, 2}) << false << false;
    QTest::newRow("empty list") << QVariant(u"hi"_s) << QVariant(QVariantList()) << false << false;
  }

  void handOver()
  {
    QFETCH(QVariant, sourceText);
    QFETCH(QVariant, entities);
    QFETCH(bool, preview);
    QFETCH(bool, bridged);
    FormattedTextModel model;
    model.setBody(u"**markup**"_s);
    model.setSourceText(sourceText);
    model.setSourceEntities(entities);
    model.setPreview(preview);
    QCOMPARE(model.bridged(), bridged);
    // The first run tells which source was used: "hi" from the entities, "markup" from the bold
    // body. value(0) gives an empty run if there is none, so a failure is reported and not a
    // crash.
    QCOMPARE(model.runs(0).value(0).text, bridged ? u"hi"_s : u"markup"_s);
  }

  // Unlike the markup spoilers in modelUnderTester, those that come as entities share one reveal:
  // showing "ab" shows "cd" too.
  void bridgedSpoilersRevealTogether()
  {
    FormattedTextModel model;
    model.setSourceText(u"ab cd"_s);
    model.setSourceEntities(
        QVariantList{QVariantMap{{u"type"_s, u"spoiler"_s}, {u"offset"_s, 0}, {u"length"_s, 2}},
                     QVariantMap{{u"type"_s, u"spoiler"_s}, {u"offset"_s, 3}, {u"length"_s, 2}}});
    QVERIFY(model.bridged());
    QVERIFY(model.isHidden(0));
    model.reveal(0);
    QVERIFY(!model.isHidden(0));
    // The last run is "cd"; its own spoiler number is asked, whether or not it equals that of
    // "ab".
    QVERIFY(!model.isHidden(model.runs(0).last().spoiler));
  }

  void lineLimit()
  {
    Harness h(u"LineLimit.qml"_s);
    auto* text = h.find<RunText>("text");
    auto* full = h.find<RunText>("full");
    QVERIFY(text && full);
    // The unlimited text must need more than two lines, or the limit on the other would prove
    // nothing.
    QVERIFY(full->lineCount() > 2);
    QVERIFY(!full->truncated());
    QVERIFY(text->truncated());
    QCOMPARE(text->lineCount(), 2);
    QVERIFY(text->shownText().endsWith(u"…"_s));
    QVERIFY(text->height() < full->height());
    QVERIFY(text->implicitWidth() > 200); // unwrapped width
  }

  // A line of text is its line height times its font's size apart from the next (1.55 x the
  // message size: about 22.6 pixels), as the text styles mean it, in either script; not that
  // times the font's own line, which would double the spacing of a wrapped message.
  void lineHeightIsAMultipleOfTheSize_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("lineHeight");
    QTest::newRow("en") << u"en"_s << 1.55;
    QTest::newRow("fa") << u"fa"_s << 1.55;
    QTest::newRow("en at 1.25") << u"tight"_s << 1.25;
  }
  void lineHeightIsAMultipleOfTheSize()
  {
    QFETCH(QString, name);
    QFETCH(double, lineHeight);
    Harness h(u"LineHeight.qml"_s);
    // The temporary byte array lives until the end of this statement, so the pointer holds for the
    // search.
    auto* text = h.find<RunText>(name.toLatin1().constData());
    QVERIFY(text);
    QTRY_VERIFY(text->lineCount() >= 3);
    // The mean over at least three lines, so that a line's rounding counts for less.
    const double pitch = text->implicitHeight() / text->lineCount();
    // With 22.6 pixels at 1.55 the font size is about 14.6 pixels, which makes about 18.2 at 1.25.
    const double wanted = lineHeight * tsPixelSize(15);
    QVERIFY2(std::abs(pitch - wanted) <= 1.0,
             qPrintable(u"%1 px a line, %2 wanted"_s.arg(pitch).arg(wanted)));
  }

  // A long text is laid out once per frame, at the width it ends up with, however many widths
  // it passes through first; a short one follows each width at once.
  void longTextOncePerFrame()
  {
    Harness h(u"LongText.qml"_s);
    auto* longText = h.find<RunText>("longText");
    auto* shortText = h.find<RunText>("shortText");
    QVERIFY(longText && shortText);
    // Without an exposed window no frames are drawn, and the layout that waits for a frame might
    // not come.
    QVERIFY(QTest::qWaitForWindowExposed(&h.view));
    QString body;
    for (int i = 0; body.size() < 200000; ++i)
      body += u"word%1 "_s.arg(i % 97);
    QSignalSpy laidOut(longText, &RunText::laidOut);
    h.find<FormattedTextModel>("long")->setProperty("body", body);
    // Four widths in a row with no return to the event loop, as when nested layouts settle; the
    // last one is the one to be laid out.
    for (const qreal width : {3.0, 28.0, 300.0, 614.0})
      longText->setWidth(width);
    // Nothing may have been laid out yet: a layout in setWidth() would show here.
    QCOMPARE(laidOut.count(), 0);
    QVERIFY(QTest::qWaitFor([&] { return laidOut.count() > 0; }));
    // Waiting on past the first layout gives a second, unwanted one time to be counted.
    QTest::qWait(50);
    QCOMPARE(laidOut.count(), 1);
    const int lines = longText->lineCount();
    // About 2,600 lines at 614 px; over 5,000 at 300 px.
    QVERIFY2(lines > 1000 && lines < 4500, qPrintable(QString::number(lines)));
    QVERIFY(longText->implicitHeight() > 200 * 10);

    // The short text is checked straight after setWidth(), with no waiting, so a layout put off to
    // the next frame would fail.
    const int wide = shortText->lineCount();
    shortText->setWidth(40);
    QVERIFY(shortText->lineCount() > wide);
  }

  // A text many screens tall is drawn in bands near what the window shows, never whole.
  void longTextInBands()
  {
    Harness h(u"LongBands.qml"_s);
    // The fixture's root is what scrolls; its contentY moves the window over the text.
    auto* flick = h.root;
    auto* text = h.find<RunText>("longText");
    QVERIFY(flick && text);
    QVERIFY(QTest::qWaitForWindowExposed(&h.view));
    // Counts pixels darker than mid-grey in a part of the window: a way to see that text was
    // really drawn there, whatever the font.
    auto inkIn = [&](const QRect& area) {
      const QImage shot = h.view.grabWindow().copy(area);
      int dark = 0;
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
          dark += qGray(shot.pixel(x, y)) < 128;
      return dark;
    };
    // The bands cover the window's view of the text and stay within a band of it.
    auto bandsFollow = [&](qreal top) {
      const QList<QRectF> bands = text->bands();
      if (bands.isEmpty() || bands.size() > 4)
        return false;
      qreal covered = bands.first().top();
      for (const QRectF& band : bands) {
        if (band.top() != covered || band.bottom() < top - 1024 || band.top() > top + 400 + 1024)
          return false;
        covered = band.bottom();
      }
      // Near the end of the text the window can reach past it, so covering the text's own end is
      // enough there.
      return bands.first().top() <= top && covered >= std::min(top + 400, text->height());
    };

    // The same first lines, drawn whole from a short text, then in a band of a long one.
    QString body;
    for (int i = 0; body.size() < 200000; ++i)
      body += u"word%1 "_s.arg(i % 97);
    auto* model = h.find<FormattedTextModel>("long");
    model->setProperty("body", body.left(2000));
    QVERIFY(QTest::qWaitFor([&] { return text->height() > 100; }));
    // No bands and ItemHasContents set mean that the item draws its text itself.
    QVERIFY(text->bands().isEmpty());
    QVERIFY(text->flags().testFlag(QQuickItem::ItemHasContents));
    const QRect top(0, 0, 600, 100);
    QVERIFY(QTest::qWaitFor([&] { return inkIn(top) > 200; }));
    // This picture is the reference for the banded drawing below and for the return to a short
    // text at the end.
    const QImage whole = h.view.grabWindow().copy(top);

    model->setProperty("body", body);
    QVERIFY(QTest::qWaitFor([&] { return text->height() > 40000; }));
    // Once banded, the item has no contents of its own; the bands do the drawing.
    QVERIFY(!text->flags().testFlag(QQuickItem::ItemHasContents));
    QVERIFY(bandsFollow(0));
    // Both bodies begin with the same 2000 characters, so the first 100 pixels must match exactly:
    // a band may not shift or alter the glyphs.
    QCOMPARE(h.view.grabWindow().copy(top), whole);

    // Far down, across the seam of two bands.
    flick->setProperty("contentY", 5 * 1024 - 200);
    QVERIFY(QTest::qWaitFor([&] { return bandsFollow(5 * 1024 - 200); }));
    // With the view's top at 4920, the seam at 5120 falls 200 pixels down the window, in the
    // middle of this strip from 150 to 250.
    QVERIFY(inkIn(QRect(0, 150, 600, 100)) > 200);
    flick->setProperty("contentY", text->height() - 400);
    QVERIFY(QTest::qWaitFor([&] { return bandsFollow(text->height() - 400); }));
    QVERIFY(inkIn(QRect(0, 0, 600, 400)) > 200);

    // Short again: drawn whole.
    model->setProperty("body", body.left(2000));
    // The text shrinks while the view is still scrolled to its old end; both the drawing mode and
    // the picture must recover from that.
    flick->setProperty("contentY", 0);
    QVERIFY(QTest::qWaitFor([&] { return text->bands().isEmpty(); }));
    QVERIFY(text->flags().testFlag(QQuickItem::ItemHasContents));
    QVERIFY(QTest::qWaitFor([&] { return h.view.grabWindow().copy(top) == whole; }));
  }

  void taps()
  {
    Harness h(u"Taps.qml"_s, u"fa"_s);
    QVERIFY(h.root);
    QVERIFY(QTest::qWaitForWindowExposed(&h.view));
    auto* inner = h.find<RunText>("inner");
    auto* outer = h.find<RunText>("outer");
    auto* model = h.find<FormattedTextModel>("inside");
    auto* scope = h.find<HashtagTap>("scope");
    QVERIFY(inner && outer && model && scope);
    // The spies live through the whole test, so each count below adds up all taps so far, and the
    // order of the steps matters.
    QSignalSpy tags(scope, &HashtagTap::tag);
    QSignalSpy navigations(h.actions, &TextActions::navigate);
    QSignalSpy toasts(h.actions, &TextActions::toast);

    // A link opens through the system.
    auto p = pointOnRun(inner, runIndex(*model, 0, u"https://example.com/x"_s));
    QVERIFY(p);
    click(h.view, *p);
    QCOMPARE(h.opened, QStringList{u"https://example.com/x"_s});

    // A hidden spoiler takes the tap and shows itself.
    const int spoiler = runIndex(*model, 0, u"secret"_s);
    // Checked before the tap, so that the change after it can be put down to the tap.
    QVERIFY(model->isHidden(0));
    p = pointOnRun(inner, spoiler);
    QVERIFY(p);
    click(h.view, *p);
    QVERIFY(!model->isHidden(0));

    // Inside a HashtagTap the tag goes to it; outside, to the tag's page.
    p = pointOnRun(inner, runIndex(*model, 0, u"#news"_s));
    QVERIFY(p);
    click(h.view, *p);
    // The HashtagTap gets the bare name, without its number sign; the single navigation counted
    // further down shows that this tap caused none.
    QCOMPARE(tags.size(), 1);
    QCOMPARE(tags[0][0].toString(), u"news"_s);
    auto* outsideModel = h.find<FormattedTextModel>("outside");
    p = pointOnRun(outer, runIndex(*outsideModel, 0, u"#فوری"_s));
    QVERIFY(p);
    click(h.view, *p);
    QCOMPARE(navigations.size(), 1);
    // The tag is percent-encoded as UTF-8 in the path: each of its four Persian letters takes two
    // bytes.
    QCOMPARE(navigations[0][0].toString(), u"/tag/%D9%81%D9%88%D8%B1%DB%8C"_s);
    // The second argument tells whether the page replaces the current one: false for a tag, true
    // for the mention below.
    QCOMPARE(navigations[0][1].toBool(), false);

    // Mentions: a name the resolver knows opens its page (replacing); others say "Not found".
    h.actions->setNameResolver([](QString name) -> QCoro::Task<std::optional<QJsonObject>> {
      if (name == u"sara")
        co_return QJsonObject{{u"type"_s, u"user"_s}};
      // No value means that the name is unknown, which leads to the toast instead of a page.
      co_return std::nullopt;
    });
    p = pointOnRun(outer, runIndex(*outsideModel, 0, u"@sara"_s));
    QVERIFY(p);
    click(h.view, *p);
    // The answer comes from a coroutine, so the navigation is waited for and not expected at once.
    QTRY_COMPARE(navigations.size(), 2);
    QCOMPARE(navigations[1][0].toString(), u"/@sara"_s);
    QCOMPARE(navigations[1][1].toBool(), true);
    p = pointOnRun(inner, runIndex(*model, 0, u"@bob"_s));
    QVERIFY(p);
    click(h.view, *p);
    QTRY_COMPARE(toasts.size(), 1);
    QCOMPARE(toasts[0][0].toString(), u"پیدا نشد"_s);
    // The language changes between two taps on the same name, so the message must be looked up
    // when it is shown, not when the window was made.
    h.window.scope.read(preferencesProvider).patch([](Preferences p) {
      p.language = u"en"_s;
      return p;
    });
    click(h.view, *p);
    QTRY_COMPARE(toasts.size(), 2);
    QCOMPARE(toasts[1][0].toString(), u"Not found"_s);

    // Plain text lets the press through.
    p = pointOnRun(inner, runIndex(*model, 0, u"go "_s));
    QVERIFY(p);
    click(h.view, *p);
    // Neither count has moved since the earlier taps: plain text opens nothing and goes nowhere.
    QCOMPARE(h.opened.size(), 1);
    QCOMPARE(navigations.size(), 2);
  }

  void mentionAfterTheViewIsGone()
  {
    TestScope window;
    TextActions& actions = window.scope.read(textActionsProvider);
    QSignalSpy toasts(&actions, &TextActions::toast);
    QSignalSpy navigations(&actions, &TextActions::navigate);
    bool asked = false;
    std::function<void()> answer;
    actions.setNameResolver([&](QString) -> QCoro::Task<std::optional<QJsonObject>> {
      asked = true;
      // Even a sleep of zero suspends until the event loop runs, which leaves a gap between
      // question and answer in which the item can be deleted.
      co_await QCoro::sleepFor(std::chrono::milliseconds(0));
      co_return QJsonObject{{u"type"_s, u"user"_s}};
    });
    auto* item = new QQuickItem;
    actions.openMention(item, u"ali"_s);
    // The resolver has run up to its first suspension before openMention() returns, so the
    // question is known to be pending when the item goes.
    QVERIFY(asked);
    delete item;
    // Lets the answer arrive. It names a user, so with the item still there it would lead to a
    // navigation; now it must be dropped without page or toast.
    QTest::qWait(20);
    QCOMPARE(toasts.size(), 0);
    QCOMPARE(navigations.size(), 0);
  }

  // A link inside a hidden spoiler needs two taps at the same point: the first shows the text and
  // must not open the link, the second opens it.
  void bridgedLinkInSpoiler()
  {
    Harness h(u"BridgedSpoiler.qml"_s);
    QVERIFY(QTest::qWaitForWindowExposed(&h.view));
    auto* text = h.find<RunText>("text");
    auto* model = h.find<FormattedTextModel>("model");
    QVERIFY(model->bridged());
    const auto p = pointOnRun(text, runIndex(*model, 0, u"docs.example.com"_s));
    QVERIFY(p);
    click(h.view, *p);
    QVERIFY(h.opened.isEmpty());
    QVERIFY(!model->isHidden(0));
    click(h.view, *p);
    // The run shows the bare host name; the address opened for it has https in front.
    QCOMPARE(h.opened, QStringList{u"https://docs.example.com"_s});
  }

  // openLink() looks at the scheme before it calls the opener: of the three addresses the mailto
  // one gets through, while file and javascript never reach it.
  void unsafeLinksStayClosed()
  {
    TestScope window;
    TextActions& actions = window.scope.read(textActionsProvider);
    QStringList opened;
    actions.setUrlOpener([&](const QUrl& url) {
      opened << url.toString();
      return true;
    });
    actions.openLink(u"file:///etc/passwd"_s);
    actions.openLink(u"javascript:alert(1)"_s);
    actions.openLink(u"mailto:a@b.io"_s);
    QCOMPARE(opened, QStringList{u"mailto:a@b.io"_s});
  }

  void codeHighlighting()
  {
    Harness h(u"CodeHighlighting.qml"_s);
    auto* hl = h.find<CodeHighlighter>("hl");
    auto* body = h.find<QQuickItem>("body");
    QVERIFY(hl && body);
    QCOMPARE(hl->label(), u"Python"_s);
    QCOMPARE(hl->displayCode(), u"def f():\n    return 'x'  # done"_s);
    // The fixture's text item exposes a QQuickTextDocument, a wrapper; the blocks and layouts are
    // in the QTextDocument inside it.
    QTextDocument* doc =
        body->property("textDocument").value<QQuickTextDocument*>()->textDocument();
    const QTextBlock second = doc->findBlockByNumber(1);
    // The keyword, the string and the comment of the second line carry their colours.
    const auto coloursOf = [](const QTextBlock& line) {
      // The colours are read from the line's layout, where a syntax highlighter puts its formats,
      // and not from the document's own character formats. The key is the coloured piece of text,
      // so a piece that occurs twice in a line keeps the later colour.
      QHash<QString, QColor> colours;
      for (const QTextLayout::FormatRange& r : line.layout()->formats())
        colours.insert(line.text().mid(r.start, r.length), r.format.foreground().color());
      return colours;
    };
    const CodePalette& light = CodePalette::light();
    QHash<QString, QColor> colours = coloursOf(second);
    QCOMPARE(colours.value(u"return"_s), light.keyword);
    QCOMPARE(colours.value(u"'x'"_s), light.string);
    QCOMPARE(colours.value(u"# done"_s), light.comment);
    hl->setDark(true);
    QCOMPARE(hl->palette(), CodePalette::dark());
    // Read again with no waiting: the switch to dark recolours at once, and the block handle taken
    // before it is still good.
    colours = coloursOf(second);
    QCOMPARE(colours.value(u"return"_s), CodePalette::dark().keyword);
    QCOMPARE(second.blockFormat().lineHeight(), 150.0);
  }

  // Four chosen pairs, not all of them: both languages in light, then one dark and one black
  // theme. The name becomes part of the picture's file name.
  void gallery_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<ThemeChoice>("theme");
    QTest::addColumn<QString>("name");
    QTest::newRow("en light") << u"en"_s << ThemeChoice::light << u"en-light"_s;
    QTest::newRow("fa light") << u"fa"_s << ThemeChoice::light << u"fa-light"_s;
    QTest::newRow("en dark") << u"en"_s << ThemeChoice::dark << u"en-dark"_s;
    QTest::newRow("fa black") << u"fa"_s << ThemeChoice::black << u"fa-black"_s;
  }

  void gallery()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    QFETCH(QString, name);
    Harness h(u"Gallery.qml"_s, language, theme);
    QVERIFY(h.root);
    QVERIFY(QTest::qWaitForWindowExposed(&h.view));
    keepScreenshot(h.view.grabWindow(), u"text-"_s + name);

    // The first spoiler shows itself when tapped; the second stays hidden.
    auto* spoiler = h.find<QQuickItem>("spoiler");
    QVERIFY(spoiler);
    RunText* text = nullptr;
    QList<QQuickItem*> pending{spoiler};
    // Goes through childItems(), the visual tree, level by level. findChild() follows QObject
    // parents, and an item can be in the picture without being a QObject descendant.
    while (!pending.isEmpty() && !text) {
      QQuickItem* item = pending.takeFirst();
      text = qobject_cast<RunText*>(item);
      pending += item->childItems();
    }
    QVERIFY(text);
    auto* model = text->source();
    int first = -1;
    // A run's spoiler field holds the number of its spoiler, counted from 0, so this finds the
    // first run of the first spoiler.
    for (int i = 0; i < model->runs(0).size() && first < 0; ++i) {
      if (model->runs(0)[i].spoiler == 0)
        first = i;
    }
    const auto p = pointOnRun(text, first);
    QVERIFY(p);
    click(h.view, *p);
    QVERIFY(!model->isHidden(0));
    QVERIFY(model->isHidden(1));
    keepScreenshot(h.view.grabWindow(), u"text-"_s + name + u"-spoiler-revealed"_s);

    // Copy puts the code without its language line, and says so.
    QSignalSpy toasts(h.actions, &TextActions::toast);
    QQuickItem* copy = nullptr;
    pending = {h.find<QQuickItem>("code")};
    // The same walk as above, this time for an object name, since the button too may hang in the
    // visual tree alone.
    while (!pending.isEmpty() && !copy) {
      QQuickItem* item = pending.takeFirst();
      if (item->objectName() == u"copyButton")
        copy = item;
      pending += item->childItems();
    }
    QVERIFY(copy);
    // The middle of the button, mapped from its own coordinates to those of the window, which the
    // click needs.
    click(h.view, copy->mapToScene(QPointF(copy->width() / 2, copy->height() / 2)).toPoint());
    QCOMPARE(QGuiApplication::clipboard()->text(),
             u"def greet(name):  # say hello\n    return f\"Hello, {name}!\" * 0x2 + str(3.14)\n"
             u"class Greeter(Base):\n    ok = a != b and c >= d  # -> «سلام»"_s);
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts[0][0].toString(), language == u"fa" ? u"کپی شد"_s : u"Copied to clipboard"_s);
  }

  // The same copy without a view: the model's CodeRole already lacks the fences, the language and
  // the last newline, so copy() can take it as it is.
  void copyPutsTheCodeOnly()
  {
    TestScope window;
    TextActions& actions = window.scope.read(textActionsProvider);
    QSignalSpy toasts(&actions, &TextActions::toast);
    FormattedTextModel model;
    model.setBody(u"```python\nprint('hi')\n```"_s);
    actions.copy(model.data(model.index(0), FormattedTextModel::CodeRole).toString(),
                 u"Copied to clipboard"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"print('hi')"_s);
    QCOMPARE(toasts.size(), 1);
  }
};

// The windows and the clipboard need a GUI application, which this macro creates before the tests
// run.
QTEST_MAIN(TestTextViews)
#include "tst_text_views.moc"
