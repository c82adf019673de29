#pragma once

// What the API classes share: a reply read into its record where it enters.
//
//   return readReply(http_.get(path, {.owner = owner}), [](const QJsonValue& v) {
//     return InvitePreview::fromJson(json::object(v, u"invite"));
//   });
//
// The request starts at once; the reader runs on the reply and throws ApiError::format on a
// record of the wrong shape. Nothing of the API object is touched after the request went, so
// an API object may go (its client was replaced) while its requests are still running.

#include "net/api_error.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>

namespace quorel::api {

template <typename Reader>
auto readReply(QCoro::Task<QJsonValue> request, Reader reader)
    -> QCoro::Task<std::invoke_result_t<Reader, const QJsonValue&>>
{
  const QJsonValue reply = co_await std::move(request);
  co_return reader(reply);
}

/// A request whose reply carries nothing the caller needs.
inline QCoro::Task<> ignoreReply(QCoro::Task<QJsonValue> request)
{
  co_await std::move(request);
}

} // namespace quorel::api
