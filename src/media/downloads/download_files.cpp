/*
 * Turns keys and names into path parts, finds free names for copies, reads Content-Range headers
 * and tells whether a file is a program. downloadFileName() cleans a name and ends in
 * fitFileName(), which cuts by UTF-8 bytes through splitName() and utf8Start(); freeCopyPath()
 * builds on all of these. The two Content-Range functions share rangeParts() and number(), which
 * give none for malformed input. No state is kept between calls apart from constant lists.
 */
#include "media/downloads/download_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quorel {

QString downloadFolderName(const QString& key)
{
  QString out = key;
  // Works on UTF-16 units, so a character outside the basic plane, such as an emoji, becomes two
  // underscores.
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                      u == '_' || u == '-';
    if (!keep)
      c = u'_';
  }
  return out.isEmpty() ? u"_"_s : out;
}

QString downloadFileName(const QString& name)
{
  QString out = name;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    if (u == '/' || u == '\\' || u == ':' || u == '*' || u == '?' || u == '"' || u == '<' ||
        u == '>' || u == '|' || u < 0x20 || u == 0x7f)
      c = u'_';
  }
  // Trim spaces only (not other white space), as the name is shown.
  qsizetype from = 0;
  qsizetype to = out.size();
  // Trimming comes before the checks for "." and "..", so " .. " is caught as well.
  while (from < to && out.at(from) == u' ')
    ++from;
  while (to > from && out.at(to - 1) == u' ')
    --to;
  out = out.mid(from, to - from);
  // The limit passed on below is 255 - 5 = 250 bytes.
  if (out.isEmpty() || out == u"."_s || out == u".."_s)
    return u"file"_s;
  // The ".part" file of a running download has the longest name.
  return fitFileName(out, kFileNameBytes - qsizetype(sizeof(".part") - 1));
}

namespace {

/// Bytes of UTF-8 of `text`.
qsizetype utf8Bytes(QStringView text)
{
  return text.toUtf8().size();
}

/// The longest start of `text` that takes at most `maxBytes` bytes of UTF-8, whole code points
/// only.
QString utf8Start(const QString& text, qsizetype maxBytes)
{
  qsizetype bytes = 0;
  qsizetype end = 0;
  // Stops at the first code point that would pass the limit: "aé" with 2 bytes gives "a", as "é"
  // takes two more. A surrogate pair is measured and taken as one, so the cut can't fall inside
  // it.
  while (end < text.size()) {
    const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() &&
                      text.at(end + 1).isLowSurrogate();
    const qsizetype units = pair ? 2 : 1;
    const qsizetype more = utf8Bytes(QStringView(text).sliced(end, units));
    if (bytes + more > maxBytes)
      break;
    bytes += more;
    end += units;
  }
  return text.left(end);
}

/// The stem and the extension (from the last dot on) of a file name; a name without a dot, or
/// whose only dot is its first character, has no extension.
std::pair<QString, QString> splitName(const QString& name)
{
  const qsizetype dot = name.lastIndexOf(u'.');
  // Covers both no dot (-1) and a leading one (0): ".profile" is all stem, while "a.tar.gz" splits
  // into "a.tar" and ".gz".
  if (dot <= 0)
    return {name, QString()};
  return {name.left(dot), name.mid(dot)};
}

} // namespace

QString fitFileName(const QString& name, qsizetype maxBytes)
{
  if (utf8Bytes(name) <= maxBytes)
    return name;
  const auto [stem, extension] = splitName(name);
  const qsizetype extensionBytes = utf8Bytes(extension);
  if (extension.isEmpty() || extensionBytes >= maxBytes)
    return utf8Start(name, maxBytes);
  // The extension's bytes are set aside first: "report.pdf" at 8 bytes leaves 4 for the stem and
  // gives "repo.pdf".
  QString cut = utf8Start(stem, maxBytes - extensionBytes);
  // A stem cut just after a space would show it before the extension.
  while (cut.size() > 1 && cut.endsWith(u' '))
    cut.chop(1);
  // Happens when not even the stem's first code point fits: "é.pdf" at 5 bytes leaves 1 for a
  // two-byte letter, so the whole name is cut instead, to "é.pd".
  if (cut.isEmpty())
    return utf8Start(name, maxBytes);
  return cut + extension;
}

std::optional<QString> freeCopyPath(const QString& folder, const QString& name)
{
  // Checked up front, so a missing folder is not mistaken for one where every name is free.
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    return std::nullopt;
  const QDir dir(folder);
  const QString safe = downloadFileName(name);
  QString candidate = dir.filePath(safe);
  const auto [stem, extension] = splitName(safe);
  for (int n = 1; QFileInfo::exists(candidate); ++n) {
    // Bounds the search: after 100000 taken numbers the caller gets none rather than a longer
    // wait.
    if (n > 100000)
      return std::nullopt;
    // The number goes after the stem, which gives way to it when the name would be too long.
    const QString number = u" ("_s + QString::number(n) + u")"_s;
    // Cut anew for each number, since longer numbers need more room. A 250-byte name still takes "
    // (10)" (5 bytes) whole, but " (100)" leaves 249, so the stem gives way.
    const QString shorter = fitFileName(stem + extension, kFileNameBytes - utf8Bytes(number));
    const auto [shortStem, shortExtension] = splitName(shorter);
    // The path is free only at the moment of the check; nothing is created here to reserve it.
    candidate = dir.filePath(shortStem + number + shortExtension);
  }
  return candidate;
}

