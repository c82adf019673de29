/*
 * Turns typed text and filters into server searches and their replies into list rows. The pure
 * functions in chat compute day bounds, menu entries and rows; the view model holds the query,
 * author and range, and changes to them lead to search(), typed text by way of the pause timer.
 * Replies come back through setResults(), which rebuilds the rows and asks the opener for sealed
 * bodies; once some are open, the same reply is drawn again. attach() has to run first, because it
 * supplies the scope and the timer.
 */
#include "features/chat/search_panel.h"

#include "account/session.h"
#include "base/clock.h"
#include "chat/api/members_api.h"
#include "chat/api/messages_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "chat/sealed_bodies.h"
#include "chat/sealed_opener.h"
#include "chat/secret/secret.h"
#include "l10n/app_calendar.h"
#include "l10n/s.h"

#include <QJsonArray>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorel {

namespace chat {

bool searchWanted(const QString& query, bool author, bool range)
{
  // Trimming counts only for this test: " a " has one character left and is not searched on its
  // own, yet search() sends a longer query untrimmed.
  return query.trimmed().size() >= 2 || author || range;
}

QDateTime localMidnight(const QDate& day)
{
  return day.startOfDay(Qt::LocalTime);
}

DayBounds lastDays(const QDate& today, int days)
{
  // Today counts as one of the days, hence days - 1. With today 10 March and 7 days the range runs
  // from 4 March 00:00 up to, but not including, 11 March 00:00.
  return {localMidnight(today.addDays(-(days - 1))), localMidnight(today.addDays(1))};
}

DayBounds oneDay(const QDate& day)
{
  return {localMidnight(day), localMidnight(day.addDays(1))};
}

QDate localDate(const QDateTime& instant)
{
  return instant.toLocalTime().date();
}

QList<RangeEntry> rangeEntries(const S& s)
{
  QList<RangeEntry> entries{{u"today"_s, s.t(u"Today"_s, u"امروز"_s), u"today"_s}};
  for (const int n : {7, 30, 90}) {
    const QString count = s.count(n);
    // The id is the day count itself, which rangeDays() turns back into a number; a count added
    // here must be added there too, or chooseRange() ignores it.
    entries.append({QString::number(n),
                    s.t(u"Last "_s + count + u" days"_s, count + u" روز اخیر"_s), u"date_range"_s});
  }
  entries.append({u"day"_s, s.t(u"A specific day…"_s, u"یک روز مشخص…"_s), u"edit_calendar"_s});
  return entries;
}

int rangeDays(const QString& id)
{
  if (id == u"today")
    return 1;
  if (id == u"7" || id == u"30" || id == u"90")
    return id.toInt();
  return 0;
}

QList<QJsonObject> searchMessages(const QList<QJsonObject>& reply)
{
  QList<QJsonObject> out;
  for (const QJsonObject& element : reply) {
    const QJsonValue message = element.value("message"_L1);
    if (message.isObject())
      out.append(message.toObject());
  }
  return out;
}

QList<SearchMember> searchMembers(const QList<MemberRecord>& members,
                                  const std::function<QString(const QString&)>& absolute)
{
  QList<SearchMember> out;
  out.reserve(members.size());
  for (const MemberRecord& member : members) {
    const QString avatar = member.record.value("avatar_url"_L1).toString();
    out.append({.userId = member.userId,
                .name = member.record.value("display_name"_L1).toString(),
                .avatar = avatar.isEmpty() || !absolute ? avatar : absolute(avatar)});
  }
  return out;
}

QList<SearchRow> searchRows(const QList<QJsonObject>& messages, const AppCalendar* calendar,
                            const QDateTime& now, const SealedBodies* sealed)
{
  QList<SearchRow> out;
  out.reserve(messages.size());
  KeyOccurrences<qint64> occurrences;
  for (const QJsonObject& m : messages) {
    SearchRow row;
    row.seq = m.value("seq"_L1).toInteger();
    // Keys must differ even when a seq repeats: two messages with seq 12 get (12, 0) and (12, 1).
    // A message without a seq reads as 0 and is told apart the same way.
    row.key = {row.seq, occurrences.next(row.seq)};
    row.author = m.value("author_name"_L1).toString();
    row.body = shownBody(sealed, m.value("room_id"_L1).toInteger(), m.value("body"_L1).toString());
    // A message without a readable time shows none.
    const QDateTime at = parseIsoInstant(m.value("created_at"_L1).toString());
    if (at.isValid() && calendar)
      row.time = calendar->shortDate(at, now) + u' ' + calendar->time(at);
    for (const QJsonValue a : m.value("attachments"_L1).toArray()) {
      const QJsonObject o = a.toObject();
      const QString mime = o.value("mime"_L1).toString();
      row.attachments.append(QVariantMap{
          {u"mime"_s, mime},
          {u"name"_s, o.value("name"_L1).toString()},
          {u"media"_s, mime.startsWith(u"image/"_s) || mime.startsWith(u"video/"_s)},
      });
    }
    out.append(std::move(row));
  }
  return out;
}

} // namespace chat

