#pragma once

// StickersApi: the account's own sticker and GIF packs (GET /stickers/mine).

#include <QCoro/QCoroTask>
#include <QJsonArray>

namespace quorel {

class HttpClient;

class StickersApi
{
public:
  explicit StickersApi(HttpClient& http);

  /// The pack records (read by MyStickers). Throws ApiError (a reply that is not a list is
  /// ApiError::format).
  QCoro::Task<QJsonArray> mine(QObject* owner = nullptr);

private:
  HttpClient& http_;
};

} // namespace quorel
