#pragma once

// The "New poll" panel's state: the question, 2 to 12 answer fields, the two switches, who
// sees the results and the deadline; whether the poll can be created, and creating it in room
// `roomId` (the answers trimmed, empty ones left out, the deadline from now in UTC). On success
// `created` asks the view to close; a failure shows a toast and keeps everything typed.
//
//   CreatePollModel { id: form; roomId: 7; onCreated: Nav.close(page) }
//   HeaderAction { label: S.t("Create", "ساختن"); onPressed: form.create() }

#include "base/screen_model.h"

#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class CreatePollModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY roomIdChanged)
  Q_PROPERTY(QString question READ question WRITE setQuestion NOTIFY formChanged)
  Q_PROPERTY(QStringList answers READ answers NOTIFY answersChanged)
  Q_PROPERTY(bool multiple READ multiple WRITE setMultiple NOTIFY formChanged)
  Q_PROPERTY(bool anonymous READ anonymous WRITE setAnonymous NOTIFY formChanged)
  /// "always", "after_vote" or "after_close".
  Q_PROPERTY(QString results READ results WRITE setResults NOTIFY formChanged)
  /// Seconds until it closes; 0 for no deadline.
  Q_PROPERTY(int deadline READ deadline WRITE setDeadline NOTIFY formChanged)
  Q_PROPERTY(bool valid READ valid NOTIFY formChanged)
  Q_PROPERTY(bool canAdd READ canAdd NOTIFY answersChanged)
  Q_PROPERTY(bool canRemove READ canRemove NOTIFY answersChanged)
  /// The question's and an answer's limits in characters (the fields' `TextLimit.maximum`).
  Q_PROPERTY(int questionLimit READ questionLimit CONSTANT)
  Q_PROPERTY(int answerLimit READ answerLimit CONSTANT)

public:
  explicit CreatePollModel(QObject* parent = nullptr);

  static int questionLimit();
  static int answerLimit();

  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double v);
  const QString& question() const { return question_; }
  void setQuestion(const QString& q);
  const QStringList& answers() const { return answers_; }
  bool multiple() const { return multiple_; }
  void setMultiple(bool v);
  bool anonymous() const { return anonymous_; }
  void setAnonymous(bool v);
  const QString& results() const { return results_; }
  void setResults(const QString& v);
  int deadline() const { return deadline_; }
  void setDeadline(int seconds);
  bool valid() const;
  bool canAdd() const;
  bool canRemove() const;

  /// The answer field `index` took `text` (the fields keep their own text; nothing is
  /// re-laid out), cut to its limit.
  Q_INVOKABLE void setAnswer(int index, const QString& text);
  Q_INVOKABLE void addAnswer();
  Q_INVOKABLE void removeAnswer(int index);
  /// Sends the poll unless it is not valid or a send is on its way.
  Q_INVOKABLE void create();

signals:
  void roomIdChanged();
  void formChanged();
  void answersChanged();
  void created();

private:
  qint64 roomId_ = 0;
  QString question_;
  QStringList answers_{QString(), QString()};
  bool multiple_ = false;
  bool anonymous_ = false;
  QString results_ = QStringLiteral("always");
  int deadline_ = 0;
};

} // namespace quorel
