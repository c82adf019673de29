// Reply bodies: json::parseDocument, which cuts long arrays into pieces parsed at once, must
// give what QJsonDocument::fromJson gives (the same document, the same error). The split is
// made from 64 bytes on so that the fuzzer's small inputs take the parallel path.

#include "fuzz_support.h"
#include "net/json_parse.h"

#include <QJsonDocument>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray body = quorel::fuzz::bytes(data, size).toByteArray();
  QJsonParseError expectedError{};
  const QJsonDocument expected = QJsonDocument::fromJson(body, &expectedError);
  QJsonParseError error{};
  const QJsonDocument document = quorel::json::parseDocument(body, &error, 64);
  if (document != expected || error.error != expectedError.error ||
      (error.error != QJsonParseError::NoError && error.offset != expectedError.offset))
    std::abort();
  return 0;
}
