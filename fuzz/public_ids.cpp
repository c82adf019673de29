// Public ids: what an API reply teaches (the input after its first line, as JSON) and the
// lookups and rewrites of a path (the first line) and of a request body (the same JSON).

#include "base/ordered_json.h"
#include "fuzz_support.h"
#include "net/pids/pids.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace quorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const auto [line, reply] = fuzz::cut(fuzz::bytes(data, size), '\n');
  const QString path = QString::fromUtf8(line);
  (void)Pids::isPid(path);
  (void)Pids::isName(path);
  (void)Pids::isReserved(path);
  (void)Pids::parseInteger(path);

  Pids pids;
  const QByteArray json = reply.toByteArray();
  const QJsonDocument document = QJsonDocument::fromJson(json);
  pids.learn(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
  (void)pids.apiPath(path);
  const OrderedJson body = OrderedJson::parse(json);
  if (body.isObject())
    (void)pids.apiBody(path, body);
  for (const QString& segment : path.split(u'/')) {
    (void)pids.roomOf(segment);
    (void)pids.userOf(segment);
    (void)pids.productOf(segment);
    if (const auto page = pids.pageOf(segment)) {
      (void)pids.knowsPage(*page);
      if (page->isUser)
        (void)pids.userPage(page->id);
      else
        (void)pids.roomPage(page->id);
    }
    if (const auto post = pids.postOf(segment)) {
      (void)pids.postCode(post->roomId, post->seq);
      (void)pids.postPage(post->roomId, post->seq);
    }
  }
  return 0;
}
