/*
 * Passes the window's MessageNotifier through to QML: it keeps no banner of its own, reads the
 * notifier's and forwards tap and close to it.
 */
#include "features/notifications/qml/banner_model.h"

#include "base/qml_scope.h"
#include "features/notifications/qml/message_notifier.h"

#include <QGuiApplication>
#include <QQmlEngine>

namespace quorel {

BannerModel::BannerModel(QObject* parent)
    : QObject(parent)
{}

void BannerModel::componentComplete()
{
  // A notifier bound earlier through attach() is kept; without a scope the model stays unbound and
  // its banner empty.
  if (!notifier_) {
    if (Scope* scope = maybeScopeOf(qmlEngine(this)))
      attach(*scope);
  }
}

void BannerModel::attach(Scope& scope)
{
  notifier_ = &scope.read(messageNotifierProvider);
  connect(notifier_, &MessageNotifier::bannerChanged, this, &BannerModel::bannerChanged);
  emit bannerChanged();
}

QVariantMap BannerModel::banner() const
{
  return notifier_ ? notifier_->banner() : QVariantMap();
}

void BannerModel::tap()
{
  if (notifier_)
    notifier_->tapBanner();
}

void BannerModel::close()
{
  if (notifier_)
    notifier_->closeBanner();
}

} // namespace quorel
