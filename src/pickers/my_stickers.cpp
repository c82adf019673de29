/*
 * Builds the window's MyStickers around a loader that looks at the session each time it runs, so a
 * signed-out load ends without a request to the server.
 */
#include "pickers/my_stickers.h"

#include "chat/api/sticker_api.h"

namespace quorel {

const Provider<MyStickers> myStickersProvider{
    [](Scope& scope) {
      SessionNotifier& session = scope.read(sessionProvider);
      StickerApi& api = scope.read(stickerApiProvider);
      return std::make_unique<MyStickers>([&session, &api]() -> QCoro::Task<QList<StickerPack>> {
        if (!session.signedIn())
          co_return QList<StickerPack>{};
        co_return co_await api.myStickerPacks();
      });
    },
    "myStickers"};

} // namespace quorel
