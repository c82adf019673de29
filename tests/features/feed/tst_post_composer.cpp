// The post composer against the loopback servers: when Post may be pressed (a table over the
// text's length in code points, polls, places, quotes and media), the hints, the media strip's
// limit, uploads with their progress, failures and retries (UploadWorld), closing mid-upload,
// the initial target, and publishing into the feed server (ExploreWorld), with the personal
// channel made on the way (PublicWorld), a community joined first, the toasts, the room marked
// seen and the page gone to; failures before and after the post went out.

#include "await.h"
#include "chat/api/explore_api.h"
#include "chat/api/post_records.h"
#include "features/explore/explore_seen.h"
#include "features/feed/post_composer.h"
#include "features/feed/post_poll_draft.h"
#include "features/feed/qml/post_composer_model.h"
#include "features/feed/qml/post_composer_open.h"
#include "features/feed/qml/post_targets_model.h"
#include "kit/file_picker.h"
#include "kit/navigator.h"
#include "kit/qml/nav_object.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "shell/route_facts.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"
#include "support/worlds/public_world.h"
#include "support/worlds/upload_world.h"
#include "test_server.h"
#include "ui/view_shots.h"

#include "base/preferences.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// These ids also stand as digits inside strings further down: "/api/v1/rooms/12/messages",
// "/api/v1/explore/rooms/31/follow" and the item name "target-community-30". A changed number has
// to be changed there too.
constexpr qint64 kMine = 12; // the user's personal channel
constexpr qint64 kClub = 30; // a community the user belongs to
constexpr qint64 kFar = 31;  // a community the user has not joined

/// The window's file dialog, answering what the test set.
class ComposerPicker : public FilePicker
{
public:
  // Stays set after a pick, so a second pick answers with the same files unless the test replaces
  // the list.
  std::optional<QList<QUrl>> next;
  bool fails = false;
  // Raised before the outcome is decided, so a pick that throws is counted as well.
  int asked = 0;
  QCoro::Task<std::optional<QList<QUrl>>> pickFiles(bool media) override
  {
    ++asked;
    if (!media)
      co_return std::nullopt;
    // Thrown inside the coroutine, so the exception reaches the caller at its co_await, as a
    // failing real dialog would.
    if (fails)
      throw std::runtime_error("the portal is gone");
    co_return next;
  }
};

// Member order matters. The worlds are built on the window's world and server, so `w` comes first.
// Destruction runs backwards, so `model` goes before the temporary files, the worlds and the
// window whose scope it is attached to.
struct ComposerRig
{
  explicit ComposerRig(const QString& language = u"en"_s)
      : w(SignedInWindow::Options{.language = language, .openers = true})
      , feed(w.world)
      , uploads(w.server)
      , pub(w.world)
  {
    // The feed and PublicWorld each hold their own idea of the user's channel, so both are set to
    // kMine. A test about a user without a channel has to clear both.
    feed.myChannel = kMine;
    feed.myName = u"Sara"_s;
    feed.addRoom({{"id", kMine},
                  {"type", "channel"},
                  {"name", "Sara"},
                  {"personal_of", SignedInWindow::kMe}},
                 true);
    feed.addRoom({{"id", kClub}, {"type", "community"}, {"name", "Photo"}, {"rules", "Be kind"}},
                 true);
    feed.addRoom({{"id", kFar}, {"type", "community"}, {"name", "Far"}});
    pub.channel = kMine;
    // The scope takes the picker over through the unique_ptr. This pointer is only borrowed, so
    // that tests can set `next` and `fails` and read `asked`.
    picker = &static_cast<ComposerPicker&>(
        w.scope.override(filePickerProvider, std::make_unique<ComposerPicker>()));
  }

  /// A composer attached to the window, opening with `target` (none: it chooses).
  PostComposerModel& open(std::optional<PostTarget> target = std::nullopt)
  {
    // Opening again destroys the earlier composer, so a reference returned by an earlier call must
    // not be used afterwards.
    model = std::make_unique<PostComposerModel>();
    if (target)
      model->setTarget(target);
    // The target is set before attaching, so the composer already has one when it meets the scope.
    // Without one, attaching is what makes it ask the server for a default.
    model->attach(w.scope);
    return *model;
  }
  // Room 0 stands for a profile whose personal channel does not exist yet; publishing then has to
  // make the channel first.
  static PostTarget profile(qint64 room = kMine)
  {
    PostTarget t;
    t.roomId = room;
    t.name = u"Sara"_s;
    t.member = true;
    return t;
  }
  // Only kClub carries rules, matching the room added in the constructor. `member` decides whether
  // publishing has to follow the room first.
  static PostTarget community(qint64 room, bool member)
  {
    PostTarget t;
    t.kind = u"community"_s;
    t.roomId = room;
    t.name = room == kClub ? u"Photo"_s : u"Far"_s;
    t.member = member;
    if (room == kClub)
      t.rules = u"Be kind"_s;
    return t;
  }

  /// A generated picture on disk (`side` pixels square), as a file address.
  QUrl picture(const QString& name, int side = 64)
  {
    QImage image(side, side, QImage::Format_RGB32);
    // The hue follows from the size, so pictures of different sizes also differ in colour: side 33
    // gives 231, and side 900 gives 6300 % 360 = 180.
    image.fill(QColor::fromHsv((side * 7) % 360, 200, 220));
    const QString path = files.filePath(name);
    image.save(path, "PNG");
    return QUrl::fromLocalFile(path);
  }
  QList<QUrl> pictures(int n)
  {
    QList<QUrl> out;
    for (int i = 0; i < n; ++i) {
      // Counted over the rig's whole life, not per call, so later pictures do not overwrite
      // earlier ones. After pictures(3), which writes p1 to p3, pictures(15) writes p4.png to
      // p18.png with sides 36 to 50.
      ++made_;
      out << picture(u"p%1.png"_s.arg(made_), 32 + made_);
    }
    return out;
  }
  QString toast() { return w.scope.read(toastsProvider).message(); }
  int posts(qint64 room) const { return int(w.world.messages(room).size()); }
  // Reads one role from every row of the media strip, top to bottom. Values come back as text, so
  // a bool reads "true" or "false" and a progress of zero reads "0"; the tests compare against
  // those strings.
  QStringList column(const char* role) const
  {
    QStringList out;
    PostMediaList* list = model->media();
    const int r = list->roleNames().key(role);
    for (int i = 0; i < list->rowCount(); ++i)
      out << list->data(list->index(i), r).toString();
    return out;
  }
  bool allUploaded() const
  {
    // The second condition is needed because an empty strip has 0 ids for 0 items, which would end
    // a wait before a file had even been added.
    return model->attachmentIds().size() == model->mediaCount() && model->mediaCount() > 0;
  }
  /// Presses Post and waits for the composer to leave or to stop posting.
  void press()
  {
    // post() turns `posting` on before it returns when it accepts the press, so the wait cannot
    // end too early. If the press is refused, `posting` stays false and the wait ends at once.
    model->post();
    QVERIFY(w.waitUntil([&] { return !model->posting(); }));
  }

