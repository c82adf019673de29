#pragma once

// The update folder and what lies in it: the downloaded release file (and its ".part" while
// it downloads), the marker "update.json" of a verified download waiting for the next start,
// and the install scripts.

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorel {

/// The marker: a downloaded, verified release file waiting to be installed.
struct UpdateMarker
{
  QString version;
  QString path;   // absolute path of the release file
  QString sha256; // expected digest, lower-case hexadecimal; empty when the release gave none
  int tries = 0;  // install attempts started so far

  bool operator==(const UpdateMarker&) const = default;
};

/// The marker as stored: {"version", "path", "sha256", "tries"} in this order.
QByteArray markerJson(const UpdateMarker& marker);
/// A marker read from `json`: `version` and `path` as text ("null" when missing), `tries` as
/// an integer (0 when missing). None when `json` is not an object.
std::optional<UpdateMarker> parseMarker(const QByteArray& json);

/// The folder "updates" (created with its parents when a path inside it is asked for).
class UpdateFolder
{
public:
  /// The folder of this installation: "updates" in the application-support folder.
  static UpdateFolder standard();
  explicit UpdateFolder(QString dir)
      : dir_(std::move(dir))
  {}

  const QString& dir() const { return dir_; }
  /// `name` inside the folder; creates the folder.
  QString path(const QString& name) const;
  QString markerPath() const { return path(QStringLiteral("update.json")); }
  /// Where the release file of `version` goes (none for an invalid version: a version never
  /// builds a path outside the folder).
  std::optional<QString> releaseFile(const QString& version) const;

  /// The marker, or none when missing or unreadable.
  std::optional<UpdateMarker> readMarker() const;
  /// Writes the marker atomically; false on failure.
  bool writeMarker(const UpdateMarker& marker) const;

private:
  QString dir_;
};

/// SHA-256 of the file at `path`, lower-case hexadecimal, read in pieces; none when it cannot
/// be read.
std::optional<QString> sha256OfFile(const QString& path);

/// `text` in single quotes for /bin/sh (each ' written as '\'').
QString shellQuote(const QString& text);

/// The macOS install script: waits for process `pid` to end, mounts `dmg` on `mountPoint`,
/// swaps the bundle at `app` for the image's first bundle (moving the old one back when that
/// fails) and opens it.
QString macApplyScript(qint64 pid, const QString& mountPoint, const QString& dmg,
                       const QString& app);

} // namespace quorel
