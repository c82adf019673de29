/*
 * Presents the window's current call as a few values for a bar and passes the bar's buttons on to
 * the call controller. Whether a call exists, its microphone and its listen-only state are read
 * from the controller on demand, not copied. Only the room's title and a one-second timer are kept
 * here, and callChanged() sets up or drops both as the call comes and goes. `changed` announces
 * the call's state, `ticked` the text of the line.
 */
#include "features/calls/qml/in_call_bar_model.h"

#include "features/calls/call_controller.h"
#include "features/calls/call_page_rules.h"
#include "kit/router.h"
#include "l10n/language.h"
#include "shell/room_window.h"

using namespace Qt::StringLiterals;

namespace quorel {

InCallBarModel::InCallBarModel(QObject* parent)
    : ScreenModel(parent)
{}

InCallBarModel::~InCallBarModel() = default;

void InCallBarModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  call_ = &scope.read(callControllerProvider);
  connect(call_.data(), &CallController::changed, this, &InCallBarModel::callChanged);
  connect(&scope.read(languageProvider), &Language::changed, this, [this] {
    readTitle();
    emit changed();
    emit ticked();
  });
  // A call may already be running when the bar is attached, and no signal would tell of it.
  callChanged();
}

void InCallBarModel::callChanged()
{
  const std::optional<CallState>* state = call_ ? &call_->state() : nullptr;
  // Room id 0 stands for no call: watchRoom(0) drops the room and its title, and the timer is
  // stopped by being destroyed.
  const qint64 roomId = state && *state ? (*state)->roomId : 0;
  watchRoom(roomId);
  Scope* scope = scope_.get();
  if (!roomId || !scope) {
    tick_.reset();
  } else if (!tick_) {
    // Made only when there is none, so later changes within a call, such as the microphone, do not
    // restart the running second.
    tick_ = scope->read(clockProvider).createTimer();
    tick_->setSingleShot(false);
    connect(tick_.get(), &ClockTimer::timeout, this, &InCallBarModel::ticked);
    tick_->start(1000);
  }
  emit changed();
  emit ticked();
}

void InCallBarModel::watchRoom(qint64 roomId)
{
  Scope* scope = scope_.get();
  // The controller's signal comes for any change of the call, so the usual case is the same room,
  // whose watch is kept.
  if (!scope || watchedRoom_ == roomId)
    return;
  watchedRoom_ = roomId;
  row_.reset();
  if (roomId > 0) {
    row_ = scope->read(roomProvider, roomId);
    if (db::Watch<std::optional<db::Room>>* w = row_->watch())
      w->subscribe(this, [this](const std::optional<db::Room>&) {
        readTitle();
        emit ticked();
      });
  }
  // Read at once as well as from the subscription: this clears the former room's title, or takes a
  // value the watch already holds.
  readTitle();
}

void InCallBarModel::readTitle()
{
  title_.clear();
  Language* language = scope_.read(languageProvider);
  db::Watch<std::optional<db::Room>>* w = row_ ? row_->watch() : nullptr;
  const std::optional<db::Room> row = w ? w->value() : std::nullopt;
  if (!row || !language)
    return;
  const S& s = language->s();
  title_ = roomWindowTitle(row->type, row->name, row->peerName.value_or(QString()),
                           s.t(u"Saved Messages"_s, u"پیام‌های ذخیره‌شده"_s));
}

bool InCallBarModel::shown() const
{
  return call_ && call_->state().has_value();
}

QString InCallBarModel::line() const
{
  Language* language = scope_.read(languageProvider);
  Scope* scope = scope_.get();
  if (!shown() || !language || !scope)
    return {};
  return calls::inCallBarLine(title_, call_->state()->since, scope->read(clockProvider).now(),
                              language->s());
}

bool InCallBarModel::listenOnly() const
{
  return shown() && call_->state()->listenOnly;
}

bool InCallBarModel::mic() const
{
  return shown() && call_->state()->mic;
}

void InCallBarModel::open()
{
  if (!shown())
    return;
  if (Router* router = scope_.read(routerProvider))
    router->go(u"/call/"_s + QString::number(call_->state()->roomId));
}

void InCallBarModel::toggleMic()
{
  if (shown() && !listenOnly())
    call_->setMic(!mic());
}

void InCallBarModel::hangUp()
{
  if (call_)
    call_->hangUp();
}

} // namespace quorel
