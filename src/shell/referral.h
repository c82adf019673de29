#pragma once

// The one referral code of the window: loaded from the preferences store at start, set by
// referral links, sent with the sign-in code check.

#include "base/prefs_store.h"
#include "base/scope.h"

#include <QString>

namespace quorel {

class Referral
{
public:
  /// Reads "referral_code" from `store`.
  explicit Referral(std::shared_ptr<PrefsStore> store);

  QString code() const { return code_; }
  /// Stores `code` in upper case (an empty code removes it).
  void set(const QString& code);

private:
  std::shared_ptr<PrefsStore> store_;
  QString code_;
};

extern const Provider<Referral> referralProvider;

} // namespace quorel
