// The feed, each figure a ratio of two things measured in the same run, medians over rounds.
//
//   explore.page_ratio  a page of the feed: a reply of 50 rows, each post with its room's
//                       members and its message (text, two pictures, a quote or a place), read
//                       into post rows, against parsing the same reply alone
//   feed.card_ratio     making 100 post cards of those posts (media rows, places, quotes and
//                       polls among them) and the frame that lays them out and draws them, over
//                       the same for 100 cards of text alone; one window, one engine, after a
//                       warm-up round; target <= 3
//   tags.highlight_ratio the composer's tag colouring of one paragraph (its formats collected,
//                       no layout) over a text of 4,096 code points holding 300 hashtags and
//                       mentions, against a bare global match of the same compiled pattern over
//                       it; target <= 2
//   feed.page_ratio     a timeline's next page of 30 rows appended to a list of 600 (the
//                       shown-key check and the append, no view) over the same page appended to
//                       an empty list; target <= 1.5
//   comments.panel_ratio the comments panel from its request to the frame that shows its 30
//                       comments (fetched from the loopback server, flattened, laid out) over a
//                       bare GET of the same page with its JSON parsed plus the first frame of a
//                       bare ListView of the 30 bodies as plain Text; target <= 3

#include "await.h"
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/qml_scope.h"
#include "base/scope.h"
#include "bench_common.h"
#include "chat/api/comments_api.h"
#include "chat/api/post_records.h"
#include "features/feed/comment_tree.h"
#include "features/feed/post_list_model.h"
#include "features/feed/qml/comments_model.h"
#include "features/feed/qml/tag_highlighter.h"
#include "features/feed/tag_suggest.h"
#include "shell/qml/app_main.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOpenGLContext>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>
#include <QStringListModel>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

