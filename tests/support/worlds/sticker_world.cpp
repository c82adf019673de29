/*
 * Plays a server's sticker packs from memory: the constructor registers HTTP routes whose handlers
 * read and change the same `packs` list that a test can fill or inspect directly. User and
 * operator routes pass through one wrapper that adds queued delays and the operators check, while
 * pictures have a plain route of their own. Replies are built on each request, so a change to
 * `packs` or `operators` shows in the next answer. The handlers hold a pointer to the world, so
 * its destructor must take the routes off a server that is still alive.
 */
#include "support/worlds/sticker_world.h"

#include "support/worlds/upload_world.h"
#include "test_server.h"

#include <QtCore/QBuffer>
#include <QtCore/QJsonArray>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace quorel::test {

namespace {

const QString kStickerApi = QStringLiteral("/api/v1");

TestResponse stickerRefusal()
{
  return TestResponse::error(403, QStringLiteral("forbidden"), QStringLiteral("operators only"));
}

TestResponse noSuchPack()
{
  return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("no such pack"));
}

// GIF stores 16-bit numbers low byte first: 320 (0x0140) goes out as 0x40, 0x01. Higher bits are
// dropped, so the value must lie in 0..65535.
void putLittle16(QByteArray& out, int value)
{
  out.append(char(value & 0xFF));
  out.append(char((value >> 8) & 0xFF));
}

/// One frame's pixels (palette indexes 0..3) as GIF image data: LZW with a minimum code size
/// of 2, a clear code before every two pixels so that every code stays 3 bits wide.
QByteArray gifFrameData(const QList<int>& pixels)
{
  QByteArray codes;
  quint32 buffer = 0;
  int bits = 0;
  // Codes are packed from the lowest bit up. Pixels 1, 1 give the codes 4, 1, 1, 5 and the bytes
  // 0x4C, 0x0A: the third code makes 9 bits, one byte leaves, and the last 4 bits wait for the
  // flush below.
  const auto put = [&](int code) {
    buffer |= quint32(code) << bits;
    bits += 3;
    while (bits >= 8) {
      codes.append(char(buffer & 0xFF));
      buffer >>= 8;
      bits -= 8;
    }
  };
  for (qsizetype i = 0; i < pixels.size(); ++i) {
    // Without regular clears the decoder's table would outgrow 3 bits and it would start to read
    // wider codes.
    if (i % 2 == 0)
      put(4); // clear
    put(pixels.at(i));
  }
  put(5); // end of information
  if (bits > 0)
    codes.append(char(buffer & 0xFF));
  QByteArray out(1, char(2));
  // A block's length is a single byte, hence the limit of 255. A 32 by 32 frame has 1024 pixels,
  // 512 clears and an end: 1537 codes, 577 bytes, split into 255, 255 and 67.
  for (qsizetype at = 0; at < codes.size(); at += 255) {
    const QByteArray block = codes.mid(at, 255);
    out.append(char(block.size()));
    out.append(block);
  }
  // A block of length zero ends the image data.
  out.append(char(0));
  return out;
}

} // namespace

