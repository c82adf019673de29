#pragma once

// The main window's router: the redirect that runs before every navigation and the pages each
// address shows, on top of the kit's Router (the window's address) and NavTrail.
//
// Every `Router::go` (Nav.appGo, text links, Back) comes here first. The redirect sends a
// signed-out user to "/login" (guest and referral links excepted; other links are remembered
// and replayed after sign-in), a user without a display name to "/setup", rewrites handle and
// bot-start links to "/resolve/...", canonicalises public ids, opens a known room by its public
// name as a chat and sends a community room to its explore page. Each answer is redirected
// again until one stands; a chain that comes back to an address it passed, or runs longer than
// kMaxRedirects, stops there (logged) and the window stays where it was.
//
//   AppRouter& app = scope.read(appRouterProvider);   // installs itself on routerProvider
//   app.start();                                      // the last place, or "/"
//   connect(&app, &AppRouter::pagesChanged, ...);     // app.pages(): what to show

#include "base/clock.h"
#include "base/prefs_store.h"
#include "base/scope.h"
#include "kit/router.h"
#include "shell/places.h"
#include "shell/referral.h"
#include "shell/route_facts.h"
#include "shell/route_table.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

namespace quorel {

class AppRouter : public QObject, public RouteGuard
{
  Q_OBJECT
  Q_PROPERTY(bool sideListShown READ sideListShown NOTIFY pagesChanged)

public:
  static constexpr int kMaxRedirects = 10;
  static constexpr int kLocalLookupMs = 3'000;
  static constexpr int kRemoteKindMs = 8'000;

  AppRouter(Router& router, RouteFacts& facts, std::shared_ptr<PrefsStore> store,
            Referral& referral, Clock& clock, QObject* parent = nullptr);
  ~AppRouter() override;

  /// Goes to the initial location: the last place of the last day, else "/".
  void start();
  /// A link from outside: the explore start no longer applies; goes to `link` (a call page
  /// marked as opened from outside, without its ring and video flags).
  void openLink(const QString& link);
  /// Runs the redirect again for the current location (after a change of the session).
  void refresh();

  /// One redirect step: the location to go to instead, or none to stay with `location`.
  QCoro::Task<std::optional<QString>> redirect(const QString& location);

  void navigate(const QString& location) override;

  bool signedIn() const { return signedIn_; }
  bool sideListShown() const { return sideList_.shown(); }
  const std::vector<PageSpec>& pages() const { return pages_; }
  /// The link waiting for sign-in (empty when none).
  QString rememberedLink() const { return remembered_.value_or(QString()); }
  /// True while a navigation is being redirected.
  bool busy() const { return pending_ > 0; }

signals:
  /// The pages changed (after every landed navigation).
  void pagesChanged();
  /// A navigation landed at `location` (tests wait on it).
  void landed(const QString& location);
  /// A redirect chain was stopped by the loop guard.
  void loopStopped(const QString& location);

private:
  QCoro::Task<> resolve(QString location, quint64 generation, std::shared_ptr<bool> alive);
  QCoro::Task<bool> isCommunity(qint64 room);
  void land(const QString& location);
  void onSessionChanged();

  Router& router_;
  RouteFacts& facts_;
  std::shared_ptr<PrefsStore> store_;
  Referral& referral_;
  Clock& clock_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  bool signedIn_ = false;
  bool needsSetup_ = false;
  bool firstNavigation_ = true;
  bool signedInSeen_ = false;
  std::optional<QString> remembered_;
  QHash<qint64, bool> communities_;
  SideList sideList_;
  std::vector<PageSpec> pages_;
  quint64 generation_ = 0;
  int pending_ = 0;
};

/// The main window's router; reading it installs the redirect on the kit's `routerProvider`.
std::unique_ptr<AppRouter> makeAppRouter(Scope& scope);
extern const Provider<AppRouter> appRouterProvider;

/// Waits for `task` at most `ms` on `clock`; none when the time runs out or the task throws.
QCoro::Task<std::optional<QString>> textWithin(QCoro::Task<std::optional<QString>> task,
                                               Clock& clock, int ms);

} // namespace quorel