/// A page as a server sends it: every member of a row, a post and its message that the reader
/// knows, and what a message carries besides.
QByteArray pageReply(int rows)
{
  const QDateTime start = QDateTime::fromString(u"2024-05-01T08:00:00Z"_s, Qt::ISODate);
  QJsonArray items;
  for (int i = 0; i < rows; ++i) {
    const qint64 room = 100 + i % 7;
    const qint64 seq = 5000 + i;
    QJsonArray attachments;
    for (int a = 0; a < (i % 3 == 0 ? 2 : 0); ++a)
      attachments.append(QJsonObject{
          {"id", 70'000 + 2 * i + a},
          {"url", u"/media/posts/%1-%2.jpg"_s.arg(seq).arg(a)},
          {"mime", "image/jpeg"},
          {"width", 1280},
          {"height", 960},
          {"size", 204'800},
          {"preview",
           u"data:image/jpeg;base64,/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQN"_s}});
    QJsonObject meta;
    if (i % 5 == 1)
      meta.insert("quote",
                  QJsonObject{{"room_id", room + 1},
                              {"seq", seq - 40},
                              {"room_name", u"Room %1"_s.arg(room + 1)},
                              {"body", u"The quoted post's words, a line or two of them"_s}});
    if (i % 5 == 3)
      meta.insert("location", QJsonObject{{"lat", 35.7 + i / 1000.0}, {"lng", 51.4}});
    QJsonObject message{
        {"room_id", room},
        {"seq", seq},
        {"author_id", 4000 + i % 11},
        {"author_name", u"Person %1"_s.arg(i % 11)},
        {"kind", i % 5 == 3 ? "location" : "text"},
        {"body",
         u"Post %1 of the page, with #tag%2 and a few words more about the day"_s.arg(i).arg(i %
                                                                                             4)},
        {"client_msg_id", u"0f6d4f1e-8c1b-4c2e-9d7a-%1"_s.arg(100'000'000'000LL + i)},
        {"created_at", start.addSecs(-60LL * i).toString(Qt::ISODateWithMs)},
        {"reactions", QJsonArray{}},
        {"attachments", attachments},
        {"mentions", QJsonArray{}}};
    if (!meta.isEmpty())
      message.insert("meta", meta);
    QJsonObject post{{"room_id", room},
                     {"room_name", u"Room %1"_s.arg(room)},
                     {"room_username", u"room_%1"_s.arg(room)},
                     {"avatar_url", u"/media/avatars/%1.jpg"_s.arg(room)},
                     {"verified", i % 7 == 0 ? "blue" : ""},
                     {"room_type", i % 2 ? "community" : "channel"},
                     {"personal", i % 2 == 0},
                     {"comments_enabled", true},
                     {"held", false},
                     {"member", i % 3 == 0},
                     {"liked", i % 4 == 0},
                     {"reposted", false},
                     {"saved", i % 9 == 0},
                     {"likes", 10 + i},
                     {"comments", i % 6},
                     {"views", 300 + 7 * i},
                     {"reposts", i % 5},
                     {"category", "art"},
                     {"message", message}};
    QJsonObject row{{"post", post}, {"pinned", i == 0}, {"cursor", u"c%1"_s.arg(i)}};
    if (i % 8 == 4)
      row.insert("reposted_by", QJsonObject{{"id", 4100 + i}, {"name", u"Reposter %1"_s.arg(i)}});
    items.append(row);
  }
  return QJsonDocument(QJsonObject{{"items", items}, {"next", "c50"}})
      .toJson(QJsonDocument::Compact);
}

/// One scope, one engine and one window with a column as wide as a feed's.
struct CardStage
{
  QTemporaryDir dir;
  Scope scope;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QQuickItem> column;
  std::unique_ptr<QQmlComponent> card;

  CardStage()
  {
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"prefs.json"_s))));
    scope.read(preferencesProvider).patch([](Preferences p) {
      p.theme = ThemeChoice::light;
      p.language = u"en"_s;
      return p;
    });
    engine = std::make_unique<QQmlEngine>();
    attachScope(engine.get(), &scope);
    engine->addImportPath(u"qrc:/"_s);
    window = std::make_unique<QQuickWindow>();
    window->resize(600, 800);
    window->show();
    bench::spinUntil([&] { return window->isExposed(); });
    QQmlComponent columnComponent(engine.get());
    columnComponent.setData("import QtQuick\nColumn { width: 600 }", QUrl());
    column.reset(qobject_cast<QQuickItem*>(columnComponent.create()));
    column->setParentItem(window->contentItem());
    card = std::make_unique<QQmlComponent>(engine.get());
    card->setData("import QtQuick\nimport Quorel.Features.Feed\nPostCard { width: 600 }", QUrl());
    if (!card->isReady())
      std::fprintf(stderr, "%s\n", qPrintable(card->errorString()));
  }
  ~CardStage()
  {
    column.reset();
    window.reset();
    card.reset();
    engine.reset();
  }

  /// Makes a card of each post in the column, draws the frame, and gives the seconds it took;
  /// the cards are gone again afterwards.
  double build(const QList<QSharedPointer<Post>>& posts)
  {
    std::vector<std::unique_ptr<QObject>> items;
    items.reserve(posts.size());
    QElapsedTimer t;
    t.start();
    for (const QSharedPointer<Post>& post : posts) {
      QObject* object = card->createWithInitialProperties(
          {{u"post"_s, QVariant::fromValue(post)}, {u"divider"_s, true}});
      if (auto* item = qobject_cast<QQuickItem*>(object))
        item->setParentItem(column.get());
      items.emplace_back(object);
    }
    (void)window->grabWindow();
    const double seconds = t.nsecsElapsed() / 1e9;
    items.clear();
    (void)window->grabWindow();
    return seconds;
  }
};

/// 100 posts of the page's kinds (and a poll among every ten), or the same 100 with their text
/// alone.
QList<QSharedPointer<Post>> cardPosts(const QByteArray& reply, bool textOnly)
{
  const QJsonArray items = QJsonDocument::fromJson(reply).object().value("items"_L1).toArray();
  QList<QSharedPointer<Post>> posts;
  for (int i = 0; i < 100; ++i) {
    QJsonObject post = items.at(i % items.size()).toObject().value("post"_L1).toObject();
    QJsonObject message = post.value("message"_L1).toObject();
    message.insert("seq", 9000 + i);
    if (textOnly) {
      message.insert("kind", "text");
      message.remove("meta");
      message.insert("attachments", QJsonArray{});
    } else if (i % 10 == 7) {
      message.insert("kind", "poll");
      message.insert("meta", QJsonObject{{"poll", 40 + i}});
    }
    post.insert("message", message);
    posts << Post::fromJson(post, QDateTime::currentDateTime());
  }
  return posts;
}

