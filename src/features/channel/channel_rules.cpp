/*
 * Turns the text typed for a channel ID into a bare name, tests that name, and words the two
 * errors in the language of `s`.
 */
#include "features/channel/channel_rules.h"

#include "l10n/s.h"
#include "text/ecma_regex.h"

using namespace Qt::StringLiterals;

namespace quorel::channel {

QString idOf(const QString& text)
{
  QString name = text.trimmed();
  const qsizetype at = name.indexOf(u'@');
  if (at >= 0)
    name.remove(at, 1);
  return name;
}

bool validId(const QString& name)
{
  // One letter, 3 to 30 middle characters and a final letter or digit: "abcd_" fails on its last
  // character, "abcd1" passes.
  static const QRegularExpression rule =
      text::ecmaRegex(u"^[A-Za-z][A-Za-z0-9_]{3,30}[A-Za-z0-9]$");
  return rule.match(text::withoutLoneSurrogates(name)).hasMatch();
}

QString ruleError(const S& s)
{
  return s.t(
      u"Use English letters, digits and _, at least 5."_s,
      u"شناسه باید انگلیسی باشد: حروف، عدد و _ ، دست‌کم ۵ نویسه."_s);
}

QString takenError(const S& s)
{
  return s.t(u"This ID is taken"_s, u"این شناسه گرفته شده است"_s);
}

} // namespace quorel::channel
