// The message bubble on screen, each figure a ratio of two things measured in the same run, in
// one engine and one window, so it survives a noisy machine. Medians over rounds; each ratio is
// taken per round, after a warm-up round that is not counted.
//
//   bubble.build_ratio   creating 200 bubbles of a mix of messages (texts of varied length,
//                        own and others', first and later in a run, replies, forwards,
//                        reactions, big emoji, stickers, polls, files, albums, places, deleted)
//                        from their derived bubble data, and the frame that lays them out and
//                        draws them; over the same for 200 plain Text items with the same
//                        bodies; target <= 6
//   bubble.text_growth   creating and drawing one bubble of an 8,000-character body with 400
//                        markup entities over one of 4,000 characters with 200; target <= 2.2
//
// The windows draw through OpenGL when the platform has it (as the application does), else in
// software. Every folder the program might write to points into a temporary one.

#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/qml_scope.h"
#include "base/scope.h"
#include "bench_common.h"
#include "features/chat/bubble_data.h"
#include "shell/qml/app_main.h"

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

constexpr int kBubbles = 200;
constexpr int kRounds = 11;
constexpr int kGrowthRounds = 21;
constexpr qint64 kMe = 1;
constexpr qint64 kRoom = 7;
constexpr int kWindowWidth = 1000;

const QDateTime kStart(QDate(2026, 1, 1), QTime(8, 0));

QString json(const QJsonValue& v)
{
  return v.isArray()
             ? QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact))
             : QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

/// One row of the mix: the message, whose it is and whether it opens a run.
struct Row
{
  db::Message message;
  bool mine = false;
  bool firstInGroup = false;
};

/// 200 messages of a group chat, mostly texts, with every common decoration among them.
std::vector<Row> mixedRows()
{
  std::vector<Row> rows;
  rows.reserve(kBubbles);
  const QString twoReactions =
      json(QJsonArray{QJsonObject{{"emoji", "👍"}, {"user_ids", QJsonArray{2, 3}}},
                      QJsonObject{{"emoji", "❤️"}, {"user_ids", QJsonArray{kMe}}}});
  const QString threeReactions =
      json(QJsonArray{QJsonObject{{"emoji", "🎉"}, {"user_ids", QJsonArray{2}}},
                      QJsonObject{{"emoji", "😂"}, {"user_ids", QJsonArray{3, kMe}}},
                      QJsonObject{{"emoji", "🔥"}, {"user_ids", QJsonArray{2, 3, 4}}}});
  for (int i = 0; i < kBubbles; ++i) {
    Row r;
    db::Message& m = r.message;
    m.roomId = kRoom;
    m.seq = i + 1;
    m.kind = u"text"_s;
    m.clientMsgId = u"c-%1"_s.arg(m.seq);
    m.createdAt = kStart.addSecs(i * 61);
    m.reactions = u"[]"_s;
    m.attachments = u"[]"_s;
    m.mentions = u"[]"_s;
    m.localFiles = u"[]"_s;
    // Short, middling and long texts in turn.
    m.body = words(12 + (i * 97) % 420, i);
    const int kind = i % 20;
    r.mine = kind == 2 || kind == 3 || kind == 7 || kind == 14 || kind == 17;
    r.firstInGroup = kind != 1 && kind != 3;
    switch (kind) {
    case 2:
      m.reactions = twoReactions;
      break;
    case 3:
      m.editedAt = m.createdAt.addSecs(30);
      break;
    case 4:
    case 14:
      m.parentSeq = std::max<qint64>(1, m.seq - 3);
      break;
    case 5:
      m.meta = json(QJsonObject{
          {"forwarded_from", QJsonObject{{"room_id", 3}, {"seq", 1}, {"author_name", "Kian"}}}});
      break;
    case 6:
      m.body = u"😀"_s;
      break;
    case 7:
      m.body = u"🎉🎉🎉"_s;
      m.reactions = twoReactions;
      break;
    case 8:
      m.reactions = threeReactions;
      break;
    case 9:
      m.kind = u"sticker"_s;
      m.body.clear();
      break;
    case 10:
      m.kind = u"poll"_s;
      m.body = u"Lunch at one?"_s;
      m.meta = json(QJsonObject{{"poll", 5}});
      break;
    case 11:
      m.attachments = json(QJsonArray{QJsonObject{
          {"id", 900 + i}, {"name", "Report.pdf"}, {"mime", "application/pdf"}, {"size", 48213}}});
      break;
    case 12:
      m.body.clear();
      m.attachments = json(
          QJsonArray{QJsonObject{{"id", 1000 + i}, {"name", "a.jpg"}, {"mime", "image/jpeg"}},
                     QJsonObject{{"id", 2000 + i}, {"name", "b.jpg"}, {"mime", "image/jpeg"}}});
      break;
    case 13:
      m.kind = u"location"_s;
      m.body = u"The office"_s;
      m.meta = json(QJsonObject{{"location", QJsonObject{{"lat", 35.7}, {"lng", 51.4}}}});
      break;
    case 15:
      m.meta = json(QJsonObject{{"via_bot", QJsonObject{{"username", "gifbot"}}}});
      break;
    case 16:
      m.meta = json(
          QJsonObject{{"link", QJsonObject{{"url", "https://example.com"}, {"title", "Example"}}}});
      break;
    case 17:
      m.starred = true;
      m.pinnedAt = m.createdAt.addSecs(60);
      m.reactions = threeReactions;
      break;
    case 19:
      m.deleted = true;
      m.body.clear();
      break;
    default:
      break;
    }
    m.authorId = r.mine ? kMe : 2 + i % 2;
    m.authorName = r.mine ? u"Demo"_s : i % 2 ? u"Kian"_s : u"Sara"_s;
    rows.push_back(std::move(r));
  }
  return rows;
}

