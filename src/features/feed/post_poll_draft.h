#pragma once

// The poll of a post being written: its answer fields (2 to 12), whether several answers may
// be chosen and how long it stays open. The composer's text is the question. Named apart from
// the chat's PollDraft (chat/chat_repository.h), which is a poll sent into a chat.
//
//   PostPollDraft poll;
//   poll.start();                          // two empty answers; the post is a poll now
//   poll.setAnswer(0, u"Tea"_s); poll.setAnswer(1, u"Coffee"_s);
//   if (poll.ready(question)) co_await poll.publish(explore, roomId, question, owner);
//   poll.stop();                           // no poll; length and multiple stay for the next
//
// The view (PollEditor.qml) edits it through its invokables; `changed()` follows every edit.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace quorel {

class ExploreApi;

class PostPollDraft : public QObject
{
  Q_OBJECT
  /// The post is a poll (between start() and stop()).
  Q_PROPERTY(bool active READ active NOTIFY changed)
  Q_PROPERTY(QStringList answers READ answers NOTIFY changed)
  Q_PROPERTY(int count READ count NOTIFY changed)
  /// Fewer than the most answers: "Add answer" shows.
  Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)
  /// More than the fewest answers: each answer has its delete button.
  Q_PROPERTY(bool canDelete READ canDelete NOTIFY changed)
  Q_PROPERTY(bool multiple READ multiple WRITE setMultiple NOTIFY changed)
  /// The place of the poll's length among lengthChoices(): 0 one hour, 1 one day, 2 one week,
  /// 3 no deadline.
  Q_PROPERTY(int lengthIndex READ lengthIndex WRITE setLengthIndex NOTIFY changed)

public:
  /// The lengths offered, in menu order; none is no deadline.
  static const QList<std::optional<std::chrono::seconds>>& lengthChoices();

  explicit PostPollDraft(QObject* parent = nullptr);

  bool active() const { return active_; }
  QStringList answers() const { return answers_; }
  int count() const { return int(answers_.size()); }
  bool canAdd() const;
  bool canDelete() const;
  bool multiple() const { return multiple_; }
  void setMultiple(bool multiple);
  std::optional<std::chrono::seconds> length() const { return length_; }
  void setLength(std::optional<std::chrono::seconds> length);
  int lengthIndex() const;
  void setLengthIndex(int index);

  /// Makes the post a poll with two empty answers (the length and multiple kept from before).
  Q_INVOKABLE void start();
  /// The post is no poll any more; the length and multiple stay for a later poll.
  Q_INVOKABLE void stop();
  /// Appends an empty answer while there are fewer than the most.
  Q_INVOKABLE void addAnswer();
  /// Removes answer `index` while there are more than the fewest.
  Q_INVOKABLE void removeAnswer(int index);
  /// Answer `index` becomes `text`, cut to the answer's limit in code points; gives what is
  /// kept (the field shows it when it had to be cut).
  Q_INVOKABLE QString setAnswer(int index, const QString& text);

  /// The poll may be published under `question`: it is not blank, at most 500 code points long,
  /// and at least two answers are not blank.
  Q_INVOKABLE bool ready(const QString& question) const;
  /// What is sent: the trimmed answers that are not empty, in the order of the fields.
  QStringList options() const;
  /// Publishes the poll into `roomId` (ExploreApi::publishPoll): its length (none: no
  /// deadline), multiple, the options and the trimmed question.
  QCoro::Task<> publish(ExploreApi& explore, qint64 roomId, QString question,
                        QObject* owner = nullptr) const;

signals:
  void changed();

private:
  bool active_ = false;
  QStringList answers_;
  bool multiple_ = false;
  std::optional<std::chrono::seconds> length_ = std::chrono::hours(24);
};

} // namespace quorel
