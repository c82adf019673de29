/*
 * Switches the whole application's Qt texts and default locale to Persian while at least one
 * Persian dialog object lives, and puts both back after the last. The objects share one static
 * record that counts them. Two free helpers set up a dialog's folder order and its first folder.
 */
#include "kit/qml/own_file_dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTranslator>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

struct PersianTexts
{
  int users = 0;
  std::vector<std::unique_ptr<QTranslator>> translators;
  std::optional<QLocale> previousLocale;
};

PersianTexts& persianTexts()
{
  static PersianTexts texts;
  return texts;
}

void putInPlace(PersianTexts& texts)
{
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const QString& catalogue : {u"qtbase"_s, u"qtdeclarative"_s}) {
    auto translator = std::make_unique<QTranslator>();
    // Each catalogue stands alone: if one fails to load, the other is still installed and the
    // locale still changes.
    if (!translator->load(QLocale(QLocale::Persian, QLocale::Iran), catalogue, u"_"_s, folder))
      continue;
    if (QCoreApplication::installTranslator(translator.get()))
      texts.translators.push_back(std::move(translator));
  }
  // The current default has to be copied before the next line replaces it.
  texts.previousLocale = QLocale();
  QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
}

void takeAway(PersianTexts& texts)
{
  for (const std::unique_ptr<QTranslator>& translator : texts.translators)
    QCoreApplication::removeTranslator(translator.get());
  texts.translators.clear();
  if (texts.previousLocale)
    QLocale::setDefault(*texts.previousLocale);
  texts.previousLocale.reset();
}

/// Qt's own dialog is a popup the window holds: its list goes by the name its file gives it.
void foldersFirstUnder(QObject* window)
{
  for (QObject* list : window->findChildren<QObject*>(u"fileDialogListView"_s)) {
    // The model is reached by property name, so a list without a QObject model is skipped.
    if (QObject* model = list->property("model").value<QObject*>())
      model->setProperty("showDirsFirst", true);
  }
}

} // namespace

OwnFileDialogLanguage::OwnFileDialogLanguage(bool persian)
    : persian_(persian)
{
  if (!persian_)
    return;
  PersianTexts& texts = persianTexts();
  // With two Persian dialogs the count goes 0, 1, 2 and back 2, 1, 0: only the first step up
  // installs and only the last step down removes.
  if (texts.users++ == 0)
    putInPlace(texts);
}

OwnFileDialogLanguage::~OwnFileDialogLanguage()
{
  if (!persian_)
    return;
  PersianTexts& texts = persianTexts();
  if (--texts.users == 0)
    takeAway(texts);
}

bool OwnFileDialogLanguage::speaksPersian()
{
  return !persianTexts().translators.empty();
}

void listFoldersFirst(QQuickItem* item)
{
  if (!item || !item->window())
    return;
  foldersFirstUnder(item->window());
}

QString dialogStartFolder(bool pictures)
{
  const QString folder = QStandardPaths::writableLocation(
      pictures ? QStandardPaths::PicturesLocation : QStandardPaths::DocumentsLocation);
  // A standard path can be named by the system and yet be missing on disk, hence both tests.
  if (!folder.isEmpty() && QDir(folder).exists())
    return folder;
  return QDir::homePath();
}

} // namespace quorel
