/*
 * Holds two optional settings keys; each is cleared or replaced before changed() goes out, so a
 * slot that reads state() finds the new value.
 */
#include "features/settings/settings_state.h"

namespace quorel {

SettingsPageNotifier::SettingsPageNotifier(std::optional<QString> initial, QObject* parent)
    : QObject(parent)
    , key_(std::move(initial))
{}

void SettingsPageNotifier::open()
{
  if (!key_)
    return;
  key_.reset();
  emit changed();
}

QString SettingsOpen::request(const QString& key)
{
  key_ = key;
  emit changed();
  return key;
}

bool SettingsOpen::take(const QString& seen)
{
  // A second take() of one request fails, because the first emptied key_.
  if (!key_ || *key_ != seen)
    return false;
  key_.reset();
  emit changed();
  return true;
}

const Provider<SettingsPageNotifier> settingsPageProvider{
    [](Scope&) { return std::make_unique<SettingsPageNotifier>(); }, "settingsPage"};

const Provider<SettingsOpen> settingsOpenProvider{
    [](Scope&) { return std::make_unique<SettingsOpen>(); }, "settingsOpen"};

} // namespace quorel
