/*
 * Keeps secrets in the system's credential store through QtKeychain, with coroutines that wait for
 * each job to end. The prefs may hold a clear copy of a secret under a prefixed key: a read falls
 * back to it and tries to move it into the store, while a write or removal drops it. The
 * SecretStore methods only forward to free coroutines, which take their arguments by value, so a
 * suspended one does not depend on the caller's references.
 */
#include "core/secure_store.h"

#include "core/log.h"
#include "core/shared_result.h"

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
  // Shared by both handlers and this coroutine, so the result lives until the last of them is
  // gone.
  auto result = std::make_shared<SharedResult<JobOutcome>>();
  job->setAutoDelete(true);
  QObject::connect(job, &QKeychain::Job::finished, job, [result](QKeychain::Job* j) {
    JobOutcome outcome{j->error(), j->errorString(), {}};
    if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(j); read && !j->error())
      outcome.text = read->textData();
    result->setValue(std::move(outcome));
  });
  // A job torn down without finishing (the process is ending) must not strand its caller.
  QObject::connect(job, &QObject::destroyed, job, [result] {
    // A finished job deletes itself too, so this then runs as a second setValue, after the real
    // outcome.
    result->setValue(JobOutcome{QKeychain::OtherError, QStringLiteral("cancelled"), {}});
  });
  // Started only once both handlers are connected, so the end of the job cannot be missed.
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

QCoro::Task<std::optional<QString>> readItem(std::shared_ptr<PrefsStore> prefs, QString service,
                                             QString key)
{
  auto* job = new QKeychain::ReadPasswordJob(service);
  job->setKey(key);
  const JobOutcome outcome = co_await run(job);
  if (outcome.error == QKeychain::NoError)
    co_return outcome.text;

  if (!prefs)
    co_return std::nullopt;
  // Another process may have written (or removed) the clear copy meanwhile.
  prefs->reload();
  const std::optional<QString> copy = prefs->getString(SecretStore::clearCopyKey(key));
  if (!copy)
    co_return std::nullopt;

  // Only a missing entry starts the move. After another error the copy is still returned but stays
  // in the prefs, since the store may hold a value that could not be read.
  if (outcome.error == QKeychain::EntryNotFound) {
    // Move the clear copy into the credential store; it stays where it is if that fails.
    auto* move = new QKeychain::WritePasswordJob(service);
    move->setKey(key);
    move->setTextData(*copy);
    const JobOutcome moved = co_await run(move);
    if (moved.error == QKeychain::NoError)
      prefs->remove(SecretStore::clearCopyKey(key));
  }
  co_return copy;
}

QCoro::Task<> writeItem(std::shared_ptr<PrefsStore> prefs, QString service, QString key,
                        QString value)
{
  auto* job = new QKeychain::WritePasswordJob(service);
  job->setKey(key);
  job->setTextData(value);
  const JobOutcome outcome = co_await run(job);
  // Removed in any case, so that a later read cannot return an older value.
  if (prefs)
    prefs->remove(SecretStore::clearCopyKey(key));
  // Thrown after the clear copy is gone, so a caller that catches this must still hold the value
  // to try again.
  if (outcome.error != QKeychain::NoError)
    throw SecretStoreError(describe(outcome).toStdString());
}

QCoro::Task<> removeItem(std::shared_ptr<PrefsStore> prefs, QString service, QString key)
{
  auto* job = new QKeychain::DeletePasswordJob(service);
  job->setKey(key);
  const JobOutcome outcome = co_await run(job);
  // An entry that was not there counts as deleted. Other errors are logged, not thrown as in
  // writeItem.
  if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound)
    logFailure(u"secure store: delete failed: ", describe(outcome));
  if (prefs)
    prefs->remove(SecretStore::clearCopyKey(key));
}

} // namespace

SecretStore::SecretStore(std::shared_ptr<PrefsStore> prefs, QString service)
    : prefs_(std::move(prefs))
    , service_(std::move(service))
{}

QString SecretStore::defaultService()
{
  return QStringLiteral("Quorel");
}

QString SecretStore::clearCopyKey(const QString& key)
{
  return QStringLiteral("secret_") + key;
}

QCoro::Task<std::optional<QString>> SecretStore::read(const QString& key) const
{
  return readItem(prefs_, service_, key);
}

QCoro::Task<> SecretStore::write(const QString& key, const QString& value) const
{
  return writeItem(prefs_, service_, key, value);
}

QCoro::Task<> SecretStore::remove(const QString& key) const
{
  return removeItem(prefs_, service_, key);
}

} // namespace quorel
