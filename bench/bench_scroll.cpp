// Scrolling the message list, as a ratio of two lists measured in the same run, in one window:
//
//   chat.scroll_ratio   the 95th-percentile frame time of scrolling a list of 1,000 mixed
//                       message bubbles (texts, pictures whose images are in the memory cache,
//                       albums, files, voice notes) from end to end, a row further each frame,
//                       over the same for the same list whose rows are a plain Text of each
//                       row's body at the row's height; medians over rounds; target <= 4
//
// The pictures are served by the loopback test server to a signed-in window's scope and loaded
// once before the measured rounds. Every folder the program might write to points into a
// temporary one.

#include "base/preferences.h"
#include "base/qml_scope.h"
#include "bench_common.h"
#include "features/chat/bubble_data.h"
#include "shell/qml/app_main.h"
#include "support/signed_in_window.h"
#include "test_server.h"

#include <QAbstractListModel>
#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOpenGLContext>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace quorel;
using namespace quorel::chat;
using namespace Qt::StringLiterals;
using quorel::bench::median;
using quorel::bench::words;

namespace {

constexpr int kRows = 1000;
constexpr int kRounds = 3;
constexpr int kPictures = 6;
constexpr qint64 kRoom = 7;
constexpr int kWidth = 1000;
constexpr int kHeight = 800;

const QDateTime kStart(QDate(2026, 1, 1), QTime(8, 0));

double percentile95(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(v.size() * 0.95))];
}

QString json(const QJsonArray& v)
{
  return QString::fromUtf8(QJsonDocument(v).toJson(QJsonDocument::Compact));
}

QJsonObject picture(int n, int id)
{
  const int w = n % 3 == 0 ? 1200 : 800, h = n % 3 == 1 ? 1000 : 600;
  return {{"id", id},
          {"url", u"/media/bench/p%1.png"_s.arg(n)},
          {"name", u"p%1.png"_s.arg(n)},
          {"mime", "image/png"},
          {"width", w},
          {"height", h}};
}

/// 1,000 messages: mostly texts, with single pictures, albums, files and voice notes among them.
std::vector<db::Message> mixedMessages()
{
  std::vector<db::Message> out;
  out.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    db::Message m;
    m.roomId = kRoom;
    m.seq = i + 1;
    m.kind = u"text"_s;
    m.clientMsgId = u"c-%1"_s.arg(m.seq);
    m.createdAt = kStart.addSecs(i * 61);
    m.reactions = u"[]"_s;
    m.attachments = u"[]"_s;
    m.mentions = u"[]"_s;
    m.localFiles = u"[]"_s;
    m.body = words(12 + (i * 97) % 300, i);
    m.authorId = 2 + i % 3;
    m.authorName = i % 3 == 0 ? u"Sara"_s : i % 3 == 1 ? u"Kian"_s : u"Demo"_s;
    switch (i % 10) {
    case 2:
      m.body.clear();
      m.attachments = json({picture(i % kPictures, 10000 + i)});
      break;
    case 4:
      m.body = i % 20 == 4 ? QString() : u"From the walk."_s;
      m.attachments =
          json({picture(i % kPictures, 20000 + i), picture((i + 1) % kPictures, 30000 + i),
                picture((i + 2) % kPictures, 40000 + i)});
      break;
    case 6:
      m.attachments = json({QJsonObject{{"id", 50000 + i},
                                        {"url", u"/media/bench/f%1.pdf"_s.arg(i)},
                                        {"name", "Report.pdf"},
                                        {"mime", "application/pdf"},
                                        {"size", 48213}}});
      break;
    case 8:
      m.body.clear();
      m.attachments = json({QJsonObject{{"id", 60000 + i},
                                        {"url", u"/media/bench/v%1.ogg"_s.arg(i)},
                                        {"name", u"voice-%1.ogg"_s.arg(i)},
                                        {"mime", "audio/ogg"},
                                        {"duration_ms", 4100},
                                        {"waveform", "AAEC"}}});
      break;
    default:
      break;
    }
    out.push_back(std::move(m));
  }
  return out;
}

