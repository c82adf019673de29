#include "ui/avatar.h"

#include <unicode/uchar.h>

namespace quorel {

namespace {

constexpr QRgb kGradients[7][2] = {
    {0xFFFF885E, 0xFFFF516A}, {0xFFFFCD6A, 0xFFFFA85C}, {0xFF82B1FF, 0xFF665FFF},
    {0xFFA0DE7E, 0xFF54CB68}, {0xFF53EDD6, 0xFF28C9B7}, {0xFF72D5FD, 0xFF2A9EF1},
    {0xFFE0A2F3, 0xFFD669ED},
};

} // namespace

quint32 nameHash(QStringView name)
{
  quint32 h = 0;
  for (QChar c : name) {
    h += c.unicode();
    h += h << 10;
    h ^= h >> 6;
  }
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  h &= 0x3FFFFFFF;
  return h == 0 ? 1 : h;
}

int avatarGradientIndex(qint64 seed)
{
  // |seed| mod 7 without overflowing at the most negative value.
  const qint64 r = seed % 7;
  return int(r < 0 ? -r : r);
}

std::array<QColor, 2> avatarGradient(qint64 seed)
{
  const auto& row = kGradients[avatarGradientIndex(seed)];
  return {QColor::fromRgba(row[0]), QColor::fromRgba(row[1])};
}

qint64 avatarSeed(const QString& name, std::optional<qint64> seed)
{
  return seed ? *seed : qint64(nameHash(name));
}

bool initialsOutlined(const QString& initials)
{
  for (qsizetype i = 0; i < initials.size(); ++i) {
    char32_t c = initials.at(i).unicode();
    if (initials.at(i).isHighSurrogate() && i + 1 < initials.size()) {
      c = QChar::surrogateToUcs4(initials.at(i), initials.at(i + 1));
      ++i;
    }
    // ASCII (digits, '#' and '*' included) is drawn from the text's own font; as a keycap emoji
    // a digit carries U+FE0F or U+20E3.
    if (c < 0x80)
      continue;
    const UChar32 u = UChar32(c);
    if (u_hasBinaryProperty(u, UCHAR_EMOJI) || u_hasBinaryProperty(u, UCHAR_EMOJI_COMPONENT) ||
        c == 0xFE0F || c == 0x20E3)
      return false;
  }
  return true;
}

} // namespace quorel
