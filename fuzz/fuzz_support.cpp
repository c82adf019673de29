/*
 * Prepares the process before the first input and holds the helpers the targets share.
 * LLVMFuzzerInitialize() creates the scratch folder and points the home variables below it before
 * the application object exists. scratchDir() hands out that folder's path, so it may be called
 * only after that.
 */
#include "fuzz_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace quorel::fuzz {

namespace {

std::unique_ptr<QTemporaryDir>& scratch()
{
  static std::unique_ptr<QTemporaryDir> dir;
  return dir;
}

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

const QString& scratchDir()
{
  static const QString path = scratch()->path();
  return path;
}

std::pair<QByteArrayView, QByteArrayView> cut(QByteArrayView input, char separator)
{
  const qsizetype at = input.indexOf(separator);
  // Cutting `a/b/c` at `/` gives `a` and `b/c`, both views into the input's own memory.
  if (at < 0)
    return {input, {}};
  return {input.first(at), input.sliced(at + 1)};
}

} // namespace quorel::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  using namespace quorel::fuzz;
  scratch() =
      std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorel-fuzz-XXXXXX"));
  const QByteArray home = QFile::encodeName(scratch()->path());
  for (const char* name :
       {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    qputenv(name, home + '/' + name);
  qputenv("QT_LOGGING_RULES", "*=false");
  qInstallMessageHandler(dropMessage);
  static QCoreApplication app(*argc, *argv);
  return 0;
}