/// A list model of maps, one role per key of the first map.
class RowsModel : public QAbstractListModel
{
public:
  explicit RowsModel(QList<QVariantMap> rows)
      : rows_(std::move(rows))
  {
    int role = Qt::UserRole + 1;
    if (!rows_.isEmpty())
      for (const QString& key : rows_.first().keys())
        roles_.insert(role++, key.toUtf8());
  }
  int rowCount(const QModelIndex& parent = {}) const override
  {
    return parent.isValid() ? 0 : int(rows_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override
  {
    return rows_.at(index.row()).value(QString::fromUtf8(roles_.value(role)));
  }
  QHash<int, QByteArray> roleNames() const override { return roles_; }

private:
  QList<QVariantMap> rows_;
  QHash<int, QByteArray> roles_;
};

QVariantMap bubbleRow(const db::Message& m)
{
  const bool mine = m.authorId == 4;
  db::User author;
  author.id = m.authorId;
  author.username = m.authorName.toLower();
  author.displayName = m.authorName;
  const BubbleData bubble = deriveBubble(
      m, BubbleInputs{.mine = mine, .firstInGroup = true, .myId = 4, .author = author});
  return {{u"bubble"_s, QVariant::fromValue(bubble)},
          {u"seq"_s, m.seq},
          {u"kind"_s, m.kind},
          {u"body"_s, m.body},
          {u"meta"_s, m.meta},
          {u"authorId"_s, m.authorId},
          {u"authorName"_s, m.authorName},
          {u"createdAt"_s, m.createdAt},
          {u"state"_s, m.state},
          {u"deleted"_s, m.deleted},
          {u"starred"_s, m.starred},
          {u"mine"_s, mine}};
}

const char* const kBubbleList =
    "import QtQuick\nimport Quorel.Features.Chat\n"
    "ListView {\n"
    "  width: 1000; height: 800; cacheBuffer: 400\n"
    "  delegate: MessageBubble {\n"
    "    required property var model\n"
    "    width: 1000\n"
    "    bubble: model.bubble; message: model; roomId: 7; mine: model.mine\n"
    "    firstInGroup: true; read: true; roomType: \"group\"; widthLimit: 640\n"
    "    myUsername: \"demo\"; replies: true; hasActions: true; tapsAuthor: true\n"
    "  }\n"
    "}\n";
const char* const kTextList = "import QtQuick\n"
                              "ListView {\n"
                              "  width: 1000; height: 800; cacheBuffer: 400\n"
                              "  delegate: Text {\n"
                              "    required property string body\n"
                              "    required property real rowHeight\n"
                              "    width: 614; height: rowHeight; wrapMode: Text.Wrap\n"
                              "    textFormat: Text.PlainText; font.pixelSize: 15; text: body\n"
                              "  }\n"
                              "}\n";

/// One list in the window.
struct List
{
  std::unique_ptr<QAbstractListModel> model;
  std::unique_ptr<QQuickItem> view;
};

List makeList(QQmlEngine& engine, QQuickWindow& window, const char* qml,
              std::unique_ptr<QAbstractListModel> model)
{
  QQmlComponent component(&engine);
  component.setData(qml, QUrl());
  List list;
  list.model = std::move(model);
  list.view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
      {{u"model"_s, QVariant::fromValue(list.model.get())}})));
  if (!list.view) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    std::exit(1);
  }
  list.view->setParentItem(window.contentItem());
  return list;
}