SearchResultsModel::SearchResultsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &chat::SearchRow::key,
            {{SeqRole, "seq", [](const chat::SearchRow& r) { return r.seq; }},
             {AuthorRole, "author", [](const chat::SearchRow& r) { return r.author; }},
             {BodyRole, "body", [](const chat::SearchRow& r) { return r.body; }},
             {TimeRole, "time", [](const chat::SearchRow& r) { return r.time; }},
             {AttachmentsRole, "attachments",
              [](const chat::SearchRow& r) { return QVariant(r.attachments); }}})
{}

namespace {

// Searches replace each other; the member load for the author sheet runs beside them.
constexpr int kSearchLane = 0;
constexpr int kMembersLane = 1;

} // namespace

SearchPanelModel::SearchPanelModel(QObject* parent)
    : ScreenModel(parent)
    , opener_(std::make_unique<SealedOpener>())
{
  // Draws the reply already held once more, without a new request. results_ is copied into the
  // by-value parameter, so moving that parameter back into results_ loses nothing.
  connect(opener_.get(), &SealedOpener::opened, this, [this] { setResults(results_); });
}

SearchPanelModel::~SearchPanelModel() = default;

void SearchPanelModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // Created before the initial query is handled, as typed() starts the pause only when a timer
  // exists.
  timer_ = scope.read(clockProvider).createTimer();
  timer_->setSingleShot(true);
  connect(timer_.get(), &ClockTimer::timeout, this, &SearchPanelModel::search);
  // The initial query is searched as if it had just been typed.
  if (!started_) {
    // A later attach() must not put the initial query over what has been typed since.
    started_ = true;
    if (!initial_.isEmpty())
      typed(initial_);
  }
}

void SearchPanelModel::setRoom(qint64 room)
{
  if (room_ == room)
    return;
  // No search starts here; the next one reads the room.
  room_ = room;
  emit inputChanged();
}

void SearchPanelModel::setInitial(const QString& initial)
{
  if (initial_ == initial)
    return;
  initial_ = initial;
  emit inputChanged();
}

QDateTime SearchPanelModel::now() const
{
  const Clock* clock = scope_.read(clockProvider);
  return clock ? clock->now() : QDateTime::currentDateTimeUtc();
}

QDateTime SearchPanelModel::today() const
{
  return chat::localMidnight(chat::localDate(now()));
}

QVariant SearchPanelModel::pickerStart() const
{
  return from_ ? QVariant(*from_) : QVariant();
}

void SearchPanelModel::typed(const QString& text)
{
  query_ = text;
  emit stateChanged();
  // Only the text that stands still for the pause is searched.
  if (timer_)
    timer_->start(chat::kSearchPauseMs);
}

void SearchPanelModel::search()
{
  // The start alone stands for the range, since setRange() and clearRange() change both bounds
  // together.
  if (!chat::searchWanted(query_, author_.has_value(), from_.has_value())) {
    // A search still out would fill the area again: it is dropped.
    supersede(kSearchLane);
    // No value blanks the area, while an empty list would read as nothing found.
    setResults(std::nullopt);
    return;
  }
  MessagesApi* api = scope_.read(messagesApiProvider);
  if (!api || room_ <= 0)
    return;
  // Sent as typed, white space included.
  const MessageSearch filter{.room = room_, .author = author_, .from = from_, .to = to_};
  // The request works on copies of the query and filter, so typing on while it is out does not
  // alter it. A failure gives an empty list, not a missing one, so nothingFound() becomes true
  // instead of blank().
  run([api, query = query_, filter,
       owner = QPointer<QObject>(this)] { return api->search(query, filter, owner); },
      [this](const QList<QJsonObject>& reply) { setResults(chat::searchMessages(reply)); },
      {.busy = true,
       .failed = [this](const std::exception&) { setResults(QList<QJsonObject>()); },
       .lane = kSearchLane});
}

