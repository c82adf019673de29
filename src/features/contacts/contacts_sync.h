#pragma once

// The upload of the device's address book to the server, which turns it into the account's
// contacts. It runs without a screen, as a layer of the main window:
//
//   ContactsSync sync;
//   sync.attach(scope);        // follows the sign-in state of the window
//
// A sign-in while the program runs (no session before, one after) starts an attempt 3 seconds
// later; a session present when the layer is built, or one replacing another, does not. An
// attempt uploads only when 20 hours have passed since the account's last successful upload
// (`contacts_synced_at`, kept for each account under accountPrefKey: one account's upload does
// not stand for another's), asks for the address-book permission only the first time in the
// life of the installation (`contacts_asked`, the installation's; afterwards it only checks
// it), and never says anything: a failure leaves the time unset, so the next sign-in tries
// again. An account that changed while the address book was read gets nothing. One attempt
// runs at a time.

#include "base/clock.h"
#include "base/scope_link.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

namespace quorel {

class ContactsSync : public QObject
{
  Q_OBJECT

public:
  static constexpr int kDelayMs = 3'000;
  static constexpr qint64 kIntervalMs = 72'000'000; // 20 hours
  /// Under accountPrefKey; the key alone is what earlier versions kept for the installation,
  /// no longer read.
  static inline const QString kSyncedAtKey = QStringLiteral("contacts_synced_at");
  static inline const QString kAskedKey = QStringLiteral("contacts_asked");

  explicit ContactsSync(QObject* parent = nullptr);
  ~ContactsSync() override;

  /// Follows the window's sign-in state from now on.
  void attach(Scope& scope);

  /// One attempt (see the header); completes when it is over and never throws.
  QCoro::Task<> maybeSync();
  bool running() const { return running_; }

signals:
  /// An attempt ended (tests).
  void attemptEnded();

private:
  void sessionChanged();

  ScopeLink scope_;
  bool signedIn_ = false;
  bool running_ = false;
  /// The waits started by sign-ins; each runs out once.
  std::vector<std::unique_ptr<ClockTimer>> waits_;
};

} // namespace quorel
