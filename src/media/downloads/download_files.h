#pragma once

// Where downloads lie on disk and how their names are made safe. Pure functions over text and
// the file system; the downloads service (downloads.h) uses them.
//
//   downloadFolderName(u"a/b:c"_s)        -> "a_b_c"
//   downloadFileName(u"re:port?.pdf"_s)   -> "re_port_.pdf"   ("   " -> "file", ".." -> "file")
//   freeCopyPath(folder, u"report.pdf"_s) -> ".../report (2).pdf" when two are taken

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorel {

/// The folder of one download's key: every character other than A-Z, a-z, 0-9, "_" and "-"
/// becomes "_" ("_" for an empty key), so a key never names another folder.
QString downloadFolderName(const QString& key);

/// The longest file name the file system takes, in bytes of UTF-8.
inline constexpr qsizetype kFileNameBytes = 255;

/// A sender's file name made safe to save under: path separators and the characters Windows
/// refuses become "_", control characters too, spaces are trimmed at both ends; a name that is
/// then empty, "." or ".." is "file". The result never leaves the folder it is put in, and it
/// fits the file system with ".part" after it (fitFileName).
QString downloadFileName(const QString& name);

/// `name` shortened to at most `maxBytes` bytes of UTF-8: the stem loses code points at its end
/// (never half of one) and the extension stays; an extension that leaves no room for the stem
/// is cut with the rest of the name. A name that fits is unchanged.
QString fitFileName(const QString& name, qsizetype maxBytes);

/// The first free path for `name` in `folder`: the name itself, else "report (1).pdf",
/// "report (2).pdf", ... (a name without an extension, or whose only dot is its first
/// character, gets " (n)" at its end), each fitted to the file system. None when the folder is
/// empty or does not exist.
std::optional<QString> freeCopyPath(const QString& folder, const QString& name);

/// The first byte of a "bytes a-b/n" Content-Range; none when the header is not of that form.
std::optional<qint64> contentRangeStart(const QByteArray& header);
/// The full length n of a Content-Range ("bytes a-b/n" or "bytes */n"); none when unknown.
std::optional<qint64> contentRangeLength(const QByteArray& header);

/// True when opening the file would run code: scripts, desktop entries, AppImages, programs
/// and installers, told by name and by content.
bool isExecutableFile(const QString& path);

} // namespace quorel
