/*
 * The constructor, pollChanged and refresh() all go through ask(), which starts fetch() or, while
 * one runs, sets again_ for it to pick up at its end. A fetched poll is stored in the members
 * before changed() goes out. Once ended_ is set, ask() does nothing more.
 */
#include "chat/poll_state.h"

#include "chat/api/messages_api.h"
#include "chat/chat_repository.h"
#include "net/api_error.h"

using namespace Qt::StringLiterals;

namespace quorel {

PollState::PollState(ChatRepository* repo, qint64 pollId)
    : repo_(repo)
    , pollId_(pollId)
{
  if (!repo)
    return;
  connect(repo, &ChatRepository::pollChanged, this, [this](qint64 id) {
    if (id == pollId_)
      ask();
  });
  ask();
}

PollState::~PollState() = default;

void PollState::refresh()
{
  ask();
}

void PollState::ask()
{
  // refresh() can still come here after the end, when pollChanged is already disconnected.
  if (ended_ || !repo_)
    return;
  if (inFlight_) {
    // A flag, not a count: three asks during one GET make one more.
    again_ = true;
    return;
  }
  fetch();
}

QCoro::Task<> PollState::fetch()
{
  inFlight_ = true;
  ++fetches_;
  QPointer<PollState> self(this);
  QJsonObject value;
  QString error;
  try {
    if (!repo_)
      throw std::runtime_error("signed out");
    // The state owns the request: it ends with it.
    value = co_await MessagesApi(repo_->api()).poll(pollId_, this);
  } catch (const ApiError& e) {
    error = e.describe();
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  // The state may be destroyed during the wait, so between the reply and this check only the
  // coroutine's locals are written.
  if (!self)
    co_return;
  inFlight_ = false;
  if (error.isEmpty()) {
    hasValue_ = true;
    value_ = value;
    error_.clear();
    emit changed();
  } else if (!hasValue_) {
    ended_ = true;
    again_ = false;
    error_ = error;
    if (repo_)
      disconnect(repo_, nullptr, this, nullptr);
    emit changed();
  } else {
    error_ = error; // the copy shown stays
  }
  if (again_ && !ended_) {
    again_ = false;
    fetch();
  }
}

const FamilyProvider<PollState, qint64> pollProvider{
    [](Scope& scope, const qint64& pollId) {
      return std::make_unique<PollState>(scope.read(repositoryProvider).get(), pollId);
    },
    "poll"};

} // namespace quorel
