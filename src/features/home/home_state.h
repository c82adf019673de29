#pragma once

// The home screen's state of a window: the stored tab, the settings-sidebar flag and the
// addresses and flags remembered while the window runs.
//
//   scope.read(tabProvider).set(home::AppsTab);    // watchers hear changed(), then "last_tab"
//   scope.read(sidebarSettingsProvider).set(true); // wide layout: settings list in the column
//   scope.read(homeMemoryProvider).adsAddress;     // "/a" until an ads page is shown
//   showChatsTab(scope);                            // the chats tab at "/"
//   openMainPanel(scope);                           // the narrow layout's drawer, if it is there

#include "base/prefs_store.h"
#include "base/scope.h"

#include <QObject>
#include <QString>

#include <optional>

namespace quorel {

/// The current home tab, restored from "last_tab" at the first read in a window.
class TabNotifier : public QObject
{
  Q_OBJECT
public:
  static inline const QString kKey = QStringLiteral("last_tab");

  /// Reads "last_tab"; a missing key, another type or no store gives 0.
  explicit TabNotifier(SharedPrefs* prefs, QObject* parent = nullptr);

  int state() const { return tab_; }
  /// Makes `tab` the state (changed() when it differs), then stores it; a failed write keeps
  /// it in memory only.
  void set(int tab);

signals:
  void changed(int tab);

private:
  SharedPrefs* prefs_;
  int tab_ = 0;
};

/// True while the wide layout's list column shows the settings list beside an explore page.
/// Starts false in every window and is never stored.
class SidebarSettings : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;
  bool state() const { return on_; }
  void set(bool on);

signals:
  void changed(bool on);

private:
  bool on_ = false;
};

/// What the home screen remembers while the window runs (nothing of it is stored).
struct HomeMemory
{
  /// The last ads address shown ("/a" or "/a/<code>").
  QString adsAddress = QStringLiteral("/a");
  /// The last explore feed section shown ("/explore", "/explore/following", "/communities").
  QString exploreAddress = QStringLiteral("/explore");
  /// Where in the Apps page the user last was, as the page reported it (a path that starts
  /// with "/apps"); none until it reports one.
  std::optional<QString> appsLocation;
  /// Set the first time the apps tab is shown; never cleared.
  bool appsVisited = false;
};

/// Asks for the narrow layout's side drawer (the main panel). The home screen's narrow layout
/// listens while it is on screen; with none listening (the wide layout) nothing happens.
class MainPanelRequests : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

signals:
  void openAsked();
};

/// The explore section the window last showed, "chats" or "explore" ("last_section"; "chats"
/// when missing).
QString lastSection(const SharedPrefs& prefs);
/// Stores the section; failures are ignored.
void rememberSection(const SharedPrefs& prefs, const QString& section);

extern const Provider<TabNotifier> tabProvider;

extern const Provider<SidebarSettings> sidebarSettingsProvider;

extern const Provider<HomeMemory> homeMemoryProvider;

extern const Provider<MainPanelRequests> mainPanelProvider;

/// Goes to the chats tab: tab 0, the explore section "chats", the settings sidebar off, the
/// detail pane's settings page closed and the address "/".
void showChatsTab(Scope& scope);

/// Opens the narrow layout's side drawer; does nothing where none is on screen.
void openMainPanel(Scope& scope);

} // namespace quorel
