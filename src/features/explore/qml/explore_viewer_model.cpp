/*
 * Drives the pager of the explore viewer: it turns the feed's posts into keyed rows, and keys,
 * wheel, scrolls and pulls into steps, page changes or closing. follow() ties the model to one
 * feed, and each state change of it rebuilds the rows. The view reports its scroll position, and
 * settled() does the work of arriving on a page: telling the feed, preloading covers, asking for
 * more posts. The timers come from the scope's clock, so attach() has to run before scrolling has
 * an effect. ExploreSnap at the end gives the view the spring's motion and the page to land on.
 */
#include "features/explore/qml/explore_viewer_model.h"

#include "base/clock.h"
#include "base/keyed_list_model.h"
#include "chat/api/post_records.h"
#include "chat/repository_provider.h"
#include "features/explore/explore_feed.h"
#include "features/explore/explore_pager.h"
#include "features/feed/post_ops.h"
#include "features/feed/show_comments.h"
#include "media/images/image_address.h"
#include "media/images/image_loader.h"

#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

// Rows are matched by the key built in rebuild(), so it has to differ between rows.
ExploreViewerPagesModel::ExploreViewerPagesModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &ExploreViewerPage::key,
            {{PostRole, "post",
              [](const ExploreViewerPage& p) { return QVariant::fromValue(p.post); }},
             {KeyRole, "key", [](const ExploreViewerPage& p) { return QVariant(p.key); }}})
{}

ExploreViewerModel::ExploreViewerModel(QObject* parent)
    : ScreenModel(parent)
    , commentsSheet_(new CommentsSheetFull(this))
{
  connect(commentsSheet_, &CommentsSheetFull::fullChanged, this, &ScreenModel::changed);
}

ExploreViewerModel::~ExploreViewerModel() = default;

void ExploreViewerModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // Both timers are single-shot: one ends the moving state, the other delays the page signal until
  // a page has stayed settled.
  Clock& clock = scope.read(clockProvider);
  movingTimer_ = clock.createTimer();
  movingTimer_->setSingleShot(true);
  connect(movingTimer_.get(), &ClockTimer::timeout, this, [this] {
    moving_ = false;
    emit changed();
  });
  pageTimer_ = clock.createTimer();
  pageTimer_->setSingleShot(true);
  connect(pageTimer_.get(), &ClockTimer::timeout, this, &ExploreViewerModel::firePage);
  commentsOpen_ = &scope.read(exploreCommentsOpenProvider);
  connect(commentsOpen_, &ExploreCommentsOpen::changed, this, &ScreenModel::changed);
  follow();
}

QObject* ExploreViewerModel::feed() const
{
  return givenFeed_.data();
}

// An object of another type casts to null, which makes notifier() fall back to the scope's own
// feed.
void ExploreViewerModel::setFeed(QObject* feed)
{
  auto* notifier = qobject_cast<ExploreNotifier*>(feed);
  if (notifier == givenFeed_)
    return;
  givenFeed_ = notifier;
  emit feedChanged();
  follow();
}

ExploreNotifier* ExploreViewerModel::notifier() const
{
  if (givenFeed_)
    return givenFeed_.data();
  Scope* scope = scope_.get();
  return scope ? &scope->read(exploreProvider) : nullptr;
}

// Only the old feed's connections to this model are cut before the new one is followed; an
// unchanged source returns early and so is not connected twice.
void ExploreViewerModel::follow()
{
  ExploreNotifier* source = notifier();
  if (source == followed_)
    return;
  if (followed_)
    disconnect(followed_, nullptr, this, nullptr);
  followed_ = source;
  if (source)
    connect(source, &ExploreNotifier::stateChanged, this, &ExploreViewerModel::rebuild);
  rebuild();
}

void ExploreViewerModel::rebuild()
{
  QList<ExploreViewerPage> pages;
  if (followed_) {
    const QList<QSharedPointer<Post>>& posts = followed_->state().posts;
    pages.reserve(posts.size());
    // A post listed twice has the same key both times, so its occurrence number is appended to
    // keep the row keys apart.
    KeyOccurrences<QString> occurrences;
    for (const QSharedPointer<Post>& post : posts) {
      const QString key = post->key();
      pages.append({post, key + u'#' + QString::number(occurrences.next(key))});
    }
  }
  pages_.setPages(std::move(pages));
  emit changed();
}

