#pragma once

// The window's navigator: one stack of routes per window (and one per detail pane).
//
// Pages, panel dialogs, alert dialogs, bottom sheets, menus and anchored popups are all routes
// of a navigator, so Escape and Back close the top one and `appGo` can close whatever floats
// above the page. The navigator only keeps the stack; a view (NavigatorView in Quorel.Kit)
// builds each route's content and animates it in and out.
//
//   Navigator& nav = scope.read(rootNavigatorProvider);
//   NavRoute* route = nav.push(NavRoute::make(NavRoute::Kind::Dialog,
//   QUrl(u"qrc:/.../Ask.qml"_s))); connect(route, &NavRoute::closed, this, [](const QVariant&
//   result) { ... });
//
// A route closes once: with the result its content gives, or with an invalid QVariant when it
// is dismissed or removed. After `closed` the navigator drops it (deleteLater).
//
// The router builds its pages through `setPages` (routes keyed by page key: a page whose key
// stays keeps its route and receives the new properties); routes pushed with `push` sit above
// the page they were pushed on and go when that page goes.

#include "base/scope.h"

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace quorel {

class NavRoute : public QObject
{
  Q_OBJECT
  Q_PROPERTY(quorel::NavRoute::Kind kind READ kind CONSTANT)
  Q_PROPERTY(bool floating READ floating CONSTANT)
  Q_PROPERTY(QString name READ name CONSTANT)
  Q_PROPERTY(QString key READ key CONSTANT)
  Q_PROPERTY(QVariant content READ content CONSTANT)
  Q_PROPERTY(QVariantMap properties READ properties NOTIFY propertiesChanged)
  Q_PROPERTY(QVariantMap options READ options CONSTANT)
  Q_PROPERTY(bool dismissible READ dismissible CONSTANT)
  Q_PROPERTY(bool blocked READ blocked WRITE setBlocked NOTIFY blockedChanged)
  Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
  /// page: a full page of the stack; panel: a page shown as a dialog on a wide window;
  /// dialog: an alert dialog; sheet: a bottom sheet; menu: a desktop menu at a point;
  /// popup: a small panel anchored to a rectangle; overlay: content over the whole window
  /// above a barrier that does not close it (option "barrier": its colour).
  enum class Kind
  {
    Page,
    Panel,
    Dialog,
    Sheet,
    Menu,
    Popup,
    Overlay
  };
  Q_ENUM(Kind)

  /// `content` is what the view builds: a QQmlComponent (as QObject*) or a QUrl.
  NavRoute(Kind kind, QVariant content, QObject* parent = nullptr);
  static std::unique_ptr<NavRoute> make(Kind kind, QVariant content, QVariantMap properties = {},
                                        QVariantMap options = {});

  Kind kind() const { return kind_; }
  /// Every route but a page floats above the page it was opened on.
  bool floating() const { return kind_ != Kind::Page; }
  QString name() const { return name_; }
  void setName(const QString& name) { name_ = name; }
  QString key() const { return key_; }
  void setKey(const QString& key) { key_ = key; }
  QVariant content() const { return content_; }
  /// The properties the content is built with (and, for a kept page, updated with).
  QVariantMap properties() const { return properties_; }
  void setProperties(const QVariantMap& properties);
  /// What the view needs besides the content (a panel's height, a menu's anchor, ...).
  QVariantMap options() const { return options_; }
  void setOptions(const QVariantMap& options) { options_ = options; }
  /// A tap on the barrier closes the route.
  bool dismissible() const { return dismissible_; }
  void setDismissible(bool dismissible) { dismissible_ = dismissible; }
  /// A blocked route refuses pop requests (Escape, Back, a page bar's Back): it is told with
  /// popRequested() instead and may close itself.
  bool blocked() const { return blocked_; }
  void setBlocked(bool blocked);
  /// True from the push until the route closes.
  bool active() const { return active_; }
  /// True when this route came from the router (setPages) rather than from push.
  bool fromRouter() const { return fromRouter_; }

  /// One of the content's properties / of the view's options (undefined when absent).
  Q_INVOKABLE QVariant value(const QString& name) const { return properties_.value(name); }
  Q_INVOKABLE QVariant option(const QString& name) const { return options_.value(name); }

  /// Closes the route with `result` (nothing when invalid). Does nothing after the first time.
  Q_INVOKABLE void close(const QVariant& result = {});
  /// A gesture that leaves the route from outside its content (a tap on the barrier, a sheet
  /// dragged away): closes it with no result unless it is blocked, which ignores the gesture.
  /// True when it closed.
  Q_INVOKABLE bool dismiss();

signals:
  /// Emitted once, when the route leaves its navigator.
  void closed(const QVariant& result);
  /// A pop request reached a blocked route.
  void popRequested();
  void propertiesChanged();
  void blockedChanged();
  void activeChanged();

private:
  friend class Navigator;

  Kind kind_;
  QString name_;
  QString key_;
  QVariant content_;
  QVariantMap properties_;
  QVariantMap options_;
  bool dismissible_ = true;
  bool blocked_ = false;
  bool active_ = false;
  bool fromRouter_ = false;
  class Navigator* navigator_ = nullptr;
};

class Navigator : public QObject
{
  Q_OBJECT
  Q_PROPERTY(int depth READ depth NOTIFY changed)
  Q_PROPERTY(bool canPop READ canPop NOTIFY changed)
  Q_PROPERTY(quorel::NavRoute* top READ top NOTIFY changed)
  Q_PROPERTY(quorel::Navigator* parentNavigator READ parentNavigator WRITE setParentNavigator NOTIFY
                 parentNavigatorChanged)

public:
  explicit Navigator(QObject* parent = nullptr);
  ~Navigator() override;

  int depth() const { return int(routes_.size()); }
  /// True when the top route can be popped: a floating route, or a page above another route.
  bool canPop() const;
  NavRoute* top() const { return routes_.empty() ? nullptr : routes_.back(); }
  const std::vector<NavRoute*>& routes() const { return routes_; }
  Q_INVOKABLE QList<QObject*> routeList() const;

  /// The navigator this one is nested in (a detail pane's navigator names the window's).
  Navigator* parentNavigator() const { return parent_; }
  void setParentNavigator(Navigator* parent);
  /// The outermost navigator above this one (itself when it has no parent).
  Navigator& root();

  /// Pushes a route on top; the navigator owns it. Returns the route (valid until closed).
  NavRoute* push(std::unique_ptr<NavRoute> route);
  /// Pops the top route with `result` when canPop(); returns whether it did.
  Q_INVOKABLE bool pop(const QVariant& result = {});
  /// Asks the top route to pop: a blocked one is told (popRequested) instead. Returns true
  /// when the request reached a route (popped or refused), false when nothing can pop.
  Q_INVOKABLE bool maybePop(const QVariant& result = {});
  /// Closes `route` wherever it is in the stack (with the routes above it, dismissed).
  void remove(NavRoute* route, const QVariant& result = {});
  /// Closes the floating `route` alone: the routes above it stay (a card that ends by itself
  /// under a dialog opened later). A page is closed as remove() does.
  void removeAlone(NavRoute* route, const QVariant& result = {});
  /// From the top, closes every floating route and every route named "over"; stops at the
  /// first route that is neither.
  Q_INVOKABLE void closeFloating();

  /// The router's pages, bottom to top. Pages whose keys match the current ones from the
  /// bottom keep their routes (with the new properties); the rest of the stack, routes pushed
  /// on them included, closes, and the new pages are pushed.
  void setPages(std::vector<std::unique_ptr<NavRoute>> pages);

signals:
  void routeAdded(quorel::NavRoute* route);
  /// The route has left the stack; the view may still animate its content out.
  void routeRemoved(quorel::NavRoute* route);
  void changed();
  void parentNavigatorChanged();

private:
  void removeFrom(std::size_t index);
  void detach(NavRoute* route, const QVariant& result);

  std::vector<NavRoute*> routes_;
  Navigator* parent_ = nullptr;
};

/// Escape: the navigator that holds the focused element pops when it can (a refusing route
/// counts), else the window's root navigator. Returns whether a route took the request.
bool escapeTop(Navigator* focused, Navigator& root);

/// The window's root navigator: pages of the router and every floating route.
extern const Provider<Navigator> rootNavigatorProvider;

} // namespace quorel
