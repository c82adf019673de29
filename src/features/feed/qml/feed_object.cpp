/*
 * Answers QML's questions about media rows, quoted posts and the comments sheet by turning
 * variants into plain values, calling the C++ functions that decide, and packing their answers
 * into maps. It keeps no state but a borrowed scope, so a view passes the row's widths and offset
 * back on each call. The taps navigate through the scope's router.
 */
#include "features/feed/qml/feed_object.h"

#include "features/feed/qml/post_composer_open.h"

#include "base/qml_scope.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/feed/comment_sheet.h"
#include "features/feed/post_card.h"
#include "kit/router.h"
#include "media/images/image_address.h"
#include "net/pids/pids.h"
#include "shell/route_facts.h"

#include <QJsonObject>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QList<double> feedNumbers(const QVariantList& values)
{
  // A value that is no number becomes 0 and keeps its place, so the results still match the view's
  // cells by index.
  QList<double> out;
  for (const QVariant& v : values)
    out << v.toDouble();
  return out;
}

QString feedText(const QJsonObject& object, QLatin1StringView key)
{
  // No conversion takes place: a missing key, null or the number 5 gives "".
  const QJsonValue v = object.value(key);
  return v.isString() ? v.toString() : QString();
}

} // namespace

FeedObject::FeedObject(Scope& scope, QObject* parent)
    : QObject(parent)
    , scope_(scope)
{}

FeedObject* FeedObject::create(QQmlEngine* engine, QJSEngine*)
{
  // Made without a parent, since the QML engine owns the singleton that create returns.
  return new FeedObject(scopeOf(engine));
}

QVariantMap FeedObject::mediaRow(const QVariantList& ratios, double width) const
{
  // The qualifier is needed: inside the class the plain name finds this method and hides the free
  // function.
  const MediaRowLayout row = quorel::mediaRow(feedNumbers(ratios), width);
  QVariantList widths;
  for (const double w : row.widths)
    widths << w;
  return {
      {u"height"_s, row.height}, {u"widths"_s, widths}, {u"end"_s, mediaRowEnd(row.widths, width)}};
}

double FeedObject::loneHeight(double ratio, double width) const
{
  return loneMediaHeight(ratio, width);
}

double FeedObject::nextOffset(const QVariantList& widths, double width, double offset) const
{
  return mediaRowNext(feedNumbers(widths), width, offset);
}

double FeedObject::previousOffset(const QVariantList& widths, double width, double offset) const
{
  return mediaRowPrevious(feedNumbers(widths), width, offset);
}

QVariantMap FeedObject::quote(const QVariant& quote) const
{
  const QJsonObject q = QJsonObject::fromVariantMap(quote.toMap());
  // Each key is set before the early return below, so a quote without media still gives QML a
  // complete map. `tappable` asks the same quoteTap that openQuote follows, which keeps the two in
  // agreement.
  QVariantMap out{{u"name"_s, feedText(q, "room_name"_L1)},
                  {u"body"_s, feedText(q, "body"_L1)},
                  {u"media"_s, false},
                  {u"thumb"_s, QString()},
                  {u"preview"_s, QString()},
                  {u"video"_s, false},
                  {u"tappable"_s, quoteTap(q).kind != QuoteTap::Kind::None}};
  const QJsonValue mediaValue = q.value("media"_L1);
  if (!mediaValue.isObject())
    return out;
  const QJsonObject media = mediaValue.toObject();
  const bool video = feedText(media, "mime"_L1).startsWith(u"video/"_s);
  const QString url = feedText(media, "url"_L1);
  out.insert(u"media"_s, true);
  out.insert(u"video"_s, video);
  out.insert(u"preview"_s, feedText(media, "preview"_L1));
  // A video has a still picture only when "cover" is exactly true; otherwise thumb stays "" and
  // only the preview is left.
  if (!url.isEmpty() && (!video || media.value("cover"_L1) == QJsonValue(true))) {
    ChatRepository* repo = scope_.isLive() ? scope_.read(repositoryProvider).get() : nullptr;
    out.insert(u"thumb"_s, sizedFileUrl(repo ? repo->absolute(url) : url, u"s"_s));
  }
  return out;
}

void FeedObject::openQuote(const QVariant& quote) const
{
  if (!scope_.isLive())
    return;
  const QuoteTap tap = quoteTap(QJsonObject::fromVariantMap(quote.toMap()));
  switch (tap.kind) {
  case QuoteTap::Kind::None:
    return;
  case QuoteTap::Kind::Post:
    // The post's code is handed over before the path is built and opened.
    scope_.read(pidsProvider).post(tap.roomId, tap.seq, tap.code);
    scope_.read(routerProvider).go(scope_.read(routeFactsProvider).postPath(tap.roomId, tap.seq));
    return;
  case QuoteTap::Kind::Room:
    openRoomProfile(double(tap.roomId));
    return;
  }
}

void FeedObject::openRoomProfile(double roomId) const
{
  // The id is a double because it comes from JavaScript; 0 and negative ids open nothing.
  if (!scope_.isLive() || roomId < 1)
    return;
  scope_.read(routerProvider).go(scope_.read(routeFactsProvider).roomPath(qint64(roomId)));
}

void FeedObject::openComposer(QObject* context) const
{
  quorel::openComposer(scope_, QPointer<QObject>(context));
}

namespace {

QVariantMap sheetMoveMap(const SheetMove& m)
{
  return {{u"size"_s, m.size}, {u"closes"_s, m.closes}, {u"full"_s, m.full}};
}

} // namespace

QVariantMap FeedObject::settleSheet(double size, double velocity) const
{
  return sheetMoveMap(quorel::settleSheet(size, velocity));
}

QVariantMap FeedObject::tapSheetHandle(double size) const
{
  return sheetMoveMap(quorel::tapSheetHandle(size));
}

} // namespace quorel