// All shapes scale with `size`: at 96 the disc starts at 7.68 and is 80.64 wide, with two white
// spots on it. The alpha byte of `colour` is ignored. A format Qt cannot write gives an empty
// array.
QByteArray StickerWorld::picture(const char* format, quint32 colour, int size)
{
  // JPEG has no alpha channel, so its ground is white. The comparison is exact: "jpeg" would get
  // the transparent ground.
  const bool opaque = QByteArray(format) == "JPEG";
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(opaque ? QColor(Qt::white) : QColor(Qt::transparent));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgb(colour));
  painter.drawEllipse(QRectF(size * 0.08, size * 0.08, size * 0.84, size * 0.84));
  painter.setBrush(QColor(Qt::white));
  painter.drawEllipse(QRectF(size * 0.3, size * 0.32, size * 0.12, size * 0.14));
  painter.drawEllipse(QRectF(size * 0.58, size * 0.32, size * 0.12, size * 0.14));
  // Painting must be finished before the image is encoded.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QByteArray StickerWorld::animatedGif(quint32 colour, int size)
{
  QByteArray out("GIF89a");
  putLittle16(out, size);
  putLittle16(out, size);
  // The low three bits hold 1, which means 2^(1+1) = 4 entries; the loop below must write exactly
  // that many.
  out.append(char(0xF1)); // a global table of four colours
  out.append(char(0));
  out.append(char(0));
  const QColor c = QColor::fromRgb(colour);
  // The order fixes the indexes the frames use: 0 is the colour, 1 the clear one, 3 the darker
  // shade.
  for (const QColor entry : {c, QColor(Qt::white), QColor(Qt::black), c.darker(150)}) {
    out.append(char(entry.red()));
    out.append(char(entry.green()));
    out.append(char(entry.blue()));
  }
  // Loop for ever.
  out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  for (int frame = 0; frame < 2; ++frame) {
    // 40 ms per frame; the white of the table (index 1) is clear.
    out.append("\x21\xF9\x04\x05", 4);
    putLittle16(out, 40);
    // The length is passed because the data holds a zero byte, where a plain C string would end.
    // The 1 is the transparent index, the 0 closes the block.
    out.append("\x01\x00", 2);
    out.append(char(0x2C));
    putLittle16(out, 0);
    putLittle16(out, 0);
    putLittle16(out, size);
    putLittle16(out, size);
    out.append(char(0));
    QList<int> pixels;
    pixels.reserve(size * size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // For size 32 the limit is 1024 / 6 = 170, so along an axis a pixel 13 from the centre is
        // inside (169) and one 14 away is not (196).
        const bool inside =
            (x - size / 2) * (x - size / 2) + (y - size / 2) * (y - size / 2) < (size * size) / 6;
        // The disc keeps its place and only changes shade, from index 0 to index 3, so the two
        // frames differ.
        pixels.append(inside ? (frame == 0 ? 0 : 3) : 1);
      }
    }
    out.append(gifFrameData(pixels));
  }
  out.append(char(0x3B));
  return out;
}

// `uploads` is kept as a plain pointer, so it must stay alive while requests can still add
// stickers.
StickerWorld::StickerWorld(TestServer& server, UploadWorld* uploads, QObject* parent)
    : QObject(parent)
    , server_(server)
    , serverAlive_(&server)
    , uploads_(uploads)
{
  installRoutes();
}

StickerWorld::~StickerWorld()
{
  // The QPointer turns null when the server is destroyed; `server_` would then be a dangling
  // reference.
  if (!serverAlive_)
    return;
  for (const int route : std::as_const(routes_))
    server_.removeRoute(route);
}

// Ids count up and are not reused after a delete. Appending may move the packs, so a pointer from
// pack() must not be kept across this call.
qint64 StickerWorld::addPack(const QString& name, const QString& kind, StickerPackOptions options)
{
  Pack pack;
  pack.id = nextPack_++;
  pack.name = name;
  pack.kind = kind;
  pack.added = options.added;
  pack.isDefault = options.isDefault;
  packs.append(pack);
  return pack.id;
}

// Returns 0 for an unknown pack and spends no id; real ids start at 1001.
qint64 StickerWorld::addSticker(qint64 packId, const QByteArray& bytes, const QString& mime,
                                const QString& emoji)
{
  Pack* p = pack(packId);
  if (!p)
    return 0;
  Picture picture{.id = nextSticker_++, .emoji = emoji, .mime = mime, .bytes = bytes, .url = {}};
  p->stickers.append(picture);
  return picture.id;
}

// An unknown pack is ignored. Covers draw ids from the same counter as stickers, so the media
// route can find either by id alone. A replaced cover gets a new id and the old one answers 404.
void StickerWorld::setCover(qint64 packId, const QByteArray& bytes, const QString& mime)
{
  if (Pack* p = pack(packId))
    p->cover = Picture{.id = nextSticker_++, .emoji = {}, .mime = mime, .bytes = bytes, .url = {}};
}

StickerWorld::Pack* StickerWorld::pack(qint64 id)
{
  for (Pack& p : packs) {
    if (p.id == id)
      return &p;
  }
  return nullptr;
}

QJsonObject StickerWorld::stickerRecord(const Picture& picture) const
{
  QJsonObject record{{"id", picture.id},
                     {"url", picture.url.isEmpty()
                                 ? QStringLiteral("/media/stickers/%1").arg(picture.id)
                                 : picture.url},
                     {"mime", picture.mime}};
  if (!picture.emoji.isEmpty())
    record.insert(QStringLiteral("emoji"), picture.emoji);
  return record;
}

