/*
 * Feeds the banners and buttons around a chat with live data, as QObject models bound to QML
 * properties. The shared base takes a room id and a scope in either order, subscribes to that
 * room's row and calls the virtual rowChanged, whose default emits changed. The getters mostly
 * compute their answers on demand from the row and the other sources, so emitting changed is what
 * makes a view read them again. Taps that reach the server leave the model's state alone on
 * success and wait for the updated row or message to arrive.
 */
#include "features/chat/qml/chat_banners_model.h"

#include "account/session_notifier.h"
#include "base/clock.h"
#include "chat/api/messages_api.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "features/chat/banner_sources.h"
#include "features/chat/chat_banners.h"
#include "features/chat/message_window.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "net/api_error.h"
#include "shell/route_facts.h"
#include "text/message_markup.h"

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;

namespace quorel {

// ---- RoomRowModel ----

RoomRowModel::RoomRowModel(QObject* parent)
    : ScreenModel(parent)
{}

RoomRowModel::~RoomRowModel() = default;

void RoomRowModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  follow();
}

// QML hands the id over as a double. It is truncated to an integer before comparing and storing,
// so 12.0 and 12.7 both mean room 12, and setting the same room again neither emits nor subscribes
// anew.
void RoomRowModel::setRoomIdValue(double roomId)
{
  if (roomId_ == qint64(roomId))
    return;
  roomId_ = qint64(roomId);
  emit roomIdChanged();
  follow();
}

// Runs from attach and from each change of room id, so whichever comes second starts the
// subscription; without a scope it does nothing. An id of 0 or less leaves the model with no row.
void RoomRowModel::follow()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  watch_.reset();
  // The old row is dropped before the new one is read, so that no getter answers for the earlier
  // room while the new row is on its way.
  room_.reset();
  if (roomId_ > 0) {
    watch_ = scope->read(roomProvider, roomId_);
    if (db::Watch<std::optional<db::Room>>* w = watch_->watch()) {
      // A row of an earlier room id arriving late is not this room's.
      w->subscribe(this, [this, id = roomId_](const std::optional<db::Room>& row) {
        if (id != roomId_)
          return;
        room_ = row;
        rowChanged();
      });
    }
  }
  // Also reached when no row has arrived, so that views let go of the earlier room's content.
  rowChanged();
}

void RoomRowModel::toast(const QString& en, const QString& fa)
{
  Scope* scope = scope_.get();
  const S* s = language();
  if (scope && s)
    scope->read(toastsProvider).show(s->t(en, fa));
}

// ---- CallBannerModel ----

CallBannerModel::CallBannerModel(QObject* parent)
    : RoomRowModel(parent)
{}

void CallBannerModel::attach(Scope& scope)
{
  // The window's call: the banner goes while this window is in the room's call.
  connect(&scope.read(callProvider), &WindowCall::changed, this, &ScreenModel::changed);
  // The base attach comes last: it ends in rowChanged, which emits changed once the call
  // connection is already in place.
  RoomRowModel::attach(scope);
}

// 0 stands for no call, or for no scope to read one from.
qint64 CallBannerModel::windowCallRoom() const
{
  WindowCall* call = scope_.read(callProvider);
  return call ? call->roomId() : 0;
}

qint64 CallBannerModel::me() const
{
  SessionNotifier* session = scope_.read(sessionProvider);
  return session && session->session() ? session->session()->profile.id : 0;
}

// This getter and the three after it derive the banner anew from the same four values (the row's
// call, the room, the window's call room and the user's id), so they agree with each other without
// a cached copy.
bool CallBannerModel::shown() const
{
  return room() && callBanner(room()->call, roomId(), windowCallRoom(), me()).shown;
}

bool CallBannerModel::elsewhere() const
{
  return room() && callBanner(room()->call, roomId(), windowCallRoom(), me()).elsewhere;
}

QString CallBannerModel::text() const
{
  const S* s = language();
  if (!s || !room())
    return {};
  return callBannerText(*s, callBanner(room()->call, roomId(), windowCallRoom(), me()));
}

QString CallBannerModel::action() const
{
  const S* s = language();
  if (!s || !room())
    return {};
  return callBannerAction(*s, callBanner(room()->call, roomId(), windowCallRoom(), me()));
}

