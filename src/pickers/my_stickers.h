#pragma once

// The window's sticker and GIF packs (MyStickers, pickers/stickers.h) from the account's server:
// GET "/stickers/mine" through the window's StickerApi, an empty list while signed out. A new
// list is made when the account's server changes (the API client is rebuilt); the sticker
// settings pages invalidate it after a pack is added or removed.

#include "account/session_notifier.h"
#include "chat/api/sticker_api.h"
#include "net/api_client.h"
#include "pickers/stickers.h"

namespace quorel {

extern const Provider<MyStickers> myStickersProvider;

} // namespace quorel
