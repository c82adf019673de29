#include "features/contacts/contacts_sync.h"

#include "account/account_prefs.h"
#include "account/session_notifier.h"
#include "base/prefs_store.h"
#include "chat/api/contacts_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "platform/address_book.h"

#include <QJsonValue>

namespace quorel {

ContactsSync::ContactsSync(QObject* parent)
    : QObject(parent)
{}

ContactsSync::~ContactsSync() = default;

void ContactsSync::attach(Scope& scope)
{
  scope_.attach(scope);
  SessionNotifier& session = scope.read(sessionProvider);
  signedIn_ = session.session().has_value();
  connect(&session, &SessionNotifier::changed, this, &ContactsSync::sessionChanged);
  // The waits run on the window's clock: they go before the clock does.
  connect(&scope, &Scope::disposing, this, [this] { waits_.clear(); });
}

void ContactsSync::sessionChanged()
{
  SessionNotifier* session = scope_.read(sessionProvider);
  const bool signedIn = session && session->session().has_value();
  const bool signingIn = signedIn && !signedIn_;
  signedIn_ = signedIn;
  if (!signingIn)
    return;
  Clock* clock = scope_.read(clockProvider);
  if (!clock)
    return;
  // The wait is not cancelled: a sign-out meanwhile is met by the attempt itself.
  auto wait = clock->createTimer();
  wait->setSingleShot(true);
  connect(wait.get(), &ClockTimer::timeout, this, [this] { maybeSync(); });
  wait->start(kDelayMs);
  std::erase_if(waits_, [](const auto& w) { return !w->isActive(); });
  waits_.push_back(std::move(wait));
}

QCoro::Task<> ContactsSync::maybeSync()
{
  QPointer<ContactsSync> self(this);
  if (running_ || !scope_)
    co_return;
  Scope& scope = *scope_.get();
  const AccountRepository& account = scope.read(repositoryProvider);
  SessionNotifier& session = scope.read(sessionProvider);
  if (!account.get() || !session.session())
    co_return;
  std::shared_ptr<PrefsStore> prefs = scope.read(sharedPrefsProvider).store;
  Clock& clock = scope.read(clockProvider);
  // The time is the account's own: another account's upload does not stand for this one's.
  const QString server = session.session()->server;
  const qint64 accountId = session.session()->profile.id;
  const QString syncedAtKey = accountPrefKey(kSyncedAtKey, server, accountId);
  const qint64 syncedAt = prefs->getInt(syncedAtKey).value_or(0);
  if (clock.now().toMSecsSinceEpoch() - syncedAt <= kIntervalMs - 1)
    co_return;

  running_ = true;
  try {
    const bool asked = prefs->getBool(kAskedKey).value_or(false);
    AddressBook& book = scope.read(addressBookProvider);
    // Tasks are made before they are awaited: temporaries inside a co_await expression are not
    // safe with this compiler.
    auto reading = readDeviceContacts(book, !asked);
    const std::optional<QList<DeviceContact>> pairs = co_await std::move(reading);
    if (!asked)
      prefs->set(kAskedKey, true);
    // The address book goes to the account the attempt began for, or nowhere.
    const SessionNotifier* now = self ? self->scope_.read(sessionProvider) : nullptr;
    const bool sameAccount = now && now->session() && now->session()->server == server &&
                             now->session()->profile.id == accountId;
    if (self && self->scope_ && sameAccount && pairs && !pairs->isEmpty()) {
      ContactsApi& api = self->scope_.get()->read(contactsApiProvider);
      auto uploading = api.sync(*pairs, self);
      co_await std::move(uploading);
      if (self && self->scope_)
        prefs->set(syncedAtKey,
                   QJsonValue(self->scope_.get()->read(clockProvider).now().toMSecsSinceEpoch()));
    }
  } catch (const std::exception&) {
    // Dropped: the time stays unset, so the next sign-in tries again.
  }
  if (!self)
    co_return;
  running_ = false;
  emit attemptEnded();
}

} // namespace quorel