  SignedInWindow w;
  ExploreWorld feed;
  UploadWorld uploads;
  PublicWorld pub;
  QTemporaryDir files;
  ComposerPicker* picker = nullptr;
  std::unique_ptr<PostComposerModel> model;

private:
  int made_ = 0;
};

/// The composer alone on a window: a page filling it, or the dialog's card in the middle.
QByteArray composerDocument(bool dialog)
{
  // DIALOG is a placeholder in the QML text. The root's `view` alias is how the tests reach the
  // composer. The composer takes its size from parent.parent, the root, because its direct parent
  // is sized from the composer and binding to that would go in a circle.
  QByteArray doc = R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Feed
Rectangle {
    property alias view: view
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true
    color: DIALOG ? Qt.rgba(0, 0, 0, 0.45) : Theme.tokens.background
    Rectangle {
        anchors.centerIn: parent
        width: view.width
        height: view.height
        radius: 18
        clip: true
        color: Theme.tokens.card
        PostComposer {
            id: view
            dialog: DIALOG
            width: DIALOG ? Math.min(600, parent.parent.width - 48) : parent.parent.width
            height: DIALOG ? Math.min(parent.parent.height - 48, 820) : parent.parent.height
        }
    }
}
)";
  // Replaces every occurrence, so the bindings read like "true ? a : b". In a window of 1200 by
  // 900 the dialog becomes min(600, 1152) = 600 wide and min(852, 820) = 820 high.
  doc.replace("DIALOG", dialog ? "true" : "false");
  return doc;
}

// `n` counts repetitions of the unit, not UTF-16 units: 4096 times one emoji outside the BMP is
// 4096 code points but 8192 QChars.
QString repeated(const QString& unit, int n)
{
  QString out;
  for (int i = 0; i < n; ++i)
    out += unit;
  return out;
}

} // namespace

// Qt Test runs each private slot as a test, once for every row that the slot of the same name
// ending in _data adds. Each run builds its own model or rig, so no row sees what another left
// behind.
class TestPostComposer : public QObject
{
  Q_OBJECT

private slots:
  // ---- readiness ----

