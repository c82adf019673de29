#pragma once

// StickerApi: the server's sticker and GIF packs, for the user (all packs, one pack, the user's
// own, adding and removing) and for the administrator (creating, renaming, marking as default
// and deleting packs; adding and deleting stickers). Sending a sticker is the repository's
// (ChatRepository::sendSticker).
//
//   StickerApi& stickers = scope.read(stickerApiProvider);
//   const QList<StickerPack> mine = co_await stickers.myStickerPacks(this);
//   co_await stickers.updateStickerPack(7, {.isDefault = true});
//
// Lists are read strictly (pickers/stickers.h): a reply that is no list, or an entry of the
// wrong shape, fails the whole call with ApiError::format. Every call lets the client's errors
// through.

#include "base/scope.h"
#include "pickers/stickers.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace quorel {

class HttpClient;

/// What updateStickerPack changes: only the members given are sent.
struct StickerPackChange
{
  std::optional<QString> name;
  std::optional<bool> isDefault;
};

class StickerApi
{
public:
  explicit StickerApi(HttpClient& http);

  /// GET /stickers/packs, or GET /admin/sticker-packs for the administrator.
  QCoro::Task<QList<StickerPack>> allStickerPacks(bool admin = false, QObject* owner = nullptr);
  /// GET /stickers/packs/{id}: the pack with its stickers.
  QCoro::Task<StickerPack> stickerPack(qint64 packId, QObject* owner = nullptr);
  /// GET /stickers/mine: the packs the user added.
  QCoro::Task<QList<StickerPack>> myStickerPacks(QObject* owner = nullptr);
  /// PUT (added) or DELETE /stickers/packs/{id}, without a body.
  QCoro::Task<QJsonValue> setStickerPackAdded(qint64 packId, bool added, QObject* owner = nullptr);
  /// POST /admin/sticker-packs {"name", "kind", "is_default"}.
  QCoro::Task<StickerPack> createStickerPack(const QString& name, const QString& kind,
                                             bool isDefault, QObject* owner = nullptr);
  /// PATCH /admin/sticker-packs/{id} with the members of `change` that are given.
  QCoro::Task<QJsonValue> updateStickerPack(qint64 packId, StickerPackChange change,
                                            QObject* owner = nullptr);
  /// DELETE /admin/sticker-packs/{id}.
  QCoro::Task<QJsonValue> deleteStickerPack(qint64 packId, QObject* owner = nullptr);
  /// POST /admin/sticker-packs/{id}/stickers {"attachment_id", "emoji"}; the picture was
  /// uploaded first as a stand-alone attachment.
  QCoro::Task<QJsonValue> addSticker(qint64 packId, qint64 attachmentId, const QString& emoji,
                                     QObject* owner = nullptr);
  /// DELETE /admin/stickers/{id}.
  QCoro::Task<QJsonValue> deleteSticker(qint64 stickerId, QObject* owner = nullptr);

private:
  HttpClient& http_;
};

extern const Provider<StickerApi> stickerApiProvider;

} // namespace quorel
