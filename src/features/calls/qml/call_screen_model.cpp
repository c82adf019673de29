/*
 * Ties a call page to the window's call controller: the page's inputs start a call, and the
 * controller's changes come back as properties, tiles and, at the end, navigation. Every input
 * setter leads to inputsChanged(), which resets the page and queues one start. Each controller
 * change runs callChanged(), which rebuilds the tiles, tells the view when something it shows
 * differs, and closes the page when its own call is gone. The controller's state may belong to
 * another room, so much of the code compares its roomId with the page's.
 */
#include "features/calls/qml/call_screen_model.h"

#include "features/calls/call_controller.h"
#include "kit/nav_trail.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "shell/room_window.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString roomAddress(qint64 roomId)
{
  return u"/rooms/"_s + QString::number(roomId);
}

} // namespace

CallScreenModel::CallScreenModel(QObject* parent)
    : ScreenModel(parent)
{}

CallScreenModel::~CallScreenModel()
{
  // The media page stops drawing this page's tiles (the call itself goes on).
  if (call_ && sentLayout_)
    call_->showTiles(calls::tilesLayout({}, 1));
}

void CallScreenModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  attached_ = true;
  call_ = &scope.read(callControllerProvider);
  connect(call_.data(), &CallController::changed, this, &CallScreenModel::callChanged);
  // The title may hold a translated text and the tile layout depends on whether the language is
  // Persian, so both are made again.
  connect(&scope.read(languageProvider), &Language::changed, this, [this] {
    readTitle();
    emit changed();
    emit ticked();
    sendTiles();
  });
  tick_ = scope.read(clockProvider).createTimer();
  tick_->setSingleShot(false);
  connect(tick_.get(), &ClockTimer::timeout, this, &CallScreenModel::ticked);
  tick_->start(1000);
  // Inputs set before this point only emitted changed(); this call is what makes them take effect,
  // so it comes after the controller is connected.
  inputsChanged();
}

void CallScreenModel::setRoomId(qint64 roomId)
{
  if (roomId == roomId_)
    return;
  roomId_ = roomId;
  inputsChanged();
}

void CallScreenModel::setRing(bool ring)
{
  if (ring == ring_)
    return;
  ring_ = ring;
  inputsChanged();
}

void CallScreenModel::setVideo(bool video)
{
  if (video == video_)
    return;
  video_ = video;
  inputsChanged();
}

void CallScreenModel::setOutside(bool outside)
{
  if (outside == outside_)
    return;
  outside_ = outside;
  inputsChanged();
}

void CallScreenModel::setGridWidth(qreal width)
{
  if (width == gridWidth_)
    return;
  gridWidth_ = width;
  emit gridChanged();
  sendTiles();
}

// A kept page given another address is a page opened anew: it asks or starts again.
void CallScreenModel::inputsChanged()
{
  if (!attached_) {
    emit changed();
    return;
  }
  // Lets a kept page close again for its new address; close() works once per reset.
  closing_ = false;
  shownOnce_ = false;
  asking_ = outside_;
  watchRoom();
  // Taken afresh for the new room before callChanged() compares against it, so the previous room's
  // call cannot count as this page's call having ended.
  const std::optional<CallState>* s = state();
  ownCall_ = s && *s && (*s)->roomId == roomId_;
  if (!asking_)
    scheduleStart();
  callChanged();
}

// The start runs once the inputs of this turn are all set, never while the view builds.
void CallScreenModel::scheduleStart()
{
  if (startQueued_)
    return;
  // Setting roomId, ring and video in one turn queues a single start, which reads the final values
  // of all three.
  startQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    startQueued_ = false;
    // Checked again when the timer fires: the page may have begun asking or closing since the
    // start was queued.
    if (!asking_ && !closing_)
      startCall();
  });
}

void CallScreenModel::startCall()
{
  if (!call_)
    return;
  call_->start(roomId_, ring_, video_);
}

