/*
 * Maps each sticker operation to one HTTP request on the shared client and keeps no state of its
 * own. Calls that return packs run the reply through the pack readers, so a reply of the wrong
 * shape fails them; the other changes hand the server's JSON back unread. Nothing is cached here,
 * so a caller that shows packs has to read them again after a change.
 */
#include "chat/api/sticker_api.h"

#include "base/ordered_json.h"
#include "chat/api/api_reply.h"
#include "net/api_client.h"
#include "net/http_client.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// `base` must end with a slash, as the id is appended directly: "/stickers/packs/" and 7 give
// "/stickers/packs/7".
QString packPath(QStringView base, qint64 packId)
{
  return base.toString() + QString::number(packId);
}

} // namespace

StickerApi::StickerApi(HttpClient& http)
    : http_(http)
{}

// `admin` changes only the path; both replies go through the same reader and must have the same
// shape.
QCoro::Task<QList<StickerPack>> StickerApi::allStickerPacks(bool admin, QObject* owner)
{
  return api::readReply(
      http_.get(admin ? u"/admin/sticker-packs"_s : u"/stickers/packs"_s, {.owner = owner}),
      &stickerPacksFromJson);
}

QCoro::Task<StickerPack> StickerApi::stickerPack(qint64 packId, QObject* owner)
{
  return api::readReply(http_.get(packPath(u"/stickers/packs/", packId), {.owner = owner}),
                        &StickerPack::fromJson);
}

QCoro::Task<QList<StickerPack>> StickerApi::myStickerPacks(QObject* owner)
{
  return api::readReply(http_.get(u"/stickers/mine"_s, {.owner = owner}), &stickerPacksFromJson);
}

// The pack is named by the path alone; the empty OrderedJson only fills the body's place before
// the options.
QCoro::Task<QJsonValue> StickerApi::setStickerPackAdded(qint64 packId, bool added, QObject* owner)
{
  const QString path = packPath(u"/stickers/packs/", packId);
  return added ? http_.put(path, OrderedJson(), {.owner = owner})
               : http_.del(path, OrderedJson(), {.owner = owner});
}

QCoro::Task<StickerPack> StickerApi::createStickerPack(const QString& name, const QString& kind,
                                                       bool isDefault, QObject* owner)
{
  const OrderedJson body = OrderedJson::object()
                               .insert(u"name"_s, name)
                               .insert(u"kind"_s, kind)
                               .insert(u"is_default"_s, isDefault);
  // The reply is read as a pack only after the server has answered, so a format error here does
  // not mean that no pack was created.
  return api::readReply(http_.post(u"/admin/sticker-packs"_s, body, {.owner = owner}),
                        &StickerPack::fromJson);
}

// Presence decides what is sent, not the value: isDefault = false is sent as false, and an empty
// name is sent as "". With only isDefault = true the body is {"is_default": true}; with neither
// member given it is an empty object.
QCoro::Task<QJsonValue> StickerApi::updateStickerPack(qint64 packId, StickerPackChange change,
                                                      QObject* owner)
{
  OrderedJson body = OrderedJson::object();
  if (change.name)
    body.insert(u"name"_s, *change.name);
  if (change.isDefault)
    body.insert(u"is_default"_s, *change.isDefault);
  return http_.patch(packPath(u"/admin/sticker-packs/", packId), body, {.owner = owner});
}

QCoro::Task<QJsonValue> StickerApi::deleteStickerPack(qint64 packId, QObject* owner)
{
  return http_.del(packPath(u"/admin/sticker-packs/", packId), OrderedJson(), {.owner = owner});
}

QCoro::Task<QJsonValue> StickerApi::addSticker(qint64 packId, qint64 attachmentId,
                                               const QString& emoji, QObject* owner)
{
  const OrderedJson body =
      OrderedJson::object().insert(u"attachment_id"_s, attachmentId).insert(u"emoji"_s, emoji);
  return http_.post(packPath(u"/admin/sticker-packs/", packId) + u"/stickers"_s, body,
                    {.owner = owner});
}

// A sticker is deleted by its own id, without its pack, although addSticker goes through the
// pack's path.
QCoro::Task<QJsonValue> StickerApi::deleteSticker(qint64 stickerId, QObject* owner)
{
  return http_.del(u"/admin/stickers/"_s + QString::number(stickerId), OrderedJson(),
                   {.owner = owner});
}

const Provider<StickerApi> stickerApiProvider{
    [](Scope& s) { return std::make_unique<StickerApi>(s.read(apiClientProvider)); }, "stickerApi"};

} // namespace quorel
