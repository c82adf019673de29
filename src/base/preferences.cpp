/*
 * Maps a key/value store to a typed Preferences value and back. read() builds the value, replacing
 * missing or unusable entries with defaults, and entries() lists it under the same keys.
 * PreferencesNotifier holds the current value: patch() derives a new one from it and passes it to
 * update(), which announces the change and then writes only the entries that differ or that the
 * store lacks.
 */
#include "base/preferences.h"

#include <cmath>

namespace quorel {

namespace {

// Pairs an enum with its stored texts by position: the enumerator's number is the index into
// names, so a table must follow its enum's order, starting at 0. The match is exact and
// case-sensitive. A changed text makes values stored under the old one read as the fallback.
template <class E, std::size_t N> struct EnumNames
{
  std::array<const char*, N> names;
  QString name(E v) const { return QString::fromLatin1(names[std::size_t(v)]); }
  std::optional<E> find(const QString& text) const
  {
    for (std::size_t i = 0; i < N; ++i) {
      if (text == QLatin1String(names[i]))
        return E(i);
    }
    return std::nullopt;
  }
};

constexpr EnumNames<ThemeChoice, 4> kTheme{{"system", "light", "dark", "black"}};
constexpr EnumNames<DisplayMode, 2> kDisplay{{"expanded", "condensed"}};
constexpr EnumNames<SortBy, 2> kSort{{"activity", "name"}};
constexpr EnumNames<SendKey, 3> kSendKey{{"enter", "ctrlEnter", "shiftEnter"}};
constexpr EnumNames<MessageStyle, 2> kStyle{{"bubbles", "compact"}};
constexpr EnumNames<CalendarKind, 3> kCalendar{{"shamsi", "gregorian", "hijri"}};

// Each table has its own type, so the choice is made at compile time. An enum without a branch of
// its own ends up at kCalendar.
template <class E> const auto& namesOf()
{
  if constexpr (std::is_same_v<E, ThemeChoice>)
    return kTheme;
  else if constexpr (std::is_same_v<E, DisplayMode>)
    return kDisplay;
  else if constexpr (std::is_same_v<E, SortBy>)
    return kSort;
  else if constexpr (std::is_same_v<E, SendKey>)
    return kSendKey;
  else if constexpr (std::is_same_v<E, MessageStyle>)
    return kStyle;
  else
    return kCalendar;
}

// The fallback covers both a missing key and a text that no enumerator has.
template <class E> E readEnum(const PrefsStore& store, const char* key, E fallback)
{
  const std::optional<QString> text = store.getString(QLatin1String(key));
  if (!text)
    return fallback;
  return enumFromName<E>(*text).value_or(fallback);
}

} // namespace

QString enumName(ThemeChoice v)
{
  return kTheme.name(v);
}
QString enumName(DisplayMode v)
{
  return kDisplay.name(v);
}
QString enumName(SortBy v)
{
  return kSort.name(v);
}
QString enumName(SendKey v)
{
  return kSendKey.name(v);
}
QString enumName(MessageStyle v)
{
  return kStyle.name(v);
}
QString enumName(CalendarKind v)
{
  return kCalendar.name(v);
}

template <class E> std::optional<E> enumFromName(const QString& name)
{
  return namesOf<E>().find(name);
}
// The template body is in this source file, so other source files can link only against the
// instantiations listed here; a new enum needs its own line.
template std::optional<ThemeChoice> enumFromName<ThemeChoice>(const QString&);
template std::optional<DisplayMode> enumFromName<DisplayMode>(const QString&);
template std::optional<SortBy> enumFromName<SortBy>(const QString&);
template std::optional<SendKey> enumFromName<SendKey>(const QString&);
template std::optional<MessageStyle> enumFromName<MessageStyle>(const QString&);
template std::optional<CalendarKind> enumFromName<CalendarKind>(const QString&);

// The order is images, audio, video, and decode() relies on it: images and audio on with video off
// gives "110".
QString AutoDownload::encode() const
{
  QString text;
  for (bool on : {images, audio, video})
    text += on ? u'1' : u'0';
  return text;
}

// A missing text or one of the wrong length gives the default. In a text of three, anything but 1
// counts as off, so "1x1" turns off only the middle one.
AutoDownload AutoDownload::decode(const std::optional<QString>& text)
{
  if (!text || text->size() != 3)
    return AutoDownload{true, true, false};
  return AutoDownload{text->at(0) == u'1', text->at(1) == u'1', text->at(2) == u'1'};
}

Preferences Preferences::read(const PrefsStore& store)
{
  Preferences p;
  auto boolean = [&store](const char* key, bool fallback) {
    return store.getBool(QLatin1String(key)).value_or(fallback);
  };
  auto integer = [&store](const char* key, qint64 fallback) {
    return store.getInt(QLatin1String(key)).value_or(fallback);
  };
  auto text = [&store](const char* key, const QString& fallback) {
    return store.getString(QLatin1String(key)).value_or(fallback);
  };
  p.theme = readEnum(store, "theme", p.theme);
  p.language = text("language", p.language);
  p.calendar = readEnum(store, "calendar", p.calendar);
  // The store holds 64-bit integers; clamping before the cast turns 3000000000 into 2147483647
  // instead of an unrelated number.
  p.hijriOffset = int(std::clamp<qint64>(integer("hijri_offset", 0), INT_MIN, INT_MAX));
  p.displayMode = readEnum(store, "display_mode", p.displayMode);
  p.showAvatars = boolean("show_avatars", true);
  p.sortBy = readEnum(store, "sort_by", p.sortBy);
  p.groupType_ = boolean("group_type", true);
  p.groupUnread_ = boolean("group_unread", true);
  p.groupFavorites_ = boolean("group_favorites", true);
  p.hideSystemMessages = boolean("hide_system", false);
  // A missing Wi-Fi entry reads as "111", everything on, while a missing cellular entry takes
  // decode()'s own default. A Wi-Fi entry of the wrong length also gets decode()'s default, not
  // "111".
  const std::optional<QString> wifi = store.getString(QStringLiteral("auto_wifi"));
  p.autoDownloadWifi = AutoDownload::decode(wifi ? wifi : QStringLiteral("111"));
  p.autoDownloadCellular = AutoDownload::decode(store.getString(QStringLiteral("auto_cell")));
  p.lockEnabled = boolean("lock_enabled", false);
  p.lockBiometrics = boolean("lock_biometrics", false);
  p.lockAfterMinutes = int(std::clamp<qint64>(integer("lock_after", 0), INT_MIN, INT_MAX));
  p.crashReports = boolean("crash_reports", true);
  p.analytics = boolean("analytics", false);
  p.inAppBrowser = boolean("in_app_browser", true);
  p.messageSound = boolean("message_sound", true);
  p.accent = integer("accent", 0);
  // A scale outside what the settings offer (a hand-edited file) would make every text of the
  // window unreadable: it reads as the default.
  p.textScale = store.getDouble(QStringLiteral("text_scale")).value_or(1.0);
  // NaN fails both range comparisons, so it needs the separate isfinite() test.
  if (!std::isfinite(p.textScale) || p.textScale < kMinTextScale || p.textScale > kMaxTextScale)
    p.textScale = 1.0;
  p.wallpaper = text("wallpaper", p.wallpaper);
  p.messageStyle = readEnum(store, "message_style", p.messageStyle);
  p.sendKey = readEnum(store, "send_key", p.sendKey);
  p.quickReaction = boolean("quick_reaction", false);
  p.quickEmoji = text("quick_emoji", p.quickEmoji);
  return p;
}

// The keys must match those in read(), or a setting would be saved and not found again. The order
// is the same on each call, which lets update() compare two lists by index.
std::vector<PrefsStore::Entry> Preferences::entries() const
{
  auto e = [](const char* key, QJsonValue value) {
    return PrefsStore::Entry{QLatin1String(key), std::move(value)};
  };
  return {
      e("theme", enumName(theme)),
      e("language", language),
      e("calendar", enumName(calendar)),
      e("hijri_offset", hijriOffset),
      e("display_mode", enumName(displayMode)),
      e("show_avatars", showAvatars),
      e("sort_by", enumName(sortBy)),
      e("group_type", groupType_),
      e("group_unread", groupUnread_),
      e("group_favorites", groupFavorites_),
      e("hide_system", hideSystemMessages),
      e("auto_wifi", autoDownloadWifi.encode()),
      e("auto_cell", autoDownloadCellular.encode()),
      e("lock_enabled", lockEnabled),
      e("lock_biometrics", lockBiometrics),
      e("lock_after", lockAfterMinutes),
      e("crash_reports", crashReports),
      e("analytics", analytics),
      e("in_app_browser", inAppBrowser),
      e("message_sound", messageSound),
      e("accent", accent),
      e("text_scale", textScale),
      e("wallpaper", wallpaper),
      e("message_style", enumName(messageStyle)),
      e("send_key", enumName(sendKey)),
      e("quick_reaction", quickReaction),
      e("quick_emoji", quickEmoji),
  };
}

// state_ reads through the member because the parameter has been moved from, so store_ must be
// declared before state_ in the class. The store must not be null.
PreferencesNotifier::PreferencesNotifier(std::shared_ptr<PrefsStore> store, QObject* parent)
    : QObject(parent)
    , store_(std::move(store))
    , state_(Preferences::read(*store_))
{}

void PreferencesNotifier::update(const Preferences& next)
{
  // Taken before state_ is replaced; afterwards the old values would be gone and nothing would
  // differ.
  const std::vector<PrefsStore::Entry> before = state_.entries();
  state_ = next;
  // Sent even when next equals the old state. Directly connected slots run here, with state_
  // already new and the store not yet written.
  emit changed();

  // Only what this window changed (and what the store still lacks) is written: a stale value
  // of a key another window changed since this one started is never written back.
  std::vector<PrefsStore::Entry> writes;
  const std::vector<PrefsStore::Entry> after = state_.entries();
  for (std::size_t i = 0; i < after.size(); ++i) {
    // With all keys stored, switching the theme from light to dark writes a single entry. A key
    // the store lacks is written even when its value is unchanged.
    if (after[i].second != before[i].second || !store_->contains(after[i].first))
      writes.push_back(after[i]);
  }
  if (!writes.empty())
    store_->write(writes);
}

// change gets a copy of the current state and returns the complete new one, so fields it leaves
// alone keep their values.
void PreferencesNotifier::patch(const std::function<Preferences(Preferences)>& change)
{
  update(change(state_));
}

// The notifier shares ownership of the store that sharedPrefsProvider holds.
const Provider<PreferencesNotifier> preferencesProvider{
    [](Scope& scope) {
      return std::make_unique<PreferencesNotifier>(scope.read(sharedPrefsProvider).store);
    },
    "preferences"};

} // namespace quorel
