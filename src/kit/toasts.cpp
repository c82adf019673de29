/*
 * Holds one message and one single-shot timer: `show` restarts the timer, and its timeout, a
 * direct call or the last host leaving ends in `hide`, which signals only if a toast was visible.
 */
#include "kit/toasts.h"

namespace quorel {

Toasts::Toasts(Clock& clock, QObject* parent)
    : QObject(parent)
    , timer_(clock.createTimer())
{
  timer_->setSingleShot(true);
  connect(timer_.get(), &ClockTimer::timeout, this, &Toasts::hide);
}

void Toasts::show(const QString& message)
{
  if (!hasHost())
    return;
  message_ = message;
  visible_ = true;
  ++serial_;
  timer_->start(kShowMs);
  emit changed();
}

void Toasts::hide()
{
  timer_->stop();
  if (!visible_)
    return;
  visible_ = false;
  emit changed();
}

void Toasts::removeHost()
{
  // An unmatched call cannot take the count below zero.
  if (hosts_ > 0 && --hosts_ == 0)
    hide();
}

const Provider<Toasts> toastsProvider{
    [](Scope& scope) { return std::make_unique<Toasts>(scope.read(clockProvider)); }, "toasts"};

} // namespace quorel
