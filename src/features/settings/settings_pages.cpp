/*
 * Maps a settings key to the QML file and properties of its page through one constant table.
 * find() does the lookup for both settingsPageSource() and standInScreen(), so a page is added or
 * moved by editing its table row alone. A key that isn't found leads to the empty page, so callers
 * get a file to push in every case.
 */
#include "features/settings/settings_pages.h"

#include <array>

using namespace Qt::StringLiterals;

namespace quorel::settings {

namespace {

// A page is either a file of its own or a stand-in named by its screen.
struct Entry
{
  const char16_t* key;
  const char16_t* file;
  const char16_t* standIn;
};

constexpr const char16_t* kSettings = u"qrc:/Quorel/Features/Settings/";

// The order is visible outside, as settingsPageKeys() returns it. Keys must stay unique, because
// find() stops at the first match.
constexpr std::array kPages{
    Entry{u"profile", u"ProfilePage.qml", nullptr},
    Entry{u"resume", nullptr, u"resume"},
    Entry{u"display", u"DisplayPage.qml", nullptr},
    Entry{u"folders", u"qrc:/Quorel/Features/Rooms/FoldersPage.qml", nullptr},
    Entry{u"language", u"LanguagePage.qml", nullptr},
    Entry{u"theme", u"ThemePage.qml", nullptr},
    Entry{u"media", u"AutoDownloadPage.qml", nullptr},
    Entry{u"security", u"SecurityPage.qml", nullptr},
    Entry{u"sessions", u"SessionsPage.qml", nullptr},
    Entry{u"admin", u"AdminPage.qml", nullptr},
    Entry{u"adminpanel", u"AdminPanelStandIn.qml", nullptr},
    Entry{u"storage", u"StoragePage.qml", nullptr},
    Entry{u"chat", u"ChatSettingsPage.qml", nullptr},
    Entry{u"stickers", u"StickerPacksPage.qml", nullptr},
    Entry{u"replybot", u"BusinessBotPage.qml", nullptr},
    Entry{u"quickreplies", nullptr, u"quickReplies"},
    Entry{u"businesses", nullptr, u"businessAccount"},
    Entry{u"wallet", nullptr, u"wallet"},
    Entry{u"coins", nullptr, u"coins"},
    Entry{u"invite", nullptr, u"invite"},
    Entry{u"notifications", u"NotificationsPage.qml", nullptr},
    Entry{u"browser", u"BrowserPage.qml", nullptr},
    Entry{u"username", u"UsernamePage.qml", nullptr},
    Entry{u"twostep", u"TwoStepPage.qml", nullptr},
};

// Compares letter case too, so "Theme" finds nothing. The pointer leads into the constant table
// and stays valid for the whole run.
const Entry* find(const QString& key)
{
  for (const Entry& e : kPages) {
    if (key == QStringView(e.key))
      return &e;
  }
  return nullptr;
}

QString fileOf(const char16_t* file)
{
  const QString name = QString::fromUtf16(file);
  // A bare name is taken from the settings folder, so "ThemePage.qml" gets kSettings in front. A
  // full qrc address, as the "folders" row has, is kept, which lets a page live in another
  // feature.
  return name.startsWith(u"qrc:") ? name : QString::fromUtf16(kSettings) + name;
}

} // namespace

QStringList settingsPageKeys()
{
  QStringList keys;
  for (const Entry& e : kPages)
    keys << QString::fromUtf16(e.key);
  return keys;
}

QString emptyPageFile()
{
  return fileOf(u"EmptyPage.qml");
}

PageSource settingsPageSource(const std::optional<QString>& key)
{
  // No key and an unknown key both end as null here and share the empty page.
  const Entry* entry = key ? find(*key) : nullptr;
  if (!entry)
    return {emptyPageFile(), {}};
  if (entry->file)
    return {fileOf(entry->file), {}};
  // The home screen's stand-in, as a page of a navigator: its Back pops it (or closes the
  // detail pane it is the first page of).
  return {
      u"qrc:/Quorel/Features/Home/Placeholder.qml"_s,
      {{u"screen"_s, QString::fromUtf16(entry->standIn)}, {u"back"_s, true}, {u"pushed"_s, true}}};
}

QString standInScreen(const QString& key)
{
  const Entry* entry = find(key);
  // The screen's name can differ from the key: "businesses" gives "businessAccount".
  return entry && entry->standIn ? QString::fromUtf16(entry->standIn) : QString();
}

} // namespace quorel::settings
