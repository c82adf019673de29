#pragma once

// In-chat search: the server's matches for a query in one room, narrowed to an author and a
// range of days. Every search is one request (MessagesApi::search); nothing is indexed here.
//
// The rules (namespace chat) are pure: whether a query is searched, the bounds of each day
// range, the messages of a reply, the members of the author sheet. SearchPanelModel is the
// panel's view model (made in QML as SearchPanelModel, see qml/SearchPanel.qml):
//
//   SearchPanelModel { id: search; room: 7; initial: "#news" }
//   field.onTextEdited: search.typed(field.text)        // searched 350 ms after the last key
//   search.chooseRange("7")                               // a filter searches at once
//   ListView { model: search.results }                    // rows for ServerMessageTile
//
// Only the reply to the newest search is taken: a reply that arrives after the query or a
// filter changed again is dropped, as is one that arrives after the panel closed.

#include "base/keyed_list_model.h"
#include "base/screen_model.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace quorel {

class AppCalendar;
class ChatRepository;
class ClockTimer;
class S;
class SealedBodies;
class SealedOpener;
struct MemberRecord;

namespace chat {

/// Typing is searched this long after the last keystroke.
inline constexpr int kSearchPauseMs = 350;

/// Whether a search is sent: the query has at least two characters once the white space
/// around it is removed, or an author or a day range is set.
bool searchWanted(const QString& query, bool author, bool range);

/// A day range: from its first day's local midnight (included) to the local midnight after
/// its last day (excluded). Both are local times, sent converted to UTC.
struct DayBounds
{
  QDateTime from;
  QDateTime to;

  bool operator==(const DayBounds&) const = default;
};

/// Local midnight at the start of `day`. Built from the date, so it holds across a change of
/// daylight saving time (a day is then 23 or 25 hours long); on a day whose midnight is
/// skipped it is the first moment of the day.
QDateTime localMidnight(const QDate& day);
/// `days` days ending with `today` (1 is today alone, 7 today and the six days before).
DayBounds lastDays(const QDate& today, int days);
/// One day.
DayBounds oneDay(const QDate& day);
/// The local date of an instant.
QDate localDate(const QDateTime& instant);

/// An entry of the range menu.
struct RangeEntry
{
  /// "today", "7", "30", "90" or "day" (a specific day, picked next).
  QString id;
  QString label;
  QString icon;
};
/// The menu's entries, in order; counts in the interface language's digits.
QList<RangeEntry> rangeEntries(const S& s);
/// The days of an entry's range; 0 for "day" and unknown ids.
int rangeDays(const QString& id);

/// The matches of a reply: each element's `message` object, in the reply's order; elements
/// without one are left out.
QList<QJsonObject> searchMessages(const QList<QJsonObject>& reply);

/// One row of the author sheet.
struct SearchMember
{
  qint64 userId = 0;
  QString name;
  /// The picture's address, absolute on the account's server; "" for none.
  QString avatar;

  bool operator==(const SearchMember&) const = default;
};
/// The rows of the author sheet, in the order received; `absolute` makes a relative picture
/// address absolute.
QList<SearchMember> searchMembers(const QList<MemberRecord>& members,
                                  const std::function<QString(const QString&)>& absolute);

/// One result as ServerMessageTile draws it.
struct SearchRow
{
  /// The message's seq and how many rows before it had the same one: the row's key.
  QPair<qint64, int> key;
  qint64 seq = 0;
  QString author;
  QString body;
  /// Short date, a space and the time; "" for a message without a readable `created_at`.
  QString time;
  /// Each attachment: {"mime", "name", "media"} (media: a picture or video).
  QVariantList attachments;

  bool operator==(const SearchRow&) const = default;
};
/// The rows of `messages`, dated against `now` in `calendar` (none: no dates). A secret chat's
/// sealed body shows as `sealed` opened it in this run, else "🔒" (also without a store).
QList<SearchRow> searchRows(const QList<QJsonObject>& messages, const AppCalendar* calendar,
                            const QDateTime& now, const SealedBodies* sealed = nullptr);

} // namespace chat

/// The results on screen, keyed by seq: a new reply keeps the rows it shares with the last.
class SearchResultsModel : public quorel::KeyedListModel
{
  Q_OBJECT

public:
  enum Role
  {
    SeqRole = Qt::UserRole + 1,
    AuthorRole,
    BodyRole,
    TimeRole,
    AttachmentsRole,
  };
  explicit SearchResultsModel(QObject* parent = nullptr);

  void setRows(QList<chat::SearchRow> rows) { rows_.setRows(std::move(rows)); }
  const QList<chat::SearchRow>& rows() const { return rows_.rows(); }

private:
  KeyedRows<chat::SearchRow, QPair<qint64, int>> rows_;
};