void CallScreenModel::watchRoom()
{
  Scope* scope = scope_.get();
  // A change of ring or video alone keeps the present subscription.
  if (!scope || watchedRoom_ == roomId_)
    return;
  watchedRoom_ = roomId_;
  row_.reset();
  title_.clear();
  if (roomId_ > 0) {
    row_ = scope->read(roomProvider, roomId_);
    if (db::Watch<std::optional<db::Room>>* w = row_->watch())
      w->subscribe(this, [this](const std::optional<db::Room>&) {
        readTitle();
        emit changed();
      });
  }
  // Fills the title at once if the row already has a value; otherwise it stays empty until the
  // subscription reports one.
  readTitle();
}

void CallScreenModel::readTitle()
{
  title_.clear();
  const S* s = texts();
  db::Watch<std::optional<db::Room>>* w = row_ ? row_->watch() : nullptr;
  const std::optional<db::Room> row = w ? w->value() : std::nullopt;
  if (!row || !s)
    return;
  title_ = roomWindowTitle(row->type, row->name, row->peerName.value_or(QString()),
                           s->t(u"Saved Messages"_s, u"پیام‌های ذخیره‌شده"_s));
}

const std::optional<CallState>* CallScreenModel::state() const
{
  return call_ ? &call_->state() : nullptr;
}

const S* CallScreenModel::texts() const
{
  Language* language = scope_.read(languageProvider);
  return language ? &language->s() : nullptr;
}

void CallScreenModel::callChanged()
{
  const std::optional<CallState>* s = state();
  const bool own = s && *s && (*s)->roomId == roomId_;
  // Ended means this page's call gave way to no call at all. For room 7, a state of room 7
  // followed by none closes the page; a state of room 9 only clears ownCall_, so the later end of
  // room 9's call leaves the page open.
  const bool ended = ownCall_ && !(s && *s);
  ownCall_ = own;
  const qsizetype people = tiles_.size();
  tiles_ = call_ && own ? calls::callTiles(call_->participants(), (*s)->listenOnly)
                        : QList<calls::CallTile>{};
  // Speaking and levels change many times a second: they reach the media page alone, the
  // view hears only of what it shows.
  const std::optional<CallState> now = s ? *s : std::nullopt;
  // shownOnce_ forces one report after each reset, even when state and head count are unchanged.
  if (now != shownState_ || people != tiles_.size() || !shownOnce_) {
    shownState_ = now;
    shownOnce_ = true;
    emit changed();
    emit ticked();
    emit gridChanged();
  }
  sendTiles();
  if (ended)
    close();
}

void CallScreenModel::sendTiles()
{
  // Only the grid has tiles to draw; while connecting or failed, nothing is sent.
  if (!call_ || !attached_ || body() != u"grid")
    return;
  const S* s = texts();
  const QJsonObject layout = calls::tilesLayout(tiles_, columns(), s && s->isFa());
  // sentLayout_ starts as none, so the first layout goes out even if it has no tiles.
  if (sentLayout_ == layout)
    return;
  sentLayout_ = layout;
  call_->showTiles(layout);
}

QString CallScreenModel::subtitle() const
{
  const S* s = texts();
  Scope* scope = scope_.get();
  if (!s || !scope)
    return {};
  const std::optional<CallState>* st = state();
  // Another room's running time is not shown here: without an own call there is no start time.
  const std::optional<QDateTime> since =
      st && *st && (*st)->roomId == roomId_ ? (*st)->since : std::nullopt;
  return calls::callSubtitle(since, scope->read(clockProvider).now(), people(), *s);
}

QString CallScreenModel::body() const
{
  const std::optional<CallState>* s = state();
  if (!s || !*s || (*s)->roomId != roomId_)
    return u"connecting"_s;
  switch (calls::callBody(*s)) {
  case calls::CallBody::connecting:
    return u"connecting"_s;
  case calls::CallBody::failed:
    return u"failed"_s;
  case calls::CallBody::grid:
    break;
  }
  return u"grid"_s;
}

QString CallScreenModel::message() const
{
  const std::optional<CallState>* s = state();
  const S* texts = this->texts();
  if (!texts || body() != u"failed")
    return {};
  // body() says "failed" only for an existing state of this room, so the state can be dereferenced
  // here.
  return calls::callErrorMessage((*s)->error.value_or(QString()), *texts);
}