void SearchPanelModel::setResults(std::optional<QList<QJsonObject>> messages)
{
  results_ = std::move(messages);
  // The calendar, account and store may each be absent: rows then come without dates, or without
  // opened bodies.
  const CalendarState* calendar = scope_.read(calendarProvider);
  const AccountRepository* account = scope_.read(repositoryProvider);
  const ChatRepository* repo = account ? account->get() : nullptr;
  rows_.setRows(results_ ? chat::searchRows(*results_, calendar ? &calendar->value() : nullptr,
                                            now(), repo ? repo->secrets() : nullptr)
                         : QList<chat::SearchRow>());
  opener_->setStore(repo ? repo->secrets() : nullptr);
  if (results_ && repo)
    for (const QJsonObject& m : std::as_const(*results_)) {
      const qint64 room = m.value(u"room_id").toInteger();
      // Bodies of a room the repository calls locked are not handed to the opener, so showing
      // results does not ask for them to be opened.
      if (!repo->isLocked(room))
        opener_->ask(room, m.value(u"body").toString());
    }
  emit stateChanged();
}

void SearchPanelModel::pickAuthor()
{
  MembersApi* api = scope_.read(membersApiProvider);
  if (!api || room_ <= 0)
    return;
  run([api, room = room_,
       owner = QPointer<QObject>(this)] { return api->identifiedMembers(room, owner); },
      [this](const QList<MemberRecord>& members) {
        const AccountRepository* account = scope_.read(repositoryProvider);
        const ChatRepository* repo = account ? account->get() : nullptr;
        QVariantList rows;
        for (const chat::SearchMember& m :
             chat::searchMembers(members, [repo](const QString& link) {
               return repo ? repo->absolute(link) : link;
             })) {
          // QML numbers are doubles, so the id travels as one; whole numbers up to 2^53 come
          // through exactly, and chooseAuthor() turns it back into an integer.
          rows.append(QVariantMap{
              {u"userId"_s, double(m.userId)}, {u"name"_s, m.name}, {u"avatar"_s, m.avatar}});
        }
        emit membersLoaded(rows);
      },
      // A failed load opens nothing and leaves the filter as it was.
      {.busy = false, .failed = [](const std::exception&) {}, .lane = kMembersLane});
}

void SearchPanelModel::chooseAuthor(const QVariantMap& member)
{
  const QVariant id = member.value(u"userId"_s);
  // A missing userId gives an invalid variant and a QML null gives a null one; both mean anyone.
  if (!id.isValid() || id.isNull()) {
    clearAuthor();
    return;
  }
  author_ = id.toLongLong();
  authorName_ = member.value(u"name"_s).toString();
  emit stateChanged();
  search();
}

void SearchPanelModel::clearAuthor()
{
  author_.reset();
  authorName_.clear();
  emit stateChanged();
  search();
}

QVariantList SearchPanelModel::rangeMenu() const
{
  QVariantList out;
  const S* s = language();
  if (!s)
    return out;
  for (const chat::RangeEntry& e : chat::rangeEntries(*s))
    out.append(QVariantMap{{u"id"_s, e.id}, {u"label"_s, e.label}, {u"icon"_s, e.icon}});
  return out;
}

void SearchPanelModel::chooseRange(const QString& id)
{
  // The id "day" and unknown ones give 0 and change nothing; a specific day arrives through
  // chooseDay(). For "30" on 30 June the range is 1 June 00:00 to 1 July 00:00.
  const int days = chat::rangeDays(id);
  const S* s = language();
  if (days <= 0 || !s)
    return;
  QString label;
  for (const chat::RangeEntry& e : chat::rangeEntries(*s)) {
    if (e.id == id)
      label = e.label;
  }
  setRange(chat::lastDays(chat::localDate(now()), days), label);
}

void SearchPanelModel::chooseDay(const QDateTime& day)
{
  const CalendarState* calendar = scope_.read(calendarProvider);
  if (!day.isValid() || !calendar)
    return;
  const chat::DayBounds bounds = chat::oneDay(chat::localDate(day));
  setRange(bounds, calendar->value().shortDate(bounds.from, now()));
}

void SearchPanelModel::setRange(const chat::DayBounds& bounds, const QString& label)
{
  from_ = bounds.from;
  to_ = bounds.to;
  rangeLabel_ = label;
  // Sent before search(), which may return without a signal when there is no API or room.
  emit stateChanged();
  search();
}

void SearchPanelModel::clearRange()
{
  from_.reset();
  to_.reset();
  rangeLabel_.clear();
  emit stateChanged();
  // What remains decides: with the query "a" and no author the area goes blank, with "ab" the
  // search is repeated without dates.
  search();
}

} // namespace quorel
