// ChatRepository: room calls, the desk phone's account and the server's settings. Each is one
// request whose answer goes back as it came; none touches the cache.

#include "base/ordered_json.h"
#include "chat/chat_repository.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

// Both flags go out even when false: ring false with video true sends {"ring": false, "video":
// true}.
QCoro::Task<QJsonObject> ChatRepository::joinCall(qint64 roomId, bool ring, bool video)
{
  const OrderedJson body = OrderedJson::object().insert("ring", ring).insert("video", video);
  const QJsonValue reply =
      co_await live(api_.post(roomPath(roomId, u"/call"), body, requestOptions()));
  co_return json::object(reply, u"call");
}

// The reply is dropped; an exception from the request isn't caught here and reaches the awaiting
// caller.
QCoro::Task<> ChatRepository::endCall(qint64 roomId)
{
  co_await live(api_.post(roomPath(roomId, u"/call/end"), OrderedJson(), requestOptions()));
}

// Sends a single ping; repeating it is up to the caller.
QCoro::Task<> ChatRepository::pingCall(qint64 roomId)
{
  co_await live(api_.post(roomPath(roomId, u"/call/ping"), OrderedJson(), requestOptions()));
}

// A reply that is not an array makes getList throw ApiError, so it can't pass for an empty log.
QCoro::Task<QJsonArray> ChatRepository::callLog()
{
  co_return co_await getList(u"/calls"_s, u"calls");
}

QCoro::Task<QJsonObject> ChatRepository::sipAccount()
{
  co_return co_await getObject(u"/me/sip"_s, u"phone account");
}

QCoro::Task<QJsonObject> ChatRepository::sipWho(QString extension)
{
  // The extension is free text: appended raw, a slash or question mark in it would change the path
  // requested.
  co_return co_await getObject(u"/sip/extensions/"_s + pathSegment(extension), u"extension");
}

QCoro::Task<QJsonObject> ChatRepository::adminSettings()
{
  co_return co_await getObject(u"/admin/settings"_s, u"settings");
}

QCoro::Task<> ChatRepository::setAdminSettings(OrderedJson settings)
{
  co_await live(api_.put(u"/admin/settings"_s, std::move(settings), requestOptions()));
}

// Shares its path with setAdminSettings but wraps one pair: key "a" with value 5 goes out as {"a":
// 5}.
QCoro::Task<> ChatRepository::setAdminSetting(QString key, OrderedJson value)
{
  OrderedJson one = OrderedJson::object();
  one.insert(key, std::move(value));
  co_await live(api_.put(u"/admin/settings"_s, std::move(one), requestOptions()));
}

} // namespace quorel
