/*
 * Accepts a colour text only when its length, prefix and every digit fit, and converts it after
 * that.
 */
#include "ui/color_text.h"

namespace quorel {

namespace {
bool isHexDigit(QChar c)
{
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
} // namespace

std::optional<QColor> parseHex(const QString& text)
{
  if ((text.size() != 7 && text.size() != 9) || !text.startsWith(u'#'))
    return std::nullopt;
  for (qsizetype i = 1; i < text.size(); ++i) {
    if (!isHexDigit(text.at(i)))
      return std::nullopt;
  }
  const uint value = QStringView(text).mid(1).toUInt(nullptr, 16);
  // Six digits leave the alpha byte at zero, so it is filled in: "#102030" becomes 0xFF102030.
  return text.size() == 7 ? QColor::fromRgb(0xFF000000u | value) : QColor::fromRgba(value);
}

} // namespace quorel