void CallBannerModel::open()
{
  if (Scope* scope = scope_.get(); scope && roomId() > 0)
    appGo(*scope, callPath(roomId()));
}

// ---- ChannelHintModel ----

ChannelHintModel::ChannelHintModel(QObject* parent)
    : RoomRowModel(parent)
{}

void ChannelHintModel::attach(Scope& scope)
{
  connect(&scope.read(closedChannelHintsProvider), &ClosedChannelHints::changed, this,
          &ScreenModel::changed);
  RoomRowModel::attach(scope);
}

// Two signals are needed: shown depends on the tab but is announced by changed, while tabShown has
// its own.
void ChannelHintModel::setTabShown(bool shown)
{
  if (tabShown_ == shown)
    return;
  tabShown_ = shown;
  emit tabShownChanged();
  emit changed();
}

// Turns the row into the person to ask about, and asks only when that person differs: with peer 7
// already set, a new row for the same chat just emits changed. Reading peerId relies on
// channelHintApplies being true only for a room that has a peer.
void ChannelHintModel::rowChanged()
{
  const qint64 peer = room() && channelHintApplies(*room(), false) ? *room()->peerId : 0;
  if (peer != peerId_) {
    peerId_ = peer;
    ask();
  }
  emit changed();
}

// Clears the earlier person's answer first, then takes what PeerChannels has now; later answers
// come through its changed signal.
void ChannelHintModel::ask()
{
  Scope* scope = scope_.get();
  info_.reset();
  if (!scope || peerId_ <= 0)
    return;
  PeerChannels* channels = &scope->read(peerChannelsProvider);
  // Connected once per PeerChannels object, not once per person. The handler compares with the
  // current peerId_, so one connection serves each later peer and answers about other people are
  // ignored.
  if (channels != channels_) {
    if (channels_)
      disconnect(channels_, nullptr, this, nullptr);
    channels_ = channels;
    connect(channels, &PeerChannels::changed, this, [this](qint64 peer) {
      if (peer == peerId_ && channels_) {
        info_ = channels_->channelOf(peer);
        emit changed();
      }
    });
  }
  info_ = channels->channelOf(peerId_);
}

// The hint needs a known peer, no room tab in front, and channelHintShown to accept the channel
// info against the list of people whose hint was closed.
bool ChannelHintModel::shown() const
{
  ClosedChannelHints* closed = scope_.read(closedChannelHintsProvider);
  return closed && peerId_ > 0 && !tabShown_ && channelHintShown(info_, peerId_, closed->people());
}

QString ChannelHintModel::text() const
{
  const S* s = language();
  return s && info_ ? channelHintText(*s, info_->posts) : QString();
}

void ChannelHintModel::open()
{
  Scope* scope = scope_.get();
  if (!scope || !info_ || !info_->roomId)
    return;
  appGo(*scope, scope->read(routeFactsProvider).roomPath(*info_->roomId));
}

// Nothing is stored here: the closed person goes into the shared ClosedChannelHints, whose changed
// signal makes this model's view read shown again.
void ChannelHintModel::close()
{
  if (ClosedChannelHints* closed = scope_.read(closedChannelHintsProvider))
    closed->close(peerId_);
}

// ---- PinnedBannerModel ----

PinnedBannerModel::PinnedBannerModel(QObject* parent)
    : RoomRowModel(parent)
{}

PinnedBannerModel::~PinnedBannerModel() = default;

void PinnedBannerModel::setWindow(MessageWindow* window)
{
  if (window_ == window)
    return;
  // The links are kept one by one so that a replaced window can no longer trigger choose, while
  // other connections of this model stay.
  for (const QMetaObject::Connection& link : std::as_const(windowLinks_))
    disconnect(link);
  windowLinks_.clear();
  window_ = window;
  if (window) {
    // Every delivery of the window, whether it added rows or changed them in place.
    QAbstractItemModel* rows = window->model();
    const auto again = [this] { choose(); };
    windowLinks_ << connect(rows, &QAbstractItemModel::dataChanged, this, again)
                 << connect(rows, &QAbstractItemModel::rowsInserted, this, again)
                 << connect(rows, &QAbstractItemModel::rowsRemoved, this, again)
                 << connect(rows, &QAbstractItemModel::modelReset, this, again)
                 << connect(rows, &QAbstractItemModel::layoutChanged, this, again);
  }
  emit windowChanged();
  // Chosen at once, since a window that already holds messages may emit nothing more. A null
  // window yields no pin and hides the banner.
  choose();
}

