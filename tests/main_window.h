#pragma once

// The real main window for end-to-end tests: its own preferences and credential items,
// signed out at start, loaded and shown (offscreen, or on the test's display server).
//
//   auto app = showMainWindow(prefs, service);           // null when it does not load
//   Router& router = app->scope().read(routerProvider);

#include "account/session_notifier.h"
#include "account/stored_session.h"
#include "base/prefs_store.h"
#include "platform/secure_store.h"
#include "shell/qml/app_main.h"

#include <QQuickWindow>
#include <QtTest>

#include <functional>
#include <memory>

namespace quorel::test {

/// `prepare` may override more of the window's scope before it loads.
inline std::unique_ptr<AppWindow> showMainWindow(std::shared_ptr<PrefsStore> prefs,
                                                 const QString& service,
                                                 const std::function<void(Scope&)>& prepare = {})
{
  auto app = std::make_unique<AppWindow>(QStringList{});
  app->scope().override(sharedPrefsProvider, std::make_unique<SharedPrefs>(prefs));
  app->scope().override(secureStoreProvider, std::make_unique<SecureStore>(prefs, service));
  app->scope().override(initialSessionProvider, std::make_unique<std::optional<Session>>());
  if (prepare)
    prepare(app->scope());
  if (!app->load())
    return nullptr;
  app->window()->show();
  app->window()->requestActivate();
  if (!QTest::qWaitForWindowExposed(app->window()))
    return nullptr;
  // Keys go to the active window (on a display server it must be activated).
  (void)QTest::qWaitForWindowActive(app->window());
  return app;
}

} // namespace quorel::test