void ExploreViewerModel::setIndex(int index)
{
  if (index_ == index)
    return;
  index_ = index;
  // The index also becomes the current page, so that menu() and pulled() work on it before the
  // first settled().
  current_ = index;
  emit changed();
}

void ExploreViewerModel::setZoomed(bool zoomed)
{
  if (zoomed_ == zoomed)
    return;
  zoomed_ = zoomed;
  // A zoomed picture takes the drag for itself, so a pull under way is dropped.
  if (zoomed)
    dragOffset_ = 0;
  emit changed();
}

double ExploreViewerModel::pagerOpacity() const
{
  // A pull of 100 gives 0.8; from 300 on the opacity stays at 0.4.
  return std::clamp(1.0 - dragOffset_ / 500.0, 0.4, 1.0);
}

bool ExploreViewerModel::commentsFull() const
{
  return commentsSheet_->full();
}

bool ExploreViewerModel::commentsOpen() const
{
  return commentsOpen_ && commentsOpen_->value();
}

bool ExploreViewerModel::topBar() const
{
  return chrome_ && !commentsOpen() && dragOffset_ <= 0;
}

void ExploreViewerModel::setPosition(double position)
{
  if (position_ == position)
    return;
  position_ = position;
  emit positionChanged();
}

void ExploreViewerModel::setAttached(bool attached)
{
  if (attached_ == attached)
    return;
  attached_ = attached;
  emit changed();
}

void ExploreViewerModel::setPageWidth(double width)
{
  // Written as a negation so that NaN is refused along with 0 and negative widths; the last good
  // width stays.
  if (pageWidth_ == width || !(width > 0))
    return;
  pageWidth_ = width;
  emit decodeWidthChanged();
}

void ExploreViewerModel::setPixelRatio(double ratio)
{
  if (pixelRatio_ == ratio || !(ratio > 0))
    return;
  pixelRatio_ = ratio;
  emit decodeWidthChanged();
}

QSharedPointer<Post> ExploreViewerModel::postAt(int i) const
{
  const QList<ExploreViewerPage>& list = pages_.pages();
  return i >= 0 && i < list.size() ? list.at(i).post : QSharedPointer<Post>();
}

// True means the key was taken, even when step() then ignored it.
bool ExploreViewerModel::key(int key)
{
  switch (key) {
  case Qt::Key_Down:
  case Qt::Key_PageDown:
    step(1);
    return true;
  case Qt::Key_Up:
  case Qt::Key_PageUp:
    step(-1);
    return true;
  case Qt::Key_Escape:
    close();
    return true;
  default:
    return false;
  }
}

void ExploreViewerModel::wheel(double dy)
{
  if (std::abs(dy) > wheelThreshold)
    step(dy > 0 ? 1 : -1);
}

void ExploreViewerModel::step(int by)
{
  Scope* scope = scope_.get();
  if (!scope || !attached_ || count() == 0)
    return;
  const qint64 now = scope->read(clockProvider).monotonicMs();
  // A step too soon after the last accepted one is dropped. Dropped steps leave lastStep_ alone,
  // so a steady stream of wheel events still moves on once per interval.
  if (lastStep_ >= 0 && now - lastStep_ < stepMs)
    return;
  lastStep_ = now;
  // Steps count from the nearest page: at 2.4 a step forward asks for page 3, at 2.6 for page 4.
  // On the last page it asks for that page again.
  const int from = std::max(0, int(std::lround(position_)));
  emit stepTo(std::clamp(from + by, 0, count() - 1));
}

void ExploreViewerModel::scrollStarted()
{
  if (!movingTimer_)
    return;
  if (!moving_) {
    moving_ = true;
    emit changed();
  }
  // Each call restarts the timer, so moving_ falls by itself when no scrollEnded() follows.
  movingTimer_->start(movingMs);
}

void ExploreViewerModel::scrollEnded()
{
  if (movingTimer_)
    movingTimer_->stop();
  if (moving_) {
    moving_ = false;
    emit changed();
  }
  // A pull whose scroll ends without a separate drag end is finished here.
  if (dragOffset_ > 0)
    dragEnded();
}

void ExploreViewerModel::settled(int page)
{
  Scope* scope = scope_.get();
  ExploreNotifier* source = notifier();
  if (!scope || !source)
    return;
  if (current_ != page) {
    current_ = page;
    emit changed();
  }
  // Stopped first, so a page left before pageMs has passed sends no page signal; source->shown()
  // below does not wait for it.
  pageTimer_->stop();
  const QSharedPointer<Post> post = postAt(page);
  if (post) {
    pagePost_ = post;
    pageTimer_->start(pageMs);
    source->shown(*post);
  }
  preloadAfter(page);
  // With 10 pages, more posts are asked for from page 7 on; an empty list asks at once.
  if (page >= count() - 3)
    source->more();
}

