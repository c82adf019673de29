/*
 * Holds one share until the application is ready, then takes it through the picker and sends it
 * room by room. receive() and setReady() both end in schedule(), which defers offer() by one event
 * loop turn; offer() empties the slot and reports its totals through finished().
 */
#include "features/chatpicker/share_in.h"

#include "base/log.h"
#include "base/preferences.h"
#include "kit/toasts.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

ShareIn::ShareIn(QObject* parent)
    : QObject(parent)
{}

ShareIn::~ShareIn()
{
  *alive_ = false;
}

void ShareIn::receive(SharedContent content)
{
  if (content.isEmpty())
    return;
  pending_ = std::move(content);
  schedule();
}

void ShareIn::setReady(bool ready)
{
  ready_ = ready;
  schedule();
}

void ShareIn::schedule()
{
  // Several calls before the timer fires lead to one offer: after two receive() calls in a row,
  // only the later content is offered.
  if (!ready_ || !pending_ || scheduled_)
    return;
  scheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    scheduled_ = false;
    offer();
  });
}

QCoro::Task<> ShareIn::offer()
{
  // Checked again because readiness may have changed since scheduling. Without a picker or sender
  // the share stays pending.
  if (!ready_ || !pending_ || !picker_ || !sender_)
    co_return;
  // These locals outlast the object across each co_await, and a receive() meanwhile can fill
  // pending_ without touching this share.
  const std::shared_ptr<bool> alive = alive_;
  const SharedContent content = *pending_;
  pending_.reset();
  const Picker picker = picker_;
  const Sender sender = sender_;
  auto picking = picker();
  const std::optional<QList<qint64>> rooms = co_await picking;
  if (!*alive || !rooms || rooms->isEmpty())
    co_return;
  int sent = 0;
  int failed = 0;
  for (qint64 room : *rooms) {
    try {
      auto sending = sender(room, content);
      co_await sending;
      ++sent;
    } catch (const std::exception& e) {
      ++failed;
      logFailure(u"share: ", QString::fromUtf8(e.what()));
    }
    if (!*alive)
      co_return;
  }
  // With three rooms and one refused send this emits (false, 2, 1).
  emit finished(failed == 0, sent, failed);
}

const Provider<ShareIn> shareInProvider{
    [](Scope& scope) {
      auto share = std::make_unique<ShareIn>();
      QObject::connect(share.get(), &ShareIn::finished, share.get(),
                       [&scope](bool allSent, int, int) {
                         if (!allSent)
                           return;
                         const bool fa = scope.read(preferencesProvider).state().language == u"fa";
                         scope.read(toastsProvider).show(fa ? u"ارسال شد"_s : u"Sent"_s);
                       });
      return share;
    },
    "shareIn"};

} // namespace quorel
