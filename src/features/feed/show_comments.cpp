#include "features/feed/show_comments.h"

#include "base/scope.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"

#include <QUrl>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace quorel {

void CommentsSheetFull::setFull(bool full)
{
  if (full == full_)
    return;
  full_ = full;
  emit fullChanged();
}

QCoro::Task<std::optional<qint64>> showComments(Scope& scope, qint64 roomId, qint64 seq,
                                                qint64 count, ShowCommentsOptions options)
{
  QVariantMap properties{
      {u"roomId"_s, roomId}, {u"seq"_s, seq}, {u"count"_s, count}, {u"write"_s, options.write}};
  if (options.caption)
    properties.insert(u"caption"_s, QVariant::fromValue(options.caption));
  if (options.full)
    properties.insert(u"full"_s, QVariant::fromValue(options.full.data()));
  if (options.barrierColor.isValid())
    properties.insert(u"barrierColor"_s, options.barrierColor);
  // An overlay over the whole window draws the sheet, its barrier and its handle itself; the
  // frame around it neither fades its own barrier in nor scales the sheet.
  QVariantMap routeOptions{
      {u"barrier"_s, QColor(Qt::transparent)}, {u"enterScale"_s, 1.0}, {u"enterMs"_s, 150}};
  NavRoute* route = scope.read(rootNavigatorProvider)
                        .push(NavRoute::make(NavRoute::Kind::Overlay,
                                             QUrl(u"qrc:/Quorel/Features/Feed/CommentsSheet.qml"_s),
                                             std::move(properties), std::move(routeOptions)));
  QPointer<CommentsSheetFull> full = options.full;
  if (!route)
    co_return std::nullopt;
  // Escape and Back reach the sheet, which closes itself with its count.
  route->setBlocked(true);
  auto closing = routeAnswer(route);
  const QVariant answer = co_await closing;
  if (full)
    full->setFull(false);
  bool ok = false;
  const qint64 result = answer.toLongLong(&ok);
  if (!answer.isValid() || answer.isNull() || !ok)
    co_return std::nullopt;
  co_return result;
}

} // namespace quorel
