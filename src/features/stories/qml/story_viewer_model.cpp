/*
 * Drives timed playback through authors' stories. start() is the hub: it clears whatever the
 * previous story left running, takes over or creates a player, refreshes the preloads and lets a
 * timer, an image load or a video's own position move the progress. All of these end in
 * complete(), which calls next(), and that leads back to start(), to a slide towards another page,
 * or to close(). epoch_ marks which start a late answer belongs to, while paused_, typing_ and
 * sending_ are separate reasons to hold the time. attach() must come before open(), because the
 * clock, the focus and the timers are made there.
 */
#include "features/stories/qml/story_viewer_model.h"

#include "account/session_notifier.h"
#include "base/clock.h"
#include "chat/api/stories_api.h"
#include "chat/repository_provider.h"
#include "features/stories/stories.h"
#include "features/stories/story_frame.h"
#include "kit/navigator.h"
#include "l10n/app_calendar.h"
#include "l10n/s.h"
#include "media/images/image_loader.h"

#include <QColor>
#include <QPointer>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

namespace sv = story_viewer;

namespace {

/// The view report goes on its own: nothing waits for it and its failure changes nothing.
QCoro::Task<> reportStoryView(QCoro::Task<> request)
{
  // The task is taken by value, so it lives in this coroutine's frame after the caller has
  // returned. Only ApiError is swallowed.
  try {
    co_await std::move(request);
  } catch (const ApiError&) {
  }
}

/// The frame's bottom layer by the name StoryFrame.qml knows it by.
QString layerName(StoryMediaLayer layer)
{
  switch (layer) {
  case StoryMediaLayer::PreviewedImage:
    return u"previewed"_s;
  case StoryMediaLayer::NetImage:
    return u"image"_s;
  case StoryMediaLayer::Video:
    return u"video"_s;
  case StoryMediaLayer::TextCard:
    break;
  }
  return u"text"_s;
}

} // namespace

StoryViewerModel::StoryViewerModel(QObject* parent)
    : ScreenModel(parent)
{
  // Connected in the constructor, so listeners added later already read the raised number when
  // their own changed() handler runs.
  connect(this, &ScreenModel::changed, this, [this] { ++revision_; });
}

void StoryViewerModel::setInput(const QVariant& input)
{
  // A value of another type is ignored and leaves the present groups as they are.
  if (!input.canConvert<StoryViewerInput>())
    return;
  StoryViewerInput in = input.value<StoryViewerInput>();
  setUp(std::move(in.groups), in.initialGroup, std::move(in.highlight));
}

QString StoryViewerModel::title() const
{
  const S* s = language();
  if (!s)
    return {};
  // A highlight's title wins even when the stories are one's own; an untitled one gets the general
  // word.
  if (highlight_)
    return highlight_->title.isEmpty() ? s->t(u"Highlight"_s, u"هایلایت"_s) : highlight_->title;
  if (mine())
    return s->t(u"My story"_s, u"استوری من"_s);
  return authorName();
}

QString StoryViewerModel::authorName() const
{
  return group_ < groups_.size() ? groups_.at(group_).name : QString();
}

QString StoryViewerModel::avatarUrl() const
{
  return group_ < groups_.size() ? groups_.at(group_).avatarUrl.value_or(QString()) : QString();
}

QString StoryViewerModel::verified() const
{
  return group_ < groups_.size() ? groups_.at(group_).verified : QString();
}

QString StoryViewerModel::stamp() const
{
  const StoryItem* shown = story();
  const S* s = language();
  // Before attach(), or with no story to show, the time is empty.
  if (!shown || !s || !scope_ || !clock_)
    return {};
  return scope_.read(calendarProvider)
      ->value()
      .listStamp(shown->createdAt, s->t(u"Yesterday"_s, u"دیروز"_s), clock_->now());
}

QVariantMap StoryViewerModel::highlightCover() const
{
  if (!highlight_)
    return {};
  return {{u"title"_s, highlight_->title},
          {u"coverUrl"_s, highlight_->coverUrl.value_or(QString())},
          {u"coverPreview"_s, highlight_->coverPreview.value_or(QString())},
          {u"coverStyle"_s, highlight_->coverStyle.value_or(QJsonObject())}};
}

