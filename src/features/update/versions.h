#pragma once

// Release versions: three dot-separated numbers ("26.7.0"), read strictly, and the names of
// the files a release ships.

#include <QString>

#include <array>
#include <optional>

namespace quorel {

/// The three numbers of `text`, or none unless it is exactly three parts of 1 to 9 ASCII
/// digits separated by dots. Such a text is safe inside a file name.
std::optional<std::array<int, 3>> parseVersion(const QString& text);

/// Orders two versions by sign (greater than 0: `a` is newer). An invalid side is older than
/// a valid one; two invalid sides are equal. Otherwise the difference of the first parts that
/// differ, or 0.
int compareVersions(const QString& a, const QString& b);

/// The macOS disk image of a release: "quorel-" + version + "-macos-universal.dmg".
QString updateFileName(const QString& version);
/// The Linux install folder of a release: "quorel-" + version + "-linux-x86_64.tar.gz".
QString linuxAssetName(const QString& version);
/// The release file this platform installs (the disk image on macOS, else the Linux folder).
QString platformAssetName(const QString& version);

} // namespace quorel
