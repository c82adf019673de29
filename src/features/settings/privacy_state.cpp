/*
 * Shares one privacy record among any number of watchers and reads it only while somebody watches.
 * The first watch starts a read through fetch(), and releasing the last one cancels it and clears
 * the state. Each read carries a number from `started_`, and only the newest may store its answer,
 * so overlapping reads cannot overwrite a later result. Changes of state during a watch are
 * announced with changed().
 */
#include "features/settings/privacy_state.h"

#include "chat/api/account_api.h"
#include "chat/repository_provider.h"

#include <QCoro/QCoroTask>

namespace quorel {

PrivacyNotifier::PrivacyNotifier(Scope& scope, ChatRepository* repo, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , repo_(repo)
{
  // A present but empty record means loaded, so watch() has nothing to fetch.
  if (!repo)
    value_ = QJsonObject();
}

PrivacyNotifier::~PrivacyNotifier()
{
  delete request_.data();
}

std::shared_ptr<void> PrivacyNotifier::watch()
{
  ++watchers_;
  if (watchers_ == 1 && repo_ && !value_ && !loading_)
    fetch();
  // The watch may outlive the notifier (rebuilt with the repository): it then does nothing.
  return std::shared_ptr<void>(nullptr, [self = QPointer<PrivacyNotifier>(this)](void*) {
    if (self)
      self->unwatch();
  });
}

void PrivacyNotifier::unwatch()
{
  if (--watchers_ > 0)
    return;
  watchers_ = 0;
  if (!repo_)
    return;
  // Nobody shows it: the next watch reads it anew.
  ++started_;
  // The number has already moved on, so a read resumed by this deletion finds itself outdated.
  delete request_.data();
  const bool had = value_ || loading_ || error_;
  value_.reset();
  error_.reset();
  loading_ = false;
  if (had)
    emit changed();
}

void PrivacyNotifier::invalidate()
{
  if (!repo_)
    return;
  if (watchers_ > 0) {
    fetch();
    return;
  }
  // With no value left, the next first watch fetches again.
  value_.reset();
  error_.reset();
}

void PrivacyNotifier::fetch()
{
  loading_ = true;
  read(++started_);
  emit changed();
}

QCoro::Task<> PrivacyNotifier::read(quint64 mine)
{
  if (!scope_.isLive())
    co_return;
  delete request_.data();
  auto* owner = new QObject(this);
  request_ = owner;
  QPointer<PrivacyNotifier> self(this);
  std::optional<QJsonObject> record;
  std::optional<ApiError> failure;
  try {
    // The untracked guard ends with this lambda, before the coroutine can suspend at the co_await.
    QCoro::Task<QJsonObject> request = [&] {
      Scope::Untracked untracked(scope_);
      return scope_.read(accountApiProvider).privacy(owner);
    }();
    record = co_await std::move(request);
  } catch (const ApiError& e) {
    // Cancelling may come from the destructor, so no member is touched on this way out.
    if (e.isCancelled())
      co_return;
    failure = e;
  }
  // `self` is tested first because `started_` belongs to an object that may be gone. If read 1
  // answers after read 2 began, 1 differs from 2 and the answer is dropped.
  if (!self || mine != started_)
    co_return;
  delete request_.data();
  loading_ = false;
  if (record) {
    value_ = std::move(record);
    error_.reset();
  } else {
    value_.reset();
    error_ = std::move(failure);
  }
  emit changed();
}

const Provider<PrivacyNotifier> privacyProvider{
    [](Scope& s) { return std::make_unique<PrivacyNotifier>(s, s.read(repositoryProvider).get()); },
    "privacy"};

} // namespace quorel