StoryViewerModel::~StoryViewerModel()
{
  // Set before the focus is released, so a focus callback arriving during the teardown finds the
  // viewer closed and doesn't pause it.
  closed_ = true;
  // Another player may hold the focus by now, and its hold must not be ended here.
  if (focus_ && focus_->owner() == this)
    focus_->release(this);
  if (imageTicket_ && scope_)
    scope_.read(imageLoaderProvider)->cancel(imageTicket_);
  QObject::disconnect(follow_);
  // Players go at once here: nothing of this model is left to hear from them.
  current_.reset();
  preloads_.clear();
}

void StoryViewerModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  clock_ = &scope.read(clockProvider);
  focus_ = &scope.read(mediaFocusProvider);
  timer_ = clock_->createTimer();
  timer_->setSingleShot(true);
  connect(timer_.get(), &ClockTimer::timeout, this, [this] {
    // running_ goes first: progress() then returns base_ as it is, exactly 1, instead of adding
    // the elapsed time to it.
    running_ = false;
    base_ = 1;
    emit progressChanged();
    complete();
  });
  imageWait_ = clock_->createTimer();
  imageWait_->setSingleShot(true);
  slide_ = clock_->createTimer();
  slide_->setSingleShot(true);
  // Settles the page by time if the pager hasn't reported it by then. Whichever comes second finds
  // page == group_ and does nothing.
  connect(slide_.get(), &ClockTimer::timeout, this, [this] { pageSettled(slideTo_); });
}

void StoryViewerModel::setUp(QList<StoryGroup> groups, int initialGroup,
                             std::optional<StoryHighlight> highlight)
{
  groups_ = std::move(groups);
  highlight_ = std::move(highlight);
  // Built from the address of groups_, so it follows the assignment of the new list.
  positions_ = sv::StoryPositions(&groups_, highlight_.has_value());
  // With 3 groups an initialGroup of 7 becomes 2. An empty list gives 0, which is not below size
  // 0, so the accessors' range checks return empty values.
  group_ = std::clamp(initialGroup, 0, std::max(0, int(groups_.size()) - 1));
  emit changed();
}

void StoryViewerModel::open()
{
  // A call before attach() leaves opened_ false, so a later one can still start the viewer; once
  // opened, further calls do nothing.
  if (opened_ || !clock_)
    return;
  opened_ = true;
  // Whatever else sounds stops; another player taking the focus pauses the viewer.
  QPointer<StoryViewerModel> self(this);
  focus_->take(this, [self] {
    if (self && !self->closed_)
      self->pause(true);
  });
  start();
}

int StoryViewerModel::index() const
{
  return positions_.index(group_);
}

int StoryViewerModel::storyCount() const
{
  return group_ < groups_.size() ? int(groups_.at(group_).stories.size()) : 0;
}

QList<qint64> StoryViewerModel::preloadedStories() const
{
  QList<qint64> ids;
  for (const auto& [id, preload] : preloads_)
    ids << id;
  return ids;
}

// The pointer leads into groups_ and holds only until setUp() replaces the list.
const StoryItem* StoryViewerModel::story() const
{
  if (group_ >= groups_.size())
    return nullptr;
  const QList<StoryItem>& stories = groups_.at(group_).stories;
  const int i = positions_.index(group_);
  return i < stories.size() ? &stories.at(i) : nullptr;
}

bool StoryViewerModel::mine() const
{
  if (group_ >= groups_.size() || !scope_)
    return false;
  const std::optional<Session>& session = scope_.read(sessionProvider)->session();
  return session && session->profile.id == groups_.at(group_).userId;
}

double StoryViewerModel::progress() const
{
  // Videos never set running_: followVideo() writes their position straight into base_. For timed
  // stories base_ is the share done before the last pause: 0.25 of 6000 ms plus 1500 ms since then
  // gives 0.5.
  if (!running_ || durationMs_ <= 0 || !clock_)
    return base_;
  const double moved = double(clock_->monotonicMs() - runningSince_) / durationMs_;
  return std::clamp(base_ + moved, 0.0, 1.0);
}

int StoryViewerModel::progressRemainingMs() const
{
  return int(std::max(0.0, (1 - progress()) * durationMs_));
}

// ---- one story ----

