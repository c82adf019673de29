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
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>

namespace quorel::api {

template <typename Reader>
auto readReply(QCoro::Task<QJsonValue> request, Reader reader)
    -> QCoro::Task<std::invoke_result_t<Reader, const QJsonValue&>>
{
  const QJsonValue reply = co_await std::move(request);
  co_return reader(reply);
}

/// A reply that must be a list of records, each read by `read` (for instance a record's
/// fromJson). Anything but a list, or an entry of the wrong shape, throws ApiError::format;
/// `what` names the list in the error.
template <typename Read>
auto readList(const QJsonValue& reply, QStringView what, Read read)
    -> QList<std::invoke_result_t<Read, const QJsonValue&>>
{
  if (!reply.isArray())
    throw ApiError::format(what.toString() + QStringLiteral(" is not a list"));
  const QJsonArray list = reply.toArray();
  QList<std::invoke_result_t<Read, const QJsonValue&>> out;
  out.reserve(list.size());
  for (const QJsonValue entry : list)
    out.append(read(entry));
  return out;
}

/// A list of records kept as the server sent them: every entry must be an object.
inline QList<QJsonObject> readObjects(const QJsonValue& reply, QStringView what)
{
  return readList(reply, what, [what](const QJsonValue& entry) {
    if (!entry.isObject())
      throw ApiError::format(what.toString() + QStringLiteral(" holds an entry that is no record"));
    return entry.toObject();
  });
}

/// A request whose reply carries nothing the caller needs.
inline QCoro::Task<> ignoreReply(QCoro::Task<QJsonValue> request)
{
  co_await std::move(request);
}

} // namespace quorel::api
