/*
 * Merges the session, the story feed, the news rooms and the language into one list of circles,
 * and routes taps on them by key. After the first pass in attach(), a change signal from a source
 * queues a rebuild(), which replaces the circles and both flags together. tap() takes nothing from
 * the circles themselves: it parses the key and looks the author or room up again in the current
 * sources, so one that has gone since the last rebuild opens nothing.
 */
#include "features/stories/qml/stories_strip_model.h"

#include "account/session_notifier.h"
#include "chat/api/stories_api.h"
#include "features/explore/explore_news.h"
#include "features/explore/explore_seen.h"
#include "features/rooms/rooms_rules.h"
#include "features/stories/qml/story_editor_model.h"
#include "features/stories/qml/story_viewer_model.h"
#include "features/stories/stories.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "shell/route_facts.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// rebuild() and newsCircle() write keys with these and tap() reads them back, so both sides must
// keep using the same constants. No one of them is a prefix of another, which keeps the kinds of
// key apart.
const QString kMineCircle = u"mine"_s;
const QString kAuthorCircle = u"user-"_s;
const QString kNewsCircle = u"news-"_s;

/// The id after `prefix` in a circle's key; none for another kind of key.
std::optional<qint64> circleId(const QString& key, const QString& prefix)
{
  // With the prefix "user-", "user-46" leaves "46" and gives 46, while "news-7" stops here. A bare
  // "user-" leaves empty text, which toLongLong reports as not ok, so it gives none as well.
  if (!key.startsWith(prefix))
    return std::nullopt;
  bool ok = false;
  const qint64 id = key.mid(prefix.size()).toLongLong(&ok);
  return ok ? std::optional(id) : std::nullopt;
}

} // namespace

StoryCircle newsCircle(const db::Room& room, const S& s, const QString& server)
{
  const QString title = rooms::displayName(room, s);
  return StoryCircle{.key = kNewsCircle + QString::number(room.id),
                     .label = title,
                     .avatarUrl =
                         absoluteAddress(server, rooms::roomAvatar(room).value_or(QString())),
                     .avatarName = title,
                     .hasStories = true,
                     .unseen = true,
                     .newsBadge = true};
}

StoryCirclesModel::StoryCirclesModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(
          this, &StoryCircle::key,
          {{KeyRole, "key", [](const StoryCircle& c) { return QVariant(c.key); }},
           {LabelRole, "label", [](const StoryCircle& c) { return QVariant(c.label); }},
           {AvatarUrlRole, "avatarUrl", [](const StoryCircle& c) { return QVariant(c.avatarUrl); }},
           {AvatarNameRole, "avatarName",
            [](const StoryCircle& c) { return QVariant(c.avatarName); }},
           {HasStoriesRole, "hasStories",
            [](const StoryCircle& c) { return QVariant(c.hasStories); }},
           {UnseenRole, "unseen", [](const StoryCircle& c) { return QVariant(c.unseen); }},
           {PlusBadgeRole, "plusBadge", [](const StoryCircle& c) { return QVariant(c.plusBadge); }},
           {NewsBadgeRole, "newsBadge",
            [](const StoryCircle& c) { return QVariant(c.newsBadge); }}})
{}

StoryCirclesModel::~StoryCirclesModel() = default;

void StoryCirclesModel::setCircles(const QList<StoryCircle>& circles)
{
  // Stored before the rows change, so whoever reads circles() in response to a row signal already
  // gets the new list.
  list_ = circles;
  rows_.setRows(circles);
}

StoriesStripModel::StoriesStripModel(QObject* parent)
    : ScreenModel(parent)
{}

StoriesStripModel::~StoriesStripModel() = default;

void StoriesStripModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(sessionProvider), &SessionNotifier::changed, this,
          &StoriesStripModel::rebuildLater);
  connect(&scope.read(storiesProvider), &StoriesNotifier::changed, this,
          &StoriesStripModel::rebuildLater);
  connect(&scope.read(exploreNewsProvider), &ExploreNews::changed, this,
          &StoriesStripModel::rebuildLater);
  connect(&scope.read(languageProvider), &Language::changed, this,
          &StoriesStripModel::rebuildLater);
  // Called directly rather than queued, so the strip is filled by the time attach() returns.
  rebuild();
}

void StoriesStripModel::rebuildLater()
{
  // Several sources change at once (a sign-in): one rebuild for them all.
  if (queued_)
    return;
  queued_ = true;
  // If three sources change in one turn of the event loop, the first queues this and the other two
  // return above. With the model as context, the timer is dropped when the model is destroyed.
  QTimer::singleShot(0, this, [this] {
    // Cleared before rebuilding, so a change raised during rebuild() queues another pass instead
    // of being lost.
    queued_ = false;
    rebuild();
  });
}

// None covers a missing session, a feed without a value and a feed without one's own group. A
// group that is returned may still hold no stories, so callers check for that too.
std::optional<StoryGroup> StoriesStripModel::ownGroup() const
{
  const std::optional<Session>& session = scope_.read(sessionProvider)->session();
  const std::optional<QList<StoryGroup>>& feed = scope_.read(storiesProvider)->value();
  if (!session || !feed)
    return std::nullopt;
  for (const StoryGroup& group : *feed)
    if (group.userId == session->profile.id)
      return group;
  return std::nullopt;
}

