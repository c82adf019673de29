/*
 * Gives QML the notifier's current banner and forwards taps and closing to it, holding nothing but
 * a guarded pointer that may be null.
 */
#include "features/notifications/qml/banner_view.h"

#include "base/qml_scope.h"
#include "features/notifications/qml/message_notifier.h"

#include <QGuiApplication>
#include <QQmlEngine>

namespace quorel {

BannerView::BannerView(QObject* parent)
    : QObject(parent)
{}

void BannerView::componentComplete()
{
  // The engine is asked for a scope only when attach() has not bound a notifier before.
  if (!notifier_) {
    if (Scope* scope = maybeScopeOf(qmlEngine(this)))
      attach(*scope);
  }
}

void BannerView::attach(Scope& scope)
{
  notifier_ = &scope.read(messageNotifierProvider);
  connect(notifier_, &MessageNotifier::bannerChanged, this, &BannerView::bannerChanged);
  emit bannerChanged();
}

QVariantMap BannerView::banner() const
{
  return notifier_ ? notifier_->banner() : QVariantMap();
}

void BannerView::tap()
{
  if (notifier_)
    notifier_->tapBanner();
}

void BannerView::close()
{
  if (notifier_)
    notifier_->closeBanner();
}

} // namespace quorel
