#pragma once

// The credential store of the windows SignedInWindow makes (signed_in_window.cpp).

#include "base/prefs_store.h"
#include "platform/secure_store.h"

#include <memory>

namespace quorel::test {

/// The credential store the windows of this test run keep their items in: one held in memory
/// for the whole run (a FakeKeyring), so that tests running side by side do not queue on the
/// session's keyring. The keyring's own tests (tests/account) use the real one.
std::shared_ptr<CredentialBackend> windowKeyring();

/// This run's credential store over `prefs`: windowStoreService() in windowKeyring().
SecureStore windowStore(std::shared_ptr<PrefsStore> prefs);

} // namespace quorel::test
