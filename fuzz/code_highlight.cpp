// Code highlighting: the content of a code fence split into its language and code, then
// highlighted with that language, with every known language in turn (chosen by the input's
// first byte) and as markup. The runs' texts joined must give the code back.

#include "text/code_highlight.h"
#include "fuzz_support.h"
#include "text/code_language.h"

#include <cstdlib>

using namespace quorel::text;

namespace {

void check(const QString& code, const TextRuns& runs)
{
  QString joined;
  for (const auto& run : runs)
    joined += run.text;
  if (joined != code)
    std::abort(); // highlighting lost or added text
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0)
    return 0;
  const QList<CodeLanguage>& languages = CodeLanguage::all();
  const CodeLanguage& chosen = languages.at(data[0] % languages.size());
  const QString content = QString::fromUtf8(quorel::fuzz::bytes(data + 1, size - 1));

  const ParsedCode parsed = parseCode(content);
  (void)codeLabel(parsed.language);
  check(parsed.code, highlightCode(parsed.code, CodeLanguage::of(parsed.language)));
  check(content, highlightCode(content, &chosen));
  check(content, highlightMarkup(content));
  return 0;
}
