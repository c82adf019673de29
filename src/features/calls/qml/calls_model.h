#pragma once

// The calls list (module Quorel.Features.Calls): the account's call log from the server, read
// when the list is first shown, on the refresh gesture and after each call started here, shown
// against the rooms of the chats list (names, pictures, which rows respond) and narrowed by the
// search. A failed read keeps the log on screen; before any success the log is empty.
//
//   CallsModel { id: vm }
//   ListView { model: vm.rows; delegate: CallRow { onTapped: vm.open(roomId) ... } }
//   Nav.showSheet(view, "PickPeople.qml", { properties: { candidates: vm.candidates() } })
//      .then(answer => { if (answer) vm.startNewCall(answer) })
//
// Rows (CallRowsModel), in the server's order, keyed "call-" + the entry's id. Roles: key,
// roomId, found (the room is in the chats list: the row and its button respond), name,
// avatarUrl (absolute, "" when none), video, missed, outgoing, subtitle.

#include "base/keyed_list_model.h"
#include "base/screen_model.h"
#include "features/calls/calls_rules.h"
#include "store/records.h"

#include <QHash>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

class CallRowsModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ANONYMOUS

public:
  enum Role
  {
    KeyRole = Qt::UserRole + 1,
    RoomIdRole,
    FoundRole,
    NameRole,
    AvatarUrlRole,
    VideoRole,
    MissedRole,
    OutgoingRole,
    SubtitleRole,
  };

  explicit CallRowsModel(QObject* parent = nullptr);

  void setRows(QList<calls::CallRow> rows) { rows_.setRows(std::move(rows)); }
  const QList<calls::CallRow>& rows() const { return rows_.rows(); }

private:
  KeyedRows<calls::CallRow, QString> rows_;
};

class CallsModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(quorel::CallRowsModel* rows READ rows CONSTANT)
  /// The first read is under way (the log is absent).
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
  /// What stands in place of rows when none shows: "No calls yet" for an empty log, else
  /// "Nothing found"; "" while rows show or the first read runs.
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY rowsChanged)

public:
  explicit CallsModel(QObject* parent = nullptr);
  ~CallsModel() override;

  void attach(Scope& scope) override;

  CallRowsModel* rows() { return &rows_; }
  bool loading() const { return !log_.has_value(); }
  QString search() const { return search_; }
  void setSearch(const QString& search);
  QString emptyText() const;
  /// The log read last (empty before the first read).
  QList<calls::CallEntry> log() const { return log_.value_or(QList<calls::CallEntry>()); }

  /// Reads the log again; `refreshed` when it is over, whatever the outcome.
  Q_INVOKABLE void load();
  /// Opens the room's chat; nothing for a room outside the chats list.
  Q_INVOKABLE void open(double roomId);
  /// Goes to the room's call screen, ringing the others (with video when asked), and reads the
  /// log again once the call screen is left. Nothing for a room outside the chats list.
  Q_INVOKABLE void call(double roomId, bool video);
  /// The people a new call can ring, for the new-call sheet: [{userId, name, avatarUrl}]
  /// (pictures absolute), sorted by name.
  Q_INVOKABLE QVariantList candidates() const;
  /// The new-call sheet's answer ({people: [{userId, name}], video}): the direct chat with one
  /// person, or a new group of several, then its call screen. A failure says so in a toast.
  Q_INVOKABLE void startNewCall(const QVariantMap& answer);

signals:
  void searchChanged();
  void rowsChanged();
  void refreshed();

private:
  void follow();
  void rebuild();
  /// The call screen of `roomId`; the log is read again once it is left.
  void ring(qint64 roomId, bool video);
  static QCoro::Task<> newCallFlow(QPointer<CallsModel> self, QList<qint64> ids, QStringList names,
                                   bool video);

  QString search_;
  /// None until the first read ends.
  std::optional<QList<calls::CallEntry>> log_;
  /// The rooms of the chats list, by id.
  QHash<qint64, db::Room> rooms_;
  QList<db::Room> roomList_;
  CallRowsModel rows_;
  std::unique_ptr<QObject> roomsSub_;
  std::unique_ptr<QObject> callWait_;
};

} // namespace quorel