QList<StoryGroup> StoriesStripModel::otherGroups() const
{
  const std::optional<Session>& session = scope_.read(sessionProvider)->session();
  const std::optional<QList<StoryGroup>>& feed = scope_.read(storiesProvider)->value();
  QList<StoryGroup> others;
  if (!session || !feed)
    return others;
  // For a feed of me, A, me again and B without stories, the result is A and my second group: only
  // the first own group is held back.
  bool ownSeen = false;
  for (const StoryGroup& group : *feed) {
    // The first group of one's own is "My story"; every other group is someone's circle.
    if (!ownSeen && group.userId == session->profile.id) {
      ownSeen = true;
      continue;
    }
    // An author without stories has nothing to play: no circle.
    if (!group.stories.isEmpty())
      others << group;
  }
  return others;
}

void StoriesStripModel::rebuild()
{
  // A queued call may find no scope; the circles and flags then stay as they were.
  if (!scope_)
    return;
  const std::optional<Session>& session = scope_.read(sessionProvider)->session();
  const S* s = language();
  const bool shown = session && !session->profile.isGuest && s;
  // Stays empty unless the strip is shown, so signing out also clears the previous account's
  // circles.
  QList<StoryCircle> circles;
  bool hint = false;
  if (shown) {
    const Profile& me = session->profile;
    const std::optional<StoryGroup> own = ownGroup();
    const bool ownPlays = own && !own->stories.isEmpty();
    // "My story" is present even without stories, as the way into the editor. Its ring takes the
    // unseen look whenever there is something to play, without asking whether it was seen.
    circles << StoryCircle{.key = kMineCircle,
                           .label = s->t(u"My story"_s, u"استوری من"_s),
                           .avatarUrl = me.avatarUrl.isEmpty()
                                            ? QString()
                                            : absoluteAddress(session->server, me.avatarUrl),
                           .avatarName = me.displayName,
                           .hasStories = ownPlays,
                           .unseen = ownPlays,
                           .plusBadge = true};
    const QList<StoryGroup> others = otherGroups();
    for (const StoryGroup& group : others)
      circles << StoryCircle{.key = kAuthorCircle + QString::number(group.userId),
                             .label = group.name,
                             .avatarUrl = group.avatarUrl.value_or(QString()),
                             .avatarName = group.name,
                             .hasStories = true,
                             .unseen = !group.allSeen()};
    const QList<db::Room>& news = scope_.read(exploreNewsProvider)->rooms();
    for (const db::Room& room : news)
      circles << newsCircle(room, *s, session->server);
    // Any one thing to play or open turns the hint off: no story of one's own but a single news
    // room gives false.
    hint = !ownPlays && others.isEmpty() && news.isEmpty();
  }
  // The circles and both flags are in place before changed() goes out, so its listeners read one
  // consistent state.
  circles_.setCircles(circles);
  shown_ = shown;
  hint_ = hint;
  emit changed();
}

void StoriesStripModel::tap(const QString& key)
{
  Scope* scope = scope_.get();
  if (!scope || !shown_)
    return;
  if (key == kMineCircle) {
    std::optional<StoryGroup> own = ownGroup();
    // The viewer gets a list of just one's own group here, so the other authors don't follow it.
    if (own && !own->stories.isEmpty())
      openStories(*scope, {std::move(*own)}, 0);
    else
      addStory(*scope);
    return;
  }
  if (const std::optional<qint64> author = circleId(key, kAuthorCircle)) {
    // otherGroups() gives the order the circles were built in. With authors 12, 46 and 80, the key
    // "user-46" opens the whole list at index 1, leaving 12 before it and 80 after.
    QList<StoryGroup> others = otherGroups();
    for (int i = 0; i < others.size(); ++i)
      if (others.at(i).userId == *author) {
        openStories(*scope, std::move(others), i);
        // The loop must end here, since others has been moved from.
        return;
      }
    return;
  }
  if (const std::optional<qint64> roomId = circleId(key, kNewsCircle)) {
    const QList<db::Room>& news = scope->read(exploreNewsProvider).rooms();
    for (const db::Room& room : news)
      if (room.id == *roomId) {
        // news refers to the notifier's own list, and marking the room seen may change that list.
        // The last post and the path are therefore read from room first, and nothing touches room
        // after see().
        const qint64 lastSeq = room.lastSeq;
        const QString path = scope->read(routeFactsProvider).roomPath(room.id);
        scope->read(exploreSeenProvider).see(*roomId, lastSeq);
        scope->read(routerProvider).go(path);
        return;
      }
  }
}

void StoriesStripModel::longPress(const QString& key)
{
  // The same conditions as in tap(), but the editor opens even when there are stories of one's own
  // to play.
  if (Scope* scope = scope_.get(); scope && shown_ && key == kMineCircle)
    addStory(*scope);
}

void addStory(Scope& scope)
{
  pushStoryEditor(scope);
}

} // namespace quorel