void StoryViewerModel::start()
{
  if (closed_ || !clock_ || !scope_)
    return;
  // From here on, answers that captured the old number are dropped, even those already queued.
  const quint64 epoch = ++epoch_;
  stopProgress();
  // Must follow stopProgress(), which stores the old story's progress in base_.
  base_ = 0;
  durationMs_ = 0;
  if (imageTicket_) {
    scope_.read(imageLoaderProvider)->cancel(imageTicket_);
    imageTicket_ = 0;
  }
  imageWait_->stop();
  // The timer is shared by all image waits and each wait connects its own handler, so the old one
  // has to go or it would fire along with the next.
  imageWait_->disconnect(this);
  QObject::disconnect(follow_);
  dispose(std::move(current_));
  currentReady_ = false;
  emit progressChanged();

  if (group_ >= groups_.size())
    return;
  // Read only: the groups stay shared with the feed they came from (a copy of hundreds of
  // authors would be the largest cost of opening).
  const QList<StoryItem>& stories = std::as_const(groups_).at(group_).stories;
  const int at = positions_.index(group_);
  if (at >= stories.size()) {
    // An author without stories (no caller sends one): the page's time runs as a text's.
    runProgress(sv::kStoryMs);
    emit changed();
    return;
  }
  const StoryItem& story = stories.at(at);
  // story.seen stays as it came, since the groups are not written to; seenHere_ is what prevents a
  // second report when the user steps back to this story.
  if (!story.seen && !seenHere_.contains(story.id) && !mine())
    markSeen(story.id);

  // Taken out of the map before preloadNext() runs, which disposes of every entry that is not
  // among the upcoming stories.
  std::optional<Preload> preloaded;
  if (const auto it = preloads_.find(story.id); it != preloads_.end()) {
    preloaded = std::move(it->second);
    preloads_.erase(it);
  }
  preloadNext();

  const std::optional<QString> url = sv::playableUrl(story);
  // A video without any address doesn't come in here; it falls through and runs for the fixed time
  // like a text.
  if (sv::isVideo(story) && story.url) {
    if (!url) {
      // Not an address the player may open: a video that fails.
      emit changed();
      videoFailed();
      return;
    }
    if (preloaded)
      startVideo(std::move(preloaded->player), preloaded->state);
    else
      startVideo(makePlayer(*url), -2);
    return;
  }
  // Set even when paused or waiting for a picture, because continueProgress() refuses to run with
  // a duration of 0 and resume() relies on it.
  durationMs_ = sv::kStoryMs;
  emit changed();
  if (sv::isImage(story) && url) {
    waitForImage(*url);
    return;
  }
  // A listener of changed() may have moved on to another story, and that start() then owns the
  // time.
  if (epoch == epoch_ && !paused_ && !typing_)
    runProgress(sv::kStoryMs);
}

void StoryViewerModel::markSeen(qint64 id)
{
  seenHere_.insert(id);
  // Without a repository nothing is sent to the server, but the story still counts as seen here.
  if (scope_.read(repositoryProvider)->get())
    reportStoryView(scope_.read(storiesApiProvider)->view(id, QString()));
  if (scope_.get()->has(storiesProvider))
    scope_.read(storiesProvider)->markSeen(id);
}

void StoryViewerModel::preloadNext()
{
  const QList<sv::StoryAt> upcoming = sv::upcomingStories(groups_, positions_, group_);
  QList<qint64> wanted;
  for (const sv::StoryAt& at : upcoming)
    wanted << groups_.at(at.group).stories.at(at.index).id;
  // Entries still wanted keep their player and opening state. If stories B and C were ready and C
  // and D are wanted now, B is disposed of, C stays and D is made below.
  for (auto it = preloads_.begin(); it != preloads_.end();) {
    if (wanted.contains(it->first)) {
      ++it;
      continue;
    }
    dispose(std::move(it->second.player));
    it = preloads_.erase(it);
  }
  for (const sv::StoryAt& at : upcoming) {
    const StoryItem& story = groups_.at(at.group).stories.at(at.index);
    const std::optional<QString> url = sv::playableUrl(story);
    if (!url)
      continue;
    if (sv::isVideo(story)) {
      if (preloads_.count(story.id))
        continue;
      std::unique_ptr<VideoController> player = makePlayer(*url);
      if (!player)
        continue;
      VideoController* raw = player.get();
      const qint64 id = story.id;
      connect(raw, &VideoController::initialised, raw, [this, id, raw](bool ok) {
        const auto it = preloads_.find(id);
        // By the time the answer comes the player may have become the current one, or the entry
        // may hold another player; then this result is not recorded.
        if (it != preloads_.end() && it->second.player.get() == raw)
          it->second.state = ok ? 1 : -1;
      });
      // Stored before initialise(), so an answer given within that call already finds its entry.
      preloads_.emplace(id, Preload{std::move(player), 0});
      raw->initialise();
    } else if (sv::isImage(story)) {
      // Into the image cache under the frame's key; a failure is ignored.
      scope_.read(imageLoaderProvider)->load(*url, 0, [](const QImage&) {});
    }
  }
}

