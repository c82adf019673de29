/*
 * Holds the editable state of a poll and turns it into one publish request. start() fills in the
 * fewest answers, and adding and removing check the bounds first, so an active poll never leaves
 * that range. The setters emit changed() only when the stored value differs, so a view that writes
 * back what it just read sets off no further round.
 */
#include "features/feed/post_poll_draft.h"

#include "chat/api/explore_api.h"
#include "features/polls/poll_logic.h"
#include "text/text_limit.h"

namespace quorel {

const QList<std::optional<std::chrono::seconds>>& PostPollDraft::lengthChoices()
{
  using namespace std::chrono;
  static const QList<std::optional<seconds>> choices{hours(1), hours(24), hours(24 * 7),
                                                     std::nullopt};
  return choices;
}

PostPollDraft::PostPollDraft(QObject* parent)
    : QObject(parent)
{}

bool PostPollDraft::canAdd() const
{
  return active_ && answers_.size() < polls::kMaxAnswers;
}

bool PostPollDraft::canDelete() const
{
  return active_ && answers_.size() > polls::kMinAnswers;
}

void PostPollDraft::setMultiple(bool multiple)
{
  if (multiple_ == multiple)
    return;
  multiple_ = multiple;
  emit changed();
}

void PostPollDraft::setLength(std::optional<std::chrono::seconds> length)
{
  if (length_ == length)
    return;
  length_ = length;
  emit changed();
}

int PostPollDraft::lengthIndex() const
{
  // A length outside the menu reads as the last choice, as no deadline does.
  const qsizetype at = lengthChoices().indexOf(length_);
  // indexOf gives -1 for a length that is not offered, so two hours reads as index 3 of the four
  // choices.
  return int(at < 0 ? lengthChoices().size() - 1 : at);
}

void PostPollDraft::setLengthIndex(int index)
{
  if (index >= 0 && index < lengthChoices().size())
    setLength(lengthChoices().at(index));
}

void PostPollDraft::start()
{
  active_ = true;
  // Replaces the whole list with empty strings, so calling start() on an active poll clears what
  // was typed.
  answers_ = QStringList(polls::kMinAnswers);
  emit changed();
}

void PostPollDraft::stop()
{
  if (!active_)
    return;
  active_ = false;
  answers_.clear();
  emit changed();
}

void PostPollDraft::addAnswer()
{
  if (!canAdd())
    return;
  answers_.append(QString());
  emit changed();
}

void PostPollDraft::removeAnswer(int index)
{
  if (!canDelete() || index < 0 || index >= answers_.size())
    return;
  answers_.removeAt(index);
  emit changed();
}

QString PostPollDraft::setAnswer(int index, const QString& text)
{
  // With no such field, as after stop() has emptied the list, nothing is stored and the text comes
  // back uncut.
  if (index < 0 || index >= answers_.size())
    return text;
  const QString kept = text::fitToLimit(text, polls::kAnswerLength);
  // Compares the cut text, so typing past a full answer emits nothing; the caller learns of the
  // cut only from the returned value.
  if (answers_.at(index) != kept) {
    answers_[index] = kept;
    emit changed();
  }
  return kept;
}

bool PostPollDraft::ready(const QString& question) const
{
  return active_ && text::codePoints(question) <= polls::kQuestionLength &&
         polls::pollValid(question, answers_);
}

QStringList PostPollDraft::options() const
{
  return polls::sentAnswers(answers_);
}

QCoro::Task<> PostPollDraft::publish(ExploreApi& explore, qint64 roomId, QString question,
                                     QObject* owner) const
{
  // Everything is read before the request goes: the draft may be gone when it is answered.
  std::optional<std::chrono::milliseconds> duration;
  // Seconds widen to milliseconds without loss: one hour becomes 3,600,000 ms. No length leaves
  // the duration empty.
  if (length_)
    duration = *length_;
  const bool multiple = multiple_;
  const QStringList sent = options();
  const QString asked = question.trimmed();
  co_await explore.publishPoll(roomId, duration, multiple, sent, asked, owner);
}

} // namespace quorel
