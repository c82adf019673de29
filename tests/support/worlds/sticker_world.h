#pragma once

// StickerWorld: the server's sticker and GIF packs on a TestServer, stored, for the user and
// for the operators.
//
//   UploadWorld uploads(server);
//   StickerWorld stickers(server, &uploads);
//   const qint64 cats = stickers.addPack(u"Cats"_s, u"sticker"_s, {.added = true});
//   stickers.addSticker(cats, png, u"image/png"_s, u"🐱"_s);
//   stickers.failNext("GET", u"/stickers/packs/<id>"_s, 500);
//
// Routes (under /api/v1): GET /stickers/packs (every pack in order, each with `count` and a
// `cover`: its own, else its first sticker; no `stickers`); GET /stickers/packs/<id> (the pack
// with its `stickers`; 404 unknown); GET /stickers/mine (the added packs with their
// stickers); PUT and DELETE /stickers/packs/<id> (added or not; 404 unknown). For operators
// (403 "forbidden" unless `operators`): GET /admin/sticker-packs (as /stickers/packs); POST
// /admin/sticker-packs {name, kind, is_default} (400 for an empty name; the new pack back);
// PATCH /admin/sticker-packs/<id> {name?, is_default?}; DELETE /admin/sticker-packs/<id>; POST
// /admin/sticker-packs/<id>/stickers {attachment_id, emoji} (the picture of UploadWorld's POST
// /attachments with that id, 400 for an id it never answered); DELETE /admin/stickers/<id>.
// Pictures are served at GET /media/stickers/<id> with their type.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>

namespace quorel::test {

class TestServer;
class UploadWorld;

/// How a pack starts (outside the class: a nested struct with initializers cannot be a default
/// argument while its class is being defined).
struct StickerPackOptions
{
  bool added = false;
  bool isDefault = false;
};

class StickerWorld : public QObject
{
  Q_OBJECT
public:
  struct Picture
  {
    qint64 id = 0;
    QString emoji;
    QString mime;
    QByteArray bytes;
    /// Served as it is; empty: /media/stickers/<id>.
    QString url;
  };
  struct Pack
  {
    qint64 id = 0;
    QString name;
    QString kind = QStringLiteral("sticker");
    bool isDefault = false;
    bool added = false;
    /// A sticker of its own as the cover (an SVG, say); none: the first sticker.
    std::optional<Picture> cover;
    QList<Picture> stickers;
  };

  /// `uploads`: where the operators' pictures were uploaded (none: adding one is refused).
  explicit StickerWorld(TestServer& server, UploadWorld* uploads = nullptr,
                        QObject* parent = nullptr);
  /// Takes its routes off the server, which may outlive it.
  ~StickerWorld() override;

  /// The operators' routes answer; 403 when false.
  bool operators = true;
  /// The packs, in the server's order.
  QList<Pack> packs;

  /// A square picture of `size` pixels, a disc of `colour` on a clear ground, encoded as
  /// `format` ("PNG", "JPEG" or "WEBP").
  static QByteArray picture(const char* format, quint32 colour, int size = 96);
  /// A small animated GIF: two frames of `size` pixels, `colour` and white, looping.
  static QByteArray animatedGif(quint32 colour, int size = 32);

  qint64 addPack(const QString& name, const QString& kind = QStringLiteral("sticker"),
                 StickerPackOptions options = {});
  /// A picture at the end of the pack: its sticker id.
  qint64 addSticker(qint64 packId, const QByteArray& bytes, const QString& mime,
                    const QString& emoji = {});
  /// A picture of its own as the pack's cover.
  void setCover(qint64 packId, const QByteArray& bytes, const QString& mime);
  Pack* pack(qint64 id);
  /// The pack as GET /stickers/packs/<id> answers it (`withStickers`) or as a list shows it.
  QJsonObject packRecord(const Pack& pack, bool withStickers) const;

  /// The next request of `method` to `path` (under /api/v1, "<name>" segments allowed) is
  /// answered `status`; later ones reach the world again.
  void failNext(const QByteArray& method, const QString& path, int status);
  /// The next request of `method` to `path` is answered only after `ms` milliseconds.
  void slowNext(const QByteArray& method, const QString& path, int ms);

private:
  void installRoutes();
  QJsonObject stickerRecord(const Picture& picture) const;
  QJsonObject listRecord(const Pack& pack) const { return packRecord(pack, false); }

  TestServer& server_;
  QPointer<QObject> serverAlive_;
  UploadWorld* uploads_;
  QList<int> routes_;
  QHash<QString, QList<int>> slow_;
  qint64 nextPack_ = 1;
  qint64 nextSticker_ = 1001;
};

} // namespace quorel::test
