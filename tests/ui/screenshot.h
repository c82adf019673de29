#pragma once

// Screenshots for a person to look at, saved under the build's test-output folder.

#include <QDir>
#include <QImage>
#include <QString>

inline void keepScreenshot(const QImage& image, const QString& name)
{
  const QString dir = qEnvironmentVariable("QUOREL_TEST_OUTPUT", QDir::tempPath());
  QDir().mkpath(dir);
  image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
