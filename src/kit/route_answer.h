#pragma once

// Waiting for a route's answer from a coroutine.

#include "kit/navigator.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>

namespace quorel {

/// Waits for `route` to close and gives what it closed with (it closes once, also when it is
/// removed); an invalid answer when it is gone first. The navigator deletes a route right after
/// `closed`, and a deferred delete can go before a queued signal, so the answer is taken from a
/// direct connection instead of waiting on the signal itself.
QCoro::Task<QVariant> routeAnswer(QPointer<NavRoute> route);

} // namespace quorel
