/*
 * Holds the fields of a poll being written and turns them into one PollDraft for the repository.
 * The form's setters drop a value that is already held, and some refuse values they can't use,
 * before they store and signal formChanged, on which valid is read again. create() copies the
 * fields once, so typing while a send is on its way doesn't alter what is sent.
 */
#include "features/polls/qml/create_poll_model.h"

#include "base/clock.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/polls/poll_logic.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "text/text_limit.h"

using namespace Qt::StringLiterals;

namespace quorel {

CreatePollModel::CreatePollModel(QObject* parent)
    : ScreenModel(parent)
{
  // A change signalled by the base is passed on as formChanged, the signal the form's properties
  // notify with.
  connect(this, &ScreenModel::changed, this, &CreatePollModel::formChanged);
}

int CreatePollModel::questionLimit()
{
  return polls::kQuestionLength;
}

int CreatePollModel::answerLimit()
{
  return polls::kAnswerLength;
}

void CreatePollModel::setRoomIdValue(double v)
{
  // The number is cut to a whole id before it is compared, so 7.9 after 7 changes nothing.
  if (qint64(v) == roomId_)
    return;
  roomId_ = qint64(v);
  emit roomIdChanged();
}

void CreatePollModel::setQuestion(const QString& q)
{
  if (q == question_)
    return;
  question_ = quorel::text::fitToLimit(q, polls::kQuestionLength);
  emit formChanged();
}

void CreatePollModel::setMultiple(bool v)
{
  if (v != multiple_) {
    multiple_ = v;
    emit formChanged();
  }
}

void CreatePollModel::setAnonymous(bool v)
{
  if (v != anonymous_) {
    anonymous_ = v;
    emit formChanged();
  }
}

void CreatePollModel::setResults(const QString& v)
{
  // Any other word leaves the current choice in place, so the draft carries one of these three.
  if (v != results_ && (v == u"always" || v == u"after_vote" || v == u"after_close")) {
    results_ = v;
    emit formChanged();
  }
}

void CreatePollModel::setDeadline(int seconds)
{
  if (seconds != deadline_ && seconds >= 0) {
    deadline_ = seconds;
    emit formChanged();
  }
}

bool CreatePollModel::valid() const
{
  return polls::pollValid(question_, answers_);
}

bool CreatePollModel::canAdd() const
{
  return answers_.size() < polls::kMaxAnswers;
}

bool CreatePollModel::canRemove() const
{
  return answers_.size() > polls::kMinAnswers;
}

void CreatePollModel::setAnswer(int index, const QString& text)
{
  // Typing signals formChanged alone: answersChanged would tell the view that the list itself is
  // new.
  if (index < 0 || index >= answers_.size() || answers_.at(index) == text)
    return;
  answers_[index] = quorel::text::fitToLimit(text, polls::kAnswerLength);
  emit formChanged();
}

void CreatePollModel::addAnswer()
{
  if (!canAdd())
    return;
  // The new field is empty, and both signals are needed: answersChanged covers the list, canAdd
  // and canRemove, formChanged covers valid.
  answers_.append(QString());
  emit answersChanged();
  emit formChanged();
}

void CreatePollModel::removeAnswer(int index)
{
  if (!canRemove() || index < 0 || index >= answers_.size())
    return;
  answers_.removeAt(index);
  emit answersChanged();
  emit formChanged();
}

void CreatePollModel::create()
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  Scope* scope = scope_.get();
  // busy() stops a second press, since the send below runs with .busy set.
  if (!repo || !scope || !valid() || busy() || roomId_ <= 0)
    return;
  PollDraft draft{.question = question_.trimmed(),
                  .options = polls::sentAnswers(answers_),
                  .multiple = multiple_,
                  .anonymous = anonymous_,
                  .results = results_};
  // The deadline counts from the press, not from when it was picked: 3600 pressed at 10:00 closes
  // at 11:00. With 0, closesAt stays unset.
  if (deadline_ > 0)
    draft.closesAt = polls::closesAt(scope->read(clockProvider).now(), deadline_);
  // The room and draft are copied and the repository is held weakly, so the task doesn't lean on
  // this form's fields or on a repository that may have gone.
  run(
      [repo = QPointer<ChatRepository>(repo), room = roomId_, draft]() -> QCoro::Task<> {
        if (!repo)
          throw RepositoryDisposed();
        co_await repo->createPoll(room, draft);
      },
      [this] { emit created(); },
      {.busy = true, .failed = [this](const std::exception&) {
         // The scope and language are looked up again because either may be gone by now; then no
         // toast is shown.
         if (Scope* s = scope_.get(); s && language())
           s->read(toastsProvider)
               .show(language()->t(u"Something went wrong; please try again."_s,
                                   u"مشکلی پیش آمد؛ دوباره تلاش کنید."_s));
       }});
}

} // namespace quorel
