#pragma once

// The window's own file dialog (Qt's, where the desktop offers no portal) in the window's
// language: while one is open in a Persian window, Qt's own Persian texts (qtbase_fa and
// qtdeclarative_fa from the system's Qt translations: "انصراف", "باز کردن", the folder names,
// the size units) and the Persian locale for the dates and sizes its rows show.
//
//   OwnFileDialogLanguage speaking(language.isFa());   // while the dialog's route is open
//   ... co_await routeAnswer(route);
//
// Several dialogs may be open at once (one per window): the texts stay until the last one of
// a Persian window closes. A missing translation leaves Qt's English texts.
//
// Rows of folders come first: listFoldersFirst(item) asks that of the dialog shown in the
// item's window.

#include <QQuickItem>

namespace quorel {

class OwnFileDialogLanguage
{
public:
  explicit OwnFileDialogLanguage(bool persian);
  ~OwnFileDialogLanguage();
  OwnFileDialogLanguage(const OwnFileDialogLanguage&) = delete;
  OwnFileDialogLanguage& operator=(const OwnFileDialogLanguage&) = delete;

  /// Qt's Persian texts are in place (some Persian dialog is open and they were found).
  static bool speaksPersian();

private:
  bool persian_;
};

/// Lists folders before files in the file dialog shown in `item`'s window, whatever the
/// platform's default.
void listFoldersFirst(QQuickItem* item);

/// The folder a dialog starts in: the user's pictures folder for pictures and videos, the
/// documents folder for other files, the home folder when that one is missing.
QString dialogStartFolder(bool pictures);

} // namespace quorel
