/*
 * Feeds one PostListModel from the source named by feed_. The properties are set first, attach()
 * queues start() once, and start() picks a page loader, connects new posts and reloads where asked
 * for, then begins the first load. A setter that runs after start() still stores and announces its
 * value, but the loaders hold copies of the tag, topic and room taken at that moment. Two signals
 * carry updates: pillChanged for the pill of new posts, changed for the settings and the count
 * line.
 */
#include "features/feed/qml/post_timeline.h"

#include "chat/api/explore_api.h"
#include "chat/repository_provider.h"
#include "features/feed/list_places.h"
#include "l10n/language.h"

#include <QPointer>

namespace quorel {

using namespace Qt::StringLiterals;

PostTimeline::PostTimeline(QObject* parent)
    : ScreenModel(parent)
    , rows_(new PostListModel(this))
{
  // The pill's rooms and label are computed from rows_ at each read, so QML learns of a change
  // only through this relay. rows_ is a child of this object and is deleted with it.
  connect(rows_, &PostListModel::freshChanged, this, &PostTimeline::pillChanged);
}

PostTimeline::~PostTimeline() = default;

void PostTimeline::setFeed(const QString& feed)
{
  if (feed == feed_)
    return;
  feed_ = feed;
  emit changed();
}

void PostTimeline::setTag(const QString& tag)
{
  if (tag == tag_)
    return;
  tag_ = tag;
  emit changed();
}

void PostTimeline::setTopic(const QString& topic)
{
  if (topic == topic_)
    return;
  topic_ = topic;
  emit changed();
}

void PostTimeline::setCommunities(bool on)
{
  if (on == communities_)
    return;
  communities_ = on;
  emit changed();
}

void PostTimeline::setPlaceKey(const QString& key)
{
  if (key == placeKey_)
    return;
  placeKey_ = key;
  emit changed();
}

void PostTimeline::keepPlace(const QString& row, double within, double offset)
{
  if (ListPlaces* places = scope_.read(listPlacesProvider))
    places->keep(placeKey_, {.row = row, .within = within, .offset = offset});
}

QVariantMap PostTimeline::keptPlace() const
{
  const ListPlaces* places = scope_.read(listPlacesProvider);
  const std::optional<ListPlace> place = places ? places->place(placeKey_) : std::nullopt;
  // An empty map means there is nothing to restore. A place kept above the rows has row "" but
  // still gives all three entries.
  if (!place)
    return {};
  return {{u"row"_s, place->row}, {u"within"_s, place->within}, {u"offset"_s, place->offset}};
}

void PostTimeline::setRoomIdValue(double id)
{
  // QML passes a double, so the comparison follows the cut to an integer: after 12.0, a value of
  // 12.9 is still room 12 and emits nothing.
  if (qint64(id) == roomId_)
    return;
  roomId_ = qint64(id);
  emit changed();
}

void PostTimeline::setRoomTab(const QString& tab)
{
  if (tab == roomTab_)
    return;
  roomTab_ = tab;
  emit changed();
}

void PostTimeline::setAcceptsNew(bool on)
{
  if (on == acceptsNew_)
    return;
  acceptsNew_ = on;
  emit changed();
}

void PostTimeline::setReloadOnChanges(bool on)
{
  if (on == reloadOnChanges_)
    return;
  reloadOnChanges_ = on;
  emit changed();
}

void PostTimeline::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // A new language alters both the count line and the pill's label, and each has its own notify
  // signal.
  connect(&scope.read(languageProvider), &Language::changed, this, [this] {
    emit changed();
    emit pillChanged();
  });
  // The first page on the next turn: the view that made this model is still setting its
  // feed and tag.
  if (!started_) {
    // Set before the call is queued, so a second attach() in the same turn cannot queue another
    // start().
    started_ = true;
    QMetaObject::invokeMethod(this, &PostTimeline::start, Qt::QueuedConnection);
  }
}