// `count` leaves out a cover of the pack's own. With neither a cover nor stickers the `cover` key
// is absent.
QJsonObject StickerWorld::packRecord(const Pack& pack, bool withStickers) const
{
  QJsonObject record{{"id", pack.id},       {"name", pack.name},
                     {"kind", pack.kind},   {"is_default", pack.isDefault},
                     {"added", pack.added}, {"count", pack.stickers.size()}};
  if (pack.cover)
    record.insert(QStringLiteral("cover"), stickerRecord(*pack.cover));
  else if (!pack.stickers.isEmpty())
    record.insert(QStringLiteral("cover"), stickerRecord(pack.stickers.front()));
  if (withStickers) {
    QJsonArray stickers;
    for (const Picture& picture : pack.stickers)
      stickers.append(stickerRecord(picture));
    record.insert(QStringLiteral("stickers"), stickers);
  }
  return record;
}

void StickerWorld::failNext(const QByteArray& method, const QString& path, int status)
{
  // The one-time route joins `routes_`, so the destructor removes it along with the others.
  routes_ << server_.once(
      method, kStickerApi + path,
      TestResponse::error(status, QStringLiteral("failed"), QStringLiteral("refused")));
}

// Delays queue up per route: calls with 100 and then 200 slow the next two requests in that order.
// `path` must be spelled as the route is registered, "/stickers/packs/<id>" and not
// "/stickers/packs/3", or the key matches nothing.
void StickerWorld::slowNext(const QByteArray& method, const QString& path, int ms)
{
  slow_[QString::fromLatin1(method) + u' ' + path] << ms;
}

