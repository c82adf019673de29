#include "shell/windows/mini_app_launch.h"

#include "base/log.h"
#include "shell/windows/windows_io.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace quorel {

QString MiniAppLaunch::toJson() const
{
  const QJsonObject object{
      {u"bot_id"_s, botId},
      {u"url"_s, url},
      {u"bot_name"_s, botName},
      {u"room_id"_s, roomId ? QJsonValue(*roomId) : QJsonValue(QJsonValue::Null)},
      {u"from"_s, from},
      {u"start_param"_s, startParam},
      {u"button_text"_s, buttonText}};
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QCoro::Task<bool> openMiniApp(Scope& scope, MiniAppLaunch launch)
{
  try {
    auto opening = scope.read(windowsIoProvider).openMiniAppWindow(launch.toJson());
    co_return co_await opening;
  } catch (const std::exception& e) {
    logFailure(u"mini app window: ", QString::fromUtf8(e.what()));
  }
  co_return false;
}

} // namespace quorel
