#pragma once

// The window's sticker and GIF packs (MyStickers, pickers/stickers.h) from the account's server:
// GET "/stickers/mine" through the window's API client, an empty list while signed out. A new
// list is made when the account's server changes (the API client is rebuilt); the sticker
// settings pages invalidate it after a pack is added or removed.

#include "account/session_notifier.h"
#include "net/api_client.h"
#include "pickers/stickers.h"
#include "pickers/stickers_api.h"

namespace quorel {

inline const Provider<MyStickers> myStickersProvider{
    [](Scope& scope) {
      SessionNotifier& session = scope.read(sessionProvider);
      HttpClient& api = scope.read(apiClientProvider);
      return std::make_unique<MyStickers>([&session, &api]() -> QCoro::Task<QJsonValue> {
        if (!session.signedIn())
          co_return QJsonArray();
        co_return co_await StickersApi(api).mine();
      });
    },
    "myStickers"};

} // namespace quorel
