/*
 * Presents the phone's state as the properties of the floating card and passes the card's buttons
 * on to the phone. Two sources drive it: the base class calls phoneChanged() for the phone, and
 * followHost() tracks the media page. Only the keypad flag, the tick and the followed page are
 * kept here; the card, party and status line are worked out from the current state at each read.
 */
#include "features/phone/qml/phone_layer_model.h"

#include "base/clock.h"
#include "features/phone/phone_rules.h"
#include "l10n/s.h"
#include "platform/web/media_host.h"

using namespace Qt::StringLiterals;

namespace quorel {

PhoneLayerModel::PhoneLayerModel(QObject* parent)
    : PhoneViewModel(parent)
{}

PhoneLayerModel::~PhoneLayerModel() = default;

void PhoneLayerModel::attach(Scope& scope)
{
  PhoneViewModel::attach(scope);
  // The media page is followed, never made here: only a call or the phone's agent brings the
  // web engine. It is new with each account.
  connect(&scope.read(webHostsProvider), &WebHosts::mediaChanged, this,
          &PhoneLayerModel::followHost);
  followHost();
}

void PhoneLayerModel::followHost()
{
  // Drops the previous page's connection first, so repeated calls never leave two of them emitting
  // stateChanged(). On the first call the connection is still empty and disconnecting it does
  // nothing.
  disconnect(hostConnection_);
  const WebHosts* hosts = scope_.read(webHostsProvider);
  host_ = hosts ? hosts->media() : nullptr;
  if (host_)
    hostConnection_ =
        connect(host_.data(), &MediaHost::readyChanged, this, &PhoneLayerModel::stateChanged);
  emit stateChanged();
}

QString PhoneLayerModel::card() const
{
  switch (phone::cardFor(state())) {
  case phone::PhoneCard::none:
    return {};
  case phone::PhoneCard::incoming:
    return u"incoming"_s;
  case phone::PhoneCard::inCall:
    return u"inCall"_s;
  }
  return {};
}

QString PhoneLayerModel::who() const
{
  return phone::who(state());
}

QString PhoneLayerModel::status() const
{
  const S* s = language();
  const Clock* clock = scope_.read(clockProvider);
  if (!s || !clock)
    return {};
  return phone::callStatus(state(), clock->now().toLocalTime(), *s);
}

bool PhoneLayerModel::rendererReady() const
{
  return host_ && host_->isReady();
}

QStringList PhoneLayerModel::toneKeys() const
{
  return phone::toneKeys();
}

void PhoneLayerModel::phoneChanged()
{
  if (!state().call) {
    tick_.reset();
    keypadOpen_ = false;
  } else if (!tick_) {
    // A tick that already runs is left alone, so muting or holding does not restart its second. It
    // signals statusChanged() alone, which spares views from reading the other properties again
    // every second.
    if (Clock* clock = scope_.read(clockProvider)) {
      tick_ = clock->createTimer();
      connect(tick_.get(), &ClockTimer::timeout, this, &PhoneLayerModel::statusChanged);
      tick_->start(1000);
    }
  }
  emit stateChanged();
  emit statusChanged();
}

void PhoneLayerModel::answer()
{
  if (phone())
    phone()->answer();
}

void PhoneLayerModel::hangUp()
{
  if (phone())
    phone()->hangUp();
}

void PhoneLayerModel::toggleMute()
{
  if (phone())
    phone()->toggleMute();
}

void PhoneLayerModel::toggleHold()
{
  if (phone())
    phone()->toggleHold();
}

void PhoneLayerModel::toggleKeypad()
{
  if (!state().call)
    return;
  keypadOpen_ = !keypadOpen_;
  emit stateChanged();
}

void PhoneLayerModel::tone(const QString& key)
{
  // Only the twelve single keys pass: "5" is sent, while "55" or "+" is dropped.
  if (phone() && state().call && phone::toneKeys().contains(key))
    phone()->dtmf(key);
}

} // namespace quorel