/// The message's fields as the message window's roles name them.
QVariantMap fields(const Row& r)
{
  const db::Message& m = r.message;
  QVariantMap f{{u"seq"_s, m.seq},
                {u"kind"_s, m.kind},
                {u"body"_s, m.body},
                {u"meta"_s, m.meta},
                {u"attachments"_s, m.attachments},
                {u"reactions"_s, m.reactions},
                {u"localFiles"_s, m.localFiles},
                {u"authorId"_s, m.authorId},
                {u"authorName"_s, m.authorName},
                {u"createdAt"_s, m.createdAt},
                {u"state"_s, m.state},
                {u"clientMsgId"_s, m.clientMsgId},
                {u"parentSeq"_s, m.parentSeq.value_or(0)},
                {u"mine"_s, r.mine},
                {u"read"_s, true},
                {u"firstInGroup"_s, r.firstInGroup},
                {u"deleted"_s, m.deleted},
                {u"starred"_s, m.starred},
                {u"comments"_s, m.comments}};
  if (m.editedAt)
    f.insert(u"editedAt"_s, *m.editedAt);
  if (m.pinnedAt)
    f.insert(u"pinnedAt"_s, *m.pinnedAt);
  return f;
}

/// What the chat page hands a bubble of row `i` (the answered message found among `rows`).
QVariantMap bubbleProperties(const std::vector<Row>& rows, int i)
{
  const Row& r = rows[i];
  const db::Message& m = r.message;
  const db::Message* parent = nullptr;
  if (m.parentSeq)
    for (const Row& other : rows)
      if (other.message.seq == *m.parentSeq)
        parent = &other.message;
  db::User author;
  author.id = m.authorId;
  author.username = m.authorName.toLower();
  author.displayName = m.authorName;
  const BubbleData bubble = deriveBubble(m, BubbleInputs{.mine = r.mine,
                                                         .firstInGroup = r.firstInGroup,
                                                         .myId = kMe,
                                                         .author = author,
                                                         .parent = parent});
  QVariantMap parentFields;
  if (parent)
    parentFields = {{u"seq"_s, parent->seq},
                    {u"kind"_s, parent->kind},
                    {u"body"_s, parent->body},
                    {u"meta"_s, parent->meta},
                    {u"attachments"_s, parent->attachments},
                    {u"authorId"_s, parent->authorId},
                    {u"authorName"_s, parent->authorName},
                    {u"createdAt"_s, parent->createdAt},
                    {u"deleted"_s, parent->deleted}};
  const bool text = m.kind == u"text";
  return {{u"bubble"_s, QVariant::fromValue(bubble)},
          {u"message"_s, fields(r)},
          {u"roomId"_s, double(kRoom)},
          {u"mine"_s, r.mine},
          {u"firstInGroup"_s, r.firstInGroup},
          {u"read"_s, true},
          {u"parentMessage"_s, parentFields},
          {u"roomType"_s, u"group"_s},
          {u"widthLimit"_s, bubbleWidthLimit(kWindowWidth)},
          {u"myUsername"_s, u"demo"_s},
          {u"quickReacts"_s, text},
          {u"replies"_s, true},
          {u"hasActions"_s, !m.deleted},
          {u"opensParent"_s, m.parentSeq.has_value()},
          {u"selects"_s, text},
          {u"tapsAuthor"_s, true}};
}

/// The set-up both sides share: one scope, one engine, one window with a column to fill.
struct Stage
{
  QTemporaryDir dir;
  Scope scope;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QQuickItem> column;

  Stage()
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
    window->resize(kWindowWidth, 800);
    window->show();
    quorel::bench::spinUntil([&] { return window->isExposed(); });
    column.reset(qobject_cast<QQuickItem*>(create("import QtQuick\nColumn { width: 1000 }", {})));
    column->setParentItem(window->contentItem());
  }
  ~Stage()
  {
    // The items go before the engine, the engine before the scope.
    column.reset();
    window.reset();
    engine.reset();
  }

  QObject* create(const QByteArray& qml, const QVariantMap& properties)
  {
    QQmlComponent component(engine.get());
    component.setData(qml, QUrl());
    QObject* object = component.createWithInitialProperties(properties);
    if (!object)
      std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return object;
  }

  /// Polishes, synchronises and draws one frame of the window.
  void frame() { (void)window->grabWindow(); }
};

