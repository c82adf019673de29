#pragma once

// The window's address and the in-app Back.
//
// Screens are addresses: going to one replaces the current address (no stack push). `Router`
// holds the window's current address and tells listeners when it changes; the trail records
// every change first. The application shell's route table and redirect build on this class
// (they decide which pages an address shows and give them to the root navigator).
//
//   appGo(scope, u"/rooms/12"_s);     // closes dialogs, menus and sheets, then goes there
//   appBack(scope);                   // one address back, or "/" when the trail is empty

#include "base/scope.h"
#include "kit/nav_trail.h"
#include "kit/navigator.h"

#include <QObject>
#include <QString>

namespace quorel {

/// Decides where a navigation really goes (the application shell's redirect rules). A router
/// with a guard hands every `go` to it; the guard calls `commit` with the address to show,
/// possibly later and possibly another one, or never (a navigation it drops).
class RouteGuard
{
public:
  virtual ~RouteGuard() = default;
  virtual void navigate(const QString& location) = 0;
};

class Router : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QString location READ location NOTIFY locationChanged)

public:
  explicit Router(NavTrail& trail, QObject* parent = nullptr);

  /// The current address: path with query ("" before the first go).
  QString location() const { return location_; }
  /// Asks for an address: through the guard when one is installed, else `commit` at once.
  Q_INVOKABLE void go(const QString& location);
  /// Replaces the current address. The trail records it, then listeners hear of it.
  void commit(const QString& location);

  /// Installs the guard (none removes it). The router does not own it.
  void setGuard(RouteGuard* guard) { guard_ = guard; }
  RouteGuard* guard() const { return guard_; }

signals:
  void locationChanged(const QString& location);

private:
  NavTrail& trail_;
  RouteGuard* guard_ = nullptr;
  QString location_;
};

extern const Provider<Router> routerProvider;

/// One address back along the trail; with nothing to go back to, empties the trail and goes
/// to `fallback`.
void appBack(NavTrail& trail, Router& router, const QString& fallback = QStringLiteral("/"));
void appBack(Scope& scope, const QString& fallback = QStringLiteral("/"));

/// Closes the floating routes of the root navigator (and full-window "over" pages), then goes
/// to `location`.
void appGo(Navigator& root, Router& router, const QString& location);
void appGo(Scope& scope, const QString& location);

} // namespace quorel