/// A tree of 2,000 comments four levels deep: 200 top-level comments, each with three replies,
/// each of those with a chain of two more.
QList<CommentPtr> commentForest()
{
  qint64 next = 1;
  const auto make = [&next](QList<CommentPtr> replies) {
    auto c = CommentPtr::create();
    c->id = next++;
    c->map = {{u"id"_s, c->id},
              {u"body"_s, u"A comment of some length, as people write them"_s},
              {u"display_name"_s, u"Someone"_s},
              {u"likes"_s, 3}};
    c->setAnswers(replies.size());
    c->replies = std::move(replies);
    return c;
  };
  QList<CommentPtr> top;
  for (int i = 0; i < 200; ++i) {
    QList<CommentPtr> replies;
    for (int j = 0; j < 3; ++j)
      replies << make({make({make({})})});
    top << make(replies);
  }
  return top;
}

void commentBareWalk(const QList<CommentPtr>& list, QList<QVariantMap>& out)
{
  for (const CommentPtr& c : list) {
    out.append(c->map);
    commentBareWalk(c->replies, out);
  }
}

/// `count` rows of room 9 from seq `from` on.
QList<PostItem> timelineRows(qint64 from, int count, const QDateTime& now)
{
  QList<PostItem> rows;
  for (qint64 seq = from; seq < from + count; ++seq) {
    PostItem row;
    row.post = Post::fromJson(
        QJsonObject{{"room_id", 9}, {"message", QJsonObject{{"seq", seq}, {"body", "post"}}}}, now);
    rows.append(row);
  }
  return rows;
}

/// A list holding `held` rows, then the time of appending the next page of 30.
double appendPage(int held, const QDateTime& now)
{
  PostListModel list;
  QList<PostsPage> pages;
  for (int at = 0; at < held; at += 30)
    pages.append(PostsPage{timelineRows(at + 1, 30, now), u"more"_s});
  const PostsPage next{timelineRows(held + 1, 30, now), u"more"_s};
  list.setPageLoader([&](const QString&, QObject*) -> QCoro::Task<PostsPage> {
    co_return pages.isEmpty() ? next : pages.takeFirst();
  });
  while (list.rowCount() < held)
    list.retry(); // the loader answers at once: each page goes in before retry() returns
  QElapsedTimer timer;
  timer.start();
  list.retry();
  const double ns = double(timer.nsecsElapsed());
  if (list.rowCount() != held + 30)
    std::fprintf(stderr, "the page did not go in\n");
  return ns;
}

/// The comments panel against a bare list of the same page, in one window and one engine of a
/// signed-in window's scope over the loopback feed server.
struct PanelStage
{
  static constexpr qint64 kRoom = 20;

  PanelStage()
      : w({.openers = true})
      , feed(w.world)
  {
    feed.addRoom({{"id", kRoom}, {"type", "channel"}, {"name", "News"}, {"comments_enabled", true}},
                 true);
    seq = feed.addPost(kRoom, {{"body", "News of the day"}, {"author_id", 7}})
              .value("seq")
              .toInteger();
    for (qint64 id = 1; id <= 40; ++id)
      feed.addComment(
          kRoom, seq,
          {{"id", id},
           {"display_name", u"Reader %1"_s.arg(id)},
           {"body", u"A comment of some length, number %1, with **bold** words"_s.arg(id)},
           {"likes", id % 4}});
    attachScope(&engine, &w.scope);
    engine.addImportPath(u"qrc:/"_s);
    window.resize(600, 4000);
    window.show();
    bench::spinUntil([&] { return window.isExposed(); });
  }