/// Makes one item of `component` for each of `properties` in the stage's column, draws the
/// frame, and returns the seconds it all took; the items are gone again afterwards.
double buildSeconds(Stage& stage, QQmlComponent& component, const QList<QVariantMap>& properties)
{
  std::vector<std::unique_ptr<QObject>> items;
  items.reserve(properties.size());
  QElapsedTimer t;
  t.start();
  for (const QVariantMap& p : properties) {
    QObject* object = component.createWithInitialProperties(p);
    if (auto* item = qobject_cast<QQuickItem*>(object))
      item->setParentItem(stage.column.get());
    items.emplace_back(object);
  }
  stage.frame();
  const double s = t.nsecsElapsed() / 1e9;
  items.clear();
  stage.frame(); // the scene graph lets go of their nodes outside the measurement
  return s;
}

const char* const kBubbleQml = "import QtQuick\nimport Quorel.Features.Chat\n"
                               "MessageBubble { width: 1000 }\n";
// A plain text as wide as a bubble's body at most, in its size.
const char* const kTextQml = "import QtQuick\n"
                             "Text { width: 614; wrapMode: Text.Wrap; textFormat: Text.PlainText;"
                             " font.pixelSize: 15 }\n";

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

  Stage stage;
  QQmlComponent bubbleComponent(stage.engine.get());
  bubbleComponent.setData(kBubbleQml, QUrl());
  QQmlComponent textComponent(stage.engine.get());
  textComponent.setData(kTextQml, QUrl());
  if (!bubbleComponent.isReady() || !textComponent.isReady()) {
    std::fprintf(stderr, "%s%s\n", qPrintable(bubbleComponent.errorString()),
                 qPrintable(textComponent.errorString()));
    return 1;
  }

  // 200 mixed bubbles against 200 plain texts of the same bodies, in turns.
  {
    const std::vector<Row> rows = mixedRows();
    QList<QVariantMap> bubbles, texts;
    for (int i = 0; i < kBubbles; ++i) {
      bubbles << bubbleProperties(rows, i);
      texts << QVariantMap{{u"text"_s, rows[i].message.body}};
    }
    buildSeconds(stage, bubbleComponent, bubbles); // warm-up: types, fonts, glyphs
    buildSeconds(stage, textComponent, texts);
    std::vector<double> built, plain, ratios;
    for (int round = 0; round < kRounds; ++round) {
      const bool bubblesFirst = round % 2 == 0;
      const double a = bubblesFirst ? buildSeconds(stage, bubbleComponent, bubbles)
                                    : buildSeconds(stage, textComponent, texts);
      const double b = bubblesFirst ? buildSeconds(stage, textComponent, texts)
                                    : buildSeconds(stage, bubbleComponent, bubbles);
      const double bubble = bubblesFirst ? a : b;
      const double text = bubblesFirst ? b : a;
      built.push_back(bubble);
      plain.push_back(text);
      ratios.push_back(bubble / text);
    }
    std::printf("BENCH bubble.build_ms %.2f\n", median(built) * 1e3);
    std::printf("BENCH bubble.plain_ms %.2f\n", median(plain) * 1e3);
    std::printf("BENCH bubble.build_ratio %.2f\n", median(ratios));
    std::fflush(stdout);
  }

  // One bubble of a long formatted body at two sizes.
  {
    Row small, large;
    for (Row* r : {&small, &large}) {
      r->message.roomId = kRoom;
      r->message.seq = 1;
      r->message.authorId = 2;
      r->message.authorName = u"Sara"_s;
      r->message.kind = u"text"_s;
      r->message.clientMsgId = u"c-1"_s;
      r->message.createdAt = kStart;
      r->message.reactions = u"[]"_s;
      r->message.attachments = u"[]"_s;
      r->message.mentions = u"[]"_s;
      r->message.localFiles = u"[]"_s;
      r->firstInGroup = true;
    }
    small.message.body = quorel::bench::markupBody(200);
    large.message.body = quorel::bench::markupBody(400);
    const QList<QVariantMap> smallBubble{bubbleProperties({small}, 0)};
    const QList<QVariantMap> largeBubble{bubbleProperties({large}, 0)};
    buildSeconds(stage, bubbleComponent, smallBubble);
    buildSeconds(stage, bubbleComponent, largeBubble);
    std::vector<double> smalls, larges, ratios;
    for (int round = 0; round < kGrowthRounds; ++round) {
      const bool smallFirst = round % 2 == 0;
      const double a = buildSeconds(stage, bubbleComponent, smallFirst ? smallBubble : largeBubble);
      const double b = buildSeconds(stage, bubbleComponent, smallFirst ? largeBubble : smallBubble);
      const double s = smallFirst ? a : b;
      const double l = smallFirst ? b : a;
      smalls.push_back(s);
      larges.push_back(l);
      ratios.push_back(l / s);
    }
    std::printf("BENCH bubble.text_4000_ms %.2f\n", median(smalls) * 1e3);
    std::printf("BENCH bubble.text_8000_ms %.2f\n", median(larges) * 1e3);
    std::printf("BENCH bubble.text_growth %.2f\n", median(ratios));
    std::fflush(stdout);
  }
  return 0;
}
