/*
 * Turns a poll's JSON into the texts and rows a card shows, and works out what a tap or a new poll
 * sends. Reading is strict about the outer shape, where a wrong type rejects the whole poll, and
 * lenient about single values, which fall back to false, zero or absent. Answers are known by
 * their position in the options list, so votes, rows and taps all use that index. The functions
 * keep no state; the time and the language come in as arguments.
 */
#include "features/polls/poll_logic.h"

#include "l10n/format.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel::polls {

namespace {

// Only a JSON true counts; a number 1 or the text "true" reads as false.
bool isTrue(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  return v.isBool() && v.toBool();
}

// Accepts 3 but not 2.5 or "3". The bound of 9e15 lies just under 2^53, so an accepted number is
// exact as a double and fits a qint64.
std::optional<qint64> wholeNumber(const QJsonValue& v)
{
  if (!v.isDouble())
    return std::nullopt;
  const double d = v.toDouble();
  if (!std::isfinite(d) || std::trunc(d) != d || std::abs(d) > 9e15)
    return std::nullopt;
  return qint64(d);
}

QList<qint64> myVotes(const QJsonObject& poll)
{
  QList<qint64> out;
  for (const QJsonValue& v : poll.value("my_votes"_L1).toArray())
    if (const std::optional<qint64> i = wholeNumber(v))
      out.append(*i);
  return out;
}

} // namespace

std::optional<PollView> readPoll(const QJsonObject& poll, const S& s, const AppCalendar& calendar,
                                 const QDateTime& now, int maxRows)
{
  const QJsonValue question = poll.value("question"_L1);
  const QJsonValue options = poll.value("options"_L1);
  // A missing member is allowed and reads as empty, but an explicit null is neither undefined nor
  // of the right type and rejects the poll.
  if ((!question.isUndefined() && !question.isString()) ||
      (!options.isUndefined() && !options.isArray()))
    return std::nullopt;
  PollView v;
  v.question = question.toString();
  v.closed = isTrue(poll, "closed"_L1);
  v.multiple = isTrue(poll, "multiple"_L1);
  v.canClose = isTrue(poll, "can_close"_L1);
  const bool showResults = isTrue(poll, "show_results"_L1);
  const QList<qint64> mine = myVotes(poll);

  // Every answer counts towards the total, with a row or not. The sum is a real number: each
  // count is a whole number below 2^53 and so exact, and no number of them overflows it.
  const QJsonArray answers = options.toArray();
  double total = 0;
  qsizetype index = 0;
  for (const QJsonValue& o : answers) {
    // This also holds for answers past maxRows: one that is not an object rejects the poll.
    if (!o.isObject())
      return std::nullopt;
    std::optional<qint64> votes = wholeNumber(o.toObject().value("votes"_L1));
    // A negative count is treated as absent: it adds nothing to the total and its row gets no
    // percentage.
    if (votes && *votes < 0)
      votes.reset();
    total += double(votes.value_or(0));
    if (index < maxRows) {
      PollRow row;
      row.text = o.toObject().value("text"_L1).toString();
      row.votes = votes;
      row.chosen = mine.contains(index);
      v.rows.append(row);
    }
    ++index;
  }
  // The shares need a second pass because the total is complete only after the last answer. With 1
  // vote of 3 the share is 0.333 and the row says 33٪. Answers without a row are in the total too,
  // so the visible shares may add up to less than 1.
  for (PollRow& row : v.rows) {
    if (showResults && total > 0)
      row.share = std::clamp(double(row.votes.value_or(0)) / total, 0.0, 1.0);
    if (row.votes)
      row.percent = percentText(row.share, s.isFa());
  }
  // With 1000 answers and 20 rows, 980 are left to mention.
  if (const qsizetype hidden = answers.size() - v.rows.size(); hidden > 0)
    v.more = s.count(hidden) + (s.isFa()      ? u" گزینه‌ی دیگر"_s
                                : hidden == 1 ? u" more answer"_s
                                              : u" more answers"_s);

  v.head = isTrue(poll, "anonymous"_L1) ? s.t(u"Anonymous poll"_s, u"نظرسنجی ناشناس"_s)
                                        : s.t(u"Poll"_s, u"نظرسنجی"_s);
  if (v.multiple)
    v.head += u" • "_s + s.t(u"Multiple answers"_s, u"چند گزینه‌ای"_s);

  QStringList foot;
  const qint64 voters = wholeNumber(poll.value("voters"_L1)).value_or(0);
  foot << s.count(voters) + s.t(u" voters"_s, u" رأی‌دهنده"_s);
  // Closed wins over a deadline, and a deadline that cannot be parsed is left out of the line.
  if (v.closed) {
    foot << s.t(u"Closed"_s, u"پایان یافته"_s);
  } else if (const QJsonValue at = poll.value("closes_at"_L1); at.isString()) {
    const QDateTime when = QDateTime::fromString(at.toString(), Qt::ISODateWithMs);
    if (when.isValid())
      foot << s.t(u"Closes "_s, u"پایان: "_s) + calendar.shortDate(when, now) + u' ' +
                  calendar.time(when);
  }
  if (!showResults && !v.closed)
    foot << s.t(u"Results hidden"_s, u"نتیجه پنهان است"_s);
  v.foot = foot.join(u" • "_s);
  return v;
}

QString percentText(double share, bool fa)
{
  // NaN and infinity become 0 before the rounding, since converting them to an integer is
  // undefined.
  const double bounded = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
  const qint64 whole = qint64(std::round(bounded * 100));
  return digitsOf(fa, QString::number(whole)) + u"٪"_s;
}

QList<qint64> votesAfterTap(const QJsonObject& poll, int index)
{
  // With several answers allowed, a tap on 1 turns [0, 2] into [0, 1, 2], and a tap on 2 turns it
  // into [0]. With a single choice, [0] becomes [1] after a tap on 1, and a second tap on 1
  // empties it.
  QList<qint64> chosen = myVotes(poll);
  if (isTrue(poll, "multiple"_L1)) {
    if (chosen.contains(index))
      chosen.removeAll(index);
    else
      chosen.append(index);
  } else {
    chosen = chosen.contains(index) ? QList<qint64>{} : QList<qint64>{index};
  }
  // std::unique drops only equal neighbours, so the sort must come first; repeats can come from
  // the server's own list.
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  return chosen;
}

QStringList sentAnswers(const QStringList& answers)
{
  QStringList out;
  for (const QString& a : answers)
    if (const QString t = a.trimmed(); !t.isEmpty())
      out.append(t);
  return out;
}

bool pollValid(const QString& question, const QStringList& answers)
{
  // Blank fields do not count: "Yes", " " and "No" make two answers and pass.
  return !question.trimmed().isEmpty() && sentAnswers(answers).size() >= kMinAnswers;
}

QDateTime closesAt(const QDateTime& now, qint64 seconds)
{
  // Adding days keeps the wall clock time only in local time; in UTC a day would be 24 hours even
  // across a clock change. A length such as 3600 seconds is not whole days and is added as elapsed
  // time.
  const QDateTime local = now.toLocalTime();
  const QDateTime end =
      seconds % 86400 == 0 ? local.addDays(seconds / 86400) : local.addSecs(seconds);
  return end.toUTC();
}

} // namespace quorel::polls
