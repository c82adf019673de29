/*
 * Turns the notifier's promotions into banner maps and one-at-a-time popups for QML. Control runs
 * in a circle: dismissing calls PromosNotifier, whose changed signal comes back into update, which
 * rebuilds the banners and tells the bindings. Until attach has run and a first value is there,
 * the banners are empty and the actions do nothing.
 */
#include "features/promos/qml/promos_model.h"

#include "base/qml_scope.h"
#include "base/scope.h"
#include "features/promos/promo_link.h"

#include <QDesktopServices>
#include <QQmlEngine>
#include <QUrl>

namespace quorel {

namespace {

// Popups shown in this process (every window).
QSet<qint64>& shownPopups()
{
  static QSet<qint64> shown;
  return shown;
}

} // namespace

PromosModel::PromosModel(QObject* parent)
    : QObject(parent)
{}

PromosModel::~PromosModel() = default;

void PromosModel::resetShownPopups()
{
  shownPopups().clear();
}

void PromosModel::componentComplete()
{
  if (!promos_) {
    if (Scope* scope = maybeScopeOf(qmlEngine(this)))
      attach(*scope);
  }
}

void PromosModel::attach(Scope& scope)
{
  promos_ = &scope.read(promosProvider);
  connect(promos_, &PromosNotifier::changed, this, &PromosModel::update);
  // The notifier may already hold a value, for which no further signal is due, so the first fill
  // is made by hand.
  update();
}

void PromosModel::update()
{
  banners_.clear();
  if (promos_ && promos_->value()) {
    for (const Promo& p : promos_->value()->banners) {
      if (promos_->isDismissed(p.id))
        continue;
      banners_.append(p.toMap());
      // update runs again after every reload and close, so the id is remembered to keep one view
      // from being reported repeatedly.
      if (!reported_.contains(p.id)) {
        reported_.insert(p.id);
        promos_->report(p.id, QStringLiteral("view"));
      }
    }
  }
  emit changed();
}

std::optional<Promo> PromosModel::find(qint64 id) const
{
  if (!promos_ || !promos_->value())
    return std::nullopt;
  const Promos& all = *promos_->value();
  for (const QList<Promo>* list : {&all.banners, &all.popups}) {
    for (const Promo& p : *list) {
      if (p.id == id)
        return p;
    }
  }
  if (all.sponsor && all.sponsor->id == id)
    return all.sponsor;
  return std::nullopt;
}

bool PromosModel::popupsWaiting() const
{
  if (!promos_ || !promos_->value())
    return false;
  for (const Promo& p : promos_->value()->popups) {
    if (!shownPopups().contains(p.id))
      return true;
  }
  return false;
}

void PromosModel::openLink(qint64 id)
{
  const std::optional<Promo> promo = find(id);
  if (!promo || !promos_)
    return;
  promos_->report(id, QStringLiteral("click"));
  const PromoLink link = promoLinkTarget(promo->linkUrl);
  if (link.kind == PromoLink::InApp)
    emit navigate(link.target);
  else if (link.kind == PromoLink::External)
    QDesktopServices::openUrl(QUrl(link.target));
}

void PromosModel::dismiss(qint64 id)
{
  // find hands out a copy, which close needs: it publishes a new value, replacing the stored
  // lists, and reads the promotion again afterwards.
  if (const std::optional<Promo> promo = find(id); promo && promos_)
    promos_->close(*promo);
}

QVariant PromosModel::takePopup()
{
  if (!promos_ || !promos_->value())
    return {};
  for (const Promo& p : promos_->value()->popups) {
    if (shownPopups().contains(p.id))
      continue;
    // Marked before changed goes out, so that a binding rereading popupsWaiting no longer counts
    // this one.
    shownPopups().insert(p.id);
    promos_->report(p.id, QStringLiteral("view"));
    emit changed();
    return p.toMap();
  }
  return {};
}

void PromosModel::popupClosed(qint64 id)
{
  dismiss(id);
}

} // namespace quorel
