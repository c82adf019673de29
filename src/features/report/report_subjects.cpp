/*
 * Builds the fixed list of report subjects in the language of the given S, and prepares the typed
 * details for sending. The order of the entries is the order on screen, and lookup by key goes
 * through the same list, so a new entry is both shown and accepted.
 */
#include "features/report/report_subjects.h"

#include "l10n/s.h"

using namespace Qt::StringLiterals;

namespace quorel::report {

QList<Subject> subjects(const S& s)
{
  // Picks the label's language at once, so a list made before a language switch keeps its old
  // labels.
  const auto make = [&s](QString key, QString en, QString fa, QString icon, QString variant) {
    return Subject{std::move(key), s.t(en, fa), std::move(icon), std::move(variant)};
  };
  return {
      make(u"spam"_s, u"Spam"_s, u"هرزنامه یا تبلیغ مزاحم"_s, u"campaign"_s, u"outlined"_s),
      make(u"scam"_s, u"Scam or fraud"_s, u"کلاهبرداری"_s, u"money_off"_s, u"round"_s),
      make(u"harassment"_s, u"Harassment or bullying"_s, u"توهین یا آزار"_s,
           u"sentiment_very_dissatisfied"_s, u"round"_s),
      make(u"hate"_s, u"Hate speech"_s, u"نفرت‌پراکنی"_s, u"do_not_disturb_on"_s,
           u"outlined"_s),
      make(u"violence"_s, u"Violence or threats"_s, u"خشونت یا تهدید"_s, u"gavel"_s, u"round"_s),
      make(u"sexual"_s, u"Sexual content"_s, u"محتوای جنسی"_s, u"no_adult_content"_s, u"round"_s),
      make(u"child"_s, u"Child abuse"_s, u"سوءاستفاده از کودکان"_s, u"child_care"_s, u"round"_s),
      make(u"self_harm"_s, u"Suicide or self-harm"_s, u"خودکشی یا آسیب به خود"_s, u"healing"_s,
           u"round"_s),
      make(u"false_info"_s, u"False information"_s, u"اطلاعات نادرست"_s, u"fact_check"_s,
           u"outlined"_s),
      make(u"impersonation"_s, u"Impersonation"_s, u"جعل هویت"_s, u"theater_comedy"_s,
           u"outlined"_s),
      make(u"privacy"_s, u"Private information"_s, u"انتشار اطلاعات شخصی"_s, u"lock_person"_s,
           u"outlined"_s),
      make(u"illegal"_s, u"Illegal goods or activity"_s, u"کالا یا کار غیرقانونی"_s, u"block"_s,
           u"round"_s),
      make(u"copyright"_s, u"Copyright violation"_s, u"نقض حق مالکیت"_s, u"copyright"_s,
           u"round"_s),
      // Three dots in a row.
      make(u"other"_s, u"Something else"_s, u"موضوع دیگر"_s, u"more_horiz"_s, u"round"_s),
  };
}

// Builds the whole list and searches it in turn. Callers detect an unknown key by the empty key of
// the returned Subject, so no entry may have an empty one.
Subject subject(const QString& key, const S& s)
{
  for (Subject& one : subjects(s))
    if (one.key == key)
      return one;
  return {};
}

QString reason(const QString& details)
{
  QString text = details.trimmed();
  if (text.size() > kMaxDetails) {
    // The size counts UTF-16 units. If unit 499 is the first half of a pair, its second half would
    // fall at 500 and be lost, so the cut moves to 499 and drops the character whole.
    qsizetype end = kMaxDetails;
    if (text.at(end - 1).isHighSurrogate())
      --end;
    // Trimmed again, as the cut may leave white space at the end.
    text = text.left(end).trimmed();
  }
  return text;
}

} // namespace quorel::report
