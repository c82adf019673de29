/*
 * Opens the viewer: openMediaViewer gets a list from the gallery, the room or the item itself, has
 * media::viewerStart find the position, pushes the route and waits for its answer. Fetching the
 * room's list suspends, so objects that may go meanwhile are held in QPointers and tested
 * afterwards. pushMediaViewer refuses locked chats and ties the open route to their later locking.
 * MediaItemsModel turns the same items into rows with roles for QML.
 */
#include "features/media/media_viewer.h"

#include "base/clock.h"
#include "chat/api/messages_api.h"
#include "chat/lock_state.h"
#include "chat/repository_provider.h"
#include "features/media/media_rules.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "l10n/language.h"
#include "l10n/s.h"

#include <QColor>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

namespace quorel {

QCoro::Task<QList<MediaItem>> roomMedia(Scope& scope, MediaItem item)
{
  ChatRepository* repo = scope.read(repositoryProvider).get();
  if (!repo || item.roomId == 0)
    co_return QList<MediaItem>{item};
  // The repository may be destroyed while the request is awaited; the guard tells that afterwards.
  const QPointer<ChatRepository> guard(repo);
  MessagesApi& api = scope.read(messagesApiProvider);
  // The request is cancelled when its owner goes, which the time limit sees to; otherwise it
  // goes once the answer is in.
  const QPointer<QObject> request(new QObject);
  std::unique_ptr<ClockTimer> limit = scope.read(clockProvider).createTimer();
  limit->setSingleShot(true);
  QObject::connect(limit.get(), &ClockTimer::timeout, [request] { delete request.data(); });
  limit->start(kRoomMediaLimitMs);
  std::optional<QList<QJsonObject>> entries;
  try {
    entries = co_await api.filesIn(item.roomId, request.data());
  } catch (...) {
    entries.reset();
  }
  // The timer goes first so that it cannot fire after the answer. If it has already deleted the
  // request, the QPointer is null and the delete below does nothing.
  limit.reset();
  delete request.data();
  if (!entries || !guard)
    co_return QList<MediaItem>{item};
  const std::optional<QList<MediaItem>> items =
      media::roomMediaOf(*entries, item.roomId, [guard](const QString& link) {
        return guard ? guard->absolute(link) : link;
      });
  // A malformed list falls back to the item, but a well-formed list without pictures or videos is
  // returned empty; viewerStart then shows the item alone.
  co_return items ? *items : QList<MediaItem>{item};
}

NavRoute* pushMediaViewer(Scope& scope, QList<MediaItem> items, int initial, bool rtl)
{
  // A locked chat's pictures show only after its code: not over its gate, and not once it
  // locks again.
  QList<qint64> rooms;
  // Each room is listed once, and 0 is skipped because such items have no chat that could lock.
  for (const MediaItem& item : std::as_const(items))
    if (item.roomId != 0 && !rooms.contains(item.roomId))
      rooms.append(item.roomId);
  if (anyLocked(scope, rooms))
    return nullptr;
  auto route = NavRoute::make(
      NavRoute::Kind::Overlay, QUrl(u"qrc:/Quorel/Features/Media/MediaViewer.qml"_s),
      {{u"items"_s, QVariant::fromValue(items)}, {u"initial"_s, initial}, {u"rtl"_s, rtl}},
      {{u"barrier"_s, QColor::fromRgbF(0, 0, 0, 0.94f)}});
  route->setName(u"mediaViewer"_s);
  route->setDismissible(false);
  NavRoute* pushed = scope.read(rootNavigatorProvider).push(std::move(route));
  if (pushed)
    whenLocked(scope, pushed, rooms, [pushed] { pushed->close(); });
  return pushed;
}

QCoro::Task<> openMediaViewer(Scope& scope, QPointer<QObject> caller, MediaItem item,
                              MediaViewerOptions options)
{
  // Noted before the wait, because afterwards a caller that has gone and one that was never given
  // both read as null. Only the former stops the opening.
  const bool hadCaller = !caller.isNull();
  const QPointer<Navigator> navigator(&scope.read(rootNavigatorProvider));
  QList<MediaItem> list;
  // A given gallery wins over `room`, even when its list is empty.
  if (options.gallery)
    list = *options.gallery;
  else if (options.room)
    list = co_await roomMedia(scope, item);
  else
    list = {item};
  if (!navigator || (hadCaller && !caller))
    co_return;
  const bool rtlInterface = scope.read(languageProvider).s().isFa();
  const media::ViewerStart start =
      media::viewerStart(list, item, options.gallery.has_value(), rtlInterface);
  NavRoute* route = pushMediaViewer(scope, start.items, start.initial, start.rtl);
  if (!route)
    co_return;
  co_await routeAnswer(route);
}

MediaItem avatarItem(const QString& title, const QString& url)
{
  // The fixed type makes isVideo() false whatever the address ends in, and the absent seq keeps
  // forwarding off. For the title "Sara" the top bar shows "Sara" and a download is named
  // "Sara.jpg".
  return MediaItem{.attachment = {{u"id"_s, QString(u"avatar-"_s + url)},
                                  {u"mime"_s, u"image/jpeg"_s},
                                  {u"name"_s, QString(title + u".jpg"_s)}},
                   .url = url,
                   .roomId = 0,
                   .seq = std::nullopt,
                   .authorName = title,
                   .createdAt = std::nullopt};
}

QCoro::Task<> openAvatarViewer(Scope& scope, QPointer<QObject> caller, QString title, QString url)
{
  const MediaItem item = avatarItem(title, url);
  MediaViewerOptions options;
  // A gallery of one item means that no room list is fetched.
  options.gallery = QList<MediaItem>{item};
  options.room = false;
  co_await openMediaViewer(scope, caller, item, std::move(options));
}

// Row keys join id and occurrence, as in "5#0". The "url" role passes through webAddress, so QML
// gets "" for an address that is not http or https, while items() still holds the original.
MediaItemsModel::MediaItemsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(
          this, [](const Row& r) { return r.item.id() + u'#' + QString::number(r.occurrence); },
          {{IdRole, "itemId", [](const Row& r) { return QVariant(r.item.id()); }},
           {UrlRole, "url", [](const Row& r) { return QVariant(media::webAddress(r.item.url)); }},
           {VideoRole, "video", [](const Row& r) { return QVariant(r.item.isVideo()); }},
           {AttachmentRole, "attachment", [](const Row& r) { return QVariant(r.item.attachment); }},
           {RatioRole, "ratio",
            [](const Row& r) { return QVariant(media::pictureRatio(r.item.attachment)); }},
           {PreviewRole, "preview", [](const Row& r) {
              const QVariant p = r.item.attachment.value(u"preview"_s);
              return QVariant(p.typeId() == QMetaType::QString ? p.toString() : QString());
            }}})
{}

void MediaItemsModel::setItems(const QList<MediaItem>& items)
{
  items_ = items;
  // A list may hold the same id twice; counting occurrences gives the repeats different row keys.
  KeyOccurrences<QString> seen;
  QList<Row> rows;
  rows.reserve(items.size());
  for (const MediaItem& item : items)
    rows.append(Row{item, seen.next(item.id())});
  rows_.setRows(std::move(rows));
}

} // namespace quorel
