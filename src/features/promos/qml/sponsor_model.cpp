/*
 * Picks the sponsored room from the promos notifier and answers the row's texts from a copy of it.
 * Attaching, switching the row on or off and the notifier's own signal all run update(), which
 * chooses again and emits changed. Views, clicks and dismissals go back to the same notifier.
 */
#include "features/promos/qml/sponsor_model.h"

#include "base/qml_scope.h"
#include "base/scope.h"
#include "features/resolve/qml/open_targets.h"
#include "net/json_read.h"

#include <QJsonValue>
#include <QQmlEngine>

namespace quorel {

SponsorModel::SponsorModel(QObject* parent)
    : QObject(parent)
{}

SponsorModel::~SponsorModel() = default;

void SponsorModel::componentComplete()
{
  if (!promos_) {
    // An attach() made by hand beforehand wins; without a scope the model stays empty.
    if (Scope* scope = maybeScopeOf(qmlEngine(this)))
      attach(*scope);
  }
}

void SponsorModel::attach(Scope& scope)
{
  scope_.attach(scope);
  promos_ = &scope.read(promosProvider);
  connect(promos_, &PromosNotifier::changed, this, &SponsorModel::update);
  // The notifier may already hold promos, for which no signal would come.
  update();
}

void SponsorModel::setActive(bool active)
{
  if (active_ == active)
    return;
  active_ = active;
  update();
}

void SponsorModel::setPersian(bool persian)
{
  if (persian_ == persian)
    return;
  // Only secondLine() depends on this, so the sponsor is not chosen again.
  persian_ = persian;
  emit changed();
}

void SponsorModel::update()
{
  shown_.reset();
  if (active_ && promos_ && promos_->value()) {
    const std::optional<Promo>& sponsor = promos_->value()->sponsor;
    if (sponsor && !promos_->isDismissed(sponsor->id))
      shown_ = sponsor;
  }
  // reported_ outlives shown_, so hiding and showing sponsor 5 again sends no second view; the ids
  // 5, 5, 8, 5 send views for 5, 8 and 5.
  if (shown_ && reported_ != shown_->id) {
    reported_ = shown_->id;
    promos_->report(shown_->id, QStringLiteral("view"));
  }
  emit changed();
}

QJsonObject SponsorModel::room() const
{
  return shown_ ? shown_->room.value_or(QJsonObject()) : QJsonObject();
}

QString SponsorModel::name() const
{
  return shown_ ? shown_->roomName() : QString();
}

QString SponsorModel::avatar() const
{
  if (!shown_ || !shown_->roomAvatarUrl)
    return {};
  const QString& url = *shown_->roomAvatarUrl;
  return url.startsWith(QLatin1String("https://")) || url.startsWith(QLatin1String("http://"))
             ? url
             : QString();
}

QString SponsorModel::verified() const
{
  // A string passes as it is, true becomes "blue", and a missing or other value gives the empty
  // text.
  const QJsonValue v = room().value(QLatin1String("verified"));
  if (v.isString())
    return v.toString();
  return v == QJsonValue(true) ? QStringLiteral("blue") : QString();
}

QString SponsorModel::secondLine() const
{
  return shown_ ? sponsorSecondLine(*shown_, persian_) : QString();
}

void SponsorModel::tap()
{
  Scope* scope = scope_.get();
  if (!shown_ || !scope || !promos_)
    return;
  promos_->report(shown_->id, QStringLiteral("click"));
  const QJsonObject target = room();
  // Without an id above 0 the click is still reported, but nothing opens.
  if (json::exactInteger(target.value(QLatin1String("id"))).value_or(0) > 0)
    openPublicRoom(*scope, target);
}

void SponsorModel::dismiss()
{
  if (shown_ && shown_->dismissible && promos_)
    promos_->close(*shown_);
}

} // namespace quorel
