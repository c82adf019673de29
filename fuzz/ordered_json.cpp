// The ordered JSON reader: any bytes parse or fail with a message; what parses is written back
// and read again to the same value, compact and indented, and converts to Qt JSON.

#include "base/ordered_json.h"
#include "fuzz_support.h"

#include <cstdlib>

using quorel::OrderedJson;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArray input = quorel::fuzz::bytes(data, size).toByteArray();
  QString error;
  const OrderedJson value = OrderedJson::parse(input, &error);
  if (!error.isEmpty())
    return 0;
  for (const bool indented : {false, true}) {
    const QByteArray written = value.toJson(indented);
    QString again;
    const OrderedJson reread = OrderedJson::parse(written, &again);
    if (!again.isEmpty() || !(reread == value))
      std::abort(); // written output that does not read back as the same value
  }
  (void)value.toJsonValue();
  return 0;
}
