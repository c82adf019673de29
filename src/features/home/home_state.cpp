/*
 * Keeps a window's home tab and settings-sidebar flag and tells listeners when one changes. The
 * tab and the last section are written to the preferences store, while the sidebar flag lives in
 * memory. The providers build these objects for a scope, and showChatsTab() writes through several
 * of them before it navigates.
 */
#include "features/home/home_state.h"

#include "base/prefs_store.h"
#include "features/settings/settings_state.h"
#include "kit/router.h"

using namespace Qt::StringLiterals;

namespace quorel {

TabNotifier::TabNotifier(SharedPrefs* prefs, QObject* parent)
    : QObject(parent)
    , prefs_(prefs)
{
  if (prefs_ && prefs_->store) {
    // The store hands back 64-bit numbers, so a value outside int, such as 5000000000, is dropped
    // and the tab stays 0 instead of being cut short.
    const std::optional<qint64> stored = (*prefs_)->getInt(kKey);
    if (stored && *stored >= INT_MIN && *stored <= INT_MAX)
      tab_ = int(*stored);
  }
}

void TabNotifier::set(int tab)
{
  if (tab != tab_) {
    tab_ = tab;
    emit changed(tab_);
  }
  // Runs even when the tab is unchanged, so a stored number that the constructor dropped still
  // gets replaced.
  if (prefs_ && prefs_->store)
    (*prefs_)->set(kKey, tab);
}

void SidebarSettings::set(bool on)
{
  if (on == on_)
    return;
  on_ = on;
  emit changed(on_);
}

QString lastSection(const SharedPrefs& prefs)
{
  if (!prefs.store)
    return u"chats"_s;
  return prefs->getString(u"last_section"_s).value_or(u"chats"_s);
}

void rememberSection(const SharedPrefs& prefs, const QString& section)
{
  if (prefs.store)
    prefs->set(u"last_section"_s, section);
}

const Provider<TabNotifier> tabProvider{
    [](Scope& scope) {
      return std::make_unique<TabNotifier>(
          scope.has(sharedPrefsProvider) ? &scope.read(sharedPrefsProvider) : nullptr);
    },
    "tab"};

const Provider<SidebarSettings> sidebarSettingsProvider{
    [](Scope&) { return std::make_unique<SidebarSettings>(); }, "sidebarSettings"};

const Provider<HomeMemory> homeMemoryProvider{[](Scope&) { return std::make_unique<HomeMemory>(); },
                                              "homeMemory"};

const Provider<MainPanelRequests> mainPanelProvider{
    [](Scope&) { return std::make_unique<MainPanelRequests>(); }, "mainPanel"};

void showChatsTab(Scope& scope)
{
  // The address changes last, so whatever it wakes already finds the new tab, section and sidebar.
  scope.read(tabProvider).set(0);
  if (scope.has(sharedPrefsProvider))
    rememberSection(scope.read(sharedPrefsProvider), u"chats"_s);
  scope.read(sidebarSettingsProvider).set(false);
  scope.read(settingsPageProvider).open();
  appGo(scope, u"/"_s);
}

void openMainPanel(Scope& scope)
{
  emit scope.read(mainPanelProvider).openAsked();
}

} // namespace quorel
