/*
 * Turns a phone state or a call log into what the phone's views display, keeping nothing between
 * calls except two constant key tables. The current time and the language come in as arguments.
 * cardFor() and callStatus() both use the state's `since` to tell an unanswered call from an
 * answered one. canDial() builds on canCall(), so the dial pad and the history's call buttons
 * share one condition.
 */
#include "features/phone/phone_rules.h"

#include "l10n/app_calendar.h"
#include "l10n/format.h"
#include "l10n/s.h"

#include <QHash>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace quorel::phone {

PhoneCard cardFor(const PhoneState& state)
{
  if (!state.call)
    return PhoneCard::none;
  return state.incoming && !state.since ? PhoneCard::incoming : PhoneCard::inCall;
}

QString who(const QString& name, const QString& number)
{
  return name.isEmpty() ? number : name;
}

QString callStatus(const PhoneState& state, const QDateTime& now, const S& s)
{
  if (!state.call)
    return {};
  if (!state.since)
    return s.t(u"Calling…"_s, u"در حال تماس…"_s);
  if (state.held)
    return s.t(u"On hold"_s, u"در انتظار"_s);
  // A clock set back can put `now` before the answer; the floor of 0 keeps the duration from going
  // negative. An answer 65,000 ms ago gives 01:05.
  const qint64 ms = std::max<qint64>(0, state.since->msecsTo(now));
  return formatDuration(std::chrono::milliseconds(ms), s.isFa());
}

QString registrationLine(const PhoneState& state, const S& s)
{
  switch (state.status) {
  case PhoneStatus::off:
    return s.t(u"VoIP is not configured for your account"_s,
               u"VoIP برای حساب شما تنظیم نشده است"_s);
  case PhoneStatus::connecting:
    return s.t(u"Connecting to the phone system…"_s, u"در حال اتصال به مرکز تلفن…"_s);
  case PhoneStatus::registered:
    return s.t(u"Ready • extension "_s, u"آماده • داخلی "_s) + state.extension;
  case PhoneStatus::failed:
    return s.t(u"Could not connect to the phone system"_s, u"اتصال به مرکز تلفن ناموفق بود"_s);
  }
  // Reached only by a value outside the four enumerators. The switch has no default, so a compiler
  // can warn when a new status lacks a case.
  return {};
}

QString registrationTone(PhoneStatus status)
{
  switch (status) {
  case PhoneStatus::off:
    return u"muted"_s;
  case PhoneStatus::connecting:
    return u"warning"_s;
  case PhoneStatus::registered:
    return u"success"_s;
  case PhoneStatus::failed:
    return u"danger"_s;
  }
  return u"muted"_s;
}

bool canCall(const PhoneState& state)
{
  return state.status == PhoneStatus::registered && !state.call;
}

bool canDial(const PhoneState& state, const QString& number)
{
  return canCall(state) && !number.isEmpty();
}

double dialKeySize(double width, double height)
{
  // At 320 × 560 the width leaves (320 - 32) / 3 - 22 = 74 and the height (560 - 96 - 110) / 5 -
  // 14 = 56.8, so the key is 56.8. At 320 × 480 the height leaves 40.8, which the lower bound
  // raises to 52.
  const double across = (std::clamp(width, 0.0, 360.0) - 32) / 3 - 22;
  const double down = (height - 96 - 110) / 5 - 14;
  return std::clamp(std::min(across, down), 52.0, 78.0);
}

double dialKeyGap(double key)
{
  return 0.26 * key;
}

const QList<DialKey>& dialKeys()
{
  static const QList<DialKey> keys{
      {u"1"_s, {}},        {u"2"_s, u"ABC"_s}, {u"3"_s, u"DEF"_s},  {u"4"_s, u"GHI"_s},
      {u"5"_s, u"JKL"_s},  {u"6"_s, u"MNO"_s}, {u"7"_s, u"PQRS"_s}, {u"8"_s, u"TUV"_s},
      {u"9"_s, u"WXYZ"_s}, {u"*"_s, {}},       {u"0"_s, u"+"_s},    {u"#"_s, {}},
  };
  return keys;
}

const QStringList& toneKeys()
{
  static const QStringList keys{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s,
                                u"7"_s, u"8"_s, u"9"_s, u"*"_s, u"0"_s, u"#"_s};
  return keys;
}

QList<HistoryRow> historyRows(const QList<CallLogEntry>& log, const AppCalendar& calendar,
                              const QDateTime& now)
{
  QList<HistoryRow> rows;
  QHash<QString, int> seen;
  const qsizetype count = std::min<qsizetype>(log.size(), PhoneController::logLimit);
  rows.reserve(count);
  for (qsizetype i = 0; i < count; ++i) {
    const CallLogEntry& entry = log[i];
    QString key = QString::number(entry.at.toMSecsSinceEpoch()) + u'|' + entry.number;
    // A new hash entry starts at 0 and the increment returns the old count: the first entry keeps
    // the bare key, the next two get #1 and #2. The suffix comes after the lookup, so repeats are
    // counted by the bare key.
    if (const int repeat = seen[key]++; repeat > 0)
      key += u'#' + QString::number(repeat);
    QString subtitle = calendar.shortDate(entry.at, now) + u' ' + calendar.time(entry.at);
    if (entry.seconds >= 1)
      subtitle += u" • "_s + formatDuration(std::chrono::seconds(entry.seconds), calendar.isFa());
    rows << HistoryRow{.key = key,
                       .title = who(entry.name, entry.number),
                       .number = entry.number,
                       .missed = entry.missed,
                       .incoming = entry.incoming,
                       .subtitle = subtitle};
  }
  return rows;
}

} // namespace quorel::phone
