/*
 * Keeps the code in memory and in the store in step: one read at construction, then set() changes
 * both.
 */
#include "shell/referral.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {
const QString kKey = u"referral_code"_s;
}

Referral::Referral(std::shared_ptr<PrefsStore> store)
    : store_(std::move(store))
    , code_(store_->getString(kKey).value_or(QString()))
{}

void Referral::set(const QString& code)
{
  // Trimmed before the empty test: " ab1 " becomes "AB1", and spaces alone remove the key.
  code_ = code.trimmed().toUpper();
  if (code_.isEmpty())
    store_->remove(kKey);
  else
    store_->set(kKey, code_);
}

const Provider<Referral> referralProvider{
    [](Scope& scope) { return std::make_unique<Referral>(scope.read(sharedPrefsProvider).store); },
    "referral"};

} // namespace quorel
