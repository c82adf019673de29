/*
 * Shows the stored preferences to the settings pages and writes each choice back. The getters
 * answer from built_, a copy that rebuild() renews whenever the preferences change, and a language
 * change sends changed() too because labels are made on reading. Choices check their argument
 * first, then go through replace(), which edits a copy of built_ and hands the whole record to the
 * notifier. built_ itself is not touched by a choice; the new value comes back through the
 * notifier's signal.
 */
#include "features/settings/qml/settings_prefs_model.h"

#include "features/settings/settings_rules.h"
#include "l10n/language.h"
#include "ui/qml/surfaces.h"

#include <QColor>

using namespace Qt::StringLiterals;

namespace quorel {

SettingsPrefsModel::SettingsPrefsModel(QObject* parent)
    : ScreenModel(parent)
{}

SettingsPrefsModel::~SettingsPrefsModel() = default;

void SettingsPrefsModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(preferencesProvider), &PreferencesNotifier::changed, this,
          &SettingsPrefsModel::rebuild);
  connect(&scope.read(languageProvider), &Language::changed, this, &SettingsPrefsModel::rebuild);
  rebuild();
}

void SettingsPrefsModel::rebuild()
{
  // Without a notifier the last copy stays, so the getters go on answering with the values last
  // seen.
  if (const PreferencesNotifier* prefs = scope_.read(preferencesProvider))
    built_ = prefs->state();
  emit changed();
}

// Stores the complete record, not just the edited field: whatever `edit` leaves alone is written
// as built_ has it. A choice whose dialog stays open for long should use the notifier's patch(),
// as chooseEmoji() does. `edit` runs before this returns, which is why the callers' lambdas may
// capture by reference.
void SettingsPrefsModel::replace(const std::function<void(Preferences&)>& edit)
{
  PreferencesNotifier* prefs = scope_.read(preferencesProvider);
  if (!prefs)
    return;
  Preferences next = built_;
  edit(next);
  prefs->update(next);
}

QVariantList SettingsPrefsModel::swatches() const
{
  const S* s = language();
  QVariantList out;
  for (qint64 value : settings::kAccentSwatches) {
    // The swatch value is read as a 32-bit ARGB number. The default entry is 0, which gives a
    // fully transparent colour, so a view has to go by isDefault there and not paint the colour.
    out.append(QVariantMap{{u"label"_s, s ? settings::swatchLabel(value, *s) : QString()},
                           {u"colour"_s, QColor::fromRgba(QRgb(quint32(value)))},
                           {u"isDefault"_s, value == 0}});
  }
  return out;
}

int SettingsPrefsModel::accentIndex() const
{
  return settings::swatchIndex(built_.accent);
}

QStringList SettingsPrefsModel::wallpapers() const
{
  return wallpaperNames();
}

qreal SettingsPrefsModel::textScale() const
{
  return settings::sliderScale(built_.textScale);
}

QString SettingsPrefsModel::textScaleLabel() const
{
  // Labels the scale the slider shows, not the raw stored number, so the two agree.
  return settings::textScaleLabel(textScale());
}

qreal SettingsPrefsModel::textScaleMin() const
{
  return settings::kTextScaleMin;
}

qreal SettingsPrefsModel::textScaleMax() const
{
  return settings::kTextScaleMax;
}

qreal SettingsPrefsModel::textScaleStep() const
{
  return settings::kTextScaleStep;
}

bool SettingsPrefsModel::lunarShown() const
{
  // Follows the chosen calendar, so the section comes and goes with chooseCalendar() once the
  // change has come back.
  return settings::lunarSectionShown(built_.calendar);
}

QVariantList SettingsPrefsModel::lunarOffsets() const
{
  QVariantList out;
  for (int offset : settings::kLunarOffsets)
    out.append(QVariantMap{{u"value"_s, offset}, {u"label"_s, settings::lunarOffsetLabel(offset)}});
  return out;
}

QString SettingsPrefsModel::sendKeyNote() const
{
  const S* s = language();
  return s ? settings::sendKeyNote(built_.sendKey, *s) : QString();
}

void SettingsPrefsModel::chooseTheme(const QString& name)
{
  // The name has to match a value of the enum; an unknown one gives no value and nothing is
  // written. The other choices by enum name work the same way.
  if (const std::optional<ThemeChoice> v = enumFromName<ThemeChoice>(name))
    replace([&](Preferences& p) { p.theme = *v; });
}

void SettingsPrefsModel::chooseAccent(int index)
{
  // The index is a position in kAccentSwatches, but the colour value is what gets stored. Both -1
  // and the list's size are turned away, as either would read outside the array.
  if (index < 0 || index >= int(settings::kAccentSwatches.size()))
    return;
  replace([&](Preferences& p) { p.accent = settings::kAccentSwatches[std::size_t(index)]; });
}

void SettingsPrefsModel::chooseWallpaper(const QString& name)
{
  // Only names the wallpaper list offers are stored, so the preference cannot come to name a
  // picture that list lacks.
  if (wallpaperNames().contains(name))
    replace([&](Preferences& p) { p.wallpaper = name; });
}