void PostTimeline::start()
{
  // The scope may be gone by the time the queued call runs; that ends the same way as having no
  // repository.
  Scope* scope = scope_.get();
  ChatRepository* repo = scope ? scope->read(repositoryProvider).get() : nullptr;
  if (!repo) {
    // Signed out: nothing loads; the footer stays on its spinner.
    return;
  }
  // The loaders read the window's API when they are called, so a page always goes out through
  // the API client of the moment.
  QPointer<PostTimeline> self(this);
  // The loaders hold self weakly: with the timeline or its window's API gone they throw
  // ApiError::cancelled() instead of touching a dead object.
  if (feed_ == u"tag"_s) {
    const QString tag = tag_;
    rows_->setPageLoader([self, tag](const QString& cursor, QObject* owner) {
      ExploreApi* api = self ? self->scope_.read(exploreApiProvider) : nullptr;
      if (!api)
        throw ApiError::cancelled();
      return api->tagPosts(
          tag, cursor,
          [self](qint64 uses) {
            // The callback may run later than the loader that passed it, so self is tested again.
            // The changed signal then makes QML read countLine with the new count.
            if (!self)
              return;
            self->uses_ = uses;
            emit self->changed();
          },
          owner);
    });
  } else if (feed_ == u"forYou"_s) {
    // This feed has no cursor: the loader receives the posts already shown and passes them on, so
    // the next page is asked for by what to leave out.
    rows_->setExcludeLoader([self, topic = topic_, communities = communities_](
                                const QList<QSharedPointer<Post>>& shown, QObject* owner) {
      ExploreApi* api = self ? self->scope_.read(exploreApiProvider) : nullptr;
      if (!api)
        throw ApiError::cancelled();
      return api->forYou(topic, shown, communities, owner);
    });
  } else if (feed_ == u"room"_s) {
    rows_->setPageLoader(
        [self, room = roomId_, tab = roomTab_](const QString& cursor, QObject* owner) {
          ExploreApi* api = self ? self->scope_.read(exploreApiProvider) : nullptr;
          if (!api)
            throw ApiError::cancelled();
          return api->roomPosts(room, tab, cursor, owner);
        });
  } else {
    // Any other name ends here, the empty default included, so a PostTimeline without a feed loads
    // the followed rooms.
    rows_->setPageLoader([self](const QString& cursor, QObject* owner) {
      ExploreApi* api = self ? self->scope_.read(exploreApiProvider) : nullptr;
      if (!api)
        throw ApiError::cancelled();
      return api->following(cursor, owner);
    });
  }
  if (acceptsNew_) {
    // A room's list takes the new posts of that room only.
    if (feed_ == u"room"_s)
      rows_->setAcceptNew([room = roomId_](const FeedPost& post) { return post.room == room; });
    else
      rows_->setAcceptNew([](const FeedPost&) { return true; });
    // The filter is set before this connection, so the first post offered already meets it. With
    // rows_ as the receiver the connection ends when the list does.
    connect(repo, &ChatRepository::feedPost, rows_, &PostListModel::offerNew);
  }
  if (reloadOnChanges_)
    connect(&scope->read(exploreChangesProvider), &ExploreChanges::exploreChanged, rows_,
            &PostListModel::startReload);
  // Must come after the branches above, since the reload needs the loader they set.
  rows_->startReload();
}

bool PostTimeline::fa() const
{
  // language() may be null while the model has no window; fa() is then false.
  const S* s = language();
  return s && s->isFa();
}

QVariantList PostTimeline::pillRooms() const
{
  QVariantList rooms;
  for (const FeedPost& post : newPostsPill(rows_->fresh()).rooms)
    rooms.append(QVariantMap{
        {u"name"_s, post.roomName}, {u"imageUrl"_s, post.roomAvatar}, {u"seed"_s, post.room}});
  return rooms;
}

QString PostTimeline::pillLabel() const
{
  return newPostsLabel(rows_->freshCount(), fa());
}

QString PostTimeline::countLine() const
{
  // Only the tag loader's callback sets uses_; for the other feeds it stays unset and the line is
  // that of an unknown count.
  return hashtagCountLine(uses_, fa());
}

} // namespace quorel