std::unique_ptr<VideoController> StoryViewerModel::makePlayer(const QString& url)
{
  return scope_.read(videoControllerFactoryProvider)->make(QUrl(url));
}

/// `state`: -2 a new player, else the preloaded one's (0 opening, 1 ready, -1 failed).
void StoryViewerModel::startVideo(std::unique_ptr<VideoController> player, int state)
{
  // Takes ownership and picks up at the stage the player has reached: a finished opening goes
  // straight to videoReady(), a running one is waited for, and a null player counts as a failed
  // video.
  current_ = std::move(player);
  currentReady_ = false;
  mutedRetry_ = false;
  emit changed();
  if (!current_) {
    videoFailed();
    return;
  }
  VideoController* raw = current_.get();
  // The player itself is the context object, so the connection ends with it; comparing raw with
  // current_ drops a refusal from a player already left behind.
  connect(raw, &VideoController::startFailed, raw, [this, raw] {
    if (closed_ || current_.get() != raw)
      return;
    // Refused: once more without sound; a second refusal fails the story.
    if (mutedRetry_) {
      videoFailed();
      return;
    }
    mutedRetry_ = true;
    raw->setVolume(0);
    raw->play();
  });
  if (state == 1 || state == -1) {
    videoReady(state == 1);
    return;
  }
  connect(raw, &VideoController::initialised, raw, [this, raw](bool ok) {
    if (!closed_ && current_.get() == raw && !currentReady_)
      videoReady(ok);
  });
  // A preloaded player's own opening is awaited, never started twice.
  if (state == -2)
    raw->initialise();
}

void StoryViewerModel::setVideoOutput(QObject* output)
{
  // Kept for later players as well: videoReady() hands it to each one. It is a QPointer, so an
  // output destroyed meanwhile reads as null and is skipped.
  output_ = output;
  if (current_)
    current_->setVideoOutput(output);
}

void StoryViewerModel::videoReady(bool ok)
{
  if (!ok) {
    videoFailed();
    return;
  }
  currentReady_ = true;
  VideoController* raw = current_.get();
  if (output_)
    raw->setVideoOutput(output_);
  // Followed only from now on, and the connection is kept so that the end of the video, a failure
  // or the next start() can cut it.
  follow_ = connect(raw, &VideoController::changed, this, &StoryViewerModel::followVideo);
  emit changed();
  // When held, the player stays ready and silent until resume() reaches playCurrent().
  if (!paused_ && !typing_)
    playCurrent();
}

void StoryViewerModel::playCurrent()
{
  if (current_ && currentReady_ && !current_->playing())
    current_->play();
}

void StoryViewerModel::videoFailed()
{
  if (closed_)
    return;
  QObject::disconnect(follow_);
  // Leaves current_ null, which makes resume() treat the rest of this story as timed rather than
  // as a video.
  dispose(std::move(current_));
  currentReady_ = false;
  emit changed();
  runProgress(sv::kFailedVideoMs);
}

void StoryViewerModel::followVideo()
{
  if (!current_ || !currentReady_)
    return;
  const qint64 position = current_->position();
  const qint64 duration = current_->duration();
  base_ = sv::videoProgress(position, duration);
  durationMs_ = int(sv::videoLimitMs(duration));
  emit progressChanged();
  if (sv::videoFinished(position, duration, current_->playing())) {
    // Cut first, so further changes from the player can't report the end a second time.
    QObject::disconnect(follow_);
    base_ = 1;
    emit progressChanged();
    // The next story may dispose of this player: not while it is telling of its change.
    QMetaObject::invokeMethod(
        this,
        [this, epoch = epoch_] {
          // If the user moved on before this queued call runs, completing now would skip the story
          // that has just started.
          if (epoch == epoch_)
            complete();
        },
        Qt::QueuedConnection);
  }
}