void SettingsPrefsModel::chooseMessageStyle(const QString& name)
{
  if (const std::optional<MessageStyle> v = enumFromName<MessageStyle>(name))
    replace([&](Preferences& p) { p.messageStyle = *v; });
}

void SettingsPrefsModel::chooseTextScale(qreal position)
{
  // The slider's position is turned into a scale before it is stored, so the raw position never
  // reaches the preferences.
  const double scale = settings::textScaleFor(position);
  replace([&](Preferences& p) { p.textScale = scale; });
}

void SettingsPrefsModel::chooseDisplayMode(const QString& name)
{
  if (const std::optional<DisplayMode> v = enumFromName<DisplayMode>(name))
    replace([&](Preferences& p) { p.displayMode = *v; });
}

void SettingsPrefsModel::chooseShowAvatars(bool on)
{
  replace([&](Preferences& p) { p.showAvatars = on; });
}

void SettingsPrefsModel::chooseSortBy(const QString& name)
{
  if (const std::optional<SortBy> v = enumFromName<SortBy>(name))
    replace([&](Preferences& p) { p.sortBy = *v; });
}

void SettingsPrefsModel::chooseHideSystemMessages(bool on)
{
  replace([&](Preferences& p) { p.hideSystemMessages = on; });
}

void SettingsPrefsModel::chooseLanguage(const QString& code)
{
  // Only the two codes the texts are written for are taken; any other leaves the language as it
  // is.
  if (code == u"en" || code == u"fa")
    replace([&](Preferences& p) { p.language = code; });
}

void SettingsPrefsModel::chooseCalendar(const QString& name)
{
  if (const std::optional<CalendarKind> v = enumFromName<CalendarKind>(name))
    replace([&](Preferences& p) { p.calendar = *v; });
}

void SettingsPrefsModel::chooseHijriOffset(int offset)
{
  // The offset has to be one of those lunarOffsets() lists, so the stored value has an entry to
  // mark there.
  if (std::find(settings::kLunarOffsets.begin(), settings::kLunarOffsets.end(), offset) !=
      settings::kLunarOffsets.end())
    replace([&](Preferences& p) { p.hijriOffset = offset; });
}

void SettingsPrefsModel::chooseSendKey(const QString& name)
{
  if (const std::optional<SendKey> v = enumFromName<SendKey>(name))
    replace([&](Preferences& p) { p.sendKey = *v; });
}

void SettingsPrefsModel::chooseQuickReaction(bool on)
{
  replace([&](Preferences& p) { p.quickReaction = on; });
}

void SettingsPrefsModel::chooseEmoji(const QString& emoji)
{
  // Trimmed first, so a choice of spaces alone counts as empty and keeps the old emoji.
  const QString chosen = emoji.trimmed();
  PreferencesNotifier* prefs = scope_.read(preferencesProvider);
  if (chosen.isEmpty() || !prefs)
    return;
  // The picker stayed open a while: the preferences current now take the emoji, so whatever
  // changed meanwhile stays.
  prefs->patch([&](Preferences p) {
    p.quickEmoji = chosen;
    return p;
  });
}

void SettingsPrefsModel::chooseMessageSound(bool on)
{
  replace([&](Preferences& p) { p.messageSound = on; });
}

void SettingsPrefsModel::chooseInAppBrowser(bool on)
{
  replace([&](Preferences& p) { p.inAppBrowser = on; });
}

namespace {

QVariantList autoDownloadFlags(const AutoDownload& flags)
{
  // The order is fixed as images, audio, video: the view gets bare flags without names and can
  // tell them apart only by position.
  return {flags.images, flags.audio, flags.video};
}

} // namespace

QVariantList SettingsPrefsModel::autoDownloadWifi() const
{
  return autoDownloadFlags(built_.autoDownloadWifi);
}

QVariantList SettingsPrefsModel::autoDownloadCellular() const
{
  return autoDownloadFlags(built_.autoDownloadCellular);
}

void SettingsPrefsModel::chooseAutoDownload(const QString& network, const QString& kind, bool on)
{
  const bool cellular = network == u"cellular";
  // Any network but the two known names is refused here; otherwise a misspelt one would fall
  // through to the Wi-Fi flags below.
  if (!cellular && network != u"wifi")
    return;
  // Picks the member first and the record later, so one assignment serves all six switches. For
  // "cellular" and "audio" this is &AutoDownload::audio, and the edit below sets
  // autoDownloadCellular.audio, leaving the other five as they were. An unknown kind gives null
  // and stops before anything is written.
  bool AutoDownload::*flag = kind == u"images"  ? &AutoDownload::images
                             : kind == u"audio" ? &AutoDownload::audio
                             : kind == u"video" ? &AutoDownload::video
                                                : nullptr;
  if (!flag)
    return;
  replace([&](Preferences& p) {
    // A reference into the copy being edited; a plain value here would lose the change.
    AutoDownload& flags = cellular ? p.autoDownloadCellular : p.autoDownloadWifi;
    flags.*flag = on;
  });
}

} // namespace quorel
