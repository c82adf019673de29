/*
 * Turns a window's argument list into its role, and builds the arguments that open extra windows.
 * WindowRole::fromArguments first reduces the list to the window's own arguments, then looks for a
 * room, then for a mini-app launch, and stays with the main window when neither is found. The two
 * builder functions write the same prefixes and encodings that the parsers read, so each pair must
 * change together.
 */
#include "core/shell/window_args.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

constexpr QStringView kRoomPrefix = u"--quorel-room=";
constexpr QStringView kMiniAppPrefix = u"--quorel-miniapp=";

bool isDecimal(QStringView text)
{
  QStringView digits = text;
  if (digits.startsWith(u'-') || digits.startsWith(u'+'))
    digits = digits.mid(1);
  if (digits.isEmpty())
    return false;
  for (QChar c : digits) {
    if (c < u'0' || c > u'9')
      return false;
  }
  return true;
}

} // namespace

QStringList windowArgs(const QStringList& arguments)
{
  if (arguments.size() >= 3 && arguments.constFirst() == u"multi_window")
    return {arguments.at(2)};
  return arguments;
}

std::optional<qint64> roomWindowArg(const QStringList& arguments)
{
  for (const QString& argument : arguments) {
    if (!argument.startsWith(kRoomPrefix))
      continue;
    const QStringView rest = QStringView(argument).mid(kRoomPrefix.size());
    bool ok = false;
    const qint64 room = rest.toLongLong(&ok);
    // toLongLong ignores surrounding whitespace, so isDecimal refuses " 12", which would otherwise
    // pass. A bad first match ends the search; later arguments are not tried.
    if (!ok || !isDecimal(rest))
      return std::nullopt;
    return room;
  }
  return std::nullopt;
}

std::optional<QString> miniAppWindowArg(const QStringList& arguments)
{
  for (const QString& argument : arguments) {
    if (!argument.startsWith(kMiniAppPrefix))
      continue;
    const QByteArray encoded = QStringView(argument).mid(kMiniAppPrefix.size()).toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(
        encoded, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
      return std::nullopt;
    // Stateless makes a character cut off at the end of the bytes an error instead of input held
    // back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(*decoded);
    if (utf8.hasError())
      return std::nullopt;
    return text;
  }
  return std::nullopt;
}

QString roomWindowArgument(qint64 room)
{
  return kRoomPrefix.toString() + QString::number(room);
}

QString miniAppWindowArgument(const QString& launchJson)
{
  return kMiniAppPrefix.toString() +
         QString::fromLatin1(launchJson.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
}

WindowRole WindowRole::fromArguments(const QStringList& arguments, QString* error)
{
  WindowRole role;
  const QStringList own = windowArgs(arguments);
  // A room argument with a bad number gives nothing here, so the window becomes a mini-app or main
  // window.
  if (const std::optional<qint64> room = roomWindowArg(own)) {
    role.kind = Kind::Room;
    role.roomId = *room;
    return role;
  }
  // miniAppWindowArg returns none both for an absent argument and for one that does not decode;
  // this check tells them apart.
  const bool hasMiniApp = std::any_of(own.cbegin(), own.cend(), [](const QString& argument) {
    return argument.startsWith(kMiniAppPrefix);
  });
  if (!hasMiniApp)
    return role;
  role.kind = Kind::MiniApp;
  const std::optional<QString> text = miniAppWindowArg(own);
  if (!text) {
    if (error)
      *error = u"the launch argument does not decode"_s;
    return role;
  }
  QJsonParseError parseError;
  const QJsonDocument json = QJsonDocument::fromJson(text->toUtf8(), &parseError);
  if (!json.isObject()) {
    if (error)
      *error = u"the launch is not a JSON object"_s;
    return role;
  }
  // Parsing was only a check: the role carries the text itself.
  role.miniAppLaunch = *text;
  return role;
}

} // namespace quorel
