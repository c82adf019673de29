#include "kit/qml/window_file_picker.h"

#include "kit/route_answer.h"

#include <QJSValue>

using namespace Qt::StringLiterals;

namespace quorel {

QUrl openDialogView()
{
  return QUrl(u"qrc:/Quorel/Kit/OpenFileDialog.qml"_s);
}

WindowFilePicker::WindowFilePicker(Navigator& navigator)
    : navigator_(&navigator)
{}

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
  if (!navigator_)
    co_return std::nullopt;
  QPointer<NavRoute> route = navigator_->push(NavRoute::make(
      NavRoute::Kind::Dialog, openDialogView(), {{u"nameFilters"_s, pickerFilters(media)}}));
  auto waiting = routeAnswer(route);
  const QVariant answer = co_await waiting;
  co_return filesOf(answer);
}

QCoro::Task<std::optional<QUrl>> WindowFilePicker::pickImageFile()
{
  if (!navigator_)
    co_return std::nullopt;
  QPointer<NavRoute> route = navigator_->push(
      NavRoute::make(NavRoute::Kind::Dialog, openDialogView(),
                     {{u"nameFilters"_s, imagePickerFilters()}, {u"single"_s, true}}));
  auto waiting = routeAnswer(route);
  const QVariant answer = co_await waiting;
  const std::optional<QList<QUrl>> files = filesOf(answer);
  if (!files)
    co_return std::nullopt;
  co_return files->first();
}

} // namespace quorel