void StickerWorld::installRoutes()
{
  const auto serve = [this](const QByteArray& method, const QString& path, bool forOperators,
                            std::function<TestResponse(const TestRequest&)> handler) {
    const QString slowKey = QString::fromLatin1(method) + u' ' + path;
    routes_ << server_.route(
        method, kStickerApi + path,
        [this, slowKey, forOperators, handler = std::move(handler)](const TestRequest& r) {
          // The delay is taken before the operators check, so a refused request uses one up too.
          QList<int>& delays = slow_[slowKey];
          const int delay = delays.isEmpty() ? 0 : delays.takeFirst();
          TestResponse response = forOperators && !operators ? stickerRefusal() : handler(r);
          return delay > 0 ? response.withDelay(delay) : response;
        });
  };
  const auto list = [this](const TestRequest&) {
    QJsonArray out;
    for (const Pack& p : std::as_const(packs))
      out.append(listRecord(p));
    return TestResponse::json(200, out);
  };
  // Text that is not a number becomes 0, an id addPack never gives out.
  const auto idOf = [](const TestRequest& r) { return r.params.value("id").toLongLong(); };

  serve("GET", QStringLiteral("/stickers/packs"), false, list);
  serve("GET", QStringLiteral("/stickers/mine"), false, [this](const TestRequest&) {
    QJsonArray out;
    for (const Pack& p : std::as_const(packs)) {
      if (p.added)
        out.append(packRecord(p, true));
    }
    return TestResponse::json(200, out);
  });
  serve("GET", QStringLiteral("/stickers/packs/<id>"), false, [this, idOf](const TestRequest& r) {
    const Pack* p = pack(idOf(r));
    return p ? TestResponse::json(200, packRecord(*p, true)) : noSuchPack();
  });
  // Both methods share a handler that only sets the flag: DELETE here keeps the pack in `packs`,
  // and repeating either request still answers ok.
  for (const char* method : {"PUT", "DELETE"}) {
    serve(method, QStringLiteral("/stickers/packs/<id>"), false,
          [this, idOf, added = QByteArray(method) == "PUT"](const TestRequest& r) {
            Pack* p = pack(idOf(r));
            if (!p)
              return noSuchPack();
            p->added = added;
            return TestResponse::json(200, QJsonObject{{"ok", true}});
          });
  }

  serve("GET", QStringLiteral("/admin/sticker-packs"), true, list);
  serve("POST", QStringLiteral("/admin/sticker-packs"), true, [this](const TestRequest& r) {
    const QJsonObject sent = r.jsonObject();
    const QString name = sent.value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty())
      return TestResponse::error(400, QStringLiteral("invalid"), QStringLiteral("name"));
    const QString kind = sent.value(QStringLiteral("kind")).toString();
    // Any kind other than "gif" is stored as "sticker". The pack starts as not added.
    const qint64 id = addPack(name, kind == u"gif" ? kind : QStringLiteral("sticker"),
                              {.isDefault = sent.value(QStringLiteral("is_default")).toBool()});
    return TestResponse::json(200, packRecord(*pack(id), true));
  });
  serve("PATCH", QStringLiteral("/admin/sticker-packs/<id>"), true,
        [this, idOf](const TestRequest& r) {
          Pack* p = pack(idOf(r));
          if (!p)
            return noSuchPack();
          const QJsonObject sent = r.jsonObject();
          // Only keys that were sent change anything; `kind` is not read here.
          if (sent.contains(QStringLiteral("name")))
            p->name = sent.value(QStringLiteral("name")).toString();
          if (sent.contains(QStringLiteral("is_default")))
            p->isDefault = sent.value(QStringLiteral("is_default")).toBool();
          return TestResponse::json(200, packRecord(*p, true));
        });
  serve("DELETE", QStringLiteral("/admin/sticker-packs/<id>"), true,
        [this, idOf](const TestRequest& r) {
          const qint64 id = idOf(r);
          for (qsizetype i = 0; i < packs.size(); ++i) {
            if (packs.at(i).id == id) {
              packs.removeAt(i);
              return TestResponse::json(200, QJsonObject{{"ok", true}});
            }
          }
          return noSuchPack();
        });
  serve("POST", QStringLiteral("/admin/sticker-packs/<id>/stickers"), true,
        [this, idOf](const TestRequest& r) {
          Pack* p = pack(idOf(r));
          if (!p)
            return noSuchPack();
          const QJsonObject sent = r.jsonObject();
          // Without an UploadWorld the form is empty, which gives the same 400 as an unknown
          // attachment.
          const QHash<QString, QByteArray> form =
              uploads_ ? uploads_->attachmentForm(
                             sent.value(QStringLiteral("attachment_id")).toInteger())
                       : QHash<QString, QByteArray>{};
          if (form.isEmpty())
            return TestResponse::error(400, QStringLiteral("invalid"),
                                       QStringLiteral("no such attachment"));
          addSticker(p->id, form.value(QStringLiteral("file")),
                     QString::fromUtf8(form.value(QStringLiteral("file-type"))),
                     sent.value(QStringLiteral("emoji")).toString());
          // addSticker appends, so the last sticker is the new one. `p` still holds because only
          // the pack's own list grew, not `packs`.
          return TestResponse::json(200, stickerRecord(p->stickers.back()));
        });
  // Covers are not searched, so the id of a pack's own cover answers 404. When the first sticker
  // goes, the next one becomes the fallback cover.
  serve("DELETE", QStringLiteral("/admin/stickers/<id>"), true, [this, idOf](const TestRequest& r) {
    const qint64 id = idOf(r);
    for (Pack& p : packs) {
      for (qsizetype i = 0; i < p.stickers.size(); ++i) {
        if (p.stickers.at(i).id == id) {
          p.stickers.removeAt(i);
          return TestResponse::json(200, QJsonObject{{"ok", true}});
        }
      }
    }
    return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("no such sticker"));
  });

  // Registered without the wrapper: the path has no /api/v1 prefix, `operators` does not matter
  // and slowNext has no effect.
  routes_ << server_.route(
      "GET", QStringLiteral("/media/stickers/<id>"), [this](const TestRequest& r) {
        const qint64 id = r.params.value("id").toLongLong();
        for (const Pack& p : std::as_const(packs)) {
          // A copy, so that appending the cover leaves the pack's stickers as they are.
          QList<Picture> pictures = p.stickers;
          if (p.cover)
            pictures.append(*p.cover);
          for (const Picture& picture : std::as_const(pictures)) {
            if (picture.id == id) {
              // text() serves to set the content type; the raw bytes then replace its empty body.
              TestResponse response = TestResponse::text(200, QString(), picture.mime.toUtf8());
              response.body = picture.bytes;
              return response;
            }
          }
        }
        return TestResponse::error(404, QStringLiteral("not_found"),
                                   QStringLiteral("no such picture"));
      });
}

} // namespace quorel::test
