#pragma once

// Opening the media viewer: a full-window route on the root navigator that pages through a
// caller's gallery, the pictures and videos of the item's room, or the item alone.
//
//   co_await openMediaViewer(scope, callerItem, item);                        // room mode
//   MediaViewerOptions options{.gallery = items};                             // gallery mode
//   co_await openMediaViewer(scope, callerItem, item, std::move(options));
//   co_await openMediaViewer(scope, callerItem, item, {.room = false});       // the item alone
//   co_await openAvatarViewer(scope, callerItem, u"Sara"_s, avatarUrl);
//
// Options that hold a list are a named value, never a braced temporary inside the co_await:
// GCC 12 destroys such a temporary twice.
//
// Each completes once the viewer has closed (at once when nothing opened). In room mode the
// room's file list is fetched first (at most 4 s on the window's clock); any failure shows the
// item alone. When `caller` goes away meanwhile (its screen closed), nothing opens. The items of
// a locked chat open only after its code, and the viewer closes as soon as their chat locks.

#include "base/keyed_list_model.h"
#include "base/scope.h"
#include "features/media/media_item.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

namespace quorel {

class NavRoute;

struct MediaViewerOptions
{
  /// The list to page through.
  std::optional<QList<MediaItem>> gallery = {};
  /// Without a gallery: page through the room's pictures and videos (false: the item alone).
  bool room = true;
};

/// How long the room's file list is waited for.
inline constexpr int kRoomMediaLimitMs = 4'000;

QCoro::Task<> openMediaViewer(Scope& scope, QPointer<QObject> caller, MediaItem item,
                              MediaViewerOptions options = {});
/// One picture: a profile's or a room's avatar.
QCoro::Task<> openAvatarViewer(Scope& scope, QPointer<QObject> caller, QString title, QString url);
/// The avatar viewer's item.
MediaItem avatarItem(const QString& title, const QString& url);

/// The pictures and videos of the item's room, newest first; the item alone when signed out,
/// outside a room, or when the list cannot be had within the limit.
QCoro::Task<QList<MediaItem>> roomMedia(Scope& scope, MediaItem item);

/// Pushes the viewer on the window's root navigator (route name "mediaViewer"); the route, or
/// null when nothing could be pushed (or one of the items' chats counts as locked). The route
/// closes once one of those chats locks.
NavRoute* pushMediaViewer(Scope& scope, QList<MediaItem> items, int initial, bool rtl);

/// The viewer's items for its pager: one row per item, known by its id and occurrence.
class MediaItemsModel : public quorel::KeyedListModel
{
  Q_OBJECT
public:
  enum Role
  {
    IdRole = Qt::UserRole + 1,
    UrlRole,
    VideoRole,
    AttachmentRole,
    RatioRole,
    PreviewRole
  };

  explicit MediaItemsModel(QObject* parent = nullptr);
  void setItems(const QList<MediaItem>& items);
  const QList<MediaItem>& items() const { return items_; }

private:
  struct Row
  {
    MediaItem item;
    int occurrence = 0;
    bool operator==(const Row&) const = default;
  };
  QList<MediaItem> items_;
  KeyedRows<Row, QString> rows_;
};

} // namespace quorel