/// Scrolls `view` from its first row to its last, one row further each frame (the rows' tops
/// at the list's top, as a reader's steady scrolling brings them); each frame's seconds.
std::vector<double> scrollThrough(QQuickWindow& window, QQuickItem* view)
{
  std::vector<double> frames;
  frames.reserve(kRows);
  QMetaObject::invokeMethod(view, "positionViewAtBeginning");
  (void)window.grabWindow();
  QElapsedTimer t;
  for (int i = 1; i < kRows; ++i) {
    t.start();
    QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, i),
                              Q_ARG(int, 0 /* ListView.Beginning */));
    (void)window.grabWindow();
    frames.push_back(t.nsecsElapsed() / 1e9);
  }
  return frames;
}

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

  std::optional<test::SignedInWindow> w(std::in_place);
  // The pictures of the list, served by the account's server.
  for (int n = 0; n < kPictures; ++n) {
    QImage image(n % 3 == 0 ? 1200 : 800, n % 3 == 1 ? 1000 : 600, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(n * 50, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    w->server.route("GET", u"/media/bench/p%1.png"_s.arg(n), [bytes](const test::TestRequest&) {
      test::TestResponse r;
      r.body = bytes;
      r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
      return r;
    });
  }
  w->scope.read(preferencesProvider).patch([](Preferences p) {
    p.theme = ThemeChoice::light;
    p.language = u"en"_s;
    return p;
  });
  (void)w->repo(); // the account's repository: pictures get the server's address

  auto engine = std::make_unique<QQmlEngine>();
  attachScope(engine.get(), &w->scope);
  engine->addImportPath(u"qrc:/"_s);
  auto window = std::make_unique<QQuickWindow>();
  window->resize(kWidth, kHeight);
  window->show();
  bench::spinUntil([&] { return window->isExposed(); });

  const std::vector<db::Message> messages = mixedMessages();
  QList<QVariantMap> bubbleRows;
  for (const db::Message& m : messages)
    bubbleRows << bubbleRow(m);
  List bubbles = makeList(*engine, *window, kBubbleList, std::make_unique<RowsModel>(bubbleRows));

  // A first pass loads every picture into the memory cache and learns each row's height.
  std::vector<double> heights(kRows, 0);
  for (int pass = 0; pass < 2; ++pass) {
    bubbles.view->setProperty("contentY", 0);
    for (int i = 0; i < kRows; ++i) {
      QMetaObject::invokeMethod(bubbles.view.get(), "positionViewAtIndex", Q_ARG(int, i),
                                Q_ARG(int, 0 /* ListView.Beginning */));
      (void)window->grabWindow();
      QQuickItem* item = nullptr;
      QMetaObject::invokeMethod(bubbles.view.get(), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                                Q_ARG(int, i));
      if (item)
        heights[i] = item->height();
    }
    // Let the pictures arrive before the second pass looks again.
    QElapsedTimer settle;
    settle.start();
    bench::spinUntil([&] { return settle.elapsed() > 1500; });
  }

  QList<QVariantMap> textRows;
  for (int i = 0; i < kRows; ++i)
    textRows << QVariantMap{{u"body"_s, messages[i].body}, {u"rowHeight"_s, heights[i]}};
  List texts = makeList(*engine, *window, kTextList, std::make_unique<RowsModel>(textRows));
  texts.view->setVisible(false);
  // Warm-up of the text list.
  texts.view->setVisible(true);
  bubbles.view->setVisible(false);
  (void)scrollThrough(*window, texts.view.get());

  std::vector<double> bubbleP95, textP95, ratios;
  for (int round = 0; round < kRounds; ++round) {
    const bool bubblesFirst = round % 2 == 0;
    double b = 0, t = 0;
    for (int side = 0; side < 2; ++side) {
      const bool bubbleSide = (side == 0) == bubblesFirst;
      bubbles.view->setVisible(bubbleSide);
      texts.view->setVisible(!bubbleSide);
      QQuickItem* view = bubbleSide ? bubbles.view.get() : texts.view.get();
      const std::vector<double> frames = scrollThrough(*window, view);
      const double p95 = percentile95(frames);
      (bubbleSide ? b : t) = p95;
    }
    bubbleP95.push_back(b);
    textP95.push_back(t);
    ratios.push_back(b / t);
  }
  std::printf("BENCH chat.scroll_bubbles_p95_ms %.2f\n", median(bubbleP95) * 1e3);
  std::printf("BENCH chat.scroll_text_p95_ms %.2f\n", median(textP95) * 1e3);
  std::printf("BENCH chat.scroll_ratio %.2f\n", median(ratios));
  std::fflush(stdout);

  texts.view.reset();
  bubbles.view.reset();
  window.reset();
  engine.reset();
  w.reset();
  return 0;
}