bool CallScreenModel::hasState() const
{
  const std::optional<CallState>* s = state();
  return s && s->has_value();
}

bool CallScreenModel::listenOnly() const
{
  const std::optional<CallState>* s = state();
  return s && *s && (*s)->listenOnly;
}

bool CallScreenModel::audioBlocked() const
{
  const std::optional<CallState>* s = state();
  return s && *s && (*s)->audioBlocked;
}

bool CallScreenModel::micActive() const
{
  const std::optional<CallState>* s = state();
  // Without a call the microphone reads as on, while camera and screen read as off.
  return !(s && *s) || (*s)->mic;
}

bool CallScreenModel::cameraActive() const
{
  const std::optional<CallState>* s = state();
  return s && *s && (*s)->camera;
}

bool CallScreenModel::screenActive() const
{
  const std::optional<CallState>* s = state();
  return s && *s && (*s)->screen;
}

void CallScreenModel::toggleMic()
{
  if (call_)
    call_->setMic(!micActive());
}

void CallScreenModel::toggleCamera()
{
  if (!call_)
    return;
  switchCamera(QPointer<CallScreenModel>(this), call_, !cameraActive());
}

// Both pointers are copied into the coroutine and turn null if their object dies during the wait.
// After the co_await, use self and never a member directly.
QCoro::Task<> CallScreenModel::switchCamera(QPointer<CallScreenModel> self,
                                            QPointer<CallController> call, bool on)
{
  QCoro::Task<bool> switching = call->setCamera(on);
  const bool accepted = co_await std::move(switching);
  // The toast is only for a refused switch on a page that still exists.
  if (accepted || !self)
    co_return;
  const S* s = self->texts();
  if (Toasts* toasts = self->scope_.read(toastsProvider); toasts && s)
    toasts->show(calls::cameraLimitText(*s));
}

void CallScreenModel::toggleScreen()
{
  if (call_ && hasState())
    call_->shareScreen(!screenActive());
}

void CallScreenModel::enableAudio()
{
  if (call_)
    call_->enableAudio();
}

void CallScreenModel::chat(bool wide)
{
  if (!wide) {
    toChat();
    return;
  }
  sideChat_ = !sideChat_;
  emit changed();
}

void CallScreenModel::toChat()
{
  if (Router* router = scope_.read(routerProvider))
    router->go(roomAddress(roomId_));
}

void CallScreenModel::leave()
{
  leaveCall(QPointer<CallScreenModel>(this), call_);
}

QCoro::Task<> CallScreenModel::leaveCall(QPointer<CallScreenModel> self,
                                         QPointer<CallController> call)
{
  // The hang-up may already have closed the page through callChanged(); the close() below then
  // does nothing, thanks to closing_. It is still needed when the running call was of another room
  // or there was none.
  if (call) {
    QCoro::Task<> ending = call->hangUp();
    co_await std::move(ending);
  }
  if (self)
    self->close();
}

void CallScreenModel::join()
{
  if (!asking_)
    return;
  // Starts nothing itself: the call starts through inputsChanged() once the page's outside flag is
  // cleared.
  if (Router* router = scope_.read(routerProvider))
    router->go(u"/call/"_s + QString::number(roomId_));
}

void CallScreenModel::cancel()
{
  if (asking_)
    close();
}

// Back to the page before the call (the trail never holds call pages), else the room's chat;
// once, and only while the window still shows a call page.
void CallScreenModel::close()
{
  if (closing_)
    return;
  closing_ = true;
  Router* router = scope_.read(routerProvider);
  NavTrail* trail = scope_.read(navTrailProvider);
  // The user may have left for the chat while the call went on; its end must not move them from
  // there.
  if (!router || !trail || !locationPath(router->location()).startsWith(u"/call/"))
    return;
  const QStringList& entries = trail->entries();
  // With an empty trail, room 7 goes to "/rooms/7".
  router->go(entries.isEmpty() ? roomAddress(roomId_) : entries.constLast());
}

} // namespace quorel
