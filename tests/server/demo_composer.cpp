// Rooms and bots for the composer's aids, to try by hand: a bot with a reply keyboard and
// commands, inline bots (a grid of pictures, a list served in pages, one that is no bot), a
// bot whose empty chat introduces it (the sticker packs are demo_stickers.cpp's).

#include "demo_workspace.h"

#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace quorel::test {

namespace {

// These ids link each bot's user to its room, its messages, its command routes and the bot_id of
// its inline answers, so they must stay distinct.
constexpr qint64 kKeysBot = 35;
constexpr qint64 kPicBot = 36;
constexpr qint64 kNewsBot = 37;
constexpr qint64 kGuideBot = 38;

// Draws a plain picture with a lighter ellipse in the middle and returns it as PNG bytes, so no
// picture files are needed.
QByteArray picture(const QColor& colour, int width, int height)
{
  QImage image(width, height, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so the fill has to come before the drawing.
  image.fill(colour);
  QPainter painter(&image);
  painter.setBrush(colour.lighter(140));
  painter.setPen(Qt::NoPen);
  // The ellipse is half the picture's size and centred: for 160 x 160 its box starts at 40, 40 and
  // measures 80 x 80.
  painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
  // Drawing is finished before the image is read for saving.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The format is named because a buffer has no file name to take it from. The buffer writes
  // straight into bytes, which is therefore complete on return.
  image.save(&buffer, "PNG");
  return bytes;
}

TestResponse bytesReply(const QByteArray& bytes, const QByteArray& mime)
{
  return TestResponse{200, {{"Content-Type", mime}}, bytes};
}

// The fixed fields are inserted after the caller's extra ones, so they win if a key appears in
// both. The object is taken by value, so the caller's stays unchanged.
QJsonObject bot(qint64 id, const char* username, const char* name, QJsonObject extra = {})
{
  extra.insert("id", id);
  extra.insert("username", QString::fromLatin1(username));
  extra.insert("display_name", QString::fromUtf8(name));
  extra.insert("is_bot", true);
  return extra;
}

// Builds a direct chat whose title and peer name are the same text. The username and name must
// match those given to bot() for the same id, as nothing here checks them.
QJsonObject botRoom(qint64 room, qint64 peer, const char* username, const char* name)
{
  return {{"id", room},
          {"type", "dm"},
          {"name", QString::fromUtf8(name)},
          {"role", "member"},
          {"peer_id", peer},
          {"peer_name", QString::fromUtf8(name)},
          {"peer_username", QString::fromLatin1(username)},
          {"peer_is_bot", true},
          {"member_count", 2}};
}

/// A page of the news bot's articles from `offset`: 20 a page, 60 in all.
QJsonObject newsPage(const QString& query, int offset)
{
  QJsonArray results;
  // The upper bound stops at 60, so offset 40 gives stories 40 to 59. An offset of 60 or more
  // gives an empty list rather than an error.
  for (int i = offset; i < qMin(offset + 20, 60); ++i) {
    // Ids count from 0 and titles from 1: the first result is n0, "News: story 1" when the query
    // is empty. Numbers 3, 10 and 17 of the first page are audio, the rest articles. On that page
    // 0, 3, 6 and so on up to 18 name a thumbnail, and of these 0 and 15 name the missing one.
    QJsonObject result{
        {"id", QStringLiteral("n%1").arg(i)},
        {"type", i % 7 == 3 ? "audio" : "article"},
        {"title", QStringLiteral("%1: story %2").arg(query.isEmpty() ? "News" : query).arg(i + 1)},
        {"description", QStringLiteral("What happened, in two lines at most: the "
                                       "short version of story %1.")
                            .arg(i + 1)}};
    // Every third one has a picture; every fifth picture is missing.
    if (i % 3 == 0)
      result.insert("thumb_url",
                    i % 5 == 0 ? "/media/composer/missing.png" : "/media/composer/news.png");
    results.append(result);
  }
  // The offset in the id gives each page its own key (news-0, news-20, news-40), so a result from
  // an earlier page can still be sent after the next one has been fetched.
  QJsonObject answer{
      {"id", QStringLiteral("news-%1").arg(offset)}, {"bot_id", kNewsBot}, {"results", results}};
  // The last page has no next_offset, which is how the list ends: offset 0 gives "20", 20 gives
  // "40", and 40 gives none, because 60 is not below 60.
  if (offset + 20 < 60)
    answer.insert("next_offset", QString::number(offset + 20));
  return answer;
}

} // namespace

// The send handler keeps a reference to world, so world must outlive the server's use of that
// route. The rest of the state is held by shared pointers or copies and may outlive this call.
void installDemoComposer(ChatWorld& world, TestServer& server, qint64 myId)
{
  const QString at = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC).toString(Qt::ISODate);
  world.addUser(bot(kKeysBot, "keys_bot", "Pizza corner"));
  world.addUser(bot(kPicBot, "picbot", "Pictures"));
  world.addUser(bot(kNewsBot, "newsbot", "News"));
  world.addUser(
      bot(kGuideBot, "guide_bot", "City guide",
          {{"bio", "I know the museums, parks and cafés of your city. Send /start and "
                   "the name of a place, and I answer with its hours and a map."},
           {"bot_info", QJsonObject{{"description_photo_url", "/media/composer/guide.png"}}}}));