// Starts the story's time at the picture's arrival or at the timeout, whichever is first. The time
// is not started while paused or typing; resume() does that later.
void StoryViewerModel::waitForImage(const QString& url)
{
  const quint64 epoch = epoch_;
  const auto go = [this, epoch] {
    if (closed_ || epoch != epoch_)
      return;
    imageTicket_ = 0;
    imageWait_->stop();
    imageWait_->disconnect(this);
    if (!paused_ && !typing_)
      runProgress(sv::kStoryMs);
  };
  connect(imageWait_.get(), &ClockTimer::timeout, this, [this, go] {
    if (imageTicket_)
      scope_.read(imageLoaderProvider)->cancel(imageTicket_);
    go();
  });
  imageWait_->start(sv::kImageWaitMs);
  // A picture in the memory cache is handed over at once, within load(): the story goes on a
  // turn later either way.
  imageTicket_ = scope_.read(imageLoaderProvider)->load(url, 0, [go, this, epoch](const QImage&) {
    if (epoch == epoch_)
      QMetaObject::invokeMethod(this, go, Qt::QueuedConnection);
  });
}

// ---- the time ----

void StoryViewerModel::runProgress(int durationMs)
{
  durationMs_ = durationMs;
  base_ = 0;
  continueProgress();
}

void StoryViewerModel::continueProgress()
{
  // A base_ of 1 means the story has already ended; resuming must not complete it again.
  if (closed_ || durationMs_ <= 0 || base_ >= 1)
    return;
  running_ = true;
  runningSince_ = clock_->monotonicMs();
  // Only the rest is timed: stopped at 0.25 of 6000 ms, it runs another 4500 ms.
  timer_->start(int((1 - base_) * durationMs_));
  emit progressChanged();
}

void StoryViewerModel::stopProgress()
{
  // Read while running_ is still true; afterwards progress() would return the old base_ and the
  // time since the last start would be lost.
  base_ = progress();
  running_ = false;
  timer_->stop();
  emit progressChanged();
}

void StoryViewerModel::complete()
{
  if (!closed_)
    next();
}

void StoryViewerModel::dispose(std::unique_ptr<VideoController> player)
{
  if (!player)
    return;
  // Cuts this model off first, so that pausing and detaching the output can't call back into
  // followVideo().
  player->disconnect(this);
  player->pause();
  player->setVideoOutput(nullptr);
  // It may be telling of a change right now: it goes once that is over.
  VideoController* raw = player.release();
  // Also removes the handlers that use the player as their own context, which the call above
  // doesn't cover.
  raw->disconnect();
  raw->deleteLater();
}

// ---- moving ----

void StoryViewerModel::next()
{
  if (closed_ || group_ >= groups_.size())
    return;
  const int at = positions_.index(group_);
  // With 3 stories and the index at 2, 3 < 3 fails and the next author is requested. group_ stays
  // unchanged until pageSettled(), so the old story remains current during the slide.
  if (at + 1 < groups_.at(group_).stories.size()) {
    positions_.set(group_, at + 1);
    start();
  } else if (group_ + 1 < groups_.size()) {
    slideTo_ = group_ + 1;
    stopProgress();
    emit slideRequested(slideTo_, sv::kSlideMs);
    slide_->start(sv::kSlideMs);
  } else {
    close();
  }
}

void StoryViewerModel::prev()
{
  if (closed_ || group_ >= groups_.size())
    return;
  const int at = positions_.index(group_);
  if (at > 0) {
    // Positions are kept per author, so going back to an earlier page shows the story where that
    // author stood, not necessarily the first.
    positions_.set(group_, at - 1);
    start();
  } else if (group_ > 0) {
    slideTo_ = group_ - 1;
    stopProgress();
    emit slideRequested(slideTo_, sv::kSlideMs);
    slide_->start(sv::kSlideMs);
  } else {
    // Nothing lies before the first story of the first author, so it plays again from the start.
    start();
  }
}

void StoryViewerModel::pageSettled(int page)
{
  // The page == group_ check keeps a repeated report from restarting the story that is already
  // playing.
  if (closed_ || page < 0 || page >= groups_.size() || page == group_)
    return;
  // A swipe that settles elsewhere also cancels a pending slide, which would otherwise pull the
  // viewer to slideTo_.
  slide_->stop();
  group_ = page;
  emit changed();
  start();
}

void StoryViewerModel::close()
{
  if (closed_)
    return;
  // Set before any signal, so calls that listeners make back into next(), resume() or close() do
  // nothing. The player is only paused here; the destructor frees it.
  closed_ = true;
  running_ = false;
  if (timer_)
    timer_->stop();
  if (slide_)
    slide_->stop();
  if (current_)
    current_->pause();
  emit changed();
  emit closeRequested();
}

// ---- pausing ----

