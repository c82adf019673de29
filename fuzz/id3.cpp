// ID3v2 tags at the start of audio files: the tag's size and its cover picture.

#include "media/id3.h"
#include "fuzz_support.h"

using namespace quorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QByteArrayView bytes = fuzz::bytes(data, size);
  (void)id3TagSize(bytes);
  (void)id3Cover(bytes);
  return 0;
}