  // The keyboard bot: a keyboard with a place, a phone number and its mini app beside plain
  // keys, and commands for the palette.
  world.addRoom(botRoom(64, kKeysBot, "keys_bot", "Pizza corner"));
  // A plain string is a key that has only a label; an object adds what the key asks for or opens.
  // Both shapes are mixed on purpose within one keyboard.
  const QJsonArray keys{
      QJsonArray{"🍕 Margherita", "🍄 Funghi", "🌶 Diavola"},
      QJsonArray{QJsonObject{{"text", "📍 Nearest shop"}, {"request_location", true}},
                 QJsonObject{{"text", "📞 Call me back"}, {"request_contact", true}}},
      QJsonArray{QJsonObject{{"text", "🛒 Open the menu"},
                             {"web_app", QJsonObject{{"url", "https://example.com/menu"}}}}}};
  addSeedMessage(world, 64, kKeysBot, QStringLiteral("Pizza corner"),
                 QStringLiteral("What would you like today? Pick from the keyboard."), at,
                 {{"meta", QJsonObject{{"reply_markup", QJsonObject{{"keyboard", keys},
                                                                    {"resize_keyboard", true},
                                                                    {"input_field_placeholder",
                                                                     "Choose a pizza"}}}}}});
  // The list varies in form: "/orders" comes with its slash while the others have none, and
  // "settings" has no description, so the palette meets each of these cases.
  server.replyJson("GET", QStringLiteral("/api/v1/bots/%1/commands").arg(kKeysBot), 200,
                   QJsonArray{QJsonObject{{"command", "start"}, {"description", "Start over"}},
                              QJsonObject{{"command", "menu"}, {"description", "Today's menu"}},
                              QJsonObject{{"command", "/orders"},
                                          {"description", "Your orders of the last month"}},
                              QJsonObject{{"command", "settings"}}});
  // A fixed answer: nothing here reads or stores the contact that was shared.
  server.replyJson("POST", QStringLiteral("/api/v1/bots/%1/share-contact").arg(kKeysBot), 200,
                   QJsonObject{{"ok", true}});

