#pragma once

// The guest join of /guest/<key>: checks the link, takes the guest's name, joins the one
// conversation as a guest and opens it.
//
//   GuestJoinModel { id: guest; guestKey: screen.guestKey }
//   KitButton { enabled: guest.canJoin; onClicked: guest.replacesSession ? ask() : guest.join() }
//
// Guests always join on the build's default server. Joining while an account is signed in
// replaces that account's session in this window: the view asks first (`replacesSession`).
// The page is kept from one guest address to the next: a new key checks the new link (an
// answer for the old one is dropped).

#include "base/screen_model.h"
#include "features/guest/guest_api.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

class HttpClient;
class Language;
class SessionNotifier;

class GuestJoinModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString guestKey READ guestKey WRITE setGuestKey NOTIFY changed)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  /// The conversation's name from the link check, or "…" until it arrives.
  Q_PROPERTY(QString roomName READ roomName NOTIFY changed)
  Q_PROPERTY(bool invalid READ invalid NOTIFY changed)
  Q_PROPERTY(bool canJoin READ canJoin NOTIFY changed)
  /// A signed-in account (not a guest) would be replaced by the join.
  Q_PROPERTY(bool replacesSession READ replacesSession NOTIFY changed)

public:
  explicit GuestJoinModel(QObject* parent = nullptr);
  ~GuestJoinModel() override;

  /// For C++ owners and tests: the window's scope and the guests' server ("" when the build
  /// has none). The link check starts once a key is set.
  void attach(Scope& scope, const QString& guestServer);
  /// The build's default server.
  void attach(Scope& scope) override;

  QString guestKey() const { return guestKey_; }
  void setGuestKey(const QString& key);
  QString name() const { return name_; }
  void setName(const QString& name);
  QString roomName() const;
  bool hasRoomName() const { return roomName_.has_value(); }
  bool invalid() const { return invalid_; }
  /// The link check is running.
  bool checking() const { return checking_; }
  bool canJoin() const { return !busy() && roomName_.has_value() && !invalid_; }
  bool replacesSession() const;

  /// Joins with the typed name (nothing while busy or when the name is blank), then opens the
  /// conversation. A failure shows a toast and keeps the name.
  Q_INVOKABLE void join();

private:
  /// The link check runs beside the join.
  static constexpr int kCheckLane = 1;

  void startCheck();
  void checked(const std::optional<GuestLink>& link);

  QString server_;
  std::unique_ptr<HttpClient> client_;
  QString guestKey_;
  QString name_;
  std::optional<QString> roomName_;
  bool invalid_ = false;
  bool checked_ = false;
  bool checking_ = false;
};

} // namespace quorel
