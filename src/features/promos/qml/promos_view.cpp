/*
 * Serves banners, popups and link clicks to QML from the account's PromosNotifier. Data comes in
 * through update, on attach and on each changed signal; ids coming from QML go through find, which
 * looks up the current promotion before a click or dismissal is passed on. Banners are kept as a
 * ready list, whereas popups are read from the notifier when asked for.
 */
#include "features/promos/qml/promos_view.h"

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

PromosView::PromosView(QObject* parent)
    : QObject(parent)
{}

PromosView::~PromosView() = default;

void PromosView::resetShownPopups()
{
  shownPopups().clear();
}

void PromosView::componentComplete()
{
  // A scope attached before the component completes is kept; attaching again would connect update
  // a second time.
  if (!promos_) {
    if (Scope* scope = maybeScopeOf(qmlEngine(this)))
      attach(*scope);
  }
}

void PromosView::attach(Scope& scope)
{
  promos_ = &scope.read(promosProvider);
  connect(promos_, &PromosNotifier::changed, this, &PromosView::update);
  update();
}

void PromosView::update()
{
  banners_.clear();
  if (promos_ && promos_->value()) {
    for (const Promo& p : promos_->value()->banners) {
      if (promos_->isDismissed(p.id))
        continue;
      banners_.append(p.toMap());
      if (!reported_.contains(p.id)) {
        reported_.insert(p.id);
        promos_->report(p.id, QStringLiteral("view"));
      }
    }
  }
  // Sent even when the banners came out the same, since popupsWaiting depends on the notifier's
  // popups as well.
  emit changed();
}

std::optional<Promo> PromosView::find(qint64 id) const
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

bool PromosView::popupsWaiting() const
{
  if (!promos_ || !promos_->value())
    return false;
  for (const Promo& p : promos_->value()->popups) {
    if (!shownPopups().contains(p.id))
      return true;
  }
  return false;
}

void PromosView::openLink(qint64 id)
{
  const std::optional<Promo> promo = find(id);
  if (!promo || !promos_)
    return;
  // Passed on before the target is judged, so a promotion whose link leads nowhere still has its
  // click reported.
  promos_->report(id, QStringLiteral("click"));
  const PromoLink link = promoLinkTarget(promo->linkUrl);
  if (link.kind == PromoLink::InApp)
    emit navigate(link.target);
  else if (link.kind == PromoLink::External)
    QDesktopServices::openUrl(QUrl(link.target));
}

void PromosView::dismiss(qint64 id)
{
  if (const std::optional<Promo> promo = find(id); promo && promos_)
    promos_->close(*promo);
}

QVariant PromosView::takePopup()
{
  if (!promos_ || !promos_->value())
    return {};
  for (const Promo& p : promos_->value()->popups) {
    // With popups 4 and 9, of which 4 was shown, this call returns 9 and the next one an empty
    // value.
    if (shownPopups().contains(p.id))
      continue;
    shownPopups().insert(p.id);
    promos_->report(p.id, QStringLiteral("view"));
    emit changed();
    return p.toMap();
  }
  return {};
}

void PromosView::popupClosed(qint64 id)
{
  dismiss(id);
}

} // namespace quorel
