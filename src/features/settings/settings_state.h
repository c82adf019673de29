#pragma once

// The window's two holders of settings keys:
//
//   scope.read(settingsPageProvider).state();   // the page the wide detail pane shows, or none
//   scope.read(settingsPageProvider).open();    // closes it (tab taps, the chats tab, the pane)
//
//   scope.read(settingsOpenProvider).request(u"profile"_s);  // the settings list opens it once
//
// Both live as long as the window's scope. Nothing in the application sets a page key; the
// pages open by navigation from the list, and the detail pane is wired for a key all the same.

#include "base/scope.h"

#include <QObject>
#include <QString>

#include <optional>

namespace quorel {

/// The settings page the wide layout's detail pane shows: a page key, or none.
class SettingsPageNotifier : public QObject
{
  Q_OBJECT
public:
  /// Starts with `initial` (none in a window; tests give a key).
  explicit SettingsPageNotifier(std::optional<QString> initial = std::nullopt,
                                QObject* parent = nullptr);

  const std::optional<QString>& state() const { return key_; }
  /// Closes the pane's settings page: the state becomes none (changed() when it held a key).
  void open();

signals:
  void changed();

private:
  std::optional<QString> key_;
};

/// A one-shot request to open a settings page: the settings list takes it after the frame it
/// is built in, when it still holds the key that build saw.
class SettingsOpen : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

  const std::optional<QString>& state() const { return key_; }
  /// Makes `key` the pending request (a later one replaces it) and returns it.
  QString request(const QString& key);
  /// Takes the pending request when it is `seen`: clears it and returns true; otherwise (none,
  /// or a newer key) leaves it and returns false.
  bool take(const QString& seen);

signals:
  void changed();

private:
  std::optional<QString> key_;
};

extern const Provider<SettingsPageNotifier> settingsPageProvider;
extern const Provider<SettingsOpen> settingsOpenProvider;

} // namespace quorel
