#pragma once

// The guest join of /guest/<key>: checks the link, takes the guest's name, joins the one
// conversation as a guest and opens it.
//
//   GuestJoinModel { id: guest; guestKey: screen.guestKey }
//   KitButton { enabled: guest.canJoin; onClicked: guest.replacesSession ? ask() : guest.join() }
//
// Guests always join on the build's default server. Joining while an account is signed in
// replaces that account's session in this window: the view asks first (`replacesSession`).

#include "core/scope_link.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

class HttpClient;
class Language;
class SessionNotifier;

class GuestJoinModel : public QObject, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QString guestKey READ guestKey WRITE setGuestKey NOTIFY changed)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  /// The conversation's name from the link check, or "…" until it arrives.
  Q_PROPERTY(QString roomName READ roomName NOTIFY changed)
  Q_PROPERTY(bool invalid READ invalid NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool canJoin READ canJoin NOTIFY changed)
  /// A signed-in account (not a guest) would be replaced by the join.
  Q_PROPERTY(bool replacesSession READ replacesSession NOTIFY changed)

public:
  explicit GuestJoinModel(QObject* parent = nullptr);
  ~GuestJoinModel() override;

  /// For C++ owners and tests: the window's scope and the guests' server ("" when the build
  /// has none). The link check starts once a key is set.
  void attach(Scope& scope, const QString& guestServer);

  QString guestKey() const { return guestKey_; }
  void setGuestKey(const QString& key);
  QString name() const { return name_; }
  void setName(const QString& name);
  QString roomName() const;
  bool hasRoomName() const { return roomName_.has_value(); }
  bool invalid() const { return invalid_; }
  /// The link check is running.
  bool checking() const { return checking_; }
  bool busy() const { return busy_; }
  bool canJoin() const { return !busy_ && roomName_.has_value() && !invalid_; }
  bool replacesSession() const;

  /// Joins with the typed name (nothing while busy or when the name is blank), then opens the
  /// conversation. A failure shows a toast and keeps the name.
  Q_INVOKABLE void join();

  void classBegin() override {}
  void componentComplete() override;

signals:
  void changed();

private:
  void startCheck();
  QCoro::Task<> check(QString key);
  QCoro::Task<> runJoin(QString name);

  ScopeLink scope_;
  QString server_;
  std::unique_ptr<HttpClient> client_;
  QString guestKey_;
  QString name_;
  std::optional<QString> roomName_;
  bool invalid_ = false;
  bool busy_ = false;
  bool checked_ = false;
  bool checking_ = false;
};

} // namespace quorel
