/*
 * Parses release versions into three numbers, orders them numerically rather than as text, and
 * builds release file names. Comparison rests on the parser, while the name builders insert the
 * version text as given.
 */
#include "features/update/versions.h"

#include <QStringList>

namespace quorel {

std::optional<std::array<int, 3>> parseVersion(const QString& text)
{
  const QStringList parts = text.split(QLatin1Char('.'));
  if (parts.size() != 3)
    return std::nullopt;
  std::array<int, 3> numbers{};
  for (int i = 0; i < 3; ++i) {
    const QString& part = parts[i];
    // The split keeps empty parts, so "1..2" arrives here with an empty middle one. Nine digits
    // reach at most 999999999, which fits an int.
    if (part.isEmpty() || part.size() > 9)
      return std::nullopt;
    int value = 0;
    for (QChar c : part) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return std::nullopt;
      value = value * 10 + (c.unicode() - '0');
    }
    numbers[i] = value;
  }
  return numbers;
}

int compareVersions(const QString& a, const QString& b)
{
  const auto pa = parseVersion(a);
  const auto pb = parseVersion(b);
  if (!pa || !pb)
    return pa ? 1 : (pb ? -1 : 0);
  // Parts are never negative, so the subtraction cannot overflow: "26.10.0" against "26.9.3" gives
  // 10 - 9 = 1.
  for (int i = 0; i < 3; ++i) {
    if ((*pa)[i] != (*pb)[i])
      return (*pa)[i] - (*pb)[i];
  }
  return 0;
}

QString updateFileName(const QString& version)
{
  return QStringLiteral("quorel-") + version + QStringLiteral("-macos-universal.dmg");
}

QString linuxAssetName(const QString& version)
{
  return QStringLiteral("quorel-") + version + QStringLiteral("-linux-x86_64.tar.gz");
}

QString platformAssetName(const QString& version)
{
#ifdef Q_OS_MACOS
  return updateFileName(version);
#else
  return linuxAssetName(version);
#endif
}

} // namespace quorel
