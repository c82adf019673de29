#pragma once

// A window's scope for the sign-in screens: its own preferences file (language chosen), a
// FakeClock and this run's own credential-store service.

#include "base/clock.h"
#include "base/prefs_store.h"
#include "base/scope.h"
#include "platform/secure_store.h"

#include <QTemporaryDir>

namespace quorel::test {

struct LoginWindow
{
  explicit LoginWindow(const QString& language = QStringLiteral("en"));
  ~LoginWindow();

  QTemporaryDir dir;
  std::shared_ptr<PrefsStore> prefs;
  Scope scope;
  FakeClock* clock = nullptr;
};

} // namespace quorel::test
