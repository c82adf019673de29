/*
 * Builds the "/name" form of a bot command and uses that same form to filter the palette, so the
 * list shown and the names compared cannot drift apart.
 */
#include "features/composer/bot_commands.h"

#include "chat/reply_keyboard.h"
#include "text/ecma_regex.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quorel::composer {

QString commandText(const QJsonObject& command)
{
  static const QRegularExpression slashes = text::ecmaRegex(u"^/+");
  QString name = jsonAsText(command.value("command"_L1));
  name.replace(slashes, QString());
  return u"/"_s + name;
}

QString commandDescription(const QJsonObject& command)
{
  return jsonAsText(command.value("description"_L1));
}

QList<QJsonObject> paletteCommands(const QString& text, const QList<QJsonObject>& commands)
{
  static const QRegularExpression typed = text::ecmaRegex(uR"(^/(\w*)$)");
  if (commands.isEmpty())
    return {};
  const QRegularExpressionMatch match = typed.match(text::withoutLoneSurrogates(text));
  if (!match.hasMatch())
    return {};
  // A lone "/" captures an empty word, which every name starts with, so the whole list is offered;
  // "/He" becomes "he" and matches "/help".
  const QString word = match.captured(1).toLower();
  QList<QJsonObject> out;
  for (const QJsonObject& command : commands) {
    if (commandText(command).mid(1).toLower().startsWith(word))
      out.append(command);
  }
  return out;
}

} // namespace quorel::composer
