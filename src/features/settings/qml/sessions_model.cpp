/*
 * Reads the account's sessions, splits them into this device and the others, and turns them into
 * rows and detail sheets. Everything shown comes from one path: load() fills records_, and
 * rebuild() derives lists_, otherKeys_ and the rows from it, so a calendar or language change
 * rebuilds without asking the server. Row keys lead back to records through recordOf(), which
 * details() and end() share. Ending sessions never edits the list by hand; it calls load() again
 * and shows what the server then answers.
 */
#include "features/settings/qml/sessions_model.h"

#include "account/session_notifier.h"
#include "base/clock.h"
#include "chat/api/account_api.h"
#include "l10n/app_calendar.h"
#include "l10n/s.h"
#include "l10n/text_direction.h"
#include "net/api_error.h"

#include <QColor>
#include <QHash>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

enum SessionsLane
{
  // load() names no lane when it calls run(), while read() asks for the current call of this one,
  // so the value has to stay equal to the lane run() uses by default.
  kSessionsLoadLane = 0,
  kSessionsEndLane = 1,
  kSessionsEndAllLane = 2,
};

QString sessionIdOf(const QJsonObject& record)
{
  return settings::sessionText(record, "id"_L1);
}

/// This device's record has no system yet: the server has not heard its description.
bool lacksSystem(const QList<QJsonObject>& records)
{
  for (const QJsonObject& r : records) {
    const QJsonValue current = r.value("current"_L1);
    if (current.isBool() && current.toBool() && settings::sessionText(r, "system"_L1).isEmpty())
      return true;
  }
  return false;
}

} // namespace

SessionsModel::SessionsModel(QObject* parent)
    : ScreenModel(parent)
    , others_(new PageRowsModel(this))
{}

void SessionsModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // The dates follow the user's calendar and the titles the language.
  connect(&scope.read(calendarProvider), &CalendarState::changed, this, &SessionsModel::rebuild);
  connect(&scope.read(languageProvider), &Language::changed, this, &SessionsModel::rebuild);
  load();
}

QCoro::Task<QList<QJsonObject>> SessionsModel::read()
{
  // Runs inside run(): the call is current now; after each await it is asked again before
  // anything of the model is touched.
  const Call call = currentCall(kSessionsLoadLane);
  AccountApi* account = scope_.read(accountApiProvider);
  if (!account)
    throw ApiError::connection(u"signed out"_s);
  QPointer<QObject> owner(this);
  QList<QJsonObject> records = co_await account->sessions(owner);
  // The first list is the answer when this device's system is known, and also when the call is no
  // longer current, since renewing tokens for a dropped read would serve nobody.
  if (!lacksSystem(records) || !call.current())
    co_return records;
  SessionNotifier* notifier = scope_.read(sessionProvider);
  if (!notifier)
    throw ApiError::connection(u"signed out"_s);
  const std::optional<Session> renewed = co_await notifier->refresh();
  if (!renewed)
    throw ApiError::connection(u"signed out"_s);
  if (!call.current())
    co_return records; // dropped: the page closed or a newer read runs
  // Asked for again rather than kept from before the awaits: the account may have signed out while
  // the tokens were renewed.
  account = scope_.read(accountApiProvider);
  if (!account)
    throw ApiError::connection(u"signed out"_s);
  // The second list is returned unchecked, so one load renews at most once, even if the system is
  // still missing.
  co_return co_await account->sessions(owner);
}

void SessionsModel::load()
{
  if (!scope_)
    return;
  run([this] { return read(); },
      [this](QList<QJsonObject> records) {
        records_ = std::move(records);
        rebuild();
      },
      {.busy = false, .failed = [this](const std::exception&) {
         // An empty page, not an error: leaving and coming back reads again.
         records_ = QList<QJsonObject>();
         rebuild();
       }});
}

void SessionsModel::rebuild()
{
  // Before the first answer records_ holds nothing, so a language or calendar change builds an
  // empty list here while loaded() stays false.
  lists_ = settings::splitSessions(records_.value_or(QList<QJsonObject>()));
  const S* s = language();
  Scope* scope = scope_.get();
  QList<PageRow> rows;
  // otherKeys_ is refilled in step with lists_.others, one key per record at the same index;
  // recordOf() relies on that, so no record may be skipped in the loop.
  otherKeys_.clear();
  QHash<QString, int> seen;
  for (const QJsonObject& r : std::as_const(lists_.others)) {
    // Rows are known by the session's id; a repeated or missing one by its occurrence too.
    const QString id = sessionIdOf(r);
    // Counts earlier uses of the same id. Ids "a", "a", "" and "" give the keys "a", "a#1", "#0"
    // and "#1": the first "a" stays plain, while an empty id takes its number from the start so
    // that no key is empty.
    const int n = seen[id]++;
    const QString key = n == 0 && !id.isEmpty() ? id : id + u'#' + QString::number(n);
    otherKeys_ << key;
    const settings::DeviceLook look = settings::deviceLook(settings::sessionText(r, "os"_L1));
    QString date;
    // A record without a readable time keeps an empty date and still gets its row.
    if (const std::optional<QDateTime> seenAt = settings::sessionTime(r, "last_seen_at"_L1);
        seenAt && scope)
      date = scope->read(calendarProvider)
                 .value()
                 .shortDate(*seenAt, scope->read(clockProvider).now());
    rows.append({.key = key,
                 .title = s ? ltrIsolate(settings::sessionTitle(r, *s)) : QString(),
                 .subtitle = ltrIsolate(settings::sessionSubtitle(r)),
                 .icon = look.icon,
                 .color = QColor::fromRgba(look.color),
                 .avatar = {},
                 .trailing = date});
  }
  // The rows are replaced before changed() goes out, so a view that rereads the properties finds
  // them matching the same read.
  others_->setRows(rows);
  emit changed();
}

