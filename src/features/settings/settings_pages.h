#pragma once

// The settings pages by key: the list's rows, its profile card, a request of another screen
// and the wide detail pane all turn a key into its page here.
//
//   const settings::PageSource page = settings::settingsPageSource(u"theme"_s);
//   Nav.push(row, page.file, { properties: page.properties })          // in QML
//
// Keys are compared exactly, in the table's order; any other key, and none, gives the empty
// page (an item of no size). Pages still to come are the home screen's
// marked stand-in, named after the page (never the key), with Back.

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace quorel::settings {

/// A page to push: its QML file (a qrc address) and the properties it is made with.
struct PageSource
{
  QString file;
  QVariantMap properties;

  bool operator==(const PageSource&) const = default;
};

/// Every key that has a page, in the order they are tested.
QStringList settingsPageKeys();

/// The page of `key`; the empty page for any other key and for none.
PageSource settingsPageSource(const std::optional<QString>& key);

/// The page of no size that unknown keys get.
QString emptyPageFile();

/// The stand-in's screen name (features/home/screen_names.h) for a key whose page comes later;
/// "" for a key with a page of its own and for any other key.
QString standInScreen(const QString& key);

} // namespace quorel::settings
