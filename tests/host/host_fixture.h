/*
 * Builds a Host around a tray, a badge, settings and desktop signals that the fixture owns, so a
 * test can drive them and read them back. start() makes the host and starts it; mainChannel()
 * dereferences that host, so it needs start() first.
 */
#pragma once

// A host with a tray, a badge and desktop signals of the test's own, windows with their own
// preferences and an exit that only counts.

#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/scope.h"
#include "features/away/desktop_signals.h"
#include "host/host.h"
#include "shell/qml/app_main.h"

#include "host_fakes.h"

#include <QSettings>
#include <QTemporaryDir>

struct HostFixture
{
  QTemporaryDir dir;
  // Its path comes from dir, so it has to be declared after it.
  QSettings settings{dir.filePath(QStringLiteral("host.ini")), QSettings::IniFormat};
  FakeTrayView trayView;
  FakeBadge badge;
  quorel::DesktopSignals desktop;
  int exits = 0;
  // Declared last and so destroyed first, because its options point at the members above.
  std::unique_ptr<quorel::host::Host> host;

  std::unique_ptr<quorel::host::Host> makeHost()
  {
    quorel::host::HostOptions options;
    options.settings = &settings;
    options.trayView = &trayView;
    options.badge = &badge;
    options.desktopSignals = &desktop;
    // Each window prepared here opens the same prefs.json.
    options.prepareWindow = [this](quorel::AppWindow& window) {
      window.scope().override(quorel::sharedPrefsProvider,
                              std::make_unique<quorel::SharedPrefs>(quorel::PrefsStore::open(
                                  dir.filePath(QStringLiteral("prefs.json")))));
    };
    options.exitApplication = [this] { ++exits; };
    return std::make_unique<quorel::host::Host>(std::move(options));
  }

  bool start()
  {
    host = makeHost();
    return host->start();
  }

  quorel::MethodChannel& channel(quorel::AppWindow& window, const QString& name)
  {
    return window.scope().read(quorel::methodChannelsProvider).channel(name);
  }
  quorel::MethodChannel& mainChannel(const QString& name)
  {
    return channel(*host->mainWindow(), name);
  }
};
