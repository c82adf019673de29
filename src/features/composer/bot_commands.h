#pragma once

// A bot's commands as the composer offers them: the command's text and the palette's choice.
//
//   commandText({{"command", "//help"}})                  // "/help"
//   paletteCommands(u"/st"_s, commands)                     // the commands starting with "st"
//
// The palette is shown only while the whole text is a slash and a word of ASCII letters,
// digits or underscores; a command matches when its name starts with that word, both compared
// in lower case, in the order of the list.

#include <QJsonObject>
#include <QList>
#include <QString>

namespace quorel::composer {

/// "/" and the command's name without its leading slashes; the name is shown as text whatever
/// its JSON type.
QString commandText(const QJsonObject& command);

/// The command's description as text ("" when absent).
QString commandDescription(const QJsonObject& command);

/// The commands the palette lists for the field's whole `text`; empty when the palette is not
/// shown for it.
QList<QJsonObject> paletteCommands(const QString& text, const QList<QJsonObject>& commands);

} // namespace quorel::composer