void StoryViewerModel::pause(bool on)
{
  if (!on) {
    paused_ = false;
    emit changed();
    resume();
    return;
  }
  paused_ = true;
  if (running_)
    stopProgress();
  if (current_)
    current_->pause();
  emit changed();
}

void StoryViewerModel::resume()
{
  // Each reason is lifted separately: ending a hold while the reply field has the keyboard clears
  // paused_ but leaves the story stopped until typing ends.
  if (paused_ || typing_ || sending_ || closed_)
    return;
  // A video keeps its own time, so the timer must not run beside it. One still opening isn't
  // played here; videoReady() does that.
  if (current_)
    playCurrent();
  else if (!running_)
    continueProgress();
}

void StoryViewerModel::setTyping(bool on)
{
  if (typing_ == on)
    return;
  typing_ = on;
  if (on) {
    if (running_)
      stopProgress();
    if (current_)
      current_->pause();
  }
  emit changed();
  if (!on)
    resume();
}

void StoryViewerModel::setSending(bool on)
{
  sending_ = on;
  if (on) {
    if (running_)
      stopProgress();
    if (current_)
      current_->pause();
  }
  emit changed();
  if (!on)
    resume();
}

void StoryViewerModel::press()
{
  if (!clock_)
    return;
  // Recorded even when already paused, because tap() measures the press from it.
  pressedAt_ = clock_->monotonicMs();
  // holding_ stays false here, so letting go doesn't lift a pause that something else set.
  if (paused_)
    return;
  holding_ = true;
  pause(true);
}

void StoryViewerModel::release()
{
  if (!holding_)
    return;
  holding_ = false;
  pause(false);
}

void StoryViewerModel::tap(double x, double width)
{
  // A press of 250 ms counts as a tap; one of 300 ms was a hold and moves nowhere.
  if (!clock_ || clock_->monotonicMs() - pressedAt_ >= sv::kTapMs)
    return;
  if (sv::tapGoesBack(x, width))
    prev();
  else
    next();
}

bool StoryViewerModel::key(int key)
{
  switch (key) {
  case Qt::Key_Escape:
    close();
    return true;
  case Qt::Key_Right:
    next();
    return true;
  case Qt::Key_Left:
    prev();
    return true;
  default:
    // Unused keys are reported as such, so the caller can pass them on.
    return false;
  }
}

// ---- dragging and zooming ----

void StoryViewerModel::dragMoved(double distance)
{
  if (!dragging_) {
    dragging_ = true;
    // Decided once at the first move: a drag begun during a zoom stays blocked to its end, even if
    // the zoom stops earlier.
    dragBlocked_ = zooming_;
  }
  const double to = dragBlocked_ ? 0 : sv::dragOffset(distance);
  if (to != drag_) {
    drag_ = to;
    emit dragChanged();
  }
}

void StoryViewerModel::dragEnded(double speed)
{
  const bool blocked = dragBlocked_;
  dragging_ = false;
  dragBlocked_ = false;
  // On closing, drag_ is left where it is, so the view doesn't jump back up before it goes.
  if (!blocked && sv::dragCloses(drag_, speed)) {
    close();
    return;
  }
  if (drag_ != 0) {
    drag_ = 0;
    emit dragChanged();
  }
}

void StoryViewerModel::setZooming(bool on)
{
  if (zooming_ == on)
    return;
  zooming_ = on;
  // A second finger turning a drag into a pinch puts the viewer back at once and blocks the rest
  // of that drag.
  if (on && dragging_) {
    dragBlocked_ = true;
    drag_ = 0;
    emit dragChanged();
  }
  emit changed();
}

// Takes any page and index, since neighbouring pages are drawn too; out of range gives an empty
// map. Absent addresses and previews become empty strings.
QVariantMap StoryViewerModel::storyAt(int group, int index) const
{
  if (group < 0 || group >= groups_.size())
    return {};
  const QList<StoryItem>& stories = groups_.at(group).stories;
  if (index < 0 || index >= stories.size())
    return {};
  const StoryItem& s = stories.at(index);
  return {{u"id"_s, s.id},
          {u"url"_s, sv::playableUrl(s).value_or(QString())},
          {u"preview"_s, s.preview.value_or(QString())},
          {u"mime"_s, s.mime},
          {u"caption"_s, s.caption},
          {u"style"_s, s.style},
          {u"video"_s, sv::isVideo(s)},
          {u"image"_s, sv::isImage(s)},
          {u"createdAt"_s, s.createdAt},
          {u"layer"_s, layerName(storyMediaLayer(s))}};
}

} // namespace quorel
