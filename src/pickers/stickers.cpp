/*
 * Turns the server's JSON into sticker packs and holds the user's list of them with its loading
 * state. The readers throw on a wrong shape, so one bad record fails the whole list instead of
 * being dropped. The list object starts a fetch in its constructor and again on reload; each fetch
 * remembers the generation it began with, and its result is kept only while that generation is
 * still current.
 */
#include "pickers/stickers.h"

#include "base/log.h"
#include "net/api_error.h"
#include "net/json_read.h"

#include <QJsonArray>
#include <QJsonObject>

namespace quorel {

Sticker Sticker::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"sticker");
  Sticker sticker{.id = json::requireInteger(o, u"id"),
                  .url = json::optText(o, u"url"),
                  .mime = json::optText(o, u"mime"),
                  .emoji = json::optText(o, u"emoji")};
  // The pack a sticker names is checked, not kept.
  if (!json::optNullableInteger(o, u"pack_id"))
    json::optNullableInteger(o, u"pack");
  return sticker;
}

StickerPack StickerPack::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"sticker pack");
  StickerPack pack;
  pack.id = json::requireInteger(o, u"id");
  pack.name = json::optText(o, u"name");
  pack.kind = json::optText(o, u"kind", pack.kind);
  pack.isDefault = json::isTrue(o, u"is_default");
  pack.added = json::isTrue(o, u"added");
  pack.count = json::optInteger(o, u"count", 0);
  const QJsonValue cover = o.value(QLatin1String("cover"));
  // An object of the wrong shape still throws here; it is not treated as a missing cover.
  if (cover.isObject())
    pack.cover = Sticker::fromJson(cover);
  const QJsonValue stickers = o.value(QLatin1String("stickers"));
  if (!stickers.isUndefined() && !stickers.isNull()) {
    if (!stickers.isArray())
      throw ApiError::format(QStringLiteral("the stickers of a pack are not a list"));
    for (const QJsonValue s : stickers.toArray())
      pack.stickers << Sticker::fromJson(s);
  }
  return pack;
}

QList<StickerPack> stickerPacksFromJson(const QJsonValue& json)
{
  if (!json.isArray())
    throw ApiError::format(QStringLiteral("sticker packs are not a list"));
  QList<StickerPack> packs;
  for (const QJsonValue v : json.toArray())
    packs << StickerPack::fromJson(v);
  return packs;
}

MyStickers::MyStickers(Fetch fetch, QObject* parent)
    : QObject(parent)
    , fetch_(std::move(fetch))
{
  reload();
}

MyStickers::~MyStickers()
{
  *alive_ = false;
}

void MyStickers::reload()
{
  // Raised first so that a fetch still running becomes outdated: if generation 1 is loading, this
  // makes it 2 and the reply for 1 is discarded.
  ++generation_;
  packs_.clear();
  if (!fetch_) {
    state_ = State::loaded;
    emit changed();
    return;
  }
  state_ = State::loading;
  emit changed();
  load();
}

QCoro::Task<> MyStickers::load()
{
  const quint64 generation = generation_;
  // This copy of the flag outlives the object. After the await `this` may be gone, so the flag is
  // tested before any member is read.
  const std::shared_ptr<bool> alive = alive_;
  QList<StickerPack> packs;
  bool ok = true;
  try {
    auto fetch = fetch_();
    packs = co_await fetch;
  } catch (const std::exception& e) {
    ok = false;
    logFailure(u"stickers: ", QString::fromUtf8(e.what()));
  }
  // A reply for a list that was reloaded meanwhile, or for a window gone, lands nowhere.
  if (!*alive || generation != generation_)
    co_return;
  if (ok) {
    packs_ = std::move(packs);
    state_ = State::loaded;
  } else {
    state_ = State::failed;
  }
  emit changed();
}

const Provider<StickerPickerMemory> stickerPickerMemoryProvider{
    [](Scope&) { return std::make_unique<StickerPickerMemory>(); }, "stickerPickerMemory"};

} // namespace quorel
