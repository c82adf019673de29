/*
 * Words a pack's size in the reader's language and picks its cover picture.
 */
#include "features/settings/sticker_rules.h"

#include "l10n/format.h"
#include "l10n/s.h"

using namespace Qt::StringLiterals;

namespace quorel::settings {

QString packCountText(const StickerPack& pack, const S& s)
{
  const QString count = digits(s.isFa(), pack.count);
  return count + (pack.isGif() ? s.t(u" GIFs"_s, u" گیف"_s) : s.t(u" stickers"_s, u" استیکر"_s));
}

std::optional<Sticker> packCover(const StickerPack& pack)
{
  if (pack.cover)
    return pack.cover;
  // front() needs a non-empty list, so a pack without cover or stickers falls through to none.
  if (!pack.stickers.isEmpty())
    return pack.stickers.front();
  return std::nullopt;
}

} // namespace quorel::settings
