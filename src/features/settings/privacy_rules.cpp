/*
 * Translates between the privacy record's JSON and what the privacy pages show and save. For
 * display, privacyRowValue picks a member and brings `last_seen` into the shape of a rule, then
 * privacyValue turns mode and exceptions into one label. For editing, privacyPeople reads an
 * exception list, privacyIds reduces it to ids and privacyRuleValue builds the member to send.
 * Input of an unexpected type becomes an empty or absent result, not an error.
 */
#include "features/settings/privacy_rules.h"

#include "chat/request_parts.h"
#include "l10n/format.h"
#include "l10n/s.h"
#include "net/json_read.h"

#include <QJsonArray>
#include <QSet>

using namespace Qt::StringLiterals;

namespace quorel::settings {

namespace {

QString privacyModeLabel(const QString& mode, const S& s)
{
  if (mode == u"everyone")
    return s.t(u"Everyone"_s, u"همه"_s);
  if (mode == u"contacts")
    return s.t(u"My contacts"_s, u"مخاطبان من"_s);
  if (mode == u"nobody")
    return s.t(u"Nobody"_s, u"هیچ\u200cکس"_s);
  // The empty label is a signal: privacyValue then returns an empty text and ignores any
  // exceptions.
  return {};
}

qsizetype privacyListLength(const QJsonValue& list)
{
  return list.isArray() ? list.toArray().size() : 0;
}

QString privacyTextOf(const QJsonObject& o, QStringView key)
{
  const QJsonValue v = o.value(key);
  return v.isString() ? v.toString() : QString();
}

} // namespace

std::optional<PrivacyPerson> PrivacyPerson::fromJson(const QJsonValue& json)
{
  if (!json.isObject())
    return std::nullopt;
  const QJsonObject o = json.toObject();
  const std::optional<qint64> id = json::exactInteger(o.value(u"id"));
  // The id is the one required field, since the duplicate check and the saved lists work by id.
  // Missing or wrongly typed texts only become empty.
  if (!id)
    return std::nullopt;
  return PrivacyPerson{.id = *id,
                       .displayName = privacyTextOf(o, u"display_name"),
                       .avatarUrl = privacyTextOf(o, u"avatar_url"),
                       .username = privacyTextOf(o, u"username")};
}

QList<PrivacyPerson> privacyPeople(const QJsonValue& list)
{
  QList<PrivacyPerson> people;
  if (!list.isArray())
    return people;
  // Ids 4, 9, 4 give the people 4 and 9. An entry that fails to parse never enters the set, so it
  // cannot hide a later valid one with the same id.
  QSet<qint64> seen;
  for (const QJsonValue entry : list.toArray()) {
    std::optional<PrivacyPerson> person = PrivacyPerson::fromJson(entry);
    if (person && !seen.contains(person->id)) {
      seen.insert(person->id);
      people << std::move(*person);
    }
  }
  return people;
}

QList<qint64> privacyIds(const QList<PrivacyPerson>& people)
{
  QList<qint64> ids;
  ids.reserve(people.size());
  for (const PrivacyPerson& p : people)
    ids << p.id;
  return ids;
}

QString privacyValue(const QJsonValue& value, const S& s)
{
  // Two shapes arrive here: a plain text such as "contacts", or a map with `mode`, `allow` and
  // `deny`. For a text, toObject() gives an empty map, so `o` is harmless to create before the
  // shape is known.
  const bool rule = value.isObject();
  const QJsonObject o = value.toObject();
  const QJsonValue modeValue = rule ? o.value(u"mode") : value;
  const QString label =
      privacyModeLabel(modeValue.isString() ? modeValue.toString() : QString(), s);
  if (label.isEmpty())
    return {};
  // With mode "nobody", two entries in `allow` and one in `deny`, the count is 3 and the text
  // "Nobody (3+)". Raw array lengths are added, without the parsing and duplicate removal of
  // privacyPeople. A missing list adds 0.
  const qsizetype count =
      rule ? privacyListLength(o.value(u"allow")) + privacyListLength(o.value(u"deny")) : 0;
  if (count == 0)
    return label;
  return label + u" ("_s + digitsOf(s.isFa(), QString::number(count)) + u"+)"_s;
}

QJsonValue privacyRowValue(const QJsonObject& record, const QString& key)
{
  // Undefined keeps a missing member apart from one that is present but null. privacyValue gives
  // an empty text for both.
  if (!record.contains(key))
    return QJsonValue::Undefined;
  const QJsonValue member = record.value(key);
  if (key != u"last_seen")
    return member;
  const QString mode = member.toString();
  // With mode "everyone" and two people in `hide_from`, the result holds those two as `allow`, and
  // privacyValue shows "Everyone (2+)". The list goes under `allow` whichever one it is, because
  // privacyValue only counts it; the result is for display and not a body to save. If the list is
  // missing, the Undefined value leaves `allow` out and the count is 0.
  const QJsonValue inUse = record.value(mode == u"everyone" ? u"hide_from" : u"show_to");
  return QJsonObject{{u"mode"_s, member}, {u"allow"_s, inUse}};
}

QString privacyMode(const QJsonValue& member, const QString& fallback)
{
  return member.isString() ? member.toString() : fallback;
}

OrderedJson privacyRuleValue(const QString& mode, const QList<qint64>& allow,
                             const QList<qint64>& deny)
{
  // Both lists are written whatever the mode, so the caller decides what each holds; an id given
  // in both is not removed from either.
  return OrderedJson::object()
      .insert("mode", mode)
      .insert("allow", requests::idList(allow))
      .insert("deny", requests::idList(deny));
}

QString privacyRuleTitle(PrivacyWhat what, const S& s)
{
  // The switch has no default, so a compiler can warn when a new enumerator lacks a case. The
  // return after it covers only values outside the enum. The question and explanation below follow
  // the same pattern.
  switch (what) {
  case PrivacyWhat::calls:
    return s.t(u"Calls"_s, u"تماس\u200cها"_s);
  case PrivacyWhat::adds:
    return s.t(u"Groups and channels"_s, u"گروه\u200cها و کانال\u200cها"_s);
  case PrivacyWhat::stories:
    return s.t(u"Stories"_s, u"استوری\u200cها"_s);
  }
  return {};
}

QString privacyRuleQuestion(PrivacyWhat what, const S& s)
{
  switch (what) {
  case PrivacyWhat::calls:
    return s.t(u"Who can call me?"_s, u"چه کسانی می\u200cتوانند با من تماس بگیرند؟"_s);
  case PrivacyWhat::adds:
    return s.t(u"Who can add me to groups and channels?"_s,
               u"چه کسانی می\u200cتوانند مرا به گروه یا کانال اضافه کنند؟"_s);
  case PrivacyWhat::stories:
    return s.t(u"Who can see my stories?"_s,
               u"چه کسانی می\u200cتوانند استوری\u200cهای من را ببینند؟"_s);
  }
  return {};
}

QString privacyRuleExplanation(PrivacyWhat what, const S& s)
{
  // clang-format off
  switch (what) {
  case PrivacyWhat::calls:
    return s.t(u"For voice and video calls in private chats. Someone who is not allowed is told that you do not take their calls, and your devices do not ring."_s,
               u"این تنظیم برای تماس صوتی و تصویری در گفتگوی خصوصی است. کسی که اجازه ندارد، وقتی با شما تماس بگیرد پیام می\u200cبیند که تماس شما بسته است و گوشی شما زنگ نمی\u200cخورد."_s);
  case PrivacyWhat::adds:
    return s.t(u"Someone who is not allowed cannot add you, but can send you an invite link so you can join by yourself if you want to."_s,
               u"کسی که اجازه ندارد نمی\u200cتواند شما را عضو کند، ولی می\u200cتواند لینک دعوت را برایتان بفرستد تا اگر خواستید خودتان عضو شوید."_s);
  case PrivacyWhat::stories:
    return s.t(u"This is for all your stories and highlights. With Everyone, you can still show any one story to your contacts only when you post it."_s,
               u"این انتخاب برای همه\u200cی استوری\u200cها و هایلایت\u200cهای شماست. اگر «همه» را انتخاب کنید، هنگام گذاشتن هر استوری هم می\u200cتوانید آن را فقط به مخاطبانتان نشان بدهید."_s);
  }
  // clang-format on
  return {};
}

std::optional<PrivacyWhat> privacyWhatOf(const QString& key)
{
  // Inverts privacyKey by trying each rule, so the key spellings live in one place. A new
  // enumerator must be added to this list as well, or its key yields none. "last_seen" gives none,
  // as it is not one of these rules.
  for (PrivacyWhat what : {PrivacyWhat::calls, PrivacyWhat::adds, PrivacyWhat::stories}) {
    if (privacyKey(what) == key)
      return what;
  }
  return std::nullopt;
}

} // namespace quorel::settings
