#include "features/explore/interests.h"

#include "account/session_notifier.h"
#include "base/prefs_store.h"
#include "chat/api/explore_api.h"
#include "chat/repository_provider.h"
#include "net/api_error.h"

namespace quorel {

Interests::Interests(SessionNotifier& session, Api api, ExploreChanges* changes, QObject* parent)
    : QObject(parent)
    , session_(session)
    , api_(std::move(api))
    , changes_(changes)
{
  connect(&session_, &SessionNotifier::changed, this, &Interests::followAccount);
  // On the next turn: the provider is still being built now, and the API it asks for must not
  // become one of its dependencies (a new API client would drop the list).
  QMetaObject::invokeMethod(this, &Interests::followAccount, Qt::QueuedConnection);
}

void Interests::followAccount()
{
  const QString account = AccountRepository::keyOf(session_);
  if (account == account_ && generation_ > 0)
    return;
  account_ = account;
  ++generation_;
  if (!value_.isEmpty()) {
    value_.clear();
    emit changed();
  }
  if (!account_.isEmpty())
    load(account_, generation_);
}

QCoro::Task<> Interests::load(QString account, quint64 generation)
{
  ExploreApi* api = api_ ? api_() : nullptr;
  if (!api)
    co_return;
  QPointer<Interests> self(this);
  QStringList topics;
  try {
    topics = co_await api->interests(this);
  } catch (const ApiError&) {
    // The value stays as it was: empty for a new account.
    co_return;
  }
  if (!self || self->generation_ != generation || self->account_ != account)
    co_return;
  if (topics != value_) {
    value_ = std::move(topics);
    emit changed();
  }
}

QCoro::Task<> Interests::set(QStringList topics)
{
  ExploreApi* api = api_ ? api_() : nullptr;
  if (account_.isEmpty() || !api)
    co_return;
  QPointer<Interests> self(this);
  const quint64 generation = generation_;
  const QStringList stored = co_await api->setInterests(topics, this);
  if (!self || self->generation_ != generation)
    co_return;
  // A reply to GET still under way is older than this one.
  ++generation_;
  value_ = stored;
  emit changed();
  if (changes_)
    changes_->fire();
}

const Provider<Interests> interestsProvider{
    [](Scope& s) {
      // The API is looked up at each request, so a new API client does not drop the list.
      return std::make_unique<Interests>(
          s.read(sessionProvider),
          [&s]() -> ExploreApi* { return s.isLive() ? &s.read(exploreApiProvider) : nullptr; },
          &s.read(exploreChangesProvider));
    },
    "interests"};

InterestsAsked::InterestsAsked(SharedPrefs* prefs, QObject* parent)
    : QObject(parent)
    , prefs_(prefs)
{
  if (prefs_ && prefs_->store)
    value_ = (*prefs_)->getBool(kKey).value_or(false);
}

void InterestsAsked::done()
{
  if (prefs_ && prefs_->store)
    (*prefs_)->set(kKey, true);
  if (!value_) {
    value_ = true;
    emit changed();
  }
}

const Provider<InterestsAsked> interestsAskedProvider{
    [](Scope& s) {
      SharedPrefs* prefs = s.has(sharedPrefsProvider) ? &s.read(sharedPrefsProvider) : nullptr;
      return std::make_unique<InterestsAsked>(prefs);
    },
    "interestsAsked"};

} // namespace quorel