  std::unique_ptr<QQuickItem> make(const QByteArray& qml)
  {
    QQmlComponent component(&engine);
    component.setData(qml, QUrl());
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.create()));
    if (!item) {
      std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
      std::exit(1);
    }
    item->setParentItem(window.contentItem());
    return item;
  }

  /// From the panel's first request to the frame with its comments.
  double panel()
  {
    const QByteArray qml = "import QtQuick\nimport Quorel.Features.Feed\n"
                           "CommentsPanel { width: 600; height: 4000; roomId: 20; seq: " +
                           QByteArray::number(seq) + "; count: 40 }\n";
    QElapsedTimer t;
    t.start();
    auto view = make(qml);
    auto* model = view->property("model").value<CommentsModel*>();
    bench::spinUntil([&] { return model && !model->first(); });
    (void)window.grabWindow();
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    if (model->rowCount() != 30)
      std::fprintf(stderr, "the panel shows %d rows\n", model->rowCount());
    return seconds;
  }

  /// A bare GET of the same page, its JSON parsed, and a bare list of its bodies.
  double bare()
  {
    QElapsedTimer t;
    t.start();
    const QJsonObject page =
        test::await(w.scope.read(commentsApiProvider).page(kRoom, seq, std::nullopt));
    QStringList bodies;
    for (const QJsonValue c : page.value("items"_L1).toArray())
      bodies << c.toObject().value("body"_L1).toString();
    QStringListModel list(bodies);
    auto view = make("import QtQuick\n"
                     "ListView {\n"
                     "  width: 600; height: 4000\n"
                     "  delegate: Text {\n"
                     "    required property string display\n"
                     "    width: 600; text: display; textFormat: Text.PlainText\n"
                     "  }\n"
                     "}\n");
    view->setProperty("model", QVariant::fromValue(&list));
    (void)window.grabWindow();
    return double(t.nsecsElapsed()) / 1e9;
  }

  test::SignedInWindow w;
  test::ExploreWorld feed;
  qint64 seq = 0;
  QQmlEngine engine;
  QQuickWindow window;
};

} // namespace

