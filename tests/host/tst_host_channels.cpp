/*
 * Drives the host side of the method channels with fakes in place of real windows, tray and badge,
 * and checks the reply as well as the effect on the fake. A call is a method name plus a QVariant
 * argument, and its MethodResult separates "not implemented" from an implemented call with a null
 * value. Window, multi-window and clipboard calls go straight to free handler functions, while
 * Tray and Links are objects whose state builds up from call to call, so the order of calls inside
 * those tests matters. Slots ending in _data fill the table for the slot of the same name, which
 * runs once per row.
 */
#include "base/method_channel.h"
#include "base/scope.h"
#include "host/clipboard_read.h"
#include "host/launcher_badge.h"
#include "host/links.h"
#include "host/tray.h"
#include "host/window_channel.h"

#include "host_fakes.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

using namespace quorel;
using namespace quorel::host;
using namespace Qt::StringLiterals;

namespace {

// A window that writes down what the channel did to it.
struct FakeWindow : WindowControl
{
  QStringList calls;
  bool fullScreen = false;
  void setTitle(const QString& title) override { calls << u"title:"_s + title; }
  void close() override { calls << u"close"_s; }
  bool isFullScreen() const override { return fullScreen; }
  // Stores the state as well as logging the call, so isFullScreen() answers the way a real window
  // would after the change.
  void setFullScreen(bool on) override
  {
    fullScreen = on;
    calls << (on ? u"fullScreen:on"_s : u"fullScreen:off"_s);
  }
  void minimize() override { calls << u"minimize"_s; }
  void activate() override { calls << u"activate"_s; }
};

// Hands out ids from 1 upwards and remembers which windows it was asked to show.
struct FakeWindows : WindowService
{
  QList<ExtraWindowInfo> windows;
  QList<qint64> shown;
  QList<ExtraWindowInfo> extraWindows() const override { return windows; }
  // The id is the list size plus one, which stays unique because windows are never removed here:
  // the first call gives 1, the second 2.
  qint64 createWindow(const QString& argument) override
  {
    const qint64 id = windows.size() + 1;
    windows.append({id, argument});
    return id;
  }
  // Logs the id before looking it up, so a request for an unknown window would show up in `shown`
  // too.
  bool showWindow(qint64 id) override
  {
    shown << id;
    return std::any_of(windows.begin(), windows.end(), [id](auto& w) { return w.id == id; });
  }
};

// `buffer` writes straight into `bytes`, and it has to be open for writing before save() can put
// anything there.
QByteArray pngOf(const QImage& image)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Small, and one solid colour, so the picture survives a trip through PNG or BMP without loss and
// can be compared pixel by pixel.
QImage redSquare()
{
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(Qt::red);
  return image;
}

} // namespace

// Lets the clipboard table keep a shared_ptr in a column. The macro specialises a Qt template, so
// it has to stay outside the anonymous namespace.
Q_DECLARE_METATYPE(std::shared_ptr<QMimeData>)

