#include "pickers/my_stickers.h"

#include "pickers/stickers_api.h"

namespace quorel {

const Provider<MyStickers> myStickersProvider{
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
