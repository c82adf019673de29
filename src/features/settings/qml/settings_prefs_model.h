#pragma once

// The state of the settings pages that edit the window's local preferences (appearance,
// language and dates, display, chats, notifications, browser): each field as the pages show
// it, and one choice per control. A choice replaces one field of the preferences the page was
// last built with and hands the copy to the window's PreferencesNotifier::update; the
// reaction emoji, chosen after a picker that stays open a while, patches the preferences
// current at that moment instead.
//
//   SettingsPrefsModel { id: prefs }
//   ListRadio { value: "dark"; groupValue: prefs.theme; onChanged: v => prefs.chooseTheme(v) }
//   ListSwitch { value: prefs.showAvatars; onChanged: v => prefs.chooseShowAvatars(v) }
//
// Stored values outside what a control offers (an accent or wallpaper of no swatch or tile, an
// offset beyond ±2) select nothing; a text scale outside the slider's range shows as 100%.

#include "base/preferences.h"
#include "base/screen_model.h"

#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class SettingsPrefsModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  // Appearance.
  Q_PROPERTY(QString theme READ theme NOTIFY changed)
  /// {label, colour, isDefault} of the eight accent swatches in their order.
  Q_PROPERTY(QVariantList swatches READ swatches NOTIFY changed)
  /// The swatch of the stored accent, -1 for none.
  Q_PROPERTY(int accentIndex READ accentIndex NOTIFY changed)
  Q_PROPERTY(QStringList wallpapers READ wallpapers CONSTANT)
  Q_PROPERTY(QString wallpaper READ wallpaper NOTIFY changed)
  Q_PROPERTY(QString messageStyle READ messageStyle NOTIFY changed)
  /// The text-size slider's place and label ("85%" ... "130%").
  Q_PROPERTY(qreal textScale READ textScale NOTIFY changed)
  Q_PROPERTY(QString textScaleLabel READ textScaleLabel NOTIFY changed)
  Q_PROPERTY(qreal textScaleMin READ textScaleMin CONSTANT)
  Q_PROPERTY(qreal textScaleMax READ textScaleMax CONSTANT)
  Q_PROPERTY(qreal textScaleStep READ textScaleStep CONSTANT)
  // Display.
  Q_PROPERTY(QString displayMode READ displayMode NOTIFY changed)
  Q_PROPERTY(bool showAvatars READ showAvatars NOTIFY changed)
  Q_PROPERTY(QString sortBy READ sortBy NOTIFY changed)
  Q_PROPERTY(bool hideSystemMessages READ hideSystemMessages NOTIFY changed)
  // Language and dates.
  Q_PROPERTY(QString languageCode READ languageCode NOTIFY changed)
  Q_PROPERTY(QString calendar READ calendar NOTIFY changed)
  Q_PROPERTY(bool lunarShown READ lunarShown NOTIFY changed)
  Q_PROPERTY(int hijriOffset READ hijriOffset NOTIFY changed)
  /// {value, label} of the lunar adjustment choices.
  Q_PROPERTY(QVariantList lunarOffsets READ lunarOffsets CONSTANT)
  // Chats, notifications, browser.
  Q_PROPERTY(QString sendKey READ sendKey NOTIFY changed)
  Q_PROPERTY(QString sendKeyNote READ sendKeyNote NOTIFY changed)
  Q_PROPERTY(bool quickReaction READ quickReaction NOTIFY changed)
  Q_PROPERTY(QString quickEmoji READ quickEmoji NOTIFY changed)
  Q_PROPERTY(bool messageSound READ messageSound NOTIFY changed)
  Q_PROPERTY(bool inAppBrowser READ inAppBrowser NOTIFY changed)
  // Media auto-download: [images, audio, video] per network.
  Q_PROPERTY(QVariantList autoDownloadWifi READ autoDownloadWifi NOTIFY changed)
  Q_PROPERTY(QVariantList autoDownloadCellular READ autoDownloadCellular NOTIFY changed)

public:
  explicit SettingsPrefsModel(QObject* parent = nullptr);
  ~SettingsPrefsModel() override;

  void attach(Scope& scope) override;

  QString theme() const { return enumName(built_.theme); }
  QVariantList swatches() const;
  int accentIndex() const;
  QStringList wallpapers() const;
  QString wallpaper() const { return built_.wallpaper; }
  QString messageStyle() const { return enumName(built_.messageStyle); }
  qreal textScale() const;
  QString textScaleLabel() const;
  qreal textScaleMin() const;
  qreal textScaleMax() const;
  qreal textScaleStep() const;
  QString displayMode() const { return enumName(built_.displayMode); }
  bool showAvatars() const { return built_.showAvatars; }
  QString sortBy() const { return enumName(built_.sortBy); }
  bool hideSystemMessages() const { return built_.hideSystemMessages; }
  QString languageCode() const { return built_.language; }
  QString calendar() const { return enumName(built_.calendar); }
  bool lunarShown() const;
  int hijriOffset() const { return built_.hijriOffset; }
  QVariantList lunarOffsets() const;
  QString sendKey() const { return enumName(built_.sendKey); }
  QString sendKeyNote() const;
  bool quickReaction() const { return built_.quickReaction; }
  QString quickEmoji() const { return built_.quickEmoji; }
  bool messageSound() const { return built_.messageSound; }
  bool inAppBrowser() const { return built_.inAppBrowser; }
  QVariantList autoDownloadWifi() const;
  QVariantList autoDownloadCellular() const;

  // One choice per control. Names that are no value of their field change nothing.
  Q_INVOKABLE void chooseTheme(const QString& name);
  Q_INVOKABLE void chooseAccent(int index);
  Q_INVOKABLE void chooseWallpaper(const QString& name);
  Q_INVOKABLE void chooseMessageStyle(const QString& name);
  /// The slider's position: stored as the nearest step within the range.
  Q_INVOKABLE void chooseTextScale(qreal position);
  Q_INVOKABLE void chooseDisplayMode(const QString& name);
  Q_INVOKABLE void chooseShowAvatars(bool on);
  Q_INVOKABLE void chooseSortBy(const QString& name);
  Q_INVOKABLE void chooseHideSystemMessages(bool on);
  Q_INVOKABLE void chooseLanguage(const QString& code);
  Q_INVOKABLE void chooseCalendar(const QString& name);
  Q_INVOKABLE void chooseHijriOffset(int offset);
  Q_INVOKABLE void chooseSendKey(const QString& name);
  Q_INVOKABLE void chooseQuickReaction(bool on);
  /// The picked reaction emoji, written into the preferences current now.
  Q_INVOKABLE void chooseEmoji(const QString& emoji);
  Q_INVOKABLE void chooseMessageSound(bool on);
  Q_INVOKABLE void chooseInAppBrowser(bool on);
  /// One flag of one network: `network` "wifi" or "cellular", `kind` "images", "audio" or
  /// "video".
  Q_INVOKABLE void chooseAutoDownload(const QString& network, const QString& kind, bool on);

private:
  void rebuild();
  /// Hands the page's preferences, with one field changed by `edit`, to update().
  void replace(const std::function<void(Preferences&)>& edit);

  /// The preferences the page was last built with.
  Preferences built_;
};

} // namespace quorel
