#pragma once

// The banner's view model: the window's MessageNotifier as the banner sees it. Made, it also
// tells the notifier whether the application is in front.

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class Scope;
class MessageNotifier;

class BannerModel : public QObject, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  /// {room, title, text, avatar, route}; empty while no banner is shown.
  Q_PROPERTY(QVariantMap banner READ banner NOTIFY bannerChanged)

public:
  explicit BannerModel(QObject* parent = nullptr);

  /// Binds to a window's scope (done through the QML engine otherwise).
  void attach(Scope& scope);

  void classBegin() override {}
  void componentComplete() override;

  QVariantMap banner() const;
  Q_INVOKABLE void tap();
  Q_INVOKABLE void close();

signals:
  void bannerChanged();

private:
  QPointer<MessageNotifier> notifier_;
};

} // namespace quorel