QVariantMap SessionsModel::currentRow() const
{
  const S* s = language();
  if (!lists_.current || !s)
    return {};
  const QJsonObject& r = *lists_.current;
  const settings::DeviceLook look = settings::deviceLook(settings::sessionText(r, "os"_L1));
  return {{u"key"_s, QString::fromUtf16(kCurrentKey)},
          {u"title"_s, ltrIsolate(settings::sessionTitle(r, *s))},
          {u"subtitle"_s, ltrIsolate(settings::sessionSubtitle(r))},
          {u"icon"_s, look.icon},
          {u"color"_s, QColor::fromRgba(look.color)},
          {u"trailing"_s, s->t(u"Online"_s, u"آنلاین"_s)}};
}

// The pointer leads into lists_ and holds only until the next rebuild(), so callers copy what they
// need before anything asynchronous starts. Null means no row has the key, as when a sheet's row
// vanished in a reload.
const QJsonObject* SessionsModel::recordOf(const QString& key) const
{
  if (key == QStringView(kCurrentKey))
    return lists_.current ? &*lists_.current : nullptr;
  const qsizetype at = otherKeys_.indexOf(key);
  return at >= 0 ? &lists_.others.at(at) : nullptr;
}

QVariantMap SessionsModel::details(const QString& key) const
{
  const QJsonObject* r = recordOf(key);
  const S* s = language();
  Scope* scope = scope_.get();
  if (!r || !s || !scope)
    return {};
  const bool current = key == QStringView(kCurrentKey);
  const settings::DeviceLook look = settings::deviceLook(settings::sessionText(*r, "os"_L1));
  QVariantList rows;
  // The sheet is a snapshot of maps: it holds nothing of the record, so a later reload neither
  // changes nor breaks a sheet that is open.
  for (const settings::SessionDetail& d : settings::sessionDetails(
           *r, *s, scope->read(calendarProvider).value(), scope->read(clockProvider).now()))
    rows << QVariantMap{
        {u"key"_s, d.key},
        {u"label"_s, d.label},
        {u"icon"_s, d.icon},
        // Addresses and names read left to right; a date in the user's
        // language keeps its own direction.
        {u"value"_s, d.key == u"created" || d.key == u"seen" ? d.value : ltrIsolate(d.value)}};
  return {{u"key"_s, key},
          {u"title"_s, ltrIsolate(settings::sessionTitle(*r, *s))},
          {u"subtitle"_s, current ? s->t(u"This device"_s, u"این دستگاه"_s)
                                  : settings::osName(settings::sessionText(*r, "os"_L1))},
          {u"icon"_s, look.icon},
          {u"color"_s, QColor::fromRgba(look.color)},
          {u"current"_s, current},
          {u"rows"_s, rows}};
}

void SessionsModel::end(const QString& key)
{
  const QJsonObject* r = recordOf(key);
  AccountApi* account = scope_.read(accountApiProvider);
  if (!r || key == QStringView(kCurrentKey) || !account)
    return;
  // Copied out of the record, which a reload may replace while the request is under way. A row
  // without an id can be shown but not ended, as the server is told which session by id alone.
  const QString id = sessionIdOf(*r);
  if (id.isEmpty())
    return;
  run([account, id, owner = QPointer<QObject>(this)] { return account->endSession(id, owner); },
      [this] { load(); },
      // Nothing looks ended when the end failed: the list stays as it was.
      {.busy = false, .failed = [](const std::exception&) {}, .lane = kSessionsEndLane});
}

// The ids come by value so that the coroutine owns them across its awaits. Each request waits for
// the one before it, and the account is looked up anew each round, so a closed page or a sign-out
// stops the loop before the next request.
QCoro::Task<> SessionsModel::endAll(QStringList ids)
{
  const Call call = currentCall(kSessionsEndAllLane);
  QPointer<QObject> owner(this);
  for (const QString& id : std::as_const(ids)) {
    if (!call.current())
      co_return;
    AccountApi* account = scope_.read(accountApiProvider);
    if (!account)
      co_return;
    try {
      co_await account->endSession(id, owner);
    } catch (const ApiError& e) {
      // A cancelled call ends the whole loop instead of counting as one skipped session. Errors of
      // other types than ApiError also leave it, and end up in the failure handler of endOthers().
      if (e.isCancelled())
        throw;
      // One that could not be ended is skipped; the reload shows it still there.
    }
  }
}

void SessionsModel::endOthers()
{
  if (endingOthers_ || !scope_)
    return;
  // The ids are fixed before the first request: a session that appears while the loop runs is not
  // ended by it.
  QStringList ids;
  for (const QJsonObject& r : std::as_const(lists_.others)) {
    if (const QString id = sessionIdOf(r); !id.isEmpty())
      ids << id;
  }
  endingOthers_ = true;
  emit changed();
  // Success and failure finish alike, as some sessions may be gone in either case. The flag is
  // cleared without a signal of its own; the changed() from the rebuild() after the reload tells
  // the view.
  const auto finish = [this] {
    endingOthers_ = false;
    load();
  };
  run([this, ids] { return endAll(ids); }, finish,
      {.busy = false,
       .failed = [finish](const std::exception&) { finish(); },
       .cancelled = [this] { endingOthers_ = false; },
       .lane = kSessionsEndAllLane});
}

} // namespace quorel