class TestHostChannels : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  // ---- the channel itself ----

  void channelWithoutHandlerIsNotImplemented()
  {
    MethodChannel channel(u"quorel/window"_s);
    const MethodResult result = channel.invoke(u"close"_s);
    QVERIFY(!result.implemented);
  }

  // The same scope gives back the same channel object, while another scope has its own. find()
  // merely looks: nobody asked `b` for the tray channel, so it returns null instead of creating
  // one.
  void channelsArePerWindowAndStable()
  {
    Scope a;
    Scope b;
    MethodChannel& first = a.read(methodChannelsProvider).channel(channel_names::window);
    QCOMPARE(&a.read(methodChannelsProvider).channel(channel_names::window), &first);
    QVERIFY(&b.read(methodChannelsProvider).channel(channel_names::window) != &first);
    QVERIFY(!b.read(methodChannelsProvider).find(channel_names::tray));
  }

  // send() goes from host to application and comes out as the received signal, with the method
  // name first and the argument second. No handler is needed for this direction.
  void hostCallsReachTheApplication()
  {
    MethodChannel channel(u"quorel/links"_s);
    QSignalSpy received(&channel, &MethodChannel::received);
    channel.send(u"link"_s, u"quorel://join?invite=x"_s);
    QCOMPARE(received.size(), 1);
    QCOMPARE(received[0][0].toString(), u"link"_s);
    QCOMPARE(received[0][1].toString(), u"quorel://join?invite=x"_s);
  }

  // ---- quorel/window ----

  void windowChannel_data()
  {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<bool>("fullScreenBefore");
    QTest::addColumn<bool>("implemented");
    QTest::addColumn<QStringList>("calls");
    const QVariant none;
    QTest::newRow("setTitle") << u"setTitle"_s << QVariant(u"Saved"_s) << false << true
                              << QStringList{u"title:Saved"_s};
    // With no usable string the title falls back to the application name instead of becoming
    // empty.
    QTest::newRow("setTitle without argument")
        << u"setTitle"_s << none << false << true << QStringList{u"title:Quorel"_s};
    QTest::newRow("setTitle with a number")
        << u"setTitle"_s << QVariant(42) << false << true << QStringList{u"title:Quorel"_s};
    // Method names are matched with their exact case, so this one is unknown and must leave the
    // window untouched.
    QTest::newRow("setTitle miscased")
        << u"SetTitle"_s << QVariant(u"x"_s) << false << false << QStringList{};
    QTest::newRow("close") << u"close"_s << none << false << true << QStringList{u"close"_s};
    QTest::newRow("enter full screen")
        << u"setFullScreen"_s << QVariant(true) << false << true << QStringList{u"fullScreen:on"_s};
    // The wanted state is compared with the current one first; asking for what is already there is
    // answered but causes no call on the window.
    QTest::newRow("already full screen")
        << u"setFullScreen"_s << QVariant(true) << true << true << QStringList{};
    QTest::newRow("leave full screen") << u"setFullScreen"_s << QVariant(false) << true << true
                                       << QStringList{u"fullScreen:off"_s};
    QTest::newRow("not full screen, false")
        << u"setFullScreen"_s << QVariant(false) << false << true << QStringList{};
    // QVariant would convert the string "true" to true, so this row fails if the handler uses a
    // plain toBool(). Anything but a real bool means false, and the full screen window leaves that
    // state.
    QTest::newRow("full screen with a string counts as false")
        << u"setFullScreen"_s << QVariant(u"true"_s) << true << true
        << QStringList{u"fullScreen:off"_s};
    // The number 1 would also convert to true. It counts as false, the window is not full screen,
    // and so nothing happens.
    QTest::newRow("full screen with 1 counts as false")
        << u"setFullScreen"_s << QVariant(1) << false << true << QStringList{};
    // The channel's word differs from the window's: "miniaturize" ends in minimize().
    QTest::newRow("miniaturize") << u"miniaturize"_s << none << false << true
                                 << QStringList{u"minimize"_s};
    QTest::newRow("activate") << u"activate"_s << QVariant(u"ignored"_s) << false << true
                              << QStringList{u"activate"_s};
    QTest::newRow("unknown") << u"maximize"_s << none << false << false << QStringList{};
    QTest::newRow("empty name") << QString() << none << false << false << QStringList{};
  }
  void windowChannel()
  {
    QFETCH(QString, method);
    QFETCH(QVariant, argument);
    QFETCH(bool, fullScreenBefore);
    QFETCH(bool, implemented);
    QFETCH(QStringList, calls);
    FakeWindow window;
    // Set on the field and not through setFullScreen(), so that the preparation leaves no entry in
    // `calls`.
    window.fullScreen = fullScreenBefore;
    const MethodResult result = handleWindowCall(&window, method, argument);
    QCOMPARE(result.implemented, implemented);
    // Holds for the unknown methods as well: a call that is not implemented carries no value
    // either.
    QVERIFY(result.value.isNull());
    QCOMPARE(window.calls, calls);
  }

  // With a null window even an unknown name counts as implemented. The check for the window
  // therefore has to come before the method name is looked at.
  void windowGoneAnswersNullToEverything_data()
  {
    QTest::addColumn<QString>("method");
    QTest::newRow("setTitle") << u"setTitle"_s;
    QTest::newRow("close") << u"close"_s;
    QTest::newRow("unknown") << u"whatever"_s;
  }
  void windowGoneAnswersNullToEverything()
  {
    QFETCH(QString, method);
    const MethodResult result = handleWindowCall(nullptr, method, u"x"_s);
    QVERIFY(result.implemented);
    QVERIFY(result.value.isNull());
  }

  // ---- quorel/multi_window ----

  void multiWindow()
  {
    // One service is used throughout, since the later calls list and show the windows made by the
    // first two.
    FakeWindows service;
    MethodResult created = handleMultiWindowCall(service, u"create"_s, u"--quorel-room=5"_s);
    QCOMPARE(created.value.toLongLong(), 1);
    // The number is not turned into "7"; the window is still created and gets id 2.
    created = handleMultiWindowCall(service, u"create"_s, 7); // mistyped: the empty argument
    QCOMPARE(created.value.toLongLong(), 2);

    const QVariantList listed = handleMultiWindowCall(service, u"windows"_s, {}).value.toList();
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed[0].toMap().value(u"id"_s).toLongLong(), 1);
    QCOMPARE(listed[0].toMap().value(u"argument"_s).toString(), u"--quorel-room=5"_s);
    QCOMPARE(listed[1].toMap().value(u"argument"_s).toString(), QString());

    // The reply is null although showWindow() returned true; its result is not passed on.
    QVERIFY(handleMultiWindowCall(service, u"show"_s, 1).value.isNull());
    // A string that would convert to 1 is not taken as an id. The call must not reach the service,
    // so `shown` keeps its single entry.
    handleMultiWindowCall(service, u"show"_s, u"1"_s); // mistyped: nothing shown
    QCOMPARE(service.shown, QList<qint64>{1});
    QVERIFY(!handleMultiWindowCall(service, u"Show"_s, 1).implemented);
  }

  // ---- quorel/clipboard ----

  void clipboard_data()
  {
    QTest::addColumn<std::shared_ptr<QMimeData>>("data");
    QTest::addColumn<QVariantMap>("expected");
    // The space in the name checks that the path comes back decoded, not as "a%20file.txt".
    const QString a = QDir::tempPath() + u"/a file.txt"_s;
    const QString b = u"/home/me/b.png"_s;

    auto files = std::make_shared<QMimeData>();
    files->setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    QTest::newRow("two files, in order") << files << QVariantMap{{u"files"_s, QStringList{a, b}}};

    // Files take precedence: the reply has no "png" key even though image data is present.
    auto fileAndImage = std::make_shared<QMimeData>();
    fileAndImage->setUrls({QUrl::fromLocalFile(b)});
    fileAndImage->setImageData(redSquare());
    QTest::newRow("file and image: the file only")
        << fileAndImage << QVariantMap{{u"files"_s, QStringList{b}}};

    // The web address is dropped and the local file behind it is still found, so one foreign entry
    // doesn't spoil the list.
    auto webAndFile = std::make_shared<QMimeData>();
    webAndFile->setUrls({QUrl(u"https://example.org/x.png"_s), QUrl::fromLocalFile(b)});
    QTest::newRow("web addresses are no files")
        << webAndFile << QVariantMap{{u"files"_s, QStringList{b}}};

    auto image = std::make_shared<QMimeData>();
    image->setImageData(redSquare());
    QTest::newRow("image") << image << QVariantMap{{u"png"_s, pngOf(redSquare())}};

    auto rawPng = std::make_shared<QMimeData>();
    rawPng->setData(u"image/png"_s, pngOf(redSquare()));
    QTest::newRow("raw png bytes") << rawPng << QVariantMap{{u"png"_s, pngOf(redSquare())}};

    // Offered only as image/bmp bytes, with no image object set. The handler has to decode them
    // and encode the picture again as PNG.
    auto rawBmp = std::make_shared<QMimeData>();
    {
      QByteArray bmp;
      QBuffer buffer(&bmp);
      buffer.open(QIODevice::WriteOnly);
      redSquare().save(&buffer, "BMP");
      rawBmp->setData(u"image/bmp"_s, bmp);
    }
    QTest::newRow("other image bytes become png")
        << rawBmp << QVariantMap{{u"png"_s, pngOf(redSquare())}};

    // Bytes that can't be decoded give an empty map, not a "png" entry with the broken content.
    auto brokenImage = std::make_shared<QMimeData>();
    brokenImage->setData(u"image/png"_s, "not a png");
    QTest::newRow("undecodable image") << brokenImage << QVariantMap{};

    auto text = std::make_shared<QMimeData>();
    text->setText(u"hello"_s);
    QTest::newRow("text only") << text << QVariantMap{};

    auto webOnly = std::make_shared<QMimeData>();
    webOnly->setUrls({QUrl(u"https://example.org/"_s)});
    QTest::newRow("a web address only") << webOnly << QVariantMap{};

    // The empty pointer reaches the handler as nullptr and must be answered with an empty map.
    QTest::newRow("no clipboard") << std::shared_ptr<QMimeData>() << QVariantMap{};
  }
  void clipboard()
  {
    QFETCH(std::shared_ptr<QMimeData>, data);
    QFETCH(QVariantMap, expected);
    const MethodResult result = handleClipboardCall(data.get(), u"read"_s);
    QVERIFY(result.implemented);
    const QVariantMap map = result.value.toMap();
    // Comparing the keys first catches a surplus "files" or "png" entry before the content is
    // looked at.
    QCOMPARE(map.keys(), expected.keys());
    if (expected.contains(u"png"_s)) {
      // Compare pixels: encoders may differ in bytes.
      QImage got;
      QVERIFY(got.loadFromData(map.value(u"png"_s).toByteArray(), "PNG"));
      QCOMPARE(got.convertToFormat(QImage::Format_ARGB32),
               redSquare().convertToFormat(QImage::Format_ARGB32));
    } else {
      QCOMPARE(map, expected);
    }
  }

  void clipboardOtherMethods()
  {
    QMimeData data;
    QVERIFY(!handleClipboardCall(&data, u"Read"_s).implemented);
    QVERIFY(!handleClipboardCall(&data, u"write"_s).implemented);
  }

  // ---- quorel/tray ----

  void countLabel_data()
  {
    // Zero and negative counts have no label. 999 is the last number written out; from 1000 on the
    // label stays at "999+".
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << qint64(0) << QString();
    QTest::newRow("-3") << qint64(-3) << QString();
    QTest::newRow("7") << qint64(7) << u"7"_s;
    QTest::newRow("999") << qint64(999) << u"999"_s;
    QTest::newRow("1000") << qint64(1000) << u"999+"_s;
    QTest::newRow("123456") << qint64(123456) << u"999+"_s;
  }
  void countLabel()
  {
    QFETCH(qint64, count);
    QFETCH(QString, label);
    QCOMPARE(Tray::countLabel(count), label);
  }

  // The tool tip is the title plus the shortened label, while the badge receives the full number:
  // 1200 gives "Quorel 999+" and a badge of 1200. Negative, missing or mistyped counts are treated
  // as 0, which also removes the space after the title.
  void setCount_data()
  {
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<qint64>("badge");
    QTest::newRow("7") << QVariant(QVariantMap{{u"count"_s, 7}}) << u"Quorel 7"_s << qint64(7);
    QTest::newRow("999") << QVariant(QVariantMap{{u"count"_s, 999}}) << u"Quorel 999"_s
                         << qint64(999);
    QTest::newRow("1200") << QVariant(QVariantMap{{u"count"_s, 1200}}) << u"Quorel 999+"_s
                          << qint64(1200);
    QTest::newRow("0") << QVariant(QVariantMap{{u"count"_s, 0}}) << u"Quorel"_s << qint64(0);
    QTest::newRow("negative") << QVariant(QVariantMap{{u"count"_s, -4}}) << u"Quorel"_s
                              << qint64(0);
    QTest::newRow("missing") << QVariant(QVariantMap{}) << u"Quorel"_s << qint64(0);
    QTest::newRow("a string") << QVariant(QVariantMap{{u"count"_s, u"7"_s}}) << u"Quorel"_s
                              << qint64(0);
    // 7.0 is a whole number but not an integer variant, so it counts as mistyped.
    QTest::newRow("a double") << QVariant(QVariantMap{{u"count"_s, 7.0}}) << u"Quorel"_s
                              << qint64(0);
    QTest::newRow("not a map") << QVariant(7) << u"Quorel"_s << qint64(0);
  }
  void setCount()
  {
    QFETCH(QVariant, argument);
    QFETCH(QString, toolTip);
    QFETCH(qint64, badge);
    FakeTrayView view;
    FakeBadge badges;
    Tray tray(view, badges);
    // Needed first, because a count that arrives before setup doesn't reach the tool tip. The
    // empty map leaves the title at "Quorel".
    QVERIFY(tray.handle(u"setup"_s, QVariantMap{}).value.isNull());
    // A count shown before stays only until the next one.
    tray.setCount(55);
    const MethodResult result = tray.handle(u"setCount"_s, argument);
    QVERIFY(result.implemented && result.value.isNull());
    QCOMPARE(view.toolTip, toolTip);
    // Only the newest entry is compared, as the 55 above came first.
    QCOMPARE(badges.counts.last(), badge);
  }

  // Later setups change the existing item instead of adding another. Menu titles that are absent
  // or mistyped keep their previous text, whereas a mistyped tool tip goes back to "Quorel".
  void setupKeepsTitlesAndCreatesOneItem()
  {
    FakeTrayView view;
    FakeBadge badges;
    Tray tray(view, badges);
    QVERIFY(!tray.installed());
    tray.handle(u"setup"_s, QVariantMap{{u"tooltip"_s, u"کورل"_s}});
    QCOMPARE(view.menu, (QStringList{u"Open Quorel"_s, u"Quit Quorel"_s}));
    QCOMPARE(view.toolTip, u"کورل"_s);
    tray.handle(u"setup"_s, QVariantMap{{u"open"_s, u"باز کردن کورل"_s},
                                        {u"quit"_s, u"خروج از کورل"_s},
                                        {u"tooltip"_s, 3}});
    QCOMPARE(view.menu, (QStringList{u"باز کردن کورل"_s, u"خروج از کورل"_s}));
    QCOMPARE(view.toolTip, u"Quorel"_s);
    // A bool is no title, and "quit" is absent, so both titles from the call before remain.
    tray.handle(u"setup"_s, QVariantMap{{u"open"_s, true}});
    QCOMPARE(view.menu, (QStringList{u"باز کردن کورل"_s, u"خروج از کورل"_s}));
    QCOMPARE(view.created, 1);
    QVERIFY(tray.installed());
    QVERIFY(!tray.handle(u"SetUp"_s, {}).implemented);
    QVERIFY(!tray.handle(u"show"_s, {}).implemented);
  }

  // The badge needs no tray item and gets the count at once. The tool tip misses it, and setup
  // does not catch up on it.
  void countBeforeSetupReachesOnlyTheBadge()
  {
    FakeTrayView view;
    FakeBadge badges;
    Tray tray(view, badges);
    tray.handle(u"setCount"_s, QVariantMap{{u"count"_s, 4}});
    QCOMPARE(badges.counts, QList<qint64>{4});
    tray.handle(u"setup"_s, QVariantMap{});
    QCOMPARE(view.toolTip, u"Quorel"_s); // no count until the next setCount
    tray.handle(u"setCount"_s, QVariantMap{{u"count"_s, 4}});
    QCOMPARE(view.toolTip, u"Quorel 4"_s);
    // The count survives a later setup (its title is the item's, as beside the icon).
    tray.handle(u"setup"_s, QVariantMap{{u"tooltip"_s, u"کورل"_s}});
    QCOMPARE(view.toolTip, u"کورل 4"_s);
  }

  // The main window's close rule: hide only while the tray can bring it back.
  void closeRule()
  {
    FakeTrayView view;
    FakeBadge badges;
    Tray tray(view, badges);
    QVERIFY(!tray.hidesMainWindowOnClose()); // before setup
    tray.handle(u"setup"_s, QVariantMap{});
    QVERIFY(tray.hidesMainWindowOnClose()); // after setup
    // Changed without calling availabilityChanged(), so the close rule has to ask the view at that
    // moment and not rely on a remembered answer.
    view.hostRunning = false;
    QVERIFY(!tray.hidesMainWindowOnClose()); // the tray host went away
    view.hostRunning = true;
    QSignalSpy quitRequested(&tray, &Tray::quitRequested);
    // The tray host is running again here, so the false below comes from quitting alone. Otherwise
    // the close that belongs to quitting would just hide the window.
    tray.quit();
    QCOMPARE(quitRequested.size(), 1);
    QVERIFY(!tray.hidesMainWindowOnClose()); // while quitting
  }

  // A setup without a tray host is remembered. When the host appears, availabilityChanged()
  // creates the item with the title given earlier, and a second notice must not create another.
  void noTrayHostMeansNoItemUntilOneAppears()
  {
    FakeTrayView view;
    view.hostRunning = false;
    FakeBadge badges;
    Tray tray(view, badges);
    tray.handle(u"setup"_s, QVariantMap{{u"tooltip"_s, u"Quorel!"_s}});
    QVERIFY(!tray.installed());
    QVERIFY(!tray.hidesMainWindowOnClose());
    QCOMPARE(view.created, 0);
    view.hostRunning = true;
    tray.availabilityChanged();
    QVERIFY(tray.installed());
    QCOMPARE(view.created, 1);
    QCOMPARE(view.toolTip, u"Quorel!"_s);
    tray.availabilityChanged();
    QCOMPARE(view.created, 1);
  }

  // ---- quorel/links ----

  // Each step: "open:<address>[|<address>...]" or "initial:<expected reply or null>";
  // `sent` is every "link" the application got, in order.
  void links_data()
  {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("sent");
    // Mixed case, an escape and a fragment: the address must arrive character for character, which
    // reparsing it could change.
    const QString join = u"quorel://join?invite=AbC-12&x=%20y#frag"_s;
    // Reading the held link also clears it, so the second "initial" gets null and the link isn't
    // handled twice.
    QTest::newRow("held link answers initial, once")
        << QStringList{u"open:"_s + join, u"initial:"_s + join, u"initial:null"_s} << QStringList{};
    QTest::newRow("nothing pending") << QStringList{u"initial:null"_s} << QStringList{};
    QTest::newRow("newest held link wins")
        << QStringList{u"open:quorel://a"_s, u"open:quorel://b"_s, u"initial:quorel://b"_s}
        << QStringList{};
    QTest::newRow("two opened together before initial")
        << QStringList{u"open:quorel://a|quorel://b"_s, u"initial:quorel://b"_s} << QStringList{};
    // Asking for "initial" is what switches from holding to sending, even when the answer was
    // null. From then on no link replaces another.
    QTest::newRow("after initial, sent in order")
        << QStringList{u"initial:null"_s, u"open:quorel://a|quorel://b|quorel://c"_s}
        << QStringList{u"quorel://a"_s, u"quorel://b"_s, u"quorel://c"_s};
    QTest::newRow("other schemes are skipped")
        << QStringList{u"open:https://example.org/|QUOREL://x|quorelx://y|quorel"_s,
                       u"initial:null"_s, u"open:mailto:a@b.c"_s}
        << QStringList{};
    QTest::newRow("mixed list after initial")
        << QStringList{u"initial:null"_s, u"open:https://a.b/|quorel://room/5"_s}
        << QStringList{u"quorel://room/5"_s};
  }
  void links()
  {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, sent);
    MethodChannel channel(channel_names::links);
    Links links;
    links.install(channel);
    QSignalSpy received(&channel, &MethodChannel::received);
    QSignalSpy raised(&links, &Links::raiseRequested);
    int opens = 0;
    for (const QString& step : steps) {
      if (step.startsWith(u"open:")) {
        // Cuts off the five characters of "open:" and splits the rest at "|", so one step can open
        // several addresses together. The other branch cuts the eight of "initial:".
        links.open(step.mid(5).split(u'|'));
        ++opens;
      } else {
        const QString expected = step.mid(8);
        // The 12 is an argument nobody expects; the reply must not depend on it.
        const MethodResult reply = channel.invoke(u"initial"_s, 12);
        QVERIFY(reply.implemented);
        if (expected == u"null")
          QVERIFY(reply.value.isNull());
        else
          QCOMPARE(reply.value.toString(), expected);
      }
    }
    QStringList got;
    for (const QList<QVariant>& call : received) {
      QCOMPARE(call[0].toString(), u"link"_s);
      got << call[1].toString();
    }
    QCOMPARE(got, sent);
    // Every opening brings the main window forward, whether a link was taken or not.
    QCOMPARE(raised.size(), opens);
  }

  // Files pile up until "initialShare" is asked for, unlike links, where the newest replaces the
  // older one. Sharing nothing neither clears nor extends the list. Asking empties it, and later
  // files go out at once as "share".
  void filesHeldUntilAskedThenSent()
  {
    MethodChannel channel(channel_names::links);
    Links links;
    links.install(channel);
    QSignalSpy received(&channel, &MethodChannel::received);
    links.share({u"/tmp/a.png"_s});
    links.share({u"/tmp/b.txt"_s});
    links.share({});
    QVERIFY(received.isEmpty());
    QCOMPARE(channel.invoke(u"initialShare"_s).value.toStringList(),
             (QStringList{u"/tmp/a.png"_s, u"/tmp/b.txt"_s}));
    QVERIFY(channel.invoke(u"initialShare"_s).value.toStringList().isEmpty());
    links.share({u"/tmp/c.pdf"_s});
    QCOMPARE(received.size(), 1);
    QCOMPARE(received[0][0].toString(), u"share"_s);
    QCOMPARE(received[0][1].toStringList(), QStringList{u"/tmp/c.pdf"_s});
  }

  // "link" is a name the host sends, not one it answers. Calls that aren't implemented must not
  // count as asking, or later links would be sent instead of held.
  void linksOtherMethods()
  {
    MethodChannel channel(channel_names::links);
    Links links;
    links.install(channel);
    QVERIFY(!channel.invoke(u"Initial"_s).implemented);
    QVERIFY(!channel.invoke(u"link"_s, u"quorel://x"_s).implemented);
    QVERIFY(!links.asked());
  }

  // The channel outlives the Links object here. The installed handler has to notice that and
  // answer null instead of using the destroyed object.
  void linksGone()
  {
    MethodChannel channel(channel_names::links);
    {
      Links links;
      links.install(channel);
    }
    const MethodResult reply = channel.invoke(u"initial"_s);
    QVERIFY(reply.implemented && reply.value.isNull());
  }
};

// Runs with a QCoreApplication and needs no display. QImage works that way; a QPixmap would not.
QTEST_GUILESS_MAIN(TestHostChannels)
#include "tst_host_channels.moc"