  void lengthCountsCodePoints_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("plain") << u"abc"_s << 3;
    // Each of the two characters is a surrogate pair, so QString::size() would say 4 where the
    // composer has to say 2.
    QTest::newRow("outside the BMP once") << u"\U0001F600\U00010348"_s << 2;
    // Three emoji and two zero-width joiners: 3 + 2 = 5 code points, in 8 UTF-16 units, drawn as
    // one glyph. The count follows code points, neither units nor glyphs.
    QTest::newRow("an emoji of five code points")
        << u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s << 5;
    // Half a pair has no partner to join, and still counts as one.
    QTest::newRow("a lone surrogate") << QString(QChar(0xD83D)) << 1;
  }
  void lengthCountsCodePoints()
  {
    QFETCH(QString, text);
    QFETCH(int, length);
    QCOMPARE(composerLength(text), length);
  }

  void readiness_data()
  {
    // Each row carries a function that fills a fresh model, so content, poll, quote and place can
    // be combined freely without a column for each.
    QTest::addColumn<std::function<void(PostComposerModel&)>>("setUp");
    QTest::addColumn<bool>("ready");
    using SetUp = std::function<void(PostComposerModel&)>;
    // Sets a valid target before the row's own step, so that the content alone decides the result.
    // The "no target" row leaves this wrapper out on purpose.
    const auto withTarget = [](SetUp more) {
      return SetUp([more](PostComposerModel& m) {
        m.setTarget(ComposerRig::profile());
        more(m);
      });
    };
    QTest::newRow("text") << withTarget([](auto& m) { m.setText(u"hi"_s); }) << true;
    QTest::newRow("no target") << SetUp([](auto& m) { m.setText(u"hi"_s); }) << false;
    QTest::newRow("blank text") << withTarget([](auto& m) { m.setText(u"  \n "_s); }) << false;
    // Exactly at the limit is still allowed. The text holds 8192 UTF-16 units, so a count by
    // QString::size() would fail this row.
    QTest::newRow("4096 code points outside the BMP")
        << withTarget([](auto& m) { m.setText(repeated(u"\U0001F600"_s, 4096)); }) << true;
    QTest::newRow("4097 code points")
        << withTarget([](auto& m) { m.setText(repeated(u"\U0001F600"_s, 4096) + u"a"_s); })
        << false;
    // 4092 + 5 = 4097, one past the limit, although the reader sees only 4093 characters.
    QTest::newRow("an emoji of several code points past the limit") << withTarget([](auto& m) {
      m.setText(repeated(u"a"_s, 4092) + u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s);
    }) << false;
    QTest::newRow("a poll ready") << withTarget([](auto& m) {
      m.addPoll();
      m.poll()->setAnswer(0, u"Tea"_s);
      m.poll()->setAnswer(1, u"Coffee"_s);
      m.setText(u"Which?"_s);
    }) << true;
    // The second answer stays blank, and one filled answer is not enough for a poll.
    QTest::newRow("a poll with one answer") << withTarget([](auto& m) {
      m.addPoll();
      m.poll()->setAnswer(0, u"Tea"_s);
      m.setText(u"Which?"_s);
    }) << false;
    // 501 would fit an ordinary post of up to 4096, but with a poll the text is the question and
    // its limit is 500.
    QTest::newRow("a poll's question of 501 code points") << withTarget([](auto& m) {
      m.addPoll();
      m.poll()->setAnswer(0, u"Tea"_s);
      m.poll()->setAnswer(1, u"Coffee"_s);
      m.setText(repeated(u"q"_s, 501));
    }) << false;
    // The quoted post counts as content, so no text of the user's own is needed.
    QTest::newRow("empty text with a quote") << withTarget([](auto& m) {
      m.setQuote(Post::fromJson(QJsonObject{{"room_id", 20},
                                            {"room_name", "News"},
                                            {"message", QJsonObject{{"seq", 3}, {"body", "x"}}}},
                                QDateTime::currentDateTime()));
    }) << true;
    QTest::newRow("a place alone") << withTarget([](auto& m) {
      m.setPlace(Place{35.7, 51.4, 12});
    }) << true;
  }
  void readiness()
  {
    QFETCH(std::function<void(PostComposerModel&)>, setUp);
    QFETCH(bool, ready);
    // The model is not attached to a scope: readiness comes from its own content, without a server
    // or a session.
    PostComposerModel model;
    setUp(model);
    QCOMPARE(model.ready(), ready);
    // Checked for every row: `over` means strictly longer than the limit, so 4096 of 4096 is not
    // over while 4097 is.
    QCOMPARE(model.over(), model.length() > model.limit());
  }

  void aPollShortensTheRing()
  {
    PostComposerModel model;
    QCOMPARE(model.limit(), 4096);
    model.addPoll();
    QCOMPARE(model.limit(), 500);
    // 501 lies between the two limits: over while the poll is there, and within 4096 again once it
    // is removed, with the text left untouched.
    model.setText(repeated(u"q"_s, 501));
    QVERIFY(model.over());
    model.removePoll();
    QCOMPARE(model.limit(), 4096);
    QVERIFY(!model.over());
  }

  void busyBlocksPost()
  {
    ComposerRig r;
    PostComposerModel& m = r.open(ComposerRig::profile());
    m.setText(u"once"_s);
    r.feed.heldQueries.clear();
    // The delay keeps the first request open while the second press is made. The failure keeps the
    // composer from leaving, so the request count afterwards shows whether the second press sent
    // anything.
    r.w.server.once("POST", u"/api/v1/rooms/12/messages"_s,
                    TestResponse::json(500, QJsonObject{{"error", "x"}}).withDelay(300));
    m.post();
    QVERIFY(m.posting());
    // Text and target are still valid; being busy is the only reason left for not being ready.
    QVERIFY(!m.ready());
    m.post(); // a second press while busy does nothing
    QVERIFY(r.w.waitUntil([&] { return !m.posting(); }));
    QCOMPARE(r.w.server.requestsTo("POST", u"/api/v1/rooms/12/messages"_s).size(), 1);
  }

  // The rows fix an order of precedence: a quote beats a poll, a poll beats a community, and the
  // plain hint is what remains.
  void hints_data()
  {
    QTest::addColumn<bool>("quote");
    QTest::addColumn<bool>("poll");
    QTest::addColumn<bool>("community");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");
    QTest::newRow("plain") << false << false << false << u"What's happening?"_s << u"چه خبر؟"_s;
    QTest::newRow("community")
        << false << false << true << u"Write your whole question or idea in one post"_s
        << u"موضوع یا خواسته‌تان را کامل در یک پست بنویسید"_s;
    QTest::newRow("poll over community")
        << false << true << true << u"Ask a question…"_s << u"سؤالی بپرسید…"_s;
    // The target is a community here too, and its hint has to give way to the quote's.
    QTest::newRow("quote first") << true << false << true << u"Add a comment"_s
                                 << u"نظرتان را بنویسید"_s;
  }
  void hints()
  {
    QFETCH(bool, quote);
    QFETCH(bool, poll);
    QFETCH(bool, community);
    QFETCH(QString, en);
    QFETCH(QString, fa);
    // The plain function is checked in both languages; the model below only in English, the rig's
    // default language.
    QCOMPARE(composerHint(quote, poll, community, SEn()), en);
    QCOMPARE(composerHint(quote, poll, community, SFa()), fa);
    ComposerRig r;
    PostComposerModel& m =
        r.open(community ? ComposerRig::community(kClub, true) : ComposerRig::profile());
    if (quote)
      m.setQuote(Post::fromJson(QJsonObject{{"room_id", 20}, {"message", QJsonObject{{"seq", 3}}}},
                                QDateTime::currentDateTime()));
    if (poll)
      m.poll()->start();
    QCOMPARE(m.hint(), en);
    // Only a quote changes the title; a poll or a community keeps "New post".
    QCOMPARE(m.title(), quote ? u"Quote"_s : u"New post"_s);
  }

  void quotingLocksTheKinds()
  {
    PostComposerModel m;
    m.setQuote(Post::fromJson(QJsonObject{{"room_id", 20}, {"message", QJsonObject{{"seq", 3}}}},
                              QDateTime::currentDateTime()));
    QVERIFY(!m.canPoll());
    QVERIFY(!m.canPlace());
    // Media is the one tool that stays on beside a quote.
    QVERIFY(m.canMedia());
    m.choose();
    QVERIFY(!m.picking()); // the target cannot change while quoting
  }

  // ---- media ----

  void fifteenPickedAfterThreeAddSeven()
  {
    ComposerRig r;
    PostComposerModel& m = r.open(ComposerRig::profile());
    r.picker->next = r.pictures(3);
    m.pickMedia();
    QVERIFY(r.w.waitUntil([&] { return m.mediaCount() == 3; }));
    // 3 + 15 = 18 would pass the limit of 10, so only the first 7 of the second pick are taken, in
    // the order picked, and the other 8 are dropped.
    const QList<QUrl> fifteen = r.pictures(15);
    r.picker->next = fifteen;
    m.pickMedia();
    QVERIFY(r.w.waitUntil([&] { return m.mediaCount() == 10; }));
    QStringList names;
    for (int i = 0; i < 7; ++i)
      names << fifteen.at(i).fileName();
    // Skips the three rows of the first pick, so the names show both which files were taken and
    // that they were appended in order.
    QCOMPARE(r.column("name").mid(3), names);
    QVERIFY(!m.canMedia());
    m.pickMedia(); // the tool is off: the dialog does not open
    // Two picks reached the dialog. A third count would mean that the full strip still opened it.
    QCOMPARE(r.picker->asked, 2);
    QVERIFY(r.w.waitUntil([&] { return r.allUploaded(); }));
    // With media in the strip a poll and a place are ruled out, also after the uploads are done.
    QVERIFY(!m.canPoll());
    QVERIFY(!m.canPlace());
  }

  void aFailingPickerSaysUploadFailed()
  {
    ComposerRig r;
    PostComposerModel& m = r.open(ComposerRig::profile());
    // Makes pickFiles throw, which has to end in a toast with the strip unchanged, not in an
    // exception leaving the model.
    r.picker->fails = true;
    m.pickMedia();
    QVERIFY(r.w.waitUntil([&] { return r.toast() == u"Upload failed"_s; }));
    QCOMPARE(m.mediaCount(), 0);
  }

  void anUnreadableFileEndsThePick()
  {
    ComposerRig r;
    PostComposerModel& m = r.open(ComposerRig::profile());
    QList<QUrl> picked = r.pictures(1);
    // The bad address sits between two good pictures. The first is kept, the second ends the pick,
    // and the third is not reached, which gives a count of 1.
    picked << QUrl(u"qrc:/nowhere/gone.png"_s) << r.pictures(1);
    m.addFiles(picked);
    QCOMPARE(m.mediaCount(), 1); // the items before the failure stay
    QCOMPARE(r.toast(), u"Upload failed"_s);
  }

  void progressRunsToTheEnd()
  {
    ComposerRig r;
    PostComposerModel& m = r.open(ComposerRig::profile());
    m.setText(u"look"_s);
    bool release = false;
    // The server holds its answer for as long as this returns false, so the state in the middle of
    // an upload can be examined without racing it.
    r.uploads.attachmentHold = [&] { return release; };
    QList<double> seen;
    PostMediaList* list = m.media();
    const int progressRole = list->roleNames().key("progress");
    // Every data change adds the current progress, including changes to other roles, so equal
    // values in a row are expected and the check below allows them.
    connect(list, &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex& at) { seen << list->data(at, progressRole).toDouble(); });
    m.addFiles({r.picture(u"big.png"_s, 900)});
    QCOMPARE(r.column("uploading"), QStringList{u"true"_s});
    QCOMPARE(r.column("progress"), QStringList{u"0"_s});
    // Waits until the upload has reached the server, so the composer is not ready because of the
    // held answer, not because nothing has started. The text alone would have made it ready.
    QVERIFY(r.w.waitUntil(
        [&] { return r.w.server.requestsTo("POST", u"/api/v1/attachments"_s).size() == 1; }));
    QVERIFY(!m.ready()); // still uploading
    release = true;
    QVERIFY(r.w.waitUntil([&] { return r.allUploaded(); }));
    QVERIFY(!seen.isEmpty());
    for (qsizetype i = 1; i < seen.size(); ++i)
      QVERIFY(seen.at(i) >= seen.at(i - 1));
    // Progress has to finish at exactly the full value, not merely come near it.
    QCOMPARE(seen.last(), 1.0);
    QCOMPARE(r.column("uploading"), QStringList{u"false"_s});
    QVERIFY(m.ready());
  }

  void aFailedUploadRetries_data()
  {
    QTest::addColumn<int>("fault");
    QTest::newRow("500") << int(UploadWorld::Fault::ServerError);
    // An answer without a usable id counts as a failure too, since a post could not refer to the
    // attachment.
    QTest::newRow("no integer id") << int(UploadWorld::Fault::NoId);
  }
  void aFailedUploadRetries()
  {
    QFETCH(int, fault);
    ComposerRig r;
    PostComposerModel& m = r.open(ComposerRig::profile());
    // One fault for one upload: the first attempt meets it, and the retry finds none left and
    // succeeds.
    r.uploads.attachmentFaults = {{UploadWorld::Fault(fault)}};
    m.addFiles({r.picture(u"a.png"_s)});
    QVERIFY(r.w.waitUntil([&] { return r.column("failed") == QStringList{u"true"_s}; }));
    QVERIFY(!m.ready());
    // Items are addressed by their key, not their row, so a call still means the same item after
    // others were removed.
    m.retry(r.column("key").first());
    QVERIFY(r.w.waitUntil([&] { return r.allUploaded(); }));
    QCOMPARE(r.column("failed"), QStringList{u"false"_s});
    QVERIFY(m.ready());
  }

  void aFileGoneBeforeItsUploadFails()
  {
    ComposerRig r;
    PostComposerModel& m = r.open(ComposerRig::profile());
    const QUrl url = r.picture(u"gone.png"_s);
    // The file is gone before it is added. Unlike the unreadable address in the test above, a
    // local file gets its row first and then shows as failed, without a request being sent.
    QFile::remove(url.toLocalFile());
    m.addFiles({url});
    QVERIFY(r.w.waitUntil([&] { return r.column("failed") == QStringList{u"true"_s}; }));
    QCOMPARE(r.w.server.requestsTo("POST", u"/api/v1/attachments"_s).size(), 0);
  }

  void removingAFailedItemEnablesPost()
  {
    ComposerRig r;
    PostComposerModel& m = r.open(ComposerRig::profile());
    m.setText(u"two"_s);
    // One upload succeeds late and the other fails. The test does not assume which row gets which
    // fault; it looks the failed one up by its column.
    r.uploads.attachmentFaults = {{UploadWorld::Fault::Slow}, {UploadWorld::Fault::ServerError}};
    m.addFiles(r.pictures(2));
    // Two separate waits, because the success and the failure may arrive in either order. Only
    // when both are in does the failed item alone hold Post back.
    QVERIFY(r.w.waitUntil([&] { return r.column("failed").contains(u"true"_s); }));
    QVERIFY(r.w.waitUntil([&] { return m.attachmentIds().size() == 1; }));
    QVERIFY(!m.ready());
    const QStringList failed = r.column("failed");
    m.remove(r.column("key").at(failed.indexOf(u"true"_s)));
    QCOMPARE(m.mediaCount(), 1);
    QVERIFY(m.ready());
  }

  void removingAnUploadingItemDropsItsOutcome()
  {
    ComposerRig r;
    PostComposerModel& m = r.open(ComposerRig::profile());
    bool release = false;
    r.uploads.attachmentHold = [&] { return release; };
    m.addFiles(r.pictures(1));
    QVERIFY(r.w.waitUntil(
        [&] { return r.w.server.requestsTo("POST", u"/api/v1/attachments"_s).size() == 1; }));
    // Removed while the server still holds the answer. Once released, that answer must neither
    // bring the row back nor count as an attachment.
    m.remove(r.column("key").first());
    release = true;
    // A second upload gives the test something definite to wait for; a late answer to the first
    // would show up as a wrong count.
    m.addFiles(r.pictures(1));
    QVERIFY(r.w.waitUntil([&] { return r.allUploaded(); }));
    QCOMPARE(m.mediaCount(), 1);
  }

  void closingMidUploadPostsNothing()
  {
    ComposerRig r;
    PostComposerModel& m = r.open(ComposerRig::profile());
    m.setText(u"never"_s);
    bool release = false;
    r.uploads.attachmentHold = [&] { return release; };
    m.addFiles(r.pictures(1));
    QVERIFY(r.w.waitUntil(
        [&] { return r.w.server.requestsTo("POST", u"/api/v1/attachments"_s).size() == 1; }));
    // Shows that the composer is really destroyed with its upload still open, and not kept alive
    // by the running work.
    QSignalSpy closed(r.model.get(), &QObject::destroyed);
    r.model.reset();
    QCOMPARE(closed.size(), 1);
    release = true;
    // A later upload on the same window runs to its end: the server answered the cancelled
    // one into a closed connection, and nothing reached the room.
    PostComposerModel& again = r.open(ComposerRig::profile());
    again.addFiles(r.pictures(1));
    QVERIFY(r.w.waitUntil([&] { return r.allUploaded(); }));
    // The text was set and the upload was under way, so a post sent on completion would have left
    // a request here.
    QCOMPARE(r.w.server.requestsTo("POST", u"/api/v1/rooms/12/messages"_s).size(), 0);
  }

  void aVideoUploadsWithItsFacts()
  {
    ComposerRig r;
    const QString path = r.files.filePath(u"clip.mp4"_s);
    QProcess ffmpeg;
    // Makes a clip of one second, 160 by 90, while the test runs. Where ffmpeg is absent, fails or
    // needs more than a minute, the test is skipped instead of failing.
    ffmpeg.start(u"ffmpeg"_s,
                 {u"-nostdin"_s, u"-y"_s, u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                  u"testsrc=size=160x90:rate=10"_s, u"-t"_s, u"1"_s, u"-c:v"_s, u"libx264"_s,
                  u"-preset"_s, u"ultrafast"_s, u"-pix_fmt"_s, u"yuv420p"_s, path});
    if (!ffmpeg.waitForFinished(60'000) || ffmpeg.exitCode() != 0)
      QSKIP("ffmpeg cannot make a clip here");
    PostComposerModel& m = r.open(ComposerRig::profile());
    // The second file is a PNG with a suffix nobody knows. It can be written because picture()
    // names the format itself, and it must be taken as something other than a video.
    m.addFiles({QUrl::fromLocalFile(path), r.picture(u"x.unknownext"_s)});
    QCOMPARE(r.column("video"), (QStringList{u"true"_s, u"false"_s}));
    QVERIFY(r.w.waitUntil([&] { return r.allUploaded(); }));
    // The clip was added first, so the test takes the first id as the clip's and reads the form
    // the server received for it.
    const QHash<QString, QByteArray> form = r.uploads.attachmentForm(m.attachmentIds().first());
    QCOMPARE(form.value(u"file-type"_s), QByteArray("video/mp4"));
    QCOMPARE(form.value(u"width"_s), QByteArray("160"));
  }

  // ---- the target ----

  void theFirstTargetIsTheDefault()
  {
    ComposerRig r;
    // Opened without a target, so the composer asks the server and takes the user's own profile.
    PostComposerModel& m = r.open();
    QVERIFY(r.w.waitUntil([&] { return m.hasTarget(); }));
    QCOMPARE(m.currentTarget()->kind, u"profile"_s);
    QCOMPARE(m.currentTarget()->roomId, kMine);
  }

  // Each reply arrives without an HTTP error but contains no usable target, which has to leave the
  // composer waiting, not crash it or give it half a target.
  void aTargetListOfTheWrongShapeKeepsTheSpinner_data()
  {
    QTest::addColumn<QJsonValue>("body");
    QTest::newRow("not a list") << QJsonValue(QJsonObject{{"items", "x"}});
    QTest::newRow("an item of the wrong shape")
        << QJsonValue(QJsonObject{{"items", QJsonArray{5}}});
    QTest::newRow("empty") << QJsonValue(QJsonObject{{"items", QJsonArray{}}});
  }
  void aTargetListOfTheWrongShapeKeepsTheSpinner()
  {
    QFETCH(QJsonValue, body);
    ComposerRig r;
    r.feed.postTargetsBody = body;
    PostComposerModel& m = r.open();
    // With text present, the missing target is the only thing that keeps Post off.
    m.setText(u"hi"_s);
    QVERIFY(r.w.waitUntil([&] {
      return r.w.server.requestsTo("GET", u"/api/v1/explore/post-targets"_s).size() == 1;
    }));
    // The wait above only proves that the request arrived. There is no event for a target that
    // must not appear, so the test gives the reply some time before checking.
    QTest::qWait(50); // the reply's turn
    QVERIFY(!m.hasTarget());
    QVERIFY(!m.ready());
  }

  void aPickedTargetWins()
  {
    ComposerRig r;
    bool release = false;
    r.feed.heldQueries.insert(QString(), [&] { return release; });
    PostComposerModel& m = r.open();
    // A list of its own beside the composer, as the picker would have: the composer is handed the
    // list and a row. The second row is kClub, and the room the user has not joined is not among
    // the two.
    PostTargetsModel targets;
    r.feed.heldQueries.clear();
    targets.attach(r.w.scope);
    QVERIFY(r.w.waitUntil([&] { return targets.rowCount() == 2; }));
    m.choose();
    QVERIFY(m.picking());
    // Not a plain question: while picking, it ends the picking and refuses to close. Asked again
    // at the end of the test, with no picking going on, it allows closing.
    QVERIFY(!m.allowClose()); // Escape while picking ends picking
    QVERIFY(!m.picking());
    m.choose();
    m.pickTarget(&targets, 1);
    QVERIFY(!m.picking());
    QCOMPARE(m.currentTarget()->roomId, kClub);
    QCOMPARE(m.rules(), u"Be kind"_s);
    release = true; // the default comes after the user chose: it is dropped
    QVERIFY(r.w.waitUntil([&] { return targets.requests() >= 1; }));
    // Time for a late default to arrive, since nothing signals that it was dropped.
    QTest::qWait(50);
    QCOMPARE(m.currentTarget()->roomId, kClub);
    QVERIFY(m.allowClose());
  }

  // ---- publishing ----

  void publishesByKind_data()
  {
    QTest::addColumn<QString>("kind");
    // The stored message's kind and body, joined by a space. Pictures do not change the kind,
    // which stays "text", and the spaces typed around the text are gone.
    QTest::addColumn<QString>("stored");
    QTest::newRow("text and pictures") << u"media"_s << u"text pictures #two"_s;
    QTest::newRow("a quote") << u"quote"_s << u"text look"_s;
    QTest::newRow("a place") << u"place"_s << u"location here"_s;
    QTest::newRow("a poll") << u"poll"_s << u"poll Which?"_s;
  }
  void publishesByKind()
  {
    QFETCH(QString, kind);
    QFETCH(QString, stored);
    ComposerRig r;
    // The first post in that room, so the quote is fetched as number 1 and has to be sent with seq
    // 1.
    r.feed.addPost(kClub, {{"body", "quoted"}, {"author_id", 7}});
    // The rooms are in the account's cache, as in a window that has been open a while.
    await(r.w.repo()->refreshRooms());
    PostComposerModel& m = r.open(ComposerRig::profile());
    QSignalSpy closing(&m, &PostComposerModel::closeRequested);
    const qint64 before = r.w.world.lastSeq(kMine);
    if (kind == u"media") {
      m.setText(u"  pictures #two "_s);
      m.addFiles(r.pictures(3));
      QVERIFY(r.w.waitUntil([&] { return r.allUploaded(); }));
    } else if (kind == u"quote") {
      m.setText(u"look"_s);
      m.setQuote(await(r.w.scope.read(exploreApiProvider).one(kClub, 1)));
    } else if (kind == u"place") {
      m.setText(u"here"_s);
      m.setPlace(Place{35.5, 51.25, 12.5});
    } else {
      // A new poll has two answers and one more is added. The middle one holds only spaces and is
      // left out, so A, blank and B are sent as A and B.
      m.addPoll();
      m.poll()->setAnswer(0, u"A"_s);
      m.poll()->addAnswer();
      m.poll()->setAnswer(1, u"  "_s);
      m.poll()->setAnswer(2, u"B"_s);
      m.setText(u" Which? "_s);
    }
    QVERIFY(m.ready());
    r.press();
    QCOMPARE(closing.size(), 1);
    QCOMPARE(r.toast(), u"Posted to your profile"_s);
    // Exactly one more than before, so neither a lost post nor a doubled one would pass.
    QCOMPARE(r.w.world.lastSeq(kMine), before + 1);
    const QJsonObject message = r.w.world.messages(kMine).last();
    QCOMPARE(message.value("kind").toString() + u' ' + message.value("body").toString(), stored);
    // Polls go to an address of their own; the other kinds share the messages address and differ
    // in the body.
    const QString path =
        kind == u"poll" ? u"/api/v1/rooms/12/polls"_s : u"/api/v1/rooms/12/messages"_s;
    const QJsonObject sent = r.w.server.requestsTo("POST", path).last().jsonObject();
    if (kind == u"media") {
      QJsonArray ids;
      // Still readable after publishing, because closeRequested only asks for closing and the rig
      // keeps the model. The ids must be sent in the strip's order.
      for (qint64 id : m.attachmentIds())
        ids << id;
      QCOMPARE(sent.value("attachment_ids").toArray(), ids);
    } else if (kind == u"quote") {
      QCOMPARE(sent.value("quote").toObject(), (QJsonObject{{"room_id", kClub}, {"seq", 1}}));
    } else if (kind == u"place") {
      QCOMPARE(sent.value("location").toObject(),
               (QJsonObject{{"lat", 35.5}, {"lng", 51.25}, {"accuracy", 12.5}}));
    } else {
      QCOMPARE(sent.value("options").toArray(), (QJsonArray{"A", "B"}));
      QVERIFY(sent.contains("closes_at"));
    }
    // Marked seen past its last message, then the user's page.
    QVERIFY(r.w.scope.read(exploreSeenProvider).seenOf(kMine) > 0);
    QCOMPARE(r.w.router().location(),
             r.w.scope.read(routeFactsProvider).userPath(SignedInWindow::kMe));
  }

  void aCommunityIsJoinedFirst()
  {
    ComposerRig r;
    PostComposerModel& m = r.open(ComposerRig::community(kFar, false));
    m.setText(u"hello"_s);
    r.press();
    // The whole request log is needed, because two lists filtered by address could not show which
    // of the two calls came first.
    const QList<TestRequest> all = r.w.server.requests();
    qsizetype follow = -1;
    qsizetype post = -1;
    for (qsizetype i = 0; i < all.size(); ++i) {
      if (all[i].method == "POST" && all[i].path == u"/api/v1/explore/rooms/31/follow"_s)
        follow = i;
      if (all[i].method == "POST" && all[i].path == u"/api/v1/rooms/31/messages"_s)
        post = i;
    }
    QVERIFY(follow >= 0);
    // Also fails when no post was sent, since -1 is not greater than the index of the follow.
    QVERIFY(post > follow);
    QCOMPARE(r.toast(), u"Posted in Far"_s);
    // A post to a community leads to that room, while a post to the profile leads to the user's
    // page.
    QCOMPARE(r.w.router().location(), r.w.scope.read(routeFactsProvider).roomPath(kFar));
  }

  void theChannelIsMadeAtPublishTime()
  {
    ComposerRig r;
    // No channel exists in either world. PublicWorld is told to give the new one the id kMine, so
    // the post that follows can be found under room 12.
    r.feed.myChannel = 0;
    r.pub.channel.reset();
    r.pub.channelRoom = kMine;
    PostComposerModel& m = r.open(ComposerRig::profile(0));
    m.setText(u"first"_s);
    r.press();
    QCOMPARE(r.pub.channelRequests().size(), 1);
    QCOMPARE(r.w.server.requestsTo("POST", u"/api/v1/rooms/12/messages"_s).size(), 1);
    // The target takes over the new room's id, so the composer no longer points at room 0.
    QCOMPARE(m.currentTarget()->roomId, kMine);
  }

  void aCancelledHandleDialogKeepsTheContent()
  {
    ComposerRig r;
    r.feed.myChannel = 0;
    r.pub.channel.reset();
    // An account without a username: the channel needs one, asked for in a dialog.
    r.w.server.replyJson("GET", u"/api/v1/me"_s, 200,
                         QJsonObject{{"id", SignedInWindow::kMe}, {"display_name", "Sara"}});
    // The profile in the session loses the username as well as the server's answer, so that
    // loading the profile again cannot bring it back.
    SessionNotifier& session = r.w.scope.read(sessionProvider);
    Profile nameless = session.session()->profile;
    nameless.username.clear();
    session.updateProfile(nameless);
    PostComposerModel& m = r.open(ComposerRig::profile(0));
    QVERIFY(r.w.waitUntil([&] { return session.session()->profile.username.isEmpty(); }));
    QSignalSpy closing(&m, &PostComposerModel::closeRequested);
    m.setText(u"kept"_s);
    // The dialog is recognised by a greater depth of the navigator, whatever its name is.
    const int depth = r.w.navigator().depth();
    m.post();
    QVERIFY(r.w.waitUntil([&] { return r.w.navigator().depth() > depth; }));
    // Still posting while the dialog is open: the publish is waiting for the answer.
    QVERIFY(m.posting());
    // Closing without a username cancels the publish before a channel is requested. The composer
    // is free again with its text, and it stays open.
    r.w.navigator().top()->close();
    QVERIFY(r.w.waitUntil([&] { return !m.posting(); }));
    QCOMPARE(m.text(), u"kept"_s);
    QVERIFY(m.ready());
    QCOMPARE(closing.size(), 0);
    QCOMPARE(r.pub.channelRequests().size(), 0);
  }

  void aFailedPublishKeepsTheContentAndPostsOnceAfter()
  {
    ComposerRig r;
    PostComposerModel& m = r.open(ComposerRig::profile());
    QSignalSpy closing(&m, &PostComposerModel::closeRequested);
    m.setText(u"again"_s);
    r.w.server.once("POST", u"/api/v1/rooms/12/messages"_s,
                    TestResponse::json(500, QJsonObject{{"error", "unavailable"}}));
    // Taken before both presses, so the last check covers the failed one too: one stored message
    // after two attempts.
    const qint64 before = r.w.world.lastSeq(kMine);
    r.press();
    QCOMPARE(r.toast(), u"Something went wrong"_s);
    QCOMPARE(m.text(), u"again"_s);
    QCOMPARE(closing.size(), 0);
    QVERIFY(m.ready());
    r.press();
    QCOMPARE(closing.size(), 1);
    QCOMPARE(r.w.world.lastSeq(kMine), before + 1);
  }

  void aFailingStepAfterThePublishSendsNoSecondPost()
  {
    ComposerRig r;
    PostComposerModel& m = r.open(ComposerRig::profile());
    QSignalSpy closing(&m, &PostComposerModel::closeRequested);
    m.setText(u"one"_s);
    // The room's local row cannot be read: the database is gone under the repository.
    r.w.repo()->db().close();
    // The post goes out, and a step after it fails. The user must still see success, because a
    // failure message with the text kept would invite a second press and a second post.
    r.press();
    QCOMPARE(closing.size(), 1);
    QCOMPARE(r.toast(), u"Posted to your profile"_s);
    QCOMPARE(r.w.server.requestsTo("POST", u"/api/v1/rooms/12/messages"_s).size(), 1);
    m.post(); // the composer is leaving: nothing more goes out
    QCOMPARE(r.w.server.requestsTo("POST", u"/api/v1/rooms/12/messages"_s).size(), 1);
  }

  void signedOutNothingStarts()
  {
    // Without a session there is nobody to post or upload for. The composer still accepts text and
    // files, but starts no work with them.
    SignedInWindow w({.signedIn = false});
    PostComposerModel m;
    m.setTarget(ComposerRig::profile());
    m.attach(w.scope);
    m.setText(u"hi"_s);
    m.post();
    QVERIFY(!m.posting());
    QTemporaryDir dir;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(dir.filePath(u"a.png"_s));
    m.addFiles({QUrl::fromLocalFile(dir.filePath(u"a.png"_s))});
    QCOMPARE(m.mediaCount(), 1);
    // Text and target are valid, so the waiting picture is what keeps Post off.
    QVERIFY(!m.ready()); // pending without an upload
  }

  // ---- on screen ----

  void newPostOpensTheComposer_data()
  {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("kind");
    QTest::newRow("narrow: a page") << 700 << int(NavRoute::Kind::Page);
    QTest::newRow("wide: a dialog") << 1200 << int(NavRoute::Kind::Panel);
  }
  void newPostOpensTheComposer()
  {
    QFETCH(int, width);
    QFETCH(int, kind);
    ComposerRig r;
    // The width given to the navigation object decides between page and dialog; the window itself
    // is not resized.
    r.w.scope.read(navObjectProvider).setWindowWidth(width);
    const int depth = r.w.navigator().depth();
    openComposer(r.w.scope, nullptr);
    QVERIFY(r.w.waitUntil([&] { return r.w.navigator().depth() > depth; }));
    NavRoute* route = r.w.navigator().top();
    QCOMPARE(route->name(), u"postComposer"_s);
    QCOMPARE(int(route->kind()), kind);
    QCOMPARE(route->content().toUrl(), QUrl(u"qrc:/Quorel/Features/Feed/PostComposer.qml"_s));
    // No target is passed on, which leaves the choice to the composer's own default.
    QVERIFY(route->properties().value(u"target"_s).isNull());
    if (kind == int(NavRoute::Kind::Panel)) {
      // The same 600 by 820 that composerDocument uses for its dialog, so the shots show the size
      // that users get.
      QCOMPARE(route->option(u"width"_s).toInt(), 600);
      QCOMPARE(route->option(u"height"_s).toInt(), 820);
    }
    route->close();
  }

  void aQuoteOpensOnTheProfile()
  {
    ComposerRig r;
    r.feed.addPost(kClub, {{"body", "quoted"}, {"author_id", 7}});
    QSharedPointer<Post> quoted = await(r.w.scope.read(exploreApiProvider).one(kClub, 1));
    QObject context;
    const int depth = r.w.navigator().depth();
    openComposer(r.w.scope, &context, quoted);
    QVERIFY(r.w.waitUntil([&] { return r.w.navigator().depth() > depth; }));
    const QVariantMap properties = r.w.navigator().top()->properties();
    // The target travels as a map with the key "room_id", so the names in it are part of what the
    // page expects.
    const QVariantMap target = properties.value(u"target"_s).toMap();
    QCOMPARE(target.value(u"kind"_s).toString(), u"profile"_s);
    QCOMPARE(target.value(u"room_id"_s).toLongLong(), kMine);
    // Compares pointers: the page receives the very post that was passed in, not a copy.
    QCOMPARE(properties.value(u"quote"_s).value<QSharedPointer<Post>>(), quoted);
    r.w.navigator().top()->close();
  }

  void escapeWhilePickingEndsPicking()
  {
    auto w = std::make_unique<SignedInWindow>(SignedInWindow::Options{});
    ExploreWorld feed(w->world);
    feed.myChannel = kMine;
    feed.addRoom({{"id", kMine}, {"type", "channel"}, {"name", "Sara"}}, true);
    QmlOnScreen shown(*w, composerDocument(false), {700, 800});
    QQuickItem* root = shown.rootItem();
    QVERIFY(root);
    auto* view = root->property("view").value<QQuickItem*>();
    auto* m = view->property("composer").value<PostComposerModel*>();
    QVERIFY(w->waitUntil([&] { return m->hasTarget(); }));
    QQuickItem* field = itemNamed(root, u"post-text"_s);
    // The text field has to hold the focus on opening, so that typing works without a click.
    QVERIFY(field && field->hasActiveFocus());
    for (const char c : QByteArray("Hello"))
      QTest::keyClick(&shown.window, c);
    QCOMPARE(m->text(), u"Hello"_s);
    QVERIFY(m->ready());
    m->choose();
    QQuickItem* picker = itemNamed(root, u"composer-picker"_s);
    // Waits for the picker to be fully shown, so that the fall back to 0 below proves it was
    // hidden again.
    QVERIFY(w->waitUntil([&] { return picker->property("opacity").toReal() == 1.0; }));
    // Moves the focus to the composer itself, which has to handle Escape.
    view->forceActiveFocus();
    QTest::keyClick(&shown.window, Qt::Key_Escape);
    // The state changes at once, while the picker fades out afterwards and has to be waited for.
    QVERIFY(!m->picking());
    QVERIFY(w->waitUntil([&] { return picker->property("opacity").toReal() == 0.0; }));
    QCOMPARE(m->text(), u"Hello"_s);
  }

  void shots_data()
  {
    QTest::addColumn<int>("width");
    QTest::newRow("700") << 700;
    QTest::newRow("1200") << 1200;
  }
  void shots()
  {
    QFETCH(int, width);
    const bool dialog = width >= 1200;
    const QStringList states{u"empty"_s, u"media"_s,     u"poll"_s,  u"place"_s,
                             u"quote"_s, u"community"_s, u"picker"_s};
    // One list of pictures per state. Each collects 3 themes times 2 languages = 6, in the order
    // light en, light fa, dark en, dark fa, black en, black fa.
    QHash<QString, QList<QImage>> sheets;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        const bool fa = language == u"fa";
        for (const QString& state : states) {
          // A new window for every combination, so no text, poll or theme carries over: 3 x 2 x 7
          // = 42 windows for each width.
          auto w = std::make_unique<SignedInWindow>(SignedInWindow::Options{.language = language});
          // The theme is set before the view is built, so the first frame already has its colours.
          w->scope.read(preferencesProvider).patch([&](Preferences p) {
            p.theme = theme;
            return p;
          });
          ExploreWorld feed(w->world);
          UploadWorld uploads(w->server);
          feed.myChannel = kMine;
          feed.myName = fa ? u"مریم"_s : u"Maryam"_s;
          feed.addRoom({{"id", kMine},
                        {"type", "channel"},
                        {"name", feed.myName},
                        {"username", "maryam"},
                        {"personal_of", SignedInWindow::kMe},
                        {"member_count", 1250}},
                       true);
          feed.addRoom(
              {{"id", kClub},
               {"type", "community"},
               {"name", fa ? u"کتاب‌خوان‌های شیراز"_s : u"Shiraz readers"_s},
               {"member_count", 320},
               {"rules",
                fa ? u"۱. با احترام بنویسید\n۲. تبلیغ ممنوع"_s : u"1. Be kind\n2. No ads"_s}},
              true);
          feed.addPost(kClub, {{"body", fa ? u"کتاب این ماه: بوف کور"_s
                                           : u"This month's book: The Blind Owl"_s},
                               {"author_id", 7}});
          QmlOnScreen shown(*w, composerDocument(dialog), {width, 900});
          QQuickItem* root = shown.rootItem();
          QVERIFY(root);
          auto* view = root->property("view").value<QQuickItem*>();
          auto* m = view->property("composer").value<PostComposerModel*>();
          QVERIFY(w->waitUntil([&] { return m->hasTarget(); }));
          // Lives outside the branch so that the pictures stay on disk until the shot has been
          // taken.
          QTemporaryDir dir;
          if (state == u"media") {
            m->setText(fa ? u"عکس‌های سفر #شیراز"_s
                          : u"Pictures of the trip #shiraz"_s);
            // One uploaded, one failed, one still on its way.
            uploads.attachmentFaults = {{UploadWorld::Fault::Slow},
                                        {UploadWorld::Fault::ServerError},
                                        {UploadWorld::Fault::Slow, 600'000}};
            QList<QUrl> files;
            for (int i = 0; i < 3; ++i) {
              QImage image(40, 40, QImage::Format_RGB32);
              image.fill(Qt::darkCyan);
              image.save(dir.filePath(u"p%1.png"_s.arg(i)), "PNG");
              files << QUrl::fromLocalFile(dir.filePath(u"p%1.png"_s.arg(i)));
            }
            m->addFiles(files);
            // Waits for one upload done and one failed. The three flags are added up because which
            // row fails is not fixed; the sum has to be 1.
            QVERIFY(w->waitUntil([&] {
              return m->attachmentIds().size() == 1 &&
                     m->media()->rows.rows().at(1).failed + m->media()->rows.rows().at(0).failed +
                             m->media()->rows.rows().at(2).failed ==
                         1;
            }));
          } else if (state == u"poll") {
            m->addPoll();
            m->setText(fa ? u"کدام کتاب را بخوانیم؟"_s : u"Which book next?"_s);
            m->poll()->setAnswer(0, fa ? u"سووشون"_s : u"Savushun"_s);
            m->poll()->setAnswer(1, fa ? u"کلیدر"_s : u"Kelidar"_s);
          } else if (state == u"place") {
            m->setText(fa ? u"اینجا هستیم"_s : u"We are here"_s);
            m->setPlace(Place{29.61, 52.54, 20});
          } else if (state == u"quote") {
            m->setQuote(await(w->scope.read(exploreApiProvider).one(kClub, 1)));
            m->setText(fa ? u"پیشنهاد خوبی است"_s : u"A good pick"_s);
          } else if (state == u"community") {
            m->setTarget(ComposerRig::community(kClub, true));
            // The helper's name and rules are English, so the target is copied, given the words of
            // the current language and set again.
            PostTarget t = *m->currentTarget();
            t.name = fa ? u"کتاب‌خوان‌های شیراز"_s : u"Shiraz readers"_s;
            t.rules = fa ? u"۱. با احترام بنویسید\n۲. تبلیغ ممنوع"_s : u"1. Be kind\n2. No ads"_s;
            m->setTarget(t);
          } else if (state == u"picker") {
            m->choose();
            // This row, named after the kind and id of kClub, exists only once the list has
            // loaded; a shot taken earlier would lack it.
            QVERIFY(w->waitUntil([&] { return itemNamed(root, u"target-community-30"_s); }));
          }
          if (state != u"picker" && state != u"empty") {
            QQuickItem* field = itemNamed(root, u"post-text"_s);
            // The text was set on the model from outside, so it is written into the field as well
            // to be visible. The two states left out set no text.
            field->setProperty("text", m->text());
          }
          // Puts the pointer in the corner, so no button is drawn as hovered.
          QTest::mouseMove(&shown.window, QPoint(1, 1));
          // Leaves time for fades and late frames, so the shot shows the settled state.
          QTest::qWait(350);
          sheets[state] << shown.window.grabWindow();
        }
      }
    }
    // Run after all themes and languages, giving one sheet per state with the width in its name,
    // such as composer-poll-700.
    for (const QString& state : states)
      keepSheet(sheets.value(state), 2, u"composer-%1-%2"_s.arg(state).arg(width));
  }
};

// The test class with Q_OBJECT is defined in this .cpp and not in a header, so its moc output has
// to be included below.
QUOREL_VIEW_TEST_MAIN(TestPostComposer)
#include "tst_post_composer.moc"
