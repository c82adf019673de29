#pragma once

// The host side of the home screen's Apps tab: the service's Apps page in the web view, and
// what the tab does for the page's events (outside links, a bot's chat or main app, a share,
// screenshots in the media viewer, a bot's reviews, where in the catalogue the user is).
//
//   AppsTabModel { id: tab; inFront: tabShown }
//   MiniAppView { url: tab.address(Theme.dark); controller: tab.controller; siteMode: true }
//
// The loading cover shows from the model's creation until the page says it is ready or 6 s
// have passed on the window's clock, and never again (a theme switch included). While the
// page has history and the tab is in front, the window's Back goes back in the page. The
// place the page reported (`quorel_apps_location`) is the window's HomeMemory, so a new tab
// opens where the user last was.

#include "base/screen_model.h"
#include "features/miniapps/qml/mini_app_view_controller.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class ClockTimer;

class AppsTabModel : public ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(quorel::MiniAppViewController* controller READ controller CONSTANT)
  /// The loading cover is gone.
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
  Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
  /// The tab is the one in front (its animations run): only then does Back go through the page.
  Q_PROPERTY(bool inFront READ inFront WRITE setInFront NOTIFY changed)
  /// An opened short link is being resolved: further links go straight to the router.
  Q_PROPERTY(bool opening READ opening NOTIFY changed)

public:
  /// How long the cover waits for the page.
  static constexpr int kCoverMs = 6'000;

  explicit AppsTabModel(QObject* parent = nullptr);
  ~AppsTabModel() override;

  void attach(Scope& scope) override;

  MiniAppViewController* controller() const { return controller_; }
  bool ready() const { return ready_; }
  bool canGoBack() const { return controller_->canGoBack(); }
  bool opening() const { return opening_; }
  bool inFront() const { return inFront_; }
  void setInFront(bool on);

  /// The page's address in the given darkness, at the remembered location.
  Q_INVOKABLE QString address(bool dark) const;
  /// The space left free under the page for the home screen's `inset`.
  Q_INVOKABLE int bottomInset(int inset) const;
  /// The page's event (the controller's `received`).
  using QObject::event;
  Q_INVOKABLE void event(const QString& type, const QJsonObject& data);

private:
  void finishCover();
  QCoro::Task<> reviewFlow(QString handle, QString name);
  QCoro::Task<> openFlow(QString route);
  QCoro::Task<> galleryFlow(QJsonObject data);
  void share(const QUrl& url, const QString& text);
  void go(const QString& location);

  MiniAppViewController* controller_;
  std::unique_ptr<ClockTimer> cover_;
  bool ready_ = false;
  bool inFront_ = false;
  bool opening_ = false;
};

} // namespace quorel