// Takes the newest pin among the loaded messages and emits only when the banner's content differs.
// It runs on each model signal, including those about unrelated rows.
void PinnedBannerModel::choose()
{
  std::optional<db::Message> pin =
      window_ ? newestPin(window_->model()->messages()) : std::optional<db::Message>();
  const auto same = [](const std::optional<db::Message>& a, const std::optional<db::Message>& b) {
    if (a.has_value() != b.has_value())
      return false;
    // Two absent pins are equal; two present ones must match in seq, body, attachments and pin
    // time. If message 40 stays pinned and its text is edited, the body differs and the banner
    // updates.
    return !a || (a->seq == b->seq && a->body == b->body && a->attachments == b->attachments &&
                  a->pinnedAt == b->pinnedAt);
  };
  if (same(pin, pin_))
    return;
  pin_ = std::move(pin);
  emit changed();
}

bool PinnedBannerModel::sealed() const
{
  return pin_ && chat::isSealedBody(pin_->body);
}

QString PinnedBannerModel::preview() const
{
  return pin_ ? pinPreview(*pin_) : QString();
}

bool PinnedBannerModel::previewRtl() const
{
  return text::directionOf(preview()) == Qt::RightToLeft;
}

// Depends on the room row, not the pin, so it is refreshed by the base's rowChanged. Without a row
// the answer is no.
bool PinnedBannerModel::canUnpin() const
{
  return room() && mayUnpin(room()->type, room()->role);
}

void PinnedBannerModel::open()
{
  if (window_ && pin_)
    window_->jump(pin_->seq);
}

// Room and seq are copied at the tap, so a pin or room that changes while the request runs does
// not redirect it. pin_ stays as it is until the window delivers the updated message.
void PinnedBannerModel::unpin()
{
  MessagesApi* api = scope_.read(messagesApiProvider);
  if (!api || !pin_ || !canUnpin())
    return;
  run(
      [api, room = roomId(), seq = pin_->seq, owner = QPointer<QObject>(this)]() -> QCoro::Task<> {
        co_await api->setPinned(room, seq, false, owner);
      },
      [] {
        // The server's update of the message reaches the row; the banner follows it.
      },
      {.busy = false, .failed = [this](const std::exception&) {
         toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
       }});
}

// ---- MuteButtonModel ----

MuteButtonModel::MuteButtonModel(QObject* parent)
    : RoomRowModel(parent)
{}

// A timed mute is judged against the clock at the moment of reading, so the answer can differ for
// the same row.
bool MuteButtonModel::muted() const
{
  Clock* clock = scope_.read(clockProvider);
  if (!room() || !clock)
    return false;
  return isMuted(room()->notifyLevel, room()->muteUntil, clock->now());
}

void MuteButtonModel::toggle()
{
  AccountRepository* holder = scope_.read(repositoryProvider);
  const QPointer<ChatRepository> repo = holder ? holder->get() : nullptr;
  if (!repo || !room())
    return;
  // The change is worked out from the muted state at the tap, before the task starts, so the row's
  // own update cannot flip it.
  run(
      [repo, room = roomId(), change = muteChange(muted())]() -> QCoro::Task<> {
        // The repository may be gone by the time the task runs. Throwing, rather than returning,
        // sends this case to the failed handler and its toast.
        if (!repo)
          throw ApiError::connection(u"signed out"_s);
        co_await repo->setPrefs(room, change);
      },
      [] {
        // The row was patched at once; the label follows it.
      },
      {.busy = false, .failed = [this](const std::exception&) {
         toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
       }});
}

// ---- ChatBarRules ----

QString ChatBarRules::selectionText(const QString& localeName, double count) const
{
  return selectionCountText(*sForLanguage(localeName), qint64(count));
}

// Side and height come from the same selectionBarBox call for a given width, so pass both the same
// windowWidth to get one consistent box.
double ChatBarRules::barSide(double windowWidth) const
{
  return selectionBarBox(windowWidth).side;
}

double ChatBarRules::barHeight(double windowWidth) const
{
  return selectionBarBox(windowWidth).height;
}

bool ChatBarRules::forwards(const QString& type) const
{
  return selectionForwards(type);
}

} // namespace quorel
