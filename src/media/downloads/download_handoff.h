#pragma once

// What the downloads service asks of the window: where to save a finished file (a save dialog),
// whether to open a file that would run code, and opening a file with the desktop's default
// application. The view layer installs the window's own (downloadHandoffProvider); the default
// here has no dialog (files go to the Downloads folder) and never opens a program unasked.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace quorel {

struct SaveChoice
{
  enum class Kind
  {
    /// The user chose `path`.
    picked,
    /// The user dismissed the dialog.
    dismissed,
    /// No dialog could be shown.
    unavailable
  };
  Kind kind = Kind::unavailable;
  QString path;
};

class DownloadHandoff
{
public:
  virtual ~DownloadHandoff() = default;
  /// Shows the save dialog with `suggestedName`.
  virtual QCoro::Task<SaveChoice> chooseSavePath(QString suggestedName) = 0;
  /// Asks before a file that would run code is opened; true opens it.
  virtual QCoro::Task<bool> confirmOpenProgram(QString name) = 0;
  /// Opens the file with the desktop's default application; false when that failed.
  virtual bool openFile(const QString& path) = 0;
};

/// No dialog and no question: saves go to the Downloads folder, programs are not opened.
class HeadlessHandoff : public DownloadHandoff
{
public:
  QCoro::Task<SaveChoice> chooseSavePath(QString suggestedName) override;
  QCoro::Task<bool> confirmOpenProgram(QString name) override;
  bool openFile(const QString& path) override;
};

extern const Provider<DownloadHandoff> downloadHandoffProvider;

} // namespace quorel
