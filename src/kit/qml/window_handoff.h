#pragma once

// The window's side of handing a finished download to the user: the save dialog (the
// desktop's file chooser portal where it runs, else SaveFileDialog.qml as a dialog route of
// the window's navigator, in the window's language), the question before a file that would
// run code is opened (the kit's confirm dialog), and opening a file with the desktop's default
// application. Installed over the headless default when a window starts:
//
//   scope.override(downloadHandoffProvider,
//                  std::make_unique<WindowHandoff>(scope.read(rootNavigatorProvider),
//                                                  scope.read(languageProvider),
//                                                  &scope.read(fileChooserPortalProvider)));
//
// Both start in the Downloads folder. The save dialog's route closes with the chosen file's
// address (picked), false or nothing (dismissed), or an empty text when the dialog could not
// be shown (the file then goes to the Downloads folder).

#include "kit/navigator.h"
#include "l10n/language.h"
#include "media/downloads/download_handoff.h"
#include "platform/file_chooser_portal.h"

#include <QPointer>
#include <QUrl>

#include <memory>

namespace quorel {

class WindowHandoff : public DownloadHandoff
{
public:
  /// Without a portal, the window's own save dialog only.
  WindowHandoff(Navigator& navigator, Language& language, FileChooserPortal* portal = nullptr);
  ~WindowHandoff() override;

  QCoro::Task<SaveChoice> chooseSavePath(QString suggestedName) override;
  QCoro::Task<bool> confirmOpenProgram(QString name) override;
  bool openFile(const QString& path) override;

  /// What a closed save dialog route answered.
  static SaveChoice choiceOf(const QVariant& result);

private:
  QPointer<Navigator> navigator_;
  QPointer<Language> language_;
  QPointer<FileChooserPortal> portal_;
  /// False once the handoff is gone: a portal's answer then reaches no member.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// The view of the save dialog route.
QUrl saveDialogView();

} // namespace quorel
