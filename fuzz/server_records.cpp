// Server records into cache rows: a room record (and the peer of a direct chat), a message
// record and its preview, each with the record's text as received. A record may be refused
// (ApiError), never crash.

#include "chat/record_mapping.h"
#include "fuzz_support.h"
#include "net/api_error.h"
#include "net/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace quorel;

namespace {

// Swallows ApiError only, which stands for a refused record. Any other exception leaves the fuzz
// entry point and ends the run as a crash.
template <class F> void refusedOrDone(F&& f)
{
  try {
    f();
  } catch (const ApiError&) {
  }
}

// Gives the same record to each mapper whatever kind it really is. Each call has its own
// refusedOrDone, so a refusal by one does not keep the next from running.
void mapRecord(const QJsonObject& record, const json::ReceivedText& text)
{
  const QString server = QStringLiteral("https://chat.example");
  refusedOrDone([&] { (void)records::roomRow(record, server, std::nullopt, text); });
  refusedOrDone([&] { (void)records::roomRow(record, server, std::nullopt); });
  refusedOrDone([&] { (void)records::listedRoomRow(record, server, [&] { return text; }); });
  refusedOrDone([&] { (void)records::peerRow(record, server, true); });
  refusedOrDone([&] { (void)records::messageRow(record, text); });
  refusedOrDone([&] { (void)records::messageRecord(record); });
  refusedOrDone([&] { (void)records::previewOf(record, text); });
  // Tries each member as a date and as a link. linkOf runs outside refusedOrDone, so even an
  // ApiError from it would end the run.
  for (const QString& key : record.keys()) {
    refusedOrDone([&] { (void)records::optDate(record, QStringView(key)); });
    (void)records::linkOf(server, record.value(key));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray body = fuzz::bytes(data, size).toByteArray();
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  // Input that is not JSON has no record to map.
  if (error.error != QJsonParseError::NoError)
    return 0;
  const json::ReceivedText text(body);
  if (document.isObject()) {
    mapRecord(document.object(), text);
  } else if (document.isArray()) {
    const QJsonArray list = document.array();
    const QList<json::ReceivedText> elements = text.elements();
    // Pairs each record with its own text by index. An index past the end of the texts gets an
    // empty ReceivedText instead of reading out of range.
    for (qsizetype i = 0; i < list.size(); ++i) {
      if (list.at(i).isObject())
        mapRecord(list.at(i).toObject(),
                  i < elements.size() ? elements.at(i) : json::ReceivedText());
    }
  }
  return 0;
}
