#pragma once

// People found by the server's user search, for the new-message page and the people picker: the
// search runs 250 ms after the last change of the box (and once with "" when the page opens), and
// only the answer to the text still in the box is shown; a failed search leaves the results.
//
//   UserSearchModel { id: people }                    // searches "" once attached
//   SearchBox { onChanged: text => people.search(text) }
//   ListView { model: people.results }                // roles: see UserResultsModel
//   Text { visible: people.fedNote; text: people.fedNoteText }
//
// UserPickerModel adds the choice; NewMessageModel opens a direct chat.

#include "base/clock.h"
#include "base/keyed_list_model.h"
#include "base/screen_model.h"

#include <QJsonObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace quorel {

/// The results. Roles: userId, name (display name), avatarUrl (absolute, "" when none),
/// username ("" when none), isBot, verified (badge colour name), chosen (the picker's tick).
class UserResultsModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by UserSearchModel")

public:
  enum Role
  {
    UserIdRole = Qt::UserRole + 1,
    NameRole,
    AvatarUrlRole,
    UsernameRole,
    IsBotRole,
    VerifiedRole,
    ChosenRole
  };

  struct Row
  {
    qint64 id = 0;
    QString name;
    QString avatarUrl;
    QString username;
    bool isBot = false;
    QString verified;
    bool operator==(const Row&) const = default;
  };

  /// `chosen` answers the tick of a row.
  UserResultsModel(std::function<bool(qint64)> chosen, QObject* parent = nullptr);
  void setRows(const QList<Row>& rows) { rows_.setRows(rows); }
  const QList<Row>& rows() const { return rows_.rows(); }
  /// Announces the ticks again.
  void ticksChanged();

private:
  std::function<bool(qint64)> chosen_;
  KeyedRows<Row, qint64> rows_;
};

class UserSearchModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString query READ query NOTIFY changed)
  Q_PROPERTY(quorel::UserResultsModel* results READ results CONSTANT)
  Q_PROPERTY(int count READ count NOTIFY changed)
  /// Nobody found and the text is an address on another organisation's server.
  Q_PROPERTY(bool fedNote READ fedNote NOTIFY changed)
  Q_PROPERTY(QString fedNoteText READ fedNoteText NOTIFY changed)

public:
  static constexpr int kSearchDelayMs = 250;

  explicit UserSearchModel(QObject* parent = nullptr);
  ~UserSearchModel() override;

  /// Searches "" at once.
  void attach(Scope& scope) override;

  QString query() const { return query_; }
  UserResultsModel* results() { return &results_; }
  int count() const { return int(results_.rows().size()); }
  bool fedNote() const;
  QString fedNoteText() const;
  /// People never offered.
  void setExclude(const QSet<qint64>& exclude) { exclude_ = exclude; }

  /// The search box's change handler.
  Q_INVOKABLE void search(const QString& text);

protected:
  /// The tick of a row (none here).
  virtual bool isChosen(qint64) const { return false; }

private:
  void send(const QString& query);

  std::unique_ptr<ClockTimer> timer_;
  QString query_;
  QSet<qint64> exclude_;
  UserResultsModel results_;
};

} // namespace quorel