class SearchPanelModel : public quorel::ScreenModel
{
  Q_OBJECT
  /// The room searched.
  Q_PROPERTY(double room READ roomValue WRITE setRoomValue NOTIFY inputChanged)
  /// The query the panel opens with, searched after the pause; read once, when the panel is
  /// set up.
  Q_PROPERTY(QString initial READ initial WRITE setInitial NOTIFY inputChanged)
  /// The query as typed.
  Q_PROPERTY(QString query READ query NOTIFY stateChanged)
  Q_PROPERTY(bool hasAuthor READ hasAuthor NOTIFY stateChanged)
  Q_PROPERTY(QString authorName READ authorName NOTIFY stateChanged)
  Q_PROPERTY(bool hasRange READ hasRange NOTIFY stateChanged)
  Q_PROPERTY(QString rangeLabel READ rangeLabel NOTIFY stateChanged)
  /// Nothing to show: the result area is blank.
  Q_PROPERTY(bool blank READ blank NOTIFY stateChanged)
  /// The last search found nothing, or failed: "Nothing found".
  Q_PROPERTY(bool nothingFound READ nothingFound NOTIFY stateChanged)
  Q_PROPERTY(quorel::SearchResultsModel* results READ results CONSTANT)
  /// The day picker's first day (the range's start), or undefined without a range.
  Q_PROPERTY(QVariant pickerStart READ pickerStart NOTIFY stateChanged)

public:
  explicit SearchPanelModel(QObject* parent = nullptr);
  ~SearchPanelModel() override;

  void attach(Scope& scope) override;

  double roomValue() const { return double(room_); }
  void setRoomValue(double v) { setRoom(qint64(v)); }
  qint64 room() const { return room_; }
  void setRoom(qint64 room);
  QString initial() const { return initial_; }
  void setInitial(const QString& initial);

  QString query() const { return query_; }
  bool hasAuthor() const { return author_.has_value(); }
  std::optional<qint64> author() const { return author_; }
  QString authorName() const { return authorName_; }
  bool hasRange() const { return from_.has_value(); }
  std::optional<QDateTime> from() const { return from_; }
  std::optional<QDateTime> to() const { return to_; }
  QString rangeLabel() const { return rangeLabel_; }
  bool blank() const { return !results_.has_value(); }
  bool nothingFound() const { return results_ && results_->isEmpty(); }
  /// The matches shown: none for a blank area.
  const std::optional<QList<QJsonObject>>& messages() const { return results_; }
  SearchResultsModel* results() { return &rows_; }
  QVariant pickerStart() const;

  /// The field's text changed: searched once it stands still for the pause.
  Q_INVOKABLE void typed(const QString& text);
  /// Loads the room's members for the author sheet (`membersLoaded`); a failure opens nothing.
  Q_INVOKABLE void pickAuthor();
  /// The author sheet closed with `member` ({userId, name}); an empty one ("Anyone") removes
  /// the author filter. Searches at once.
  Q_INVOKABLE void chooseAuthor(const QVariantMap& member);
  Q_INVOKABLE void clearAuthor();
  /// The range menu's entries: {id, label, icon}.
  Q_INVOKABLE QVariantList rangeMenu() const;
  /// A range of the menu ("today", "7", "30", "90"). Searches at once.
  Q_INVOKABLE void chooseRange(const QString& id);
  /// A specific day (any time of it, read in local time). Searches at once.
  Q_INVOKABLE void chooseDay(const QDateTime& day);
  Q_INVOKABLE void clearRange();
  /// Today's local midnight: the last day the picker allows.
  Q_INVOKABLE QDateTime today() const;

signals:
  void inputChanged();
  void stateChanged();
  /// The author sheet's rows: {userId, name, avatar}.
  void membersLoaded(const QVariantList& members);

private:
  QDateTime now() const;
  /// Searches the query and filters as they stand now.
  void search();
  void setResults(std::optional<QList<QJsonObject>> messages);
  void setRange(const chat::DayBounds& bounds, const QString& label);

  qint64 room_ = 0;
  QString initial_;
  bool started_ = false;
  QString query_;
  std::optional<qint64> author_;
  QString authorName_;
  std::optional<QDateTime> from_;
  std::optional<QDateTime> to_;
  QString rangeLabel_;
  std::optional<QList<QJsonObject>> results_;
  SearchResultsModel rows_;
  std::unique_ptr<ClockTimer> timer_;
  /// Opens the sealed bodies of the results; they are shown again once open.
  std::unique_ptr<SealedOpener> opener_;
};

} // namespace quorel
