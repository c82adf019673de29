#pragma once

// The window's file picker: the desktop's file chooser (the portal, platform/
// file_chooser_portal.h) where it runs, else OpenFileDialog.qml as a dialog route of the
// window's navigator, in the window's language (own_file_dialogs.h). Installed over the
// headless default when a window starts:
//
//   scope.override(filePickerProvider,
//                  std::make_unique<WindowFilePicker>(scope.read(rootNavigatorProvider),
//                                                     scope.read(languageProvider),
//                                                     &scope.read(fileChooserPortalProvider)));
//
// Both start in the pictures folder for pictures and videos, in the documents folder for other
// files. The route closes with the chosen files' addresses (picked), false or nothing
// (dismissed), or an empty text when the dialog could not be shown (nothing is picked either).

#include "kit/file_picker.h"
#include "kit/navigator.h"
#include "l10n/language.h"
#include "platform/file_chooser_portal.h"

#include <QPointer>
#include <QVariant>

#include <memory>

namespace quorel {

class WindowFilePicker : public FilePicker
{
public:
  /// Without a portal, the window's own dialog only.
  WindowFilePicker(Navigator& navigator, Language& language, FileChooserPortal* portal = nullptr);
  ~WindowFilePicker() override;

  QCoro::Task<std::optional<QList<QUrl>>> pickFiles(bool media) override;
  QCoro::Task<std::optional<QUrl>> pickImageFile() override;

  /// What a closed open-dialog route answered: the files, none for anything else.
  static std::optional<QList<QUrl>> filesOf(const QVariant& result);

private:
  QCoro::Task<std::optional<QList<QUrl>>> pick(QStringList filters, bool pictures, bool single);

  QPointer<Navigator> navigator_;
  QPointer<Language> language_;
  QPointer<FileChooserPortal> portal_;
  /// False once the picker is gone: a portal's answer then reaches no member.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// The view of the open dialog route.
QUrl openDialogView();

} // namespace quorel
