/*
 * Turns instants into the calendar parts and texts a user reads, governed by one value made of
 * calendar kind, language and Hijri offset. Formatting goes from the local day through
 * `shownParts`, which falls back to Gregorian, to a month name and last to the language's digits.
 * `dayStart` and `monthLength` work from a calendar date instead and throw when it does not exist.
 * `CalendarState` holds the current value and replaces it when the preferences change, and
 * `lastSeenText` builds its wording from the same methods.
 */
#include "l10n/app_calendar.h"

#include "l10n/format.h"

#include <array>

namespace quorel {

using namespace Qt::StringLiterals;

namespace {

using Names = std::array<const char*, 12>;

// Index 0 holds month 1. A table with fewer than twelve names would still compile, with null
// pointers at its end.
constexpr Names kShamsiFa = {"فروردین", "اردیبهشت", "خرداد", "تیر", "مرداد", "شهریور",
                             "مهر",     "آبان",     "آذر",   "دی",  "بهمن",  "اسفند"};
constexpr Names kShamsiEn = {"Farvardin", "Ordibehesht", "Khordad", "Tir", "Mordad", "Shahrivar",
                             "Mehr",      "Aban",        "Azar",    "Dey", "Bahman", "Esfand"};
constexpr Names kGregorianFa = {"ژانویه", "فوریه", "مارس",    "آوریل", "مه",     "ژوئن",
                                "ژوئیه",  "اوت",   "سپتامبر", "اکتبر", "نوامبر", "دسامبر"};
constexpr Names kGregorianEn = {"January",   "February", "March",    "April",
                                "May",       "June",     "July",     "August",
                                "September", "October",  "November", "December"};
// The compound names carry a zero-width non-joiner (U+200C) between their words.
constexpr Names kHijriFa = {"محرم",
                            "صفر",
                            "ربیع\u200Cالاول",
                            "ربیع\u200Cالثانی",
                            "جمادی\u200Cالاول",
                            "جمادی\u200Cالثانی",
                            "رجب",
                            "شعبان",
                            "رمضان",
                            "شوال",
                            "ذی\u200Cالقعده",
                            "ذی\u200Cالحجه"};
constexpr Names kHijriEn = {"Muharram",        "Safar",           "Rabi al-Awwal", "Rabi al-Thani",
                            "Jumada al-Awwal", "Jumada al-Thani", "Rajab",         "Shaban",
                            "Ramadan",         "Shawwal",         "Dhu al-Qadah",  "Dhu al-Hijjah"};

constexpr qint64 kDaySeconds = 86'400;

// Converting before taking the date puts a UTC instant on the user's own day: 22:30 UTC is already
// the next day at UTC+3:30.
QDate localDate(const QDateTime& instant)
{
  return instant.toLocalTime().date();
}

QDateTime localMidnight(QDate date)
{
  return QDateTime(date, QTime(0, 0), Qt::LocalTime);
}

CalendarDate gregorianParts(QDate date)
{
  return {date.year(), date.month(), date.day()};
}

} // namespace

AppCalendar::AppCalendar(CalendarKind kind, QString language, int hijriOffset)
    : kind_(kind)
    , language_(std::move(language))
    , hijriOffset_(hijriOffset)
{}

AppCalendar AppCalendar::fromPreferences(const Preferences& p)
{
  return AppCalendar(p.calendar, p.language, p.hijriOffset);
}

CalendarDate AppCalendar::parts(const QDateTime& instant) const
{
  switch (kind_) {
  case CalendarKind::shamsi:
    if (const auto d = jalali::fromGregorian(localDate(instant)))
      return *d;
    throw CalendarError("date outside the Solar Hijri range");
  case CalendarKind::gregorian:
    return gregorianParts(localDate(instant));
  case CalendarKind::hijri:
    // The correction moves the instant before the lookup: with an offset of -1, 10 March gets the
    // Hijri date the table has for 9 March. Close to the table's ends the shift alone can push a
    // date out of range.
    if (const auto d = ummalqura::fromGregorian(
            localDate(instant.addSecs(qint64(hijriOffset_) * kDaySeconds))))
      return *d;
    throw CalendarError("date outside the Umm al-Qura table");
  }
  throw CalendarError("unknown calendar");
}

// The kind is returned with the parts because it can differ from `kind_` after the fallback; month
// names and years must be chosen by the returned one.
std::pair<CalendarDate, CalendarKind> AppCalendar::shownParts(const QDateTime& instant) const
{
  try {
    return {parts(instant), kind_};
  } catch (const CalendarError&) {
    return {gregorianParts(localDate(instant)), CalendarKind::gregorian};
  }
}

QString AppCalendar::digits(const QString& text) const
{
  return isFa() ? persianDigits(text) : text;
}

// Takes the kind as an argument so that a date which fell back to Gregorian gets a Gregorian month
// name.
QString AppCalendar::monthNameOf(CalendarKind kind, int month) const
{
  // Checked before the table is indexed with `month - 1`.
  if (month < 1 || month > 12)
    throw CalendarError("month out of range: " + std::to_string(month));
  const Names* names = nullptr;
  switch (kind) {
  case CalendarKind::shamsi:
    names = isFa() ? &kShamsiFa : &kShamsiEn;
    break;
  case CalendarKind::gregorian:
    names = isFa() ? &kGregorianFa : &kGregorianEn;
    break;
  case CalendarKind::hijri:
    names = isFa() ? &kHijriFa : &kHijriEn;
    break;
  }
  return QString::fromUtf8((*names)[std::size_t(month - 1)]);
}

QString AppCalendar::monthName(int month) const
{
  return monthNameOf(kind_, month);
}

QString AppCalendar::date(const QDateTime& instant) const
{
  const auto [d, kind] = shownParts(instant);
  return digits(QStringLiteral("%1 %2 %3").arg(d.day).arg(monthNameOf(kind, d.month)).arg(d.year));
}

// The year break is that of the calendar shown. In Solar Hijri, 19 March 2024 read on 21 March
// 2024 gets its year, since the two lie in 1402 and 1403; in Gregorian it does not.
QString AppCalendar::shortDate(const QDateTime& instant, const QDateTime& now) const
{
  const auto [d, kind] = shownParts(instant);
  QString text = QStringLiteral("%1 %2").arg(d.day).arg(monthNameOf(kind, d.month));
  // The year of `now` in the same calendar as the date shown.
  const int nowYear =
      kind == kind_ ? shownParts(now).first.year : gregorianParts(localDate(now)).year;
  if (d.year != nowYear)
    text += QStringLiteral(" %1").arg(d.year);
  return digits(text);
}

QString AppCalendar::time(const QDateTime& instant) const
{
  return digits(instant.toLocalTime().time().toString(QStringLiteral("HH:mm")));
}

QString AppCalendar::listStamp(const QDateTime& instant, const QString& yesterday,
                               const QDateTime& now) const
{
  // Only the day counts, not the order of the two instants: a time later today still shows as a
  // time, and one from tomorrow goes on to `shortDate`.
  if (sameDay(instant, now))
    return time(instant);
  if (sameDay(instant, now.addSecs(-kDaySeconds)))
    return yesterday;
  return shortDate(instant, now);
}

bool AppCalendar::sameDay(const QDateTime& a, const QDateTime& b)
{
  return localDate(a) == localDate(b);
}

QDateTime AppCalendar::dayStart(int year, int month, int day) const
{
  switch (kind_) {
  case CalendarKind::shamsi:
    return localMidnight(jalali::toGregorian({year, month, day}));
  case CalendarKind::gregorian: {
    const QDate date(year, month, day);
    // QDate reports 30 February as invalid instead of throwing, so the check is made here; the
    // other two converters throw by themselves.
    if (!date.isValid())
      throw CalendarError("no such Gregorian date");
    return localMidnight(date);
  }
  case CalendarKind::hijri: {
    const QDateTime start = localMidnight(ummalqura::toGregorian({year, month, day}));
    // Takes off the offset that `parts` adds. With an offset of 1, `parts` reads 10 March as the
    // table's 11 March, so the Hijri date the table puts on 11 March starts on 10 March.
    return localMidnight(localDate(start.addSecs(-qint64(hijriOffset_) * kDaySeconds)));
  }
  }
  throw CalendarError("unknown calendar");
}

int AppCalendar::monthLength(int year, int month) const
{
  switch (kind_) {
  case CalendarKind::shamsi:
    return jalali::monthLength(year, month);
  case CalendarKind::gregorian: {
    // The first day stands for the whole month: it is invalid for a month outside 1-12 and for
    // year 0, which QDate does not have.
    const QDate first(year, month, 1);
    if (!first.isValid())
      throw CalendarError("no such Gregorian month");
    return first.daysInMonth();
  }
  case CalendarKind::hijri:
    // The Hijri offset plays no part, as it moves both ends of a month alike.
    return ummalqura::monthLength(year, month);
  }
  throw CalendarError("unknown calendar");
}

QString AppCalendar::monthTitle(int year, int month) const
{
  return digits(QStringLiteral("%1 %2").arg(monthName(month)).arg(year));
}

QString AppCalendar::number(const QVariant& value) const
{
  // QVariant's plain text has no grouping marks, so 12345 stays "12345" before its digits are
  // changed.
  return digits(value.toString());
}

QStringList AppCalendar::weekdayLetters() const
{
  // The order must agree with `firstWeekday`. Persian starts on Saturday even with the Gregorian
  // calendar; in other languages only the Gregorian calendar starts on Sunday.
  if (isFa())
    return {u"ش"_s, u"ی"_s, u"د"_s, u"س"_s, u"چ"_s, u"پ"_s, u"ج"_s};
  if (kind_ == CalendarKind::gregorian)
    return {u"S"_s, u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s};
  return {u"S"_s, u"S"_s, u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s};
}

int AppCalendar::firstWeekday() const
{
  return !isFa() && kind_ == CalendarKind::gregorian ? 7 : 6;
}

CalendarState::CalendarState(PreferencesNotifier& preferences, QObject* parent)
    : QObject(parent)
    , value_(AppCalendar::fromPreferences(preferences.state()))
{
  // With `this` as context the connection ends with this object. The captured reference is to the
  // sender, which exists while its signal is being delivered.
  connect(&preferences, &PreferencesNotifier::changed, this, [this, &preferences] {
    const AppCalendar next = AppCalendar::fromPreferences(preferences.state());
    // A preferences change that leaves calendar, language and offset as they were stops here, so
    // views are not refreshed for nothing.
    if (next == value_)
      return;
    value_ = next;
    emit changed();
  });
}

std::optional<QString> lastSeenText(const AppCalendar& calendar, const QVariant& value,
                                    const QDateTime& now)
{
  if (value.typeId() != QMetaType::QString)
    return std::nullopt;
  // Qt reads a text without a zone as local time, and one ending in "Z" as UTC.
  const QDateTime seen = QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
  if (!seen.isValid())
    return std::nullopt;
  const qint64 minutes = seen.msecsTo(now) / 60'000; // towards zero
  const bool fa = calendar.isFa();
  // A time ahead of `now` gives zero or a negative count, so it also reads as just now, however
  // far ahead it is.
  if (minutes < 1)
    return fa ? u"آخرین فعالیت: لحظاتی پیش"_s : u"Last active just now"_s;
  const QString m = calendar.number(minutes);
  // Minutes win over the day: 23:30 seen at 00:15 is "45 minutes ago", while at 00:45 it is 75
  // minutes old and becomes yesterday at 23:30.
  if (minutes < 60)
    return fa ? u"آخرین فعالیت: "_s + m + u" دقیقه پیش"_s
              : u"Last active "_s + m + u" minutes ago"_s;
  const QString time = calendar.time(seen);
  if (AppCalendar::sameDay(seen, now))
    return fa ? u"آخرین فعالیت: امروز ساعت "_s + time : u"Last active today at "_s + time;
  if (AppCalendar::sameDay(seen, now.addSecs(-kDaySeconds)))
    return fa ? u"آخرین فعالیت: دیروز ساعت "_s + time : u"Last active yesterday at "_s + time;
  const QString date = calendar.shortDate(seen, now);
  return fa ? u"آخرین فعالیت: "_s + date + u" "_s + time : u"Last active "_s + date + u" "_s + time;
}

const Provider<CalendarState> calendarProvider{
    [](Scope& scope) { return std::make_unique<CalendarState>(scope.read(preferencesProvider)); },
    "calendar"};

} // namespace quorel
