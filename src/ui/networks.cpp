/*
 * Answers a network's name, badge look and logo path from three separate constant tables, each
 * searched in order for an exact id. The tables do not list the same ids: "bale" has a name and a
 * logo but takes the neutral badge, while "slack" has a badge row but gets its name from the
 * capitalising fallback. A new network therefore has to be considered in each table.
 */
#include "ui/networks.h"

#include "l10n/s.h"

using namespace Qt::StringLiterals;

namespace quorel {

QString networkName(const S& s, const QString& id)
{
  struct Row
  {
    const char16_t* id;
    const char16_t* en;
    const char16_t* fa;
  };
  static const Row rows[] = {
      {u"telegram", u"Telegram", u"تلگرام"},
      {u"whatsapp", u"WhatsApp", u"واتساپ"},
      {u"instagram", u"Instagram Direct", u"دایرکت اینستاگرام"},
      {u"linkedin", u"LinkedIn", u"لینکدین"},
      {u"googlechat", u"Google Chat", u"گوگل چت"},
      {u"email", u"Email", u"ایمیل"},
      {u"bale", u"Bale", u"بله"},
      {u"rubika", u"Rubika", u"روبیکا"},
      {u"eitaa", u"Eitaa", u"ایتا"},
      {u"splus", u"Soroush Plus", u"سروش پلاس"},
  };
  for (const Row& row : rows) {
    // The match is case-sensitive: "Telegram" misses the table and leaves through the fallback
    // below unchanged.
    if (id == QStringView(row.id))
      return s.t(QString::fromUtf16(row.en), QString::fromUtf16(row.fa));
  }
  if (id.isEmpty())
    return {};
  // Any other network: its id, capitalised, in both languages.
  return id.left(1).toUpper() + id.mid(1);
}

NetworkStyle networkStyle(const QString& id)
{
  struct Row
  {
    const char16_t* id;
    // Held as 0xAARRGGBB and read with its alpha, so a row needs the leading FF to be opaque.
    QRgb colour;
    const char16_t* icon;
    const char16_t* mark;
  };
  static const Row rows[] = {
      {u"telegram", 0xFF2AABEE, u"send", u"T"},
      {u"whatsapp", 0xFF25D366, u"chat", u"W"},
      {u"instagram", 0xFFDD2A7B, u"photo_camera", u"I"},
      {u"linkedin", 0xFF0A66C2, u"work", u"in"},
      {u"googlechat", 0xFF00AC47, u"forum", u"G"},
      {u"email", 0xFFEA4335, u"mail", u"@"},
      {u"signal", 0xFF3A76F0, u"lock", u"S"},
      {u"discord", 0xFF5865F2, u"headset_mic", u"D"},
      {u"splus", 0xFF1E88E5, u"chat_bubble", u"S"},
      {u"slack", 0xFF4A154B, u"tag", u"#"},
  };
  for (const Row& row : rows) {
    if (id == QStringView(row.id))
      return {QColor::fromRgba(row.colour),
              {QString::fromUtf16(row.icon), u"round"_s},
              QString::fromUtf16(row.mark)};
  }
  return {QColor::fromRgba(0xFF8E8E93), {u"link"_s, u"round"_s}, u"•"_s};
}

QString networkLogo(const QString& id)
{
  static const char16_t* const withLogo[] = {u"telegram", u"whatsapp", u"instagram",
                                             u"bale",     u"rubika",   u"eitaa"};
  for (const char16_t* known : withLogo) {
    // The id enters the path only after matching a listed one, so an unknown id cannot name a
    // missing picture.
    if (id == QStringView(known))
      return u":/quorel/assets/networks/"_s + id + u".png"_s;
  }
  return {};
}

} // namespace quorel
