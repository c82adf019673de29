// Room records read straight from their bytes (the room list's fast reader): any input is
// read safely, and a row it gives is the row the general reader makes of the parsed record.
// A difference aborts.

#include "chat/record_mapping.h"
#include "fuzz_support.h"
#include "net/api_error.h"
#include "net/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

using namespace quorel;

namespace {

const QString kServer = QStringLiteral("https://chat.example");

void compare(const QJsonValue& parsed, const json::ReceivedText& text)
{
  const std::optional<db::RoomsCompanion> fast = records::listedRoomRowOfText(text.view(), kServer);
  if (!fast)
    return;
  if (!parsed.isObject())
    std::abort(); // read what the parser refuses
  try {
    const db::RoomsCompanion row =
        records::listedRoomRow(parsed.toObject(), kServer, [&] { return text; });
    if (!(row == *fast))
      std::abort();
  } catch (const ApiError&) {
    std::abort(); // read a record the general reader refuses
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArrayView input = fuzz::bytes(data, size);
  QJsonParseError error{};
  const QByteArray body = input.toByteArray();
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError) {
    (void)records::listedRoomRowOfText(input, kServer); // no row to hold it to: only safe
    return 0;
  }
  const json::ReceivedText text(body);
  if (document.isObject()) {
    compare(document.object(), text);
  } else if (document.isArray()) {
    const QJsonArray list = document.array();
    const QList<json::ReceivedText> elements = text.elements();
    for (qsizetype i = 0; i < list.size() && i < elements.size(); ++i)
      compare(list.at(i), elements.at(i));
  }
  return 0;
}
