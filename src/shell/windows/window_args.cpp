/*
 * Builds and reads the command-line arguments that tell an extra window what to show. windowArgs()
 * first cuts the process arguments down to the window's own; the two readers then look for their
 * prefix in that list. Each writer shares its prefix with its reader, so both must change
 * together.
 */
#include "shell/windows/window_args.h"

#include <QByteArray>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {
const QString kRoomPrefix = u"--quorel-room="_s;
const QString kMiniAppPrefix = u"--quorel-miniapp="_s;
} // namespace

QStringList windowArgs(const QStringList& arguments)
{
  // ["multi_window", "3", "--quorel-room=42"] becomes ["--quorel-room=42"].
  if (arguments.size() >= 3 && arguments.constFirst() == u"multi_window"_s)
    return {arguments.at(2)};
  return arguments;
}

std::optional<qint64> roomWindowArg(const QStringList& ownArguments)
{
  for (const QString& argument : ownArguments) {
    if (!argument.startsWith(kRoomPrefix))
      continue;
    const QStringView rest = QStringView(argument).mid(kRoomPrefix.size());
    // A decimal integer: digits with an optional sign, nothing around them.
    bool ok = false;
    const qint64 id = rest.toLongLong(&ok, 10);
    // toLongLong() tolerates surrounding spaces, so " 42" is refused only by this check. One
    // leading sign is skipped; a lone "-" passes here but has already failed the conversion.
    const bool plain =
        !rest.isEmpty() &&
        std::all_of(rest.begin() + (rest.front() == u'-' || rest.front() == u'+'), rest.end(),
                    [](QChar c) { return c.isDigit() && c.unicode() < 128; });
    if (ok && plain)
      return id;
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<QString> miniAppWindowArg(const QStringList& ownArguments)
{
  for (const QString& argument : ownArguments) {
    if (!argument.startsWith(kMiniAppPrefix))
      continue;
    const QByteArray encoded = argument.mid(kMiniAppPrefix.size()).toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(
        encoded, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
      return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens on the conversion to QString, so hasError() is meaningful only after this
    // line. Stateless makes a sequence cut off at the end an error too.
    QString text = utf8(*decoded);
    if (utf8.hasError())
      return std::nullopt;
    return text;
  }
  return std::nullopt;
}

QString roomWindowArgument(qint64 roomId)
{
  return kRoomPrefix + QString::number(roomId);
}

QString miniAppWindowArgument(const QString& launchJson)
{
  return kMiniAppPrefix +
         QString::fromLatin1(launchJson.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
}

} // namespace quorel
