#pragma once

// The new-call sheet's state: the candidates it was opened with, the people ticked (also while
// the search hides them), voice or video, and the search over the names. Its answer lists the
// chosen people in the candidates' order.
//
//   PickPeopleModel { id: pick; candidates: sheet.candidates }
//   ListView { model: pick.rows; delegate: ... onClicked: pick.toggle(userId) }
//   KitButton { enabled: pick.canCall; onClicked: Nav.close(sheet, pick.answer()) }
//
// Rows (PickPeopleRows), keyed by user id. Roles: userId, name, avatarUrl, chosen.

#include "base/keyed_list_model.h"
#include "features/calls/calls_rules.h"

#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class PickPeopleRows : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ANONYMOUS

public:
  enum Role
  {
    UserIdRole = Qt::UserRole + 1,
    NameRole,
    AvatarUrlRole,
    ChosenRole,
  };

  PickPeopleRows(const QSet<qint64>& chosen, QObject* parent = nullptr);

  void setRows(QList<calls::Candidate> rows) { rows_.setRows(std::move(rows)); }
  const QList<calls::Candidate>& rows() const { return rows_.rows(); }
  /// The tick of `userId` changed.
  void announce(qint64 userId);

private:
  const QSet<qint64>& chosen_;
  KeyedRows<calls::Candidate, qint64> rows_;
};

class PickPeopleModel : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  /// [{userId, name, avatarUrl}] in the order the sheet lists them.
  Q_PROPERTY(
      QVariantList candidates READ candidatesList WRITE setCandidatesList NOTIFY candidatesChanged)
  Q_PROPERTY(quorel::PickPeopleRows* rows READ rows CONSTANT)
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
  Q_PROPERTY(bool video READ video WRITE setVideo NOTIFY videoChanged)
  /// Someone is chosen.
  Q_PROPERTY(bool canCall READ canCall NOTIFY chosenChanged)

public:
  explicit PickPeopleModel(QObject* parent = nullptr);

  QVariantList candidatesList() const;
  void setCandidatesList(const QVariantList& list);
  void setCandidates(QList<calls::Candidate> candidates);
  PickPeopleRows* rows() { return &rows_; }
  QString search() const { return search_; }
  void setSearch(const QString& search);
  bool video() const { return video_; }
  void setVideo(bool video);
  bool canCall() const { return !chosen_.isEmpty(); }

  Q_INVOKABLE void toggle(double userId);
  /// {people: [{userId, name}] in the candidates' order, video}.
  Q_INVOKABLE QVariantMap answer() const;

signals:
  void candidatesChanged();
  void searchChanged();
  void videoChanged();
  void chosenChanged();

private:
  void refilter();

  QList<calls::Candidate> candidates_;
  QSet<qint64> chosen_;
  QString search_;
  bool video_ = false;
  PickPeopleRows rows_;
};

} // namespace quorel
