#pragma once

// One poll as the server sends it, kept fresh: fetched once, then again every time the
// repository announces a change of that poll (pollChanged) and whenever refresh() asks (after
// a vote or a close). One GET is in flight at a time; asks that come meanwhile make one more
// when it ends, so the last copy shown is the latest. A failed fetch before any poll arrived
// ends it: error() says why and nothing is fetched any more; a later failure keeps the copy
// shown. Without a repository (signed out) it never delivers.
//
//   std::shared_ptr<PollState> poll = scope.read(pollProvider, pollId);
//   connect(poll.get(), &PollState::changed, card, [card, poll] { card->show(poll->value()); });

#include "base/scope.h"
#include "chat/repository_provider.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

namespace quorel {

class PollState : public QObject
{
  Q_OBJECT
public:
  PollState(ChatRepository* repo, qint64 pollId);
  ~PollState() override;

  /// True once a poll arrived.
  bool hasValue() const { return hasValue_; }
  const QJsonObject& value() const { return value_; }
  /// True after a failed fetch; error() then says why.
  bool hasEnded() const { return ended_; }
  const QString& error() const { return error_; }
  /// GETs started so far.
  int fetchCount() const { return fetches_; }

  /// Fetches the poll again (after this user changed it).
  void refresh();

signals:
  /// A new value, or the end.
  void changed();

private:
  QCoro::Task<> fetch();
  void ask();

  QPointer<ChatRepository> repo_;
  qint64 pollId_;
  bool inFlight_ = false;
  bool again_ = false;
  int fetches_ = 0;
  bool hasValue_ = false;
  bool ended_ = false;
  QJsonObject value_;
  QString error_;
};

extern const FamilyProvider<PollState, qint64> pollProvider;

} // namespace quorel
