#pragma once

// A credential store held in memory that can be locked or missing, for tests of what the
// application does when the system keyring cannot be asked. A real Secret Service cannot be
// put into these states from a test (locking one prompts for its password).
//
//   auto keyring = std::make_shared<FakeKeyring>();
//   SecureStore store(prefs, u"svc"_s, keyring);
//   keyring->state = FakeKeyring::State::Locked;   // every call now fails

#include "platform/secure_store.h"

#include <QCoro/QCoroTimer>
#include <QHash>
#include <QString>

#include <chrono>

namespace quorel::test {

class FakeKeyring final : public CredentialBackend
{
public:
  enum class State
  {
    Available,
    Locked,  // the Secret Service answers, but its collection is locked
    Missing, // no Secret Service on the bus
  };

  State state = State::Available;
  QHash<QString, QString> items; // service + "/" + key -> value
  int calls = 0;
  /// Every call answers after this long, like the real one (on a later turn of the loop). The
  /// state is looked at when the answer is given.
  std::chrono::milliseconds delay{1};

  QCoro::Task<Outcome> read(QString service, QString key) override
  {
    ++calls;
    co_await QCoro::sleepFor(delay);
    if (state != State::Available)
      co_return failure();
    const auto it = items.constFind(service + u'/' + key);
    if (it == items.constEnd())
      co_return Outcome{Status::NotFound, {}, QStringLiteral("not found")};
    co_return Outcome{Status::Ok, *it, {}};
  }

  QCoro::Task<Outcome> write(QString service, QString key, QString value) override
  {
    ++calls;
    co_await QCoro::sleepFor(delay);
    if (state != State::Available)
      co_return failure();
    items.insert(service + u'/' + key, value);
    co_return Outcome{};
  }

  QCoro::Task<Outcome> remove(QString service, QString key) override
  {
    ++calls;
    co_await QCoro::sleepFor(delay);
    if (state != State::Available)
      co_return failure();
    items.remove(service + u'/' + key);
    co_return Outcome{};
  }

private:
  Outcome failure() const
  {
    return {Status::Failed,
            {},
            state == State::Locked ? QStringLiteral("the collection is locked")
                                   : QStringLiteral("org.freedesktop.secrets is not provided")};
  }
};

} // namespace quorel::test
