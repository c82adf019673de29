#include "pickers/stickers.h"

#include "base/log.h"

#include <QJsonArray>
#include <QJsonObject>

namespace quorel {

namespace {

QString text(const QJsonObject& object, const char* key)
{
  const QJsonValue v = object.value(QLatin1String(key));
  return v.isString() ? v.toString() : QString();
}

} // namespace

Sticker Sticker::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json.toObject();
  return Sticker{text(o, "url"), text(o, "mime"), text(o, "emoji")};
}

StickerPack StickerPack::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json.toObject();
  StickerPack pack;
  pack.id = o.value(QLatin1String("id")).toInteger();
  pack.name = text(o, "name");
  const QString kind = text(o, "kind");
  if (!kind.isEmpty())
    pack.kind = kind;
  for (const QJsonValue& s : o.value(QLatin1String("stickers")).toArray()) {
    if (s.isObject())
      pack.stickers << Sticker::fromJson(s);
  }
  return pack;
}

QList<StickerPack> stickerPacksFromJson(const QJsonValue& json)
{
  QList<StickerPack> packs;
  for (const QJsonValue& v : json.toArray()) {
    if (v.isObject())
      packs << StickerPack::fromJson(v);
  }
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
  const std::shared_ptr<bool> alive = alive_;
  QJsonValue reply;
  bool ok = true;
  try {
    auto fetch = fetch_();
    reply = co_await fetch;
  } catch (const std::exception& e) {
    ok = false;
    logFailure(u"stickers: ", QString::fromUtf8(e.what()));
  }
  // A reply for a list that was reloaded meanwhile, or for a window gone, lands nowhere.
  if (!*alive || generation != generation_)
    co_return;
  if (ok && reply.isArray()) {
    packs_ = stickerPacksFromJson(reply);
    state_ = State::loaded;
  } else {
    state_ = State::failed;
  }
  emit changed();
}

const Provider<StickerPickerMemory> stickerPickerMemoryProvider{
    [](Scope&) { return std::make_unique<StickerPickerMemory>(); }, "stickerPickerMemory"};

} // namespace quorel
