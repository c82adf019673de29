#include "kit/qml/window_file_picker.h"

#include "kit/qml/own_file_dialogs.h"
#include "kit/route_answer.h"

#include <QJSValue>

using namespace Qt::StringLiterals;

namespace quorel {

QUrl openDialogView()
{
  return QUrl(u"qrc:/Quorel/Kit/OpenFileDialog.qml"_s);
}

WindowFilePicker::WindowFilePicker(Navigator& navigator, Language& language,
                                   FileChooserPortal* portal)
    : navigator_(&navigator)
    , language_(&language)
    , portal_(portal)
{}

WindowFilePicker::~WindowFilePicker()
{
  *alive_ = false;
}

std::optional<QList<QUrl>> WindowFilePicker::filesOf(const QVariant& result)
{
  QVariant value = result;
  // From the dialog the addresses come as a script array.
  if (value.typeId() == qMetaTypeId<QJSValue>())
    value = value.value<QJSValue>().toVariant();
  if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
    return std::nullopt;
  QList<QUrl> files;
  for (const QVariant& entry : value.toList()) {
    const QUrl url(entry.toString());
    if (url.isValid() && !url.isEmpty())
      files.append(url);
  }
  if (files.isEmpty())
    return std::nullopt;
  return files;
}

QCoro::Task<std::optional<QList<QUrl>>> WindowFilePicker::pickFiles(bool media)
{
  if (!language_)
    co_return std::nullopt;
  // Named tasks and requests: GCC 12 destroys temporaries awaited in a coroutine twice.
  auto picking = pick(pickerFilters(media, language_->s()), media, false);
  co_return co_await picking;
}

QCoro::Task<std::optional<QUrl>> WindowFilePicker::pickImageFile()
{
  if (!language_)
    co_return std::nullopt;
  auto picking = pick(imagePickerFilters(language_->s()), true, true);
  const std::optional<QList<QUrl>> files = co_await picking;
  if (!files)
    co_return std::nullopt;
  co_return files->first();
}

QCoro::Task<std::optional<QList<QUrl>>> WindowFilePicker::pick(QStringList filters, bool pictures,
                                                               bool single)
{
  const QString folder = dialogStartFolder(pictures);
  if (QPointer<FileChooserPortal> portal = portal_) {
    const std::shared_ptr<bool> alive = alive_;
    PortalOpen request{.title = QString(),
                       .multiple = !single,
                       .filters = portalFilters(filters),
                       .folder = folder};
    auto asking = portal->openFiles(std::move(request));
    const PortalChoice choice = co_await asking;
    if (choice.kind == PortalChoice::Kind::picked)
      co_return choice.files;
    if (choice.kind == PortalChoice::Kind::dismissed || !*alive)
      co_return std::nullopt;
  }
  // No portal: the window's own dialog, in its language.
  if (!navigator_ || !language_)
    co_return std::nullopt;
  const OwnFileDialogLanguage speaking(language_->s().isFa());
  QVariantMap properties{{u"nameFilters"_s, filters},
                         {u"folder"_s, QUrl::fromLocalFile(folder).toString()}};
  if (single)
    properties.insert(u"single"_s, true);
  QPointer<NavRoute> route =
      navigator_->push(NavRoute::make(NavRoute::Kind::Dialog, openDialogView(), properties));
  auto waiting = routeAnswer(route);
  const QVariant answer = co_await waiting;
  co_return filesOf(answer);
}

} // namespace quorel