  // The inline bots' room: a group where @picbot and @newsbot are asked.
  world.addRoom({{"id", 65},
                 {"type", "group"},
                 {"name", "Inline bots"},
                 {"role", "member"},
                 {"member_count", 3}});
  addSeedMessage(world, 65, 2, QStringLiteral("Sara"),
                 QStringLiteral("Try @picbot cats or @newsbot weather here."), at);
  // The answers given, by their query id: a result chosen from one is posted as what it is.
  struct Answered
  {
    QString bot;
    qint64 botId = 0;
    QJsonArray results;
  };
  // Shared by the two inline routes: the query route fills it and the send route looks results up
  // in it. Nothing takes entries out, so an answer stays usable until another with the same id
  // replaces it.
  auto answered = std::make_shared<QHash<QString, Answered>>();
  // Stores the answer before replying, so a result can be chosen as soon as the client has seen
  // it. The whole result objects are kept, because a send request names only their id.
  const auto keep = [answered](const QString& bot, const QJsonObject& answer) {
    answered->insert(
        answer.value("id").toString(),
        Answered{bot, answer.value("bot_id").toInteger(), answer.value("results").toArray()});
    return TestResponse::json(200, answer);
  };
  server.route("POST", "/api/v1/inline", [keep](const TestRequest& r) {
    const QJsonObject body = r.jsonObject();
    // Lower case lets "PicBot" and "picbot" reach the same bot. This lower-case name is also the
    // one stored and later shown as via_bot.
    const QString name = body.value("bot").toString().toLower();
    const QString query = body.value("query").toString();
    if (name == QLatin1String("picbot")) {
      QJsonArray results;
      // Of the twelve results, 3, 7 and 11 are gifs. Results 5 and 11 name the missing thumbnail,
      // and the others go round pic0, pic1 and pic2, so number 4 shows pic1.
      for (int i = 0; i < 12; ++i)
        results.append(QJsonObject{
            {"id", QStringLiteral("p%1").arg(i)},
            {"type", i % 4 == 3 ? "gif" : "photo"},
            {"thumb_url", i % 6 == 5 ? QStringLiteral("/media/composer/missing.png")
                                     : QStringLiteral("/media/composer/pic%1.png").arg(i % 3)}});
      // The query is part of the id, so "pics-cats" and "pics-dogs" are stored side by side. There
      // is no next_offset: the twelve are the whole answer.
      return keep(name, QJsonObject{{"id", "pics-" + query},
                                    {"bot_id", kPicBot},
                                    {"results", results},
                                    {"button", QJsonObject{{"text", "More in the bot"},
                                                           {"start_parameter", "more"}}}});
    }
    // The offset arrives as text. A missing, empty or non-numeric one turns into 0, which is the
    // first page.
    if (name == QLatin1String("newsbot"))
      return keep(name, newsPage(query, body.value("offset").toString().toInt()));
    return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No such bot"));
  });
  // The chosen result is the user's message, sent through the bot: a picture as a picture, an
  // article as its title and description.
  auto nextPicture = std::make_shared<qint64>(960);
  // The client sends only a room and a result id; the content comes from the stored answer. The
  // handler checks the room first, then the result, and posts nothing if either is unknown.
  server.route(
      "POST", "/api/v1/inline/<id>/send",
      [&world, myId, answered, nextPicture](const TestRequest& r) {
        const QJsonObject body = r.jsonObject();
        const qint64 room = body.value("room_id").toInteger();
        if (!world.hasRoom(room))
          return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No room"));
        // An unknown query id gives the end iterator, which must not be dereferenced, hence the
        // test before the loop.
        const auto answer = answered->constFind(r.params.value("id"));
        QJsonObject result;
        if (answer != answered->cend())
          for (const QJsonValue v : answer->results)
            if (v.toObject().value("id") == body.value("result_id"))
              result = v.toObject();
        // Covers two cases at once: the query id was never answered, or its answer has no such
        // result. In both, result is still the empty object.
        if (result.isEmpty())
          return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No result"));
        // The iterator can be dereferenced here because a result that isn't empty can only have
        // come from a stored answer.
        QJsonObject message{{"author_id", myId},
                            {"author_name", world.user(myId).value("display_name").toString()},
                            {"meta", QJsonObject{{"via_bot", QJsonObject{{"username", answer->bot},
                                                                         {"id", answer->botId}}}}}};
        // The time is set only if the world has a postedAt function; otherwise the message is
        // pushed without created_at.
        if (world.postedAt)
          message.insert("created_at", world.postedAt());
        const QString type = result.value("type").toString();
        if (type == QLatin1String("photo") || type == QLatin1String("gif")) {
          const QString url = result.value("thumb_url").toString();
          message.insert("body", QString());
          // Attachment ids count up from 960 over all sends, so two sent pictures never share one.
          // The name is the last part of the URL, such as pic1.png. Gifs are sent as image/png
          // too, since their thumbnails are PNG files, and 160 x 160 is the size the pic files are
          // drawn at below.
          message.insert("attachments", QJsonArray{QJsonObject{{"id", (*nextPicture)++},
                                                               {"name", url.section(u'/', -1)},
                                                               {"mime", "image/png"},
                                                               {"url", url},
                                                               {"width", 160},
                                                               {"height", 160}}});
        } else {
          // Audio results come this way as well, as they are neither photo nor gif: title, line
          // break, description.
          message.insert("body", result.value("title").toString() + u'\n' +
                                     result.value("description").toString());
        }
        // The reply says only ok; the message itself goes out through the world.
        world.pushMessage(room, message);
        return TestResponse::json(200, QJsonObject{{"ok", true}});
      });

  // The guide bot's chat: empty, so its introduction shows.
  world.addRoom(botRoom(66, kGuideBot, "guide_bot", "City guide"));

  // Pictures of the bots.
  const QList<QPair<QString, QByteArray>> pictures{
      {QStringLiteral("pic0.png"), picture(QColor(0xE5, 0x39, 0x35), 160, 160)},
      {QStringLiteral("pic1.png"), picture(QColor(0x1E, 0x88, 0xE5), 160, 160)},
      {QStringLiteral("pic2.png"), picture(QColor(0x43, 0xA0, 0x47), 160, 160)},
      {QStringLiteral("news.png"), picture(QColor(0xFB, 0x8C, 0x00), 88, 88)},
      {QStringLiteral("guide.png"), picture(QColor(0x5E, 0x35, 0xB1), 640, 360)}};
  for (const auto& [name, bytes] : pictures) {
    // The handler needs its own copy of the bytes, since the list ends with this function. The
    // init-capture gives the structured binding a name that the lambda can hold.
    server.route("GET", QStringLiteral("/media/composer/") + name,
                 [data = bytes](const TestRequest&) { return bytesReply(data, "image/png"); });
  }
}

} // namespace quorel::test
