/*
 * Bridges QML to the plain business functions: it turns script values into JSON, strings and
 * numbers into typed arguments, and results back into variants that bindings can read. Text
 * methods build the strings for the language passed in, so a binding re-evaluates with it, while
 * the methods that open sheets or menus read the current language from the scope. Those return a
 * NavReply at once and the answer arrives through it later; picking a guild runs as a coroutine
 * that outlives the call. Hours come from one clock read per call, in the system time zone.
 */
#include "features/business/qml/business_object.h"

#include "base/clock.h"
#include "base/qml_scope.h"
#include "base/shared_result.h"
#include "features/business/guild_tree.h"
#include "features/business/hours_status.h"
#include "features/business/rating.h"
#include "kit/layout_rules.h"
#include "kit/qml/nav_object.h"
#include "l10n/language.h"
#include "l10n/s.h"

#include <QJSEngine>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonValue>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// A value from QML (a script array or object, or a JSON value handed through) as JSON.
QJsonValue jsonOf(const QVariant& value)
{
  // A script array or object arrives wrapped in a QJSValue; toVariant unwraps it into plain lists
  // and maps, which fromVariant can turn into JSON.
  if (value.metaType() == QMetaType::fromType<QJSValue>())
    return QJsonValue::fromVariant(value.value<QJSValue>().toVariant());
  return QJsonValue::fromVariant(value);
}

business::WeekHours weekOf(const QVariant& hours)
{
  return business::readWeekHours(jsonOf(hours));
}

/// The shifts of a list of {from, to} in the order given, without the unreadable ones.
QList<business::Shift> shiftsOf(const QVariant& shifts)
{
  // Read as the shifts of a day of their own.
  const QJsonArray day{QJsonObject{{u"day"_s, 0}, {u"shifts"_s, jsonOf(shifts)}}};
  // The 0 only has to match the day number written into the wrapper above; it says nothing about
  // the real weekday of these shifts.
  return business::dayShifts(day, 0);
}

// QML numbers are doubles, and casting one outside the range of qint64 is undefined. NaN and
// infinities become 0, huge values stop at 9e18, just inside the range, and fractions are cut
// towards zero: 2.9 gives 2.
qint64 countOf(double value)
{
  return std::isfinite(value) ? qint64(std::clamp(value, -9e18, 9e18)) : 0;
}

/// The key of the option chosen in an action sheet of `options` opened from `context`, or none
/// when it was dismissed (or the window went meanwhile).
QCoro::Task<std::optional<QString>> askActions(QPointer<NavObject> nav, QPointer<QJSEngine> engine,
                                               QPointer<QQuickItem> context,
                                               QList<ActionOption> options)
{
  // The pointers are guarded because a second menu may open long after the first, when the view or
  // the engine is already gone.
  if (!nav || !engine || !context)
    co_return std::nullopt;
  QJSValue list = engine->newArray(quint32(options.size()));
  for (qsizetype i = 0; i < options.size(); ++i) {
    QJSValue entry = engine->newObject();
    entry.setProperty(u"label"_s, options[i].label);
    // The option's key travels as the entry's id, and the reply's result is read back as that key.
    entry.setProperty(u"id"_s, options[i].key());
    entry.setProperty(u"submenu"_s, options[i].submenu);
    list.setProperty(quint32(i), entry);
  }
  QPointer<NavReply> reply = nav->showActions(context, list);
  auto answer = std::make_shared<SharedResult<QVariant>>();
  QObject::connect(reply.data(), &NavReply::done, reply.data(),
                   [answer](const QVariant& result) { answer->setValue(result); });
  // A reply deleted without an answer still resumes the wait below, with an invalid value that
  // counts as dismissed. The lambda shares ownership of the result, so it may outlive this
  // coroutine's frame.
  QObject::connect(reply.data(), &QObject::destroyed, [answer] { answer->setValue(QVariant()); });
  SharedResult<QVariant>::Awaiter waiting{answer};
  const QVariant result = co_await waiting;
  if (!result.isValid() || result.isNull())
    co_return std::nullopt;
  co_return result.toString();
}

// Arguments are taken by value or as guarded pointers because the caller returns at the first
// suspension, while the menus are still open.
QCoro::Task<> answerGuild(QPointer<NavObject> nav, QPointer<QJSEngine> engine,
                          QPointer<QQuickItem> context, bool fa, QJsonArray guilds,
                          QPointer<NavReply> reply)
{
  business::GuildMenu menu = [nav, engine, context](QList<ActionOption> options) {
    return askActions(nav, engine, context, std::move(options));
  };
  // The view that asked may go while a menu is open.
  auto shown = [context] { return context && context->window(); };
  auto picking = business::pickGuild(std::move(menu), std::move(shown), fa, std::move(guilds));
  const std::optional<business::GuildChoice> type = co_await picking;
  // The reply belongs to the BusinessObject and can be deleted during the wait; then nobody is
  // left to answer.
  if (!reply)
    co_return;
  if (!type) {
    reply->finish(QVariant());
    co_return;
  }
  reply->finish(QVariantMap{{u"id"_s, type->id}, {u"name"_s, type->name}});
}

} // namespace