int main(int argc, char** argv)
{
  QTemporaryDir home;
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
    qputenv(folder, QFile::encodeName(home.path()));
  initApplication();
  QGuiApplication app(argc, argv);
  {
    QOpenGLContext probe;
    if (probe.create())
      QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  }
  const QByteArray reply = pageReply(50);
  const QDateTime now = QDateTime::currentDateTimeUtc();
  std::vector<double> reads;
  std::vector<double> parses;
  qsizetype rows = 0;
  for (int round = 0; round < 201; ++round) {
    QElapsedTimer timer;
    timer.start();
    const QJsonDocument alone = QJsonDocument::fromJson(reply);
    parses.push_back(double(timer.nsecsElapsed()));
    if (alone.isNull())
      std::fprintf(stderr, "the reply does not parse\n");

    timer.restart();
    const PostsPage page = PostsPage::fromJson(QJsonDocument::fromJson(reply).object(), now);
    reads.push_back(double(timer.nsecsElapsed()));
    rows += page.items.size();
  }
  if (rows != 201 * 50)
    std::fprintf(stderr, "read %lld rows\n", qlonglong(rows));
  std::printf("BENCH explore.page_read_us %.1f\n", bench::median(reads) / 1e3);
  std::printf("BENCH explore.page_parse_us %.1f\n", bench::median(parses) / 1e3);
  std::printf("BENCH explore.page_ratio %.2f\n", bench::median(reads) / bench::median(parses));
  std::fflush(stdout);

  // The comment tree's display rows against a bare walk of the same tree.
  {
    const QList<CommentPtr> forest = commentForest();
    CommentFolds folds;
    folds.maxDepth = 4;
    for (qsizetype i = 0; i < forest.size(); i += 2)
      folds.open.insert(forest[i]->id, true);
    std::vector<double> flattens;
    std::vector<double> walks;
    qsizetype made = 0;
    for (int round = 0; round < 101; ++round) {
      QElapsedTimer timer;
      timer.start();
      QList<QVariantMap> flat;
      commentBareWalk(forest, flat);
      walks.push_back(double(timer.nsecsElapsed()));
      timer.restart();
      const QList<CommentRow> rows = commentRows(forest, folds);
      flattens.push_back(double(timer.nsecsElapsed()));
      made += rows.size() + flat.size() * 0;
    }
    if (made == 0)
      std::fprintf(stderr, "no comment rows\n");
    std::printf("BENCH comments.flatten_us %.1f\n", bench::median(flattens) / 1e3);
    std::printf("BENCH comments.walk_us %.1f\n", bench::median(walks) / 1e3);
    std::printf("BENCH comments.flatten_ratio %.2f\n",
                bench::median(flattens) / bench::median(walks));
    std::fflush(stdout);
  }

  // A page appended to a list of 600 rows against one appended to an empty list, in turns.
  {
    std::vector<double> full, empty;
    for (int round = 0; round < 101; ++round) {
      full.push_back(appendPage(600, now));
      empty.push_back(appendPage(0, now));
    }
    std::printf("BENCH feed.page_append_us %.1f\n", bench::median(full) / 1e3);
    std::printf("BENCH feed.page_ratio %.2f\n", bench::median(full) / bench::median(empty));
    std::fflush(stdout);
  }

  // 100 mixed cards against 100 cards of text alone, in turns.
  {
    CardStage stage;
    const QList<QSharedPointer<Post>> mixed = cardPosts(reply, false);
    const QList<QSharedPointer<Post>> plain = cardPosts(reply, true);
    stage.build(mixed); // warm-up: types, fonts, glyphs
    stage.build(plain);
    std::vector<double> mixedSeconds, plainSeconds, ratios;
    for (int round = 0; round < 11; ++round) {
      const bool mixedFirst = round % 2 == 0;
      const double a = stage.build(mixedFirst ? mixed : plain);
      const double b = stage.build(mixedFirst ? plain : mixed);
      const double m = mixedFirst ? a : b;
      const double p = mixedFirst ? b : a;
      mixedSeconds.push_back(m);
      plainSeconds.push_back(p);
      ratios.push_back(m / p);
    }
    std::printf("BENCH feed.card_ms %.2f\n", bench::median(mixedSeconds) * 1e3);
    std::printf("BENCH feed.text_card_ms %.2f\n", bench::median(plainSeconds) * 1e3);
    std::printf("BENCH feed.card_ratio %.2f\n", bench::median(ratios));
  }
  std::fflush(stdout);

  // The tag colouring of one paragraph against the bare match of its pattern.
  {
    QString text;
    for (int i = 0; i < 300; ++i)
      text += (i % 3 == 0 ? u"@user"_s : u"#tag"_s) + QString::number(i) + u" and "_s;
    while (text.size() < 4096)
      text += u'x';
    const QColor accent(0x2f, 0x8c, 0xff);
    std::vector<double> passes, matches, ratios;
    qsizetype formats = 0;
    for (int round = 0; round < 201; ++round) {
      QElapsedTimer timer;
      timer.start();
      qsizetype found = 0;
      QRegularExpressionMatchIterator it = tagRunPattern().globalMatch(QStringView(text));
      while (it.hasNext()) {
        it.next();
        ++found;
      }
      const double match = double(timer.nsecsElapsed());
      timer.restart();
      formats += TagHighlighter::blockFormats(text, accent).size();
      const double pass = double(timer.nsecsElapsed());
      if (found != 300)
        std::fprintf(stderr, "matched %lld tags\n", qlonglong(found));
      matches.push_back(match);
      passes.push_back(pass);
      ratios.push_back(pass / match);
    }
    if (formats != 201 * 300)
      std::fprintf(stderr, "coloured %lld tags\n", qlonglong(formats));
    std::printf("BENCH tags.highlight_us %.1f\n", bench::median(passes) / 1e3);
    std::printf("BENCH tags.match_us %.1f\n", bench::median(matches) / 1e3);
    std::printf("BENCH tags.highlight_ratio %.2f\n", bench::median(ratios));
  }
  std::fflush(stdout);

  // The comments panel against a bare list of the same page, in turns, after a warm-up.
  {
    PanelStage stage;
    (void)stage.panel();
    (void)stage.bare();
    std::vector<double> panels, bares, ratios;
    for (int round = 0; round < 11; ++round) {
      const double p = stage.panel();
      const double b = stage.bare();
      panels.push_back(p);
      bares.push_back(b);
      ratios.push_back(p / b);
    }
    std::printf("BENCH comments.panel_ms %.2f\n", bench::median(panels) * 1e3);
    std::printf("BENCH comments.panel_bare_ms %.2f\n", bench::median(bares) * 1e3);
    std::printf("BENCH comments.panel_ratio %.2f\n", bench::median(ratios));
  }
  return 0;
}
