#pragma once

// What the sticker pack pages write about a pack.
//
//   packCountText(pack, s)   // "12 stickers", "۳ گیف"

#include "pickers/stickers.h"

#include <QString>

namespace quorel {

class S;

namespace settings {

/// The pack's `count` in the interface's digits, then " GIFs" for a GIF pack, else " stickers".
QString packCountText(const StickerPack& pack, const S& s);

/// The picture a pack shows as its cover: `cover`, else its first sticker, else none.
std::optional<Sticker> packCover(const StickerPack& pack);

} // namespace settings
} // namespace quorel
