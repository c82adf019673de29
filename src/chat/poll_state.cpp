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
    if (id == pollId_ && !ended_)
      fetch();
  });
  fetch();
}

PollState::~PollState() = default;

QCoro::Task<> PollState::fetch()
{
  const quint64 generation = ++generation_;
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
  if (!self || ended_ || generation != generation_)
    co_return; // gone, ended, or a newer fetch owns the result
  if (!error.isEmpty()) {
    ended_ = true;
    error_ = error;
    disconnect(repo_, nullptr, this, nullptr);
  } else {
    hasValue_ = true;
    value_ = value;
  }
  emit changed();
}

const FamilyProvider<PollState, qint64> pollProvider{
    [](Scope& scope, const qint64& pollId) {
      return std::make_unique<PollState>(scope.read(repositoryProvider).get(), pollId);
    },
    "poll"};

} // namespace quorel
