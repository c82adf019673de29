/*
 * Shows one shared copy of a poll and sends the account's votes and the closing. follow() ties the
 * model to the PollState of pollId, whose changed signal makes the view read state() and view()
 * again; both are worked out at each call, not stored. vote() and close() leave that copy alone:
 * they send, then refresh it. attach() and setPollIdValue() both call follow(), so the scope and
 * the id may come in either order.
 */
#include "features/polls/qml/poll_card_model.h"

#include "base/clock.h"
#include "chat/api/messages_api.h"
#include "chat/chat_repository.h"
#include "chat/poll_state.h"
#include "chat/repository_provider.h"
#include "features/polls/poll_logic.h"
#include "kit/toasts.h"
#include "l10n/app_calendar.h"
#include "l10n/language.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// A vote and a close go to run() under different lanes, since either can be started while the
// other is on its way.
constexpr int kVoteLane = 1;
constexpr int kCloseLane = 2;

} // namespace

PollCardModel::PollCardModel(QObject* parent)
    : ScreenModel(parent)
{}

PollCardModel::~PollCardModel() = default;

void PollCardModel::attach(Scope& scope)
{
  // The base call comes first because follow() needs the scope.
  ScreenModel::attach(scope);
  // The view's texts are made in the current language, so a language switch must have them read
  // again though the poll is the same.
  connect(&scope.read(languageProvider), &Language::changed, this, &PollCardModel::changed);
  follow();
}

void PollCardModel::setPollIdValue(double v)
{
  const qint64 id = qint64(v);
  if (id == pollId_)
    return;
  pollId_ = id;
  emit pollIdChanged();
  follow();
}

void PollCardModel::follow()
{
  // Others may share the old poll and keep it alive; without this its changes would still reach
  // this card.
  if (poll_)
    disconnect(poll_.get(), nullptr, this, nullptr);
  poll_.reset();
  // Cleared here so that a vote sent for the former poll doesn't block taps on the new one.
  voting_ = false;
  supersede();
  Scope* scope = scope_.get();
  if (scope && pollId_ > 0) {
    poll_ = scope->read(pollProvider, pollId_);
    connect(poll_.get(), &PollState::changed, this, &PollCardModel::changed);
  }
  emit changed();
}

QString PollCardModel::state() const
{
  // hasEnded() counts only while there is no value: an ended fetch without one is "failed",
  // anything earlier, or no poll at all, is "loading". A value that gives an empty view is
  // "failed" too.
  if (!poll_ || !poll_->hasValue())
    return poll_ && poll_->hasEnded() ? u"failed"_s : u"loading"_s;
  return view().isEmpty() ? u"failed"_s : u"ready"_s;
}

QVariantMap PollCardModel::view() const
{
  const S* s = language();
  Scope* scope = scope_.get();
  if (!poll_ || !poll_->hasValue() || !s || !scope)
    return {};
  // The time is read at each call, so whatever depends on it is as fresh as the last changed
  // signal.
  const std::optional<polls::PollView> v = polls::readPoll(
      poll_->value(), *s, scope->read(calendarProvider).value(), scope->read(clockProvider).now());
  if (!v)
    return {};
  QVariantList rows;
  // "counted" tells a row whose votes are unknown from one with zero votes, which percent alone
  // can't do.
  for (const polls::PollRow& r : v->rows)
    rows.append(QVariantMap{{u"text"_s, r.text},
                            {u"share"_s, r.share},
                            {u"chosen"_s, r.chosen},
                            {u"percent"_s, r.percent},
                            {u"counted"_s, r.votes.has_value()}});
  return {{u"head"_s, v->head},         {u"question"_s, v->question}, {u"rows"_s, rows},
          {u"more"_s, v->more},         {u"foot"_s, v->foot},         {u"closed"_s, v->closed},
          {u"multiple"_s, v->multiple}, {u"canClose"_s, v->canClose}};
}

QString PollCardModel::closeQuestion() const
{
  const S* s = language();
  return s ? s->t(
                 u"Close voting? No one can vote after that."_s,
                 u"رأی‌گیری پایان یابد؟ پس از آن کسی نمی‌تواند رأی بدهد."_s)
           : QString();
}

void PollCardModel::vote(int index)
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  if (!repo || !poll_ || !poll_->hasValue() || voting_ || index < 0)
    return;
  const QJsonObject& shown = poll_->value();
  // Only a real true stops the vote; a missing "closed" or one of another type counts as open.
  if (shown.value("closed"_L1).toBool(false) && shown.value("closed"_L1).isBool())
    return;
  // The choices start from the copy on screen, hence the voting_ lock. In a multiple poll with A
  // chosen, a tap on B sends both; a tap on C from the same old copy would leave B out.
  const QList<qint64> choices = polls::votesAfterTap(shown, index);
  voting_ = true;
  emit changed();
  // The poll voted on is held here, so it is the one refreshed even if poll_ has moved to another
  // meanwhile.
  const std::shared_ptr<PollState> poll = poll_;
  const auto done = [this, poll] {
    voting_ = false;
    poll->refresh();
    emit changed();
  };
  run(
      [repo = QPointer<ChatRepository>(repo), id = pollId_, choices,
       owner = QPointer<QObject>(this)]() -> QCoro::Task<> {
        if (!repo)
          throw RepositoryDisposed();
        co_await MessagesApi(repo->api()).vote(id, choices, owner);
      },
      done,
      {.busy = false,
       .failed =
           [this](const std::exception&) {
             voting_ = false;
             if (Scope* scope = scope_.get(); scope && language())
               scope->read(toastsProvider)
                   .show(language()->t(u"Something went wrong; please try again."_s,
                                       u"مشکلی پیش آمد؛ دوباره تلاش کنید."_s));
             emit changed();
           },
       .cancelled =
           [this] {
             // The flag must fall on this way out too, or vote() would refuse later taps.
             voting_ = false;
             emit changed();
           },
       .lane = kVoteLane});
}

void PollCardModel::close()
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  if (!repo || !poll_)
    return;
  // Keeps the closed poll alive until its refresh, which needs nothing from this card.
  const std::shared_ptr<PollState> poll = poll_;
  run(
      [repo = QPointer<ChatRepository>(repo), id = pollId_,
       owner = QPointer<QObject>(this)]() -> QCoro::Task<> {
        if (!repo)
          throw RepositoryDisposed();
        co_await MessagesApi(repo->api()).closePoll(id, owner);
      },
      [poll] { poll->refresh(); },
      {.busy = false, .failed = [](const std::exception&) {}, .lane = kCloseLane});
}

} // namespace quorel
