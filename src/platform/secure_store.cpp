/*
 * Keeps secrets in the system's credential store through QtKeychain, with a clear copy in the
 * preferences as a fallback for reading. run() turns a keychain job into an awaitable JobOutcome
 * and outcomeOf() reduces it to Ok, NotFound or Failed, on which readItem(), writeItem() and
 * removeItem() base their decisions. New values go to the credential store only; the clear copy is
 * read, moved over or deleted here, but not written. SecureStore's own methods merely pass their
 * members on to these functions.
 */
#include "platform/secure_store.h"

#include "base/log.h"
#include "base/shared_result.h"

#include <qt6keychain/keychain.h>

namespace quorel {

namespace {

struct JobOutcome
{
  QKeychain::Error error = QKeychain::NoError;
  QString errorText;
  QString text;
};

/// Runs a keychain job to its end. The job deletes itself afterwards.
QCoro::Task<JobOutcome> run(QKeychain::Job* job)
{
  // The handlers hold this pointer too, so the outcome does not depend on the job, which is
  // deleted soon after finishing.
  auto result = std::make_shared<SharedResult<JobOutcome>>();
  job->setAutoDelete(true);
  QObject::connect(job, &QKeychain::Job::finished, job, [result](QKeychain::Job* j) {
    JobOutcome outcome{j->error(), j->errorString(), {}};
    // Only a read job carries text; for write and delete jobs the cast gives null and the text
    // stays empty.
    if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(j); read && !j->error())
      outcome.text = read->textData();
    result->setValue(std::move(outcome));
  });
  // A job torn down without finishing (the process is ending) must not strand its caller.
  QObject::connect(job, &QObject::destroyed, job, [result] {
    result->setValue(JobOutcome{QKeychain::OtherError, QStringLiteral("cancelled"), {}});
  });
  job->start();
  SharedResult<JobOutcome>::Awaiter waiting{result};
  co_return co_await waiting;
}

QString describe(const JobOutcome& outcome)
{
  return QStringLiteral("credential store error %1: %2")
      .arg(int(outcome.error))
      .arg(outcome.errorText);
}

CredentialBackend::Outcome outcomeOf(const JobOutcome& job)
{
  switch (job.error) {
  case QKeychain::NoError:
    return {CredentialBackend::Status::Ok, job.text, {}};
  case QKeychain::EntryNotFound:
    return {CredentialBackend::Status::NotFound, {}, describe(job)};
  // Kept apart from NotFound because only NotFound says that the store was asked and has no entry;
  // a refused access, for example, lands here.
  default:
    return {CredentialBackend::Status::Failed, {}, describe(job)};
  }
}

class KeychainBackend final : public CredentialBackend
{
public:
  QCoro::Task<Outcome> read(QString service, QString key) override
  {
    // Created without a parent and not deleted here: run() sets auto-delete, so the pointer must
    // not be used after it.
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    const JobOutcome done = co_await run(job);
    co_return outcomeOf(done);
  }
  QCoro::Task<Outcome> write(QString service, QString key, QString value) override
  {
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setTextData(value);
    const JobOutcome done = co_await run(job);
    co_return outcomeOf(done);
  }
  QCoro::Task<Outcome> remove(QString service, QString key) override
  {
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setKey(key);
    const JobOutcome done = co_await run(job);
    co_return outcomeOf(done);
  }
};

using Status = CredentialBackend::Status;

/// Throws SecureStoreError when `checked` and the credential store could not be asked and
/// there is no clear copy to fall back to.
QCoro::Task<std::optional<QString>> readItem(std::shared_ptr<CredentialBackend> backend,
                                             std::shared_ptr<PrefsStore> prefs, QString service,
                                             QString key, bool checked)
{
  const CredentialBackend::Outcome outcome = co_await backend->read(service, key);
  // Returned without looking at the clear copy: the credential store has precedence.
  if (outcome.status == Status::Ok)
    co_return outcome.text;

  std::optional<QString> copy;
  if (prefs) {
    // Another process may have written (or removed) the clear copy meanwhile.
    prefs->reload();
    copy = prefs->getString(SecureStore::clearCopyKey(key));
  }
  if (!copy) {
    if (checked && outcome.status == Status::Failed)
      throw SecureStoreError(outcome.error.toStdString());
    co_return std::nullopt;
  }

  // After Failed the store may still hold a value of its own, so the copy is returned but not
  // written over it.
  if (outcome.status == Status::NotFound) {
    // Move the clear copy into the credential store; it stays where it is if that fails.
    const CredentialBackend::Outcome moved = co_await backend->write(service, key, *copy);
    if (moved.status == Status::Ok)
      prefs->remove(SecureStore::clearCopyKey(key));
  }
  co_return copy;
}

QCoro::Task<> writeItem(std::shared_ptr<CredentialBackend> backend,
                        std::shared_ptr<PrefsStore> prefs, QString service, QString key,
                        QString value)
{
  const CredentialBackend::Outcome outcome = co_await backend->write(service, key, value);
  // Removed in any case, so that a later read cannot return an older value.
  if (prefs)
    prefs->remove(SecureStore::clearCopyKey(key));
  // Unlike removeItem(), which logs a failure, this tells the caller, since the value was not
  // stored.
  if (outcome.status != Status::Ok)
    throw SecureStoreError(outcome.error.toStdString());
}

QCoro::Task<> removeItem(std::shared_ptr<CredentialBackend> backend,
                         std::shared_ptr<PrefsStore> prefs, QString service, QString key)
{
  const CredentialBackend::Outcome outcome = co_await backend->remove(service, key);
  // NotFound is not logged: there is no entry left, which is what was asked for.
  if (outcome.status == Status::Failed)
    logFailure(u"secure store: delete failed: ", outcome.error);
  if (prefs)
    prefs->remove(SecureStore::clearCopyKey(key));
}

} // namespace

std::shared_ptr<CredentialBackend> keychainBackend()
{
  // Made on the first call and shared afterwards; it has no state of its own.
  static const std::shared_ptr<CredentialBackend> backend = std::make_shared<KeychainBackend>();
  return backend;
}

SecureStore::SecureStore(std::shared_ptr<PrefsStore> prefs, QString service,
                         std::shared_ptr<CredentialBackend> backend)
    : prefs_(std::move(prefs))
    , service_(std::move(service))
    , backend_(backend ? std::move(backend) : keychainBackend())
{}

QString SecureStore::defaultService()
{
  return QStringLiteral("Quorel");
}

QString SecureStore::clearCopyKey(const QString& key)
{
  // For example "pin" becomes "secret_pin"; with another prefix, copies already stored would no
  // longer be found.
  return QStringLiteral("secret_") + key;
}

QCoro::Task<std::optional<QString>> SecureStore::read(const QString& key) const
{
  // Not a coroutine itself: readItem() takes everything by value, so neither the key's reference
  // nor this object has to live until the result comes.
  return readItem(backend_, prefs_, service_, key, false);
}

QCoro::Task<std::optional<QString>> SecureStore::readChecked(const QString& key) const
{
  return readItem(backend_, prefs_, service_, key, true);
}

QCoro::Task<> SecureStore::write(const QString& key, const QString& value) const
{
  return writeItem(backend_, prefs_, service_, key, value);
}

QCoro::Task<> SecureStore::remove(const QString& key) const
{
  return removeItem(backend_, prefs_, service_, key);
}

const Provider<SecureStore> secureStoreProvider{
    [](Scope& s) { return std::make_unique<SecureStore>(s.read(sharedPrefsProvider).store); },
    "secretStore"};

} // namespace quorel