// Loads the covers of the next two pages, or fewer near the end: on page 4 of 6 only page 5 is
// left. Covers that are not images, or have no address, are skipped.
void ExploreViewerModel::preloadAfter(int page)
{
  Scope* scope = scope_.get();
  const AccountRepository* account = scope_.read(repositoryProvider);
  if (!scope || !account || !account->get())
    return;
  ChatRepository* repo = account->get();
  ImageLoader& images = scope->read(imageLoaderProvider);
  for (int i = page + 1; i <= page + 2 && i < count(); ++i) {
    const std::optional<QJsonObject> cover = postAt(i)->cover();
    if (!cover || !cover->value("mime"_L1).toString().startsWith(u"image/"_s))
      continue;
    const QString url = cover->value("url"_L1).toString();
    if (url.isEmpty())
      continue;
    // Only the pages' cache is filled (where the page's picture looks first): a failure shows
    // on the page itself, if ever.
    images.load(
        repo->absolute(url), decodeWidth(pageWidth_, pixelRatio_), [](const QImage&) {},
        ImageLoader::Cache::pages);
  }
}

void ExploreViewerModel::firePage()
{
  // The post is taken out before the signal, so a handler that settles another page does not have
  // its new post cleared afterwards.
  const QSharedPointer<Post> post = std::exchange(pagePost_, {});
  if (post)
    emit page(QVariant::fromValue(post));
}

void ExploreViewerModel::pulled(double overshoot)
{
  if (zoomed_ || current_ != 0)
    return;
  // An overshoot above the first page is negative: -80 becomes a pull of 80. Scrolling the other
  // way gives 0, and maxDrag is the limit.
  const double offset = std::clamp(-overshoot, 0.0, maxDrag);
  if (offset == dragOffset_)
    return;
  dragOffset_ = offset;
  emit changed();
}

void ExploreViewerModel::dragEnded()
{
  if (dragOffset_ <= 0)
    return;
  // A pull of exactly closeDrag still goes back to 0. When closing, the offset is kept, so the
  // pager does not jump back first.
  if (dragOffset_ > closeDrag) {
    close();
    return;
  }
  dragOffset_ = 0;
  emit changed();
}

void ExploreViewerModel::tap()
{
  chrome_ = !chrome_;
  emit changed();
}

void ExploreViewerModel::toggleFullScreen()
{
  fullScreen_ = !fullScreen_;
  emit changed();
}

void ExploreViewerModel::menu()
{
  Scope* scope = scope_.get();
  const QSharedPointer<Post> post = postAt(current_);
  if (!scope || !post)
    return;
  // The menu's callbacks may run after the viewer or the feed is gone, hence the guarded pointers.
  // The feed is the one in use when the menu opens, even if another is set meanwhile.
  const QPointer<ExploreViewerModel> self(this);
  const QPointer<ExploreNotifier> source(notifier());
  const PostChanged changed = [source] {
    if (source)
      source->changed();
  };
  // A deleted or hidden post leaves the viewer: it closes.
  const PostGoneCallback gone = [self](PostGone) {
    if (self)
      self->close();
  };
  (void)showPostMenu(*scope, QPointer<QObject>(this), post, changed, gone);
}

void ExploreViewerModel::close()
{
  // A pull ends with its drag and then with its scroll: the viewer is closed once.
  if (closing_)
    return;
  // Set before the signal, so a handler that calls close() again does not send a second one.
  closing_ = true;
  emit closeRequested();
}

void ExploreSnap::start(double from, double to, double velocity)
{
  from_ = from;
  to_ = to;
  velocity_ = velocity;
}

// The spring is rebuilt from the three stored values on each call, so at() and done() depend only
// on the time passed and the last start().
double ExploreSnap::at(double ms) const
{
  return ExploreSpring{from_, to_, velocity_}.at(ms);
}

bool ExploreSnap::done(double ms) const
{
  return ExploreSpring{from_, to_, velocity_}.done(ms);
}

int ExploreSnap::target(double position, double velocity, int count) const
{
  return explorePageTarget(position, velocity, count);
}

} // namespace quorel
