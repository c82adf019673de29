// ChatRepository: what the operations that stay with the repository share: reading lists and
// records, and sending a picture.

#include "base/ordered_json.h"
#include "chat/chat_repository.h"
#include "chat/upload_form.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

// ---- shared by the operations ----

QCoro::Task<QJsonArray> ChatRepository::getList(QString path, QStringView what, QUrlQuery query)
{
  const QJsonValue reply = co_await live(api_.get(path, requestOptions(std::move(query))));
  if (!reply.isArray())
    throw ApiError::format(what.toString() + u" is not a list"_s);
  co_return reply.toArray();
}

// ---- pictures ----

QCoro::Task<QJsonValue> ChatRepository::sendAvatar(QString path, std::optional<Upload> upload)
{
  if (!upload)
    co_return co_await live(api_.del(path, OrderedJson(), requestOptions()));
  HttpRequest request = fileForm("PUT", std::move(path), *upload);
  request.owner = requests_.get();
  const HttpResponse response = co_await live(api_.send(std::move(request)));
  co_return response.json;
}

} // namespace quorel