namespace {

std::optional<qint64> number(QByteArrayView text)
{
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  // A minus sign is refused too, as offsets and lengths start at 0.
  if (!ok || value < 0)
    return std::nullopt;
  return value;
}

/// "bytes a-b/n" -> ("a-b", "n"); none otherwise.
std::optional<std::pair<QByteArray, QByteArray>> rangeParts(const QByteArray& header)
{
  const QByteArray text = header.trimmed();
  // The unit is matched without regard to case; 6 below is the length of "bytes ".
  if (!text.toLower().startsWith("bytes "))
    return std::nullopt;
  const QByteArray rest = text.mid(6).trimmed();
  const qsizetype slash = rest.indexOf('/');
  if (slash < 0)
    return std::nullopt;
  return std::pair{rest.left(slash).trimmed(), rest.mid(slash + 1).trimmed()};
}

} // namespace

std::optional<qint64> contentRangeStart(const QByteArray& header)
{
  const auto parts = rangeParts(header);
  if (!parts)
    return std::nullopt;
  const qsizetype dash = parts->first.indexOf('-');
  // Refuses "*" (no dash) and "-5" (nothing before the dash). For "bytes 100-199/500" the dash is
  // at 3 and the result is 100.
  if (dash <= 0)
    return std::nullopt;
  const auto first = number(QByteArrayView(parts->first).first(dash));
  const auto last = number(QByteArrayView(parts->first).sliced(dash + 1));
  if (!first || !last || *last < *first)
    return std::nullopt;
  return first;
}

std::optional<qint64> contentRangeLength(const QByteArray& header)
{
  const auto parts = rangeParts(header);
  if (!parts || parts->second == "*")
    return std::nullopt;
  return number(parts->second);
}

bool isExecutableFile(const QString& path)
{
  static const QStringList extensions = {
      u"sh"_s,  u"bash"_s, u"zsh"_s, u"csh"_s,     u"ksh"_s,      u"fish"_s,       u"command"_s,
      u"py"_s,  u"pyw"_s,  u"pl"_s,  u"rb"_s,      u"php"_s,      u"lua"_s,        u"tcl"_s,
      u"js"_s,  u"mjs"_s,  u"jar"_s, u"desktop"_s, u"appimage"_s, u"run"_s,        u"bin"_s,
      u"out"_s, u"elf"_s,  u"so"_s,  u"deb"_s,     u"rpm"_s,      u"flatpakref"_s, u"snap"_s,
      u"exe"_s, u"msi"_s,  u"bat"_s, u"cmd"_s,     u"com"_s,      u"scr"_s,        u"ps1"_s,
      u"vbs"_s, u"wsf"_s,  u"app"_s, u"pkg"_s,     u"dmg"_s,      u"workflow"_s};
  // Three tests, cheapest first: the suffix, the first bytes, then the MIME type. suffix() is the
  // part after the last dot, so "notes.txt.SH" counts as "sh".
  const QFileInfo info(path);
  if (extensions.contains(info.suffix().toLower()))
    return true;

  QFile file(path);
  // Catches programs whose name hides what they are: a "#!" line, an ELF binary or a DOS/Windows
  // "MZ" one. A file that can't be opened goes on to the MIME test.
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray head = file.read(4);
    // The ELF literal is in two pieces because "E" is a hex digit and would otherwise be read as
    // part of the \x7f escape.
    if (head.startsWith("#!") ||
        head.startsWith("\x7f"
                        "ELF") ||
        head.startsWith("MZ"))
      return true;
  }

  static const QStringList kinds = {u"application/x-executable"_s,
                                    u"application/x-sharedlib"_s,
                                    u"application/x-pie-executable"_s,
                                    u"application/x-shellscript"_s,
                                    u"application/x-desktop"_s,
                                    u"application/vnd.appimage"_s,
                                    u"application/x-iso9660-appimage"_s,
                                    u"application/x-ms-dos-executable"_s,
                                    u"application/x-msdownload"_s,
                                    u"application/x-msi"_s,
                                    u"application/java-archive"_s,
                                    u"application/x-deb"_s,
                                    u"application/vnd.debian.binary-package"_s,
                                    u"application/x-rpm"_s,
                                    u"text/x-python"_s,
                                    u"text/x-python3"_s,
                                    u"application/x-perl"_s,
                                    u"application/x-ruby"_s,
                                    u"application/javascript"_s,
                                    u"text/javascript"_s};
  const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
  for (const QString& kind : kinds) {
    // inherits() also accepts aliases and types derived from a listed one.
    if (type.inherits(kind))
      return true;
  }
  return false;
}

} // namespace quorel
