#pragma once

// The poll card's model: the poll `pollId` as pollProvider keeps it (fetched again on every
// change the server announces), read into what the card shows (features/polls/poll_logic.h),
// and the card's two actions. A tap on an answer sends the choices it makes from the poll
// shown and asks for the poll again; while that vote is on its way further taps are ignored
// (they would start from the old choices). Close ends voting and asks for the poll again. The
// card never guesses: it changes when the new copy arrives.
//
//   PollCardModel { id: poll; pollId: 7 }
//   visible: poll.state === "ready"; text: poll.view.question
//   onTapped: poll.vote(index)

#include "base/screen_model.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class PollState;

class PollCardModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double pollId READ pollIdValue WRITE setPollIdValue NOTIFY pollIdChanged)
  /// "loading", "failed" (nothing arrived, or a poll of the wrong shape) or "ready".
  Q_PROPERTY(QString state READ state NOTIFY changed)
  /// {head, question, rows: [{text, share, chosen, percent, counted}], more, foot, closed,
  /// multiple, canClose}: rows for the first answers only (polls::kCardRows), `more` telling
  /// how many others there are.
  Q_PROPERTY(QVariantMap view READ view NOTIFY changed)
  /// A vote is on its way.
  Q_PROPERTY(bool voting READ voting NOTIFY changed)

public:
  explicit PollCardModel(QObject* parent = nullptr);
  ~PollCardModel() override;

  void attach(Scope& scope) override;

  double pollIdValue() const { return double(pollId_); }
  void setPollIdValue(double v);

  QString state() const;
  QVariantMap view() const;
  bool voting() const { return voting_; }

  /// The question the card asks before closing.
  Q_INVOKABLE QString closeQuestion() const;
  /// A tap on answer `index`: the new choices are sent (nothing while a vote is on its way or
  /// the poll is closed).
  Q_INVOKABLE void vote(int index);
  /// Ends voting (asked first by the view); a failure changes nothing.
  Q_INVOKABLE void close();

signals:
  void pollIdChanged();

private:
  void follow();

  qint64 pollId_ = 0;
  std::shared_ptr<PollState> poll_;
  bool voting_ = false;
};

} // namespace quorel
