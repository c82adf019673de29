#pragma once

// Choosing files: the desktop's file dialog for several files to send, or for one picture, as
// the window installs it (kit/qml/window_file_picker.h); without a window nothing is picked.
//
//   const std::optional<QList<QUrl>> files =
//       co_await scope.read(filePickerProvider).pickFiles(/*media=*/true);
//   if (!files) ...   // dismissed
//   const std::optional<QUrl> picture = co_await scope.read(filePickerProvider).pickImageFile();
//
// Tests put their own in its place with Scope::override.

#include "base/scope.h"
#include "l10n/s.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace quorel {

class FilePicker
{
public:
  virtual ~FilePicker() = default;
  /// The files chosen (file addresses, or others a portal may give), none when dismissed.
  /// With `media`, pictures and videos only.
  virtual QCoro::Task<std::optional<QList<QUrl>>> pickFiles(bool media);
  /// One picture (the dialog offers picture files only), none when dismissed.
  virtual QCoro::Task<std::optional<QUrl>> pickImageFile();
};

/// The name filters of the dialog in the window's language: pictures and videos, or every
/// file.
QStringList pickerFilters(bool media, const S& s);
/// The name filter of the dialog for one picture, in the window's language.
QStringList imagePickerFilters(const S& s);

extern const Provider<FilePicker> filePickerProvider;

} // namespace quorel
