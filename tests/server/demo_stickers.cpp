// The demo's sticker and GIF packs, stored, for the user and for the operators: a default
// pack of PNG, JPEG, WebP and SVG pictures, a GIF pack, and a pack not added yet whose cover is
// an SVG of its own. Pictures the operators add go up through UploadWorld's /attachments.

#include "demo_workspace.h"

#include "support/worlds/sticker_world.h"
#include "support/worlds/upload_world.h"
#include "test_server.h"

namespace quorel::test {

namespace {

QByteArray demoSvgSticker(const char* fill)
{
  return QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128">)"
                    R"(<circle cx="64" cy="64" r="60" fill=")") +
         fill +
         R"("/><circle cx="44" cy="52" r="8" fill="#fff"/><circle cx="84" cy="52" r="8" )"
         R"(fill="#fff"/></svg>)";
}

} // namespace

StickerWorld* installDemoStickers(TestServer& server, UploadWorld* uploads)
{
  auto* stickers = new StickerWorld(server, uploads, &server);
  const qint64 friends = stickers->addPack(QStringLiteral("Friends"), QStringLiteral("sticker"),
                                           {.added = true, .isDefault = true});
  stickers->addSticker(friends, StickerWorld::picture("PNG", 0xF59E0B), QStringLiteral("image/png"),
                       QStringLiteral("🐱"));
  stickers->addSticker(friends, StickerWorld::picture("JPEG", 0x10B981),
                       QStringLiteral("image/jpeg"), QStringLiteral("🐶"));
  stickers->addSticker(friends, StickerWorld::picture("WEBP", 0x3B82F6),
                       QStringLiteral("image/webp"), QStringLiteral("🐳"));
  stickers->addSticker(friends, demoSvgSticker("#6366F1"), QStringLiteral("image/svg+xml"),
                       QStringLiteral("😊"));
  stickers->addSticker(friends, demoSvgSticker("#EC4899"), QStringLiteral("image/svg+xml"),
                       QStringLiteral("😉"));

  const qint64 party = stickers->addPack(QStringLiteral("Party"), QStringLiteral("gif"),
                                         {.added = true, .isDefault = false});
  for (const quint32 colour : {0xEF4444u, 0x8B5CF6u, 0x14B8A6u})
    stickers->addSticker(party, StickerWorld::animatedGif(colour), QStringLiteral("image/gif"),
                         QStringLiteral("🎉"));

  const qint64 shapes = stickers->addPack(QStringLiteral("Shapes"));
  stickers->setCover(shapes, demoSvgSticker("#0EA5E9"), QStringLiteral("image/svg+xml"));
  for (const quint32 colour : {0x0EA5E9u, 0x22C55Eu, 0xF97316u, 0xA855F7u})
    stickers->addSticker(shapes, StickerWorld::picture("WEBP", colour),
                         QStringLiteral("image/webp"));
  return stickers;
}

} // namespace quorel::test
