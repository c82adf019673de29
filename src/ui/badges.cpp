/*
 * Maps short codes to colours, icons and labels by exact, case-sensitive comparison. An unknown
 * verification name or room kind gives nullopt, whereas an unknown business code still yields a
 * badge.
 */
#include "ui/badges.h"

namespace quorel {

std::optional<QColor> verifiedColor(const QString& name)
{
  if (name == u"blue")
    return QColor::fromRgba(0xFF2F8CFF);
  if (name == u"gold")
    return QColor::fromRgba(0xFFF5B400);
  if (name == u"gray")
    return QColor::fromRgba(0xFF8A94A6);
  return std::nullopt;
}

BusinessBadge businessBadge(bool fa, const QString& code)
{
  struct Row
  {
    const char16_t* code;
    const char16_t* icon;
    QRgb colour;
    const char16_t* en;
    const char16_t* fa;
  };
  // The table is shared by all calls and holds plain UTF-16 literals; strings are built just for
  // the row that matches.
  static const Row rows[] = {
      {u"identity", u"verified_user", 0xFF2F80ED, u"Identity verified", u"احراز هویت شده"},
      {u"reviewed", u"fact_check", 0xFF1A9E5C, u"Reviewed", u"بررسی\u200Cشده"},
      {u"licensed", u"workspace_premium", 0xFFB7791F, u"Licensed", u"دارای مجوز"},
      {u"trusted", u"thumb_up", 0xFF8E44AD, u"Trusted seller", u"فروشنده\u200Cی معتمد"},
      {u"official", u"verified", 0xFF0E7490, u"Official", u"رسمی"},
  };
  for (const Row& row : rows) {
    if (code == QStringView(row.code))
      return {{QString::fromUtf16(row.icon), QStringLiteral("round")},
              QColor::fromRgba(row.colour),
              QString::fromUtf16(fa ? row.fa : row.en)};
  }
  // Here `fa` has no effect: a code such as "vip" is shown as it stands in both languages, and an
  // empty code gives an empty label.
  return {{QStringLiteral("label"), QStringLiteral("round")}, QColor::fromRgba(0xFF6B7280), code};
}

std::optional<IconRef> roomTypeIcon(const QString& kind, bool bot)
{
  // Tested before the kind, so a bot whose kind is "group" gets the robot and not the hash sign.
  if (bot)
    return IconRef{QStringLiteral("smart_toy"), QStringLiteral("outlined")};
  if (kind == u"channel")
    return IconRef{QStringLiteral("campaign"), QStringLiteral("outlined")};
  if (kind == u"group")
    return IconRef{QStringLiteral("tag"), QStringLiteral("filled")};
  if (kind == u"community")
    return IconRef{QStringLiteral("forum"), QStringLiteral("outlined")};
  return std::nullopt;
}

} // namespace quorel
