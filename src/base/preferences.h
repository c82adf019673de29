#pragma once

// The user's local settings: the `Preferences` record, its keys in the preferences store, and
// the window's holder of the current record (`preferencesProvider`).
//
// Screens never touch the store for these settings: they read `state()` and change it with
// `update` or `patch`:
//
//   auto& prefs = scope.read(preferencesProvider);
//   prefs.patch([](Preferences p) { p.theme = ThemeChoice::dark; return p; });
//
// Each window builds its record from the store once (at the first read) and keeps it; a
// change made in another window reaches this one when it starts again. A write stores only
// the keys whose value this window changed (or that the store lacks), so it never undoes what
// another window wrote to other keys.
//
// The entry point pre-fills the window's store handle before anything reads preferences:
//
//   scope.override(sharedPrefsProvider,
//                  std::make_unique<SharedPrefs>(PrefsStore::open(PrefsStore::defaultPath())));
//
// and may pre-fill the record holder itself (tests do, with a store in a temporary folder):
//
//   scope.override(preferencesProvider, std::make_unique<PreferencesNotifier>(store));

#include "base/prefs_store.h"
#include "base/scope.h"

#include <QObject>
#include <QString>

#include <algorithm>
#include <climits>

#include <array>
#include <functional>
#include <optional>
#include <string_view>

namespace quorel {

enum class ThemeChoice
{
  system,
  light,
  dark,
  black
};
enum class DisplayMode
{
  expanded,
  condensed
};
enum class SortBy
{
  activity,
  name
};
enum class SendKey
{
  enter,
  ctrlEnter,
  shiftEnter
};
enum class MessageStyle
{
  bubbles,
  compact
};
enum class CalendarKind
{
  shamsi,
  gregorian,
  hijri
};

/// The stored name of an enum value ("system", "ctrlEnter", ...).
QString enumName(ThemeChoice v);
QString enumName(DisplayMode v);
QString enumName(SortBy v);
QString enumName(SendKey v);
QString enumName(MessageStyle v);
QString enumName(CalendarKind v);

/// The value named `name`, or nothing for a name that is not one of the values (exact case).
template <class E> std::optional<E> enumFromName(const QString& name);

/// Automatic downloads by kind; stored as three characters "1"/"0" (images, audio, video).
struct AutoDownload
{
  bool images = true;
  bool audio = true;
  bool video = false;

  /// "110" for images and audio on, video off.
  QString encode() const;
  /// A text of exactly three characters gives one flag per character ("1" on, anything else
  /// off); no text or another length gives images and audio on, video off.
  static AutoDownload decode(const std::optional<QString>& text);

  bool operator==(const AutoDownload&) const = default;
};

class Preferences
{
public:
  /// The text scales the settings offer; a stored scale outside them reads as 1.0.
  static constexpr double kMinTextScale = 0.85;
  static constexpr double kMaxTextScale = 1.3;

  ThemeChoice theme = ThemeChoice::system;
  QString language = QStringLiteral("fa");
  CalendarKind calendar = CalendarKind::shamsi;
  int hijriOffset = 0;
  DisplayMode displayMode = DisplayMode::expanded;
  bool showAvatars = true;
  SortBy sortBy = SortBy::activity;
  bool hideSystemMessages = false;
  AutoDownload autoDownloadWifi{true, true, true};
  AutoDownload autoDownloadCellular{true, true, false};
  bool lockEnabled = false;
  bool lockBiometrics = false;
  bool inAppBrowser = true;
  bool messageSound = true;
  int lockAfterMinutes = 0;
  bool crashReports = true;
  bool analytics = false;
  /// Custom accent as 32-bit ARGB; 0 means the theme's own accent.
  qint64 accent = 0;
  double textScale = 1.0;
  QString wallpaper = QStringLiteral("none");
  MessageStyle messageStyle = MessageStyle::bubbles;
  SendKey sendKey = SendKey::enter;
  bool quickReaction = false;
  QString quickEmoji = QStringLiteral("\u2764\uFE0F");

  // The chats list's grouping flags: read and written back, never changed by the application.
  bool groupType() const { return groupType_; }
  bool groupUnread() const { return groupUnread_; }
  bool groupFavorites() const { return groupFavorites_; }

  /// Reads every key from `store`, with the defaults for missing keys and unknown values.
  static Preferences read(const PrefsStore& store);

  /// Every key of the record with its stored value, in the store's key order.
  std::vector<PrefsStore::Entry> entries() const;

  bool operator==(const Preferences&) const = default;

private:
  bool groupType_ = true;
  bool groupUnread_ = true;
  bool groupFavorites_ = true;
};

/// The window's current Preferences. Every update notifies (`changed`), equal or not.
class PreferencesNotifier : public QObject
{
  Q_OBJECT
public:
  explicit PreferencesNotifier(std::shared_ptr<PrefsStore> store, QObject* parent = nullptr);

  const Preferences& state() const { return state_; }

  /// Makes `next` the state, notifies, then stores the keys it changed (and any the store
  /// lacks). A failed write is logged; the state stays.
  void update(const Preferences& next);
  /// update(change(state())).
  void patch(const std::function<Preferences(Preferences)>& change);

  PrefsStore& store() const { return *store_; }

signals:
  void changed();

private:
  std::shared_ptr<PrefsStore> store_;
  Preferences state_;
};

extern const Provider<PreferencesNotifier> preferencesProvider;

} // namespace quorel
