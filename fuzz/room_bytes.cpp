// Room records read straight from their bytes (the room list's fast reader): any input is
// read safely, and a row it gives is the row the general reader makes of the parsed record.
// A list's cut that says it reached the end of a list the parser reads gave that list's
// elements, all of them. A difference aborts.

#include "chat/record_mapping.h"
#include "fuzz_support.h"
#include "net/api_error.h"
#include "net/json_bytes.h"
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

/// Cuts `input` as a list; `list` is what the parser made of it (none when it refused it).
void compareCut(QByteArrayView input, const QJsonArray* list, const json::ReceivedText& text)
{
  json::ByteElements cut(input);
  QList<QByteArrayView> elements;
  while (const std::optional<QByteArrayView> element = cut.next())
    elements.append(*element);
  if (!cut.closed() || !list)
    return; // the cut checks no element's insides: only a list the parser reads is held to it
  if (list->size() != elements.size())
    std::abort(); // a whole list the parser reads otherwise
  const QList<json::ReceivedText> general = text.elements();
  for (qsizetype i = 0; i < elements.size(); ++i) {
    if (general.value(i).view() != elements.at(i))
      std::abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArrayView input = fuzz::bytes(data, size);
  QJsonParseError error{};
  const QByteArray body = input.toByteArray();
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  const json::ReceivedText text(body);
  if (error.error != QJsonParseError::NoError) {
    (void)records::listedRoomRowOfText(input, kServer); // no row to hold it to: only safe
    compareCut(input, nullptr, text);
    return 0;
  }
  if (document.isObject()) {
    compare(document.object(), text);
  } else if (document.isArray()) {
    const QJsonArray list = document.array();
    compareCut(input, &list, text);
    const QList<json::ReceivedText> elements = text.elements();
    for (qsizetype i = 0; i < list.size() && i < elements.size(); ++i)
      compare(list.at(i), elements.at(i));
  }
  return 0;
}
