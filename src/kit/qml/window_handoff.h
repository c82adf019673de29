#pragma once

// The window's side of handing a finished download to the user: the desktop's save dialog
// (SaveFileDialog.qml, as a dialog route of the window's navigator), the question before a
// file that would run code is opened (the kit's confirm dialog), and opening a file with the
// desktop's default application. Installed over the headless default when a window starts:
//
//   scope.override(downloadHandoffProvider,
//                  std::make_unique<WindowHandoff>(scope.read(rootNavigatorProvider),
//                                                  scope.read(languageProvider)));
//
// The save dialog's route closes with the chosen file's address (picked), false or nothing
// (dismissed), or an empty text when the dialog could not be shown (the file then goes to the
// Downloads folder).

#include "kit/navigator.h"
#include "l10n/language.h"
#include "media/downloads/download_handoff.h"

#include <QPointer>
#include <QUrl>

namespace quorel {

class WindowHandoff : public DownloadHandoff
{
public:
  WindowHandoff(Navigator& navigator, Language& language);

  QCoro::Task<SaveChoice> chooseSavePath(QString suggestedName) override;
  QCoro::Task<bool> confirmOpenProgram(QString name) override;
  bool openFile(const QString& path) override;

  /// What a closed save dialog route answered.
  static SaveChoice choiceOf(const QVariant& result);

private:
  QPointer<Navigator> navigator_;
  QPointer<Language> language_;
};

/// The view of the save dialog route.
QUrl saveDialogView();

} // namespace quorel
