/*
 * Builds what the settings list and its pages show from plain values: the list's sections, the
 * profile card, and the labels for accent, text size, lunar offset and send key. The functions
 * keep no state and take the language as an argument where they need words, so a change of
 * language means calling them again. Text sizes pass through nearestStep() both when read from
 * storage and when picked on the slider, so both sides agree on the same steps.
 */
#include "features/settings/settings_rules.h"

#include "account/session.h"
#include "l10n/s.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel::settings {

namespace {

// The key doubles as the row's id, so it must match the table in settings_pages.cpp for the row to
// open its page.
Row pageRow(const QString& key, const QString& title, const QString& icon)
{
  Row row;
  row.id = key;
  row.title = title;
  row.icon = icon;
  return row;
}

/// A row without a page of its own: no chevron.
Row actionRow(const QString& id, const QString& title, const QString& icon)
{
  Row row = pageRow(id, title, icon);
  row.chevron = false;
  row.opensPage = false;
  return row;
}

} // namespace

// The order of the appends is the order on screen: fixed sections, then the admin panel for
// admins, then about, and sign-out last. Sections with {} as their second value have no title.
QList<Section> listSections(bool admin, const QString& version, const S& s, bool bridges)
{
  QList<Section> sections{
      {u"account"_s,
       s.t(u"Account and money"_s, u"حساب و پول"_s),
       {pageRow(u"username"_s, s.t(u"Username"_s, u"نام کاربری"_s), u"alternate_email"_s),
        pageRow(u"wallet"_s, s.t(u"Wallet"_s, u"کیف پول"_s), u"account_balance_wallet"_s),
        pageRow(u"coins"_s, s.t(u"Coins"_s, u"سکه\u200cها"_s), u"toll"_s),
        pageRow(u"invite"_s, s.t(u"Invite friends"_s, u"دعوت از دوستان"_s), u"group_add"_s)}},
      {u"chats"_s,
       s.t(u"Chats"_s, u"گفتگوها"_s),
       {pageRow(u"chat"_s, s.t(u"Chat settings"_s, u"تنظیمات گفتگو"_s), u"chat_bubble"_s),
        pageRow(u"folders"_s, s.t(u"Chat folders"_s, u"پوشه\u200cهای گفتگو"_s), u"folder"_s),
        pageRow(u"stickers"_s, s.t(u"Stickers and GIFs"_s, u"استیکر و گیف"_s),
                u"emoji_emotions"_s)}},
      {u"business"_s,
       s.t(u"Business"_s, u"کسب\u200cوکار"_s),
       {pageRow(u"businesses"_s, s.t(u"Business account"_s, u"حساب کسب\u200cوکار"_s),
                u"storefront"_s),
        pageRow(u"quickreplies"_s, s.t(u"Quick replies"_s, u"پاسخ\u200cهای سریع"_s), u"bolt"_s),
        pageRow(u"replybot"_s, s.t(u"Reply bot"_s, u"ربات پاسخگو"_s), u"smart_toy"_s)}},
      {u"security"_s,
       s.t(u"Notifications and security"_s, u"اعلان\u200cها و امنیت"_s),
       {pageRow(u"notifications"_s, s.t(u"Notifications and sound"_s, u"اعلان\u200cها و صدا"_s),
                u"notifications"_s),
        pageRow(u"security"_s, s.t(u"Security and privacy"_s, u"امنیت و حریم خصوصی"_s), u"lock"_s),
        pageRow(u"sessions"_s, s.t(u"Active sessions"_s, u"نشست\u200cهای فعال"_s), u"devices"_s)}},
      {u"app"_s,
       s.t(u"App"_s, u"برنامه"_s),
       {pageRow(u"theme"_s, s.t(u"Appearance"_s, u"ظاهر"_s), u"palette"_s),
        pageRow(u"language"_s, s.t(u"Language and localization"_s, u"زبان و بومی\u200cسازی"_s),
                u"translate"_s),
        pageRow(u"storage"_s, s.t(u"Data and storage"_s, u"داده و فضای ذخیره\u200cسازی"_s),
                u"pie_chart"_s)}},
  };
  if (bridges) {
    // Its page is not one of the keyed pages: never drawn selected.
    Row other = pageRow(u"bridges"_s, s.t(u"Other messengers"_s, u"پیام\u200cرسان\u200cهای دیگر"_s),
                        u"hub"_s);
    other.subtitle = s.t(u"Telegram, WhatsApp, Instagram, Bale, Rubika, Eitaa"_s,
                         u"تلگرام، واتساپ، اینستاگرام، بله، روبیکا، ایتا"_s);
    other.opensPage = false;
    // Index 1 is the "chats" section of the list above; moving the sections around means changing
    // this number too.
    sections[1].rows.append(other);
  }
  if (admin)
    sections.append({u"admin"_s,
                     {},
                     {pageRow(u"adminpanel"_s, s.t(u"Admin panel"_s, u"پنل مدیریت"_s),
                              u"admin_panel_settings"_s)}});
  // Changed before it is appended, since the list takes a copy; signOut below is handled the same
  // way.
  Row about = actionRow(u"about"_s, s.t(u"About Quorel"_s, u"درباره کورل"_s), u"info"_s);
  about.trailingIcon = u"open_in_new"_s;
  sections.append({u"about"_s,
                   {},
                   {actionRow(u"version"_s, s.t(u"App version: "_s, u"نسخه اپلیکیشن: "_s) + version,
                              u"commit"_s),
                    about}});
  Row signOut = actionRow(u"signOut"_s, s.t(u"Sign out"_s, u"خروج از حساب"_s), u"logout"_s);
  signOut.danger = true;
  sections.append({u"signOut"_s, {}, {signOut}});
  return sections;
}