// The scope is kept by reference and must outlive this object; the engine is a guarded pointer
// that turns null when the engine is destroyed.
BusinessObject::BusinessObject(Scope& scope, QJSEngine* engine, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , engine_(engine)
{}

BusinessObject* BusinessObject::create(QQmlEngine* engine, QJSEngine*)
{
  return new BusinessObject(scopeOf(engine), engine);
}

// The single source of the instant for every method here that depends on time, so they all follow
// the scope's clock.
QDateTime BusinessObject::now() const
{
  return scope_.read(clockProvider).now();
}

QVariant BusinessObject::hoursStatus(const QString& language, const QVariant& hours) const
{
  const std::unique_ptr<S> s = sForLanguage(language);
  const std::optional<business::HoursStatus> status =
      business::hoursStatus(*s, weekOf(hours), now(), QTimeZone::systemTimeZone());
  // An empty variant reaches QML as undefined, so a view can test the status itself before reading
  // open or text.
  if (!status)
    return {};
  return QVariantMap{{u"open"_s, status->open}, {u"text"_s, status->text}};
}

QString BusinessObject::hoursSummary(const QString& language, const QVariant& hours) const
{
  const std::unique_ptr<S> s = sForLanguage(language);
  return business::hoursSummary(*s, weekOf(hours), now(), QTimeZone::systemTimeZone());
}

QString BusinessObject::shiftsText(const QString& language, const QVariant& shifts) const
{
  const std::unique_ptr<S> s = sForLanguage(language);
  return business::shiftsText(*s, shiftsOf(shifts));
}

bool BusinessObject::allDayShifts(const QVariant& shifts) const
{
  return business::allDayShifts(shiftsOf(shifts));
}

int BusinessObject::todayIndex() const
{
  return business::todayIndex(now(), QTimeZone::systemTimeZone());
}

// The temporary strings object lives until the end of the full expression, long enough for the
// list to be built.
QStringList BusinessObject::weekDays(const QString& language) const
{
  return business::weekDays(*sForLanguage(language));
}

NavReply* BusinessObject::showHoursSheet(QQuickItem* context, const QVariant& hours,
                                         const QVariant& status)
{
  // The language, the day names and today are taken now; the sheet keeps them while it is open.
  const S& s = scope_.read(languageProvider).s();
  QVariantList rows;
  for (const business::WeekRow& row :
       business::weekRows(s, weekOf(hours), now(), QTimeZone::systemTimeZone()))
    rows.append(QVariantMap{{u"day"_s, row.day},
                            {u"name"_s, row.name},
                            {u"hours"_s, row.hours},
                            {u"today"_s, row.today},
                            {u"closed"_s, row.closed}});
  // The status is shown as the caller passed it, not worked out again; an undefined one becomes an
  // empty object, giving open false and an empty text.
  const QJsonObject shown = jsonOf(status).toObject();
  return businessSheet(
      context, QUrl(u"qrc:/Quorel/Features/Business/HoursSheet.qml"_s),
      {{u"properties"_s, QVariantMap{{u"rows"_s, rows},
                                     {u"open"_s, shown.value("open"_L1).toBool()},
                                     {u"statusText"_s, shown.value("text"_L1).toString()}}}});
}

NavReply* BusinessObject::businessSheet(QQuickItem* context, const QVariant& content,
                                        const QVariantMap& options)
{
  NavObject& nav = scope_.read(navObjectProvider);
  // The width of the window that holds the context decides between dialog and sheet; without one,
  // the navigation object's own width does.
  const qreal width = context && context->window() ? context->window()->width() : nav.windowWidth();
  const QVariantMap properties = options.value(u"properties"_s).toMap();
  // The dialog is a fixed file that loads the content itself, so content and properties go in one
  // level deeper than for the sheet. Other keys of options are not read.
  if (isWide(width))
    return nav.showDialog(context, QUrl(u"qrc:/Quorel/Features/Business/BusinessDialog.qml"_s),
                          {{u"properties"_s, QVariantMap{{u"content"_s, content},
                                                         {u"contentProperties"_s, properties}}}});
  return nav.showSheet(context, content, {{u"properties"_s, properties}});
}

NavReply* BusinessObject::pickGuild(QQuickItem* context, const QVariant& guilds)
{
  auto* reply = new NavReply(engine_, this);
  // C++ ownership keeps the script garbage collector from deleting the reply while the menus are
  // open.
  QJSEngine::setObjectOwnership(reply, QJSEngine::CppOwnership);
  const bool fa = scope_.read(languageProvider).isFa();
  // Not awaited: the coroutine runs on by itself and finishes the reply later.
  answerGuild(&scope_.read(navObjectProvider), engine_, context, fa, jsonOf(guilds).toArray(),
              reply);
  return reply;
}

QString BusinessObject::ratingText(const QString& language, double rating) const
{
  return business::ratingText(*sForLanguage(language), rating);
}

QString BusinessObject::starsLabel(const QString& language, double rating) const
{
  return business::starsLabel(*sForLanguage(language), rating);
}

double BusinessObject::starFraction(double rating, int index) const
{
  return business::starFraction(rating, index);
}

QRectF BusinessObject::starClip(double fraction, bool rightToLeft, qreal width, qreal height) const
{
  return business::starClip(fraction, rightToLeft, QSizeF(width, height));
}

// Counts are cut to whole numbers first, so 0.5 ratings and no reviews hide the line.
bool BusinessObject::ratingLineShown(double ratings, double reviews) const
{
  return business::ratingLineShown(countOf(ratings), countOf(reviews));
}

QString BusinessObject::ratingCountText(const QString& language, double ratings,
                                        double reviews) const
{
  return business::ratingCountText(*sForLanguage(language), countOf(ratings), countOf(reviews));
}

} // namespace quorel
