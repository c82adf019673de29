#pragma once

// The rules of the privacy pages that hold without a screen: what a row of the security page's
// "Privacy" section says about one rule, the people of an exception list as the server sends
// them, the body a rule's save sends, and the titles and explanations of the three rules that
// have exceptions.
//
//   settings::privacyValue(record.value(u"calls"), s)                  // "Nobody (3+)"
//   settings::privacyValue(settings::privacyRowValue(record, u"last_seen"_s), s)
//   const QList<settings::PrivacyPerson> allowed = settings::privacyPeople(rule.value(u"allow"));
//
// The privacy record (GET and PUT /me/privacy): `phone`, `messages` and `last_seen` are modes
// ("everyone", "contacts", "nobody"); `hide_from` and `show_to` are the people `last_seen`
// leaves out or lets in; `calls`, `adds` and `stories` are rules {mode, allow, deny}. A
// missing member is its default.

#include "base/ordered_json.h"
#include "features/settings/account_rules.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace quorel {

class S;

namespace settings {

/// One person of a privacy list or of the blocked users, as the server sends them. A person
/// added on this device before the server answered has the picker's name and no username.
struct PrivacyPerson
{
  qint64 id = 0;
  QString displayName;
  /// As sent: absolute, or relative to the server address.
  QString avatarUrl;
  QString username;

  bool operator==(const PrivacyPerson&) const = default;
  /// None for anything but an object with an integer `id`; texts that are not texts are empty.
  static std::optional<PrivacyPerson> fromJson(const QJsonValue& json);
};

/// The people of a list in its order: entries that are no person are left out, and a person
/// listed twice is kept once (the first). Anything but a list is empty.
QList<PrivacyPerson> privacyPeople(const QJsonValue& list);
/// The ids of `people`, in their order.
QList<qint64> privacyIds(const QList<PrivacyPerson>& people);

/// The text of one rule: "Everyone", "My contacts" or "Nobody" for the mode (a rule map's
/// `mode`, or the value itself), with " (n+)" for a rule map's n exceptions (its `allow` and
/// `deny` together, in the interface's digits); "" for any other mode and for none.
QString privacyValue(const QJsonValue& value, const S& s);

/// The value a row of the security page shows for `key` of `record`: the member itself, except
/// for `last_seen`, which becomes a rule map whose `allow` is the list in use (`hide_from` for
/// "everyone", else `show_to`). Undefined when the record has no such member.
QJsonValue privacyRowValue(const QJsonObject& record, const QString& key);

/// A member's mode: the text, or `fallback` when the member is missing or is not a text.
QString privacyMode(const QJsonValue& member, const QString& fallback);

/// The body member of a rule's save: {"mode", "allow": [ids], "deny": [ids]}.
OrderedJson privacyRuleValue(const QString& mode, const QList<qint64>& allow,
                             const QList<qint64>& deny);

/// The rule's page title ("Calls"), its question ("Who can call me?") and its explanation.
QString privacyRuleTitle(PrivacyWhat what, const S& s);
QString privacyRuleQuestion(PrivacyWhat what, const S& s);
QString privacyRuleExplanation(PrivacyWhat what, const S& s);

/// The member a rule page of `key` edits: calls, adds or stories; none for any other key.
std::optional<PrivacyWhat> privacyWhatOf(const QString& key);

} // namespace settings

} // namespace quorel