Card profileCard(const Profile& profile)
{
  Card card;
  card.name = profile.displayName;
  card.phone = profile.phone;
  // Without a username the card's field is left untouched, so no lone "@" appears.
  if (!profile.username.isEmpty())
    card.username = u"@"_s + profile.username;
  return card;
}

int swatchIndex(qint64 accent)
{
  for (std::size_t i = 0; i < kAccentSwatches.size(); ++i) {
    if (kAccentSwatches[i] == accent)
      return int(i);
  }
  // Tells the caller that the accent is not one of the swatches, so none is to be marked.
  return -1;
}

QString swatchLabel(qint64 accent, const S& s)
{
  if (accent == 0)
    return s.t(u"Default"_s, u"پیش\u200cفرض"_s);
  // Eight hex digits, alpha first and padded with zeros: 0xFF0A84FF gives "#ff0a84ff" and 255
  // gives "#000000ff". The cast keeps the low 32 bits.
  return u"#"_s + u"%1"_s.arg(quint32(accent), 8, 16, QChar(u'0'));
}

namespace {

/// The nearest step of the range to `value` (which lies within it), rounded to two places.
double nearestStep(double value)
{
  // Steps are counted from the range's lower end, not from 0, so the lower end is itself a step.
  const double steps = std::round((value - kTextScaleMin) / kTextScaleStep);
  // The second rounding removes what binary fractions leave behind: 1.1500000000000001 becomes
  // 1.15, so equal steps compare equal.
  return std::round((kTextScaleMin + steps * kTextScaleStep) * 100) / 100;
}

} // namespace

// A stored value outside the range counts as unusable and gives the normal size of 1.0.
// textScaleFor() differs here: it pulls a position to the nearer end.
double sliderScale(double stored)
{
  // A little slack for values written with rounding errors (0.8499999).
  if (!std::isfinite(stored) || stored < kTextScaleMin - 1e-6 || stored > kTextScaleMax + 1e-6)
    return 1.0;
  // The slack above lets through values a hair outside the range; the clamp brings them back in,
  // as nearestStep() expects.
  return nearestStep(std::clamp(stored, kTextScaleMin, kTextScaleMax));
}

double textScaleFor(double position)
{
  // Without this NaN would pass through the clamp and the rounding. An infinite position also
  // gives 1.0, not an end of the range.
  if (!std::isfinite(position))
    return 1.0;
  return nearestStep(std::clamp(position, kTextScaleMin, kTextScaleMax));
}

QString textScaleLabel(double scale)
{
  // Rounded, not cut: 1.15 * 100 is slightly under 115 in a double and would otherwise read
  // "114%".
  return QString::number(std::lround(scale * 100)) + u'%';
}

QString lunarOffsetLabel(int offset)
{
  // Only the plus has to be added, as number() writes the minus itself: 2 is "+2", -1 is "-1" and
  // 0 stays "0".
  return offset > 0 ? u"+"_s + QString::number(offset) : QString::number(offset);
}

bool lunarSectionShown(CalendarKind calendar)
{
  return calendar == CalendarKind::hijri;
}

QString sendKeyNote(SendKey key, const S& s)
{
  // When Enter sends, a new line needs Shift; with any other choice Enter alone makes the new
  // line.
  if (key == SendKey::enter)
    return s.t(u"Press Shift + Enter for a new line."_s,
               u"برای رفتن به خط بعد، Shift + Enter را بزنید."_s);
  return s.t(u"Press Enter for a new line."_s, u"برای رفتن به خط بعد، Enter را بزنید."_s);
}

} // namespace quorel::settings
