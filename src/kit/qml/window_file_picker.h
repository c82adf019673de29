#pragma once

// The window's file picker: OpenFileDialog.qml as a dialog route of the window's navigator.
// Installed over the headless default when a window starts:
//
//   scope.override(filePickerProvider,
//                  std::make_unique<WindowFilePicker>(scope.read(rootNavigatorProvider)));
//
// The route closes with the chosen files' addresses (picked), false or nothing (dismissed),
// or an empty text when the dialog could not be shown (nothing is picked either).

#include "kit/file_picker.h"
#include "kit/navigator.h"

#include <QPointer>
#include <QVariant>

namespace quorel {

class WindowFilePicker : public FilePicker
{
public:
  explicit WindowFilePicker(Navigator& navigator);

  QCoro::Task<std::optional<QList<QUrl>>> pickFiles(bool media) override;
  QCoro::Task<std::optional<QUrl>> pickImageFile() override;

  /// What a closed open-dialog route answered: the files, none for anything else.
  static std::optional<QList<QUrl>> filesOf(const QVariant& result);

private:
  QPointer<Navigator> navigator_;
};

/// The view of the open dialog route.
QUrl openDialogView();

} // namespace quorel
