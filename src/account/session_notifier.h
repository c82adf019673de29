#pragma once

// SessionNotifier: the sign-in state of one window (`sessionProvider`).
//
// It holds the current Session or none, signs the user in (password, one-time code by app or
// SMS, second factor, guest join), keeps the access token fresh, shares refreshed tokens with
// the other windows through the stored session, and signs out. It also probes whether an
// address is a server of this product and lists the phone countries of the sign-in form.
//
//   SessionNotifier& session = scope.read(sessionProvider);
//   const ServerInfo info = co_await session.probe(typedAddress);   // NotQuorelServer
//   co_await session.login(info, username, password);               // LoginFailure
//   if (!session.remembered()) ... // the credential store refused the session, or could not
//                                  // be read at start (locked or missing)
//   co_await session.retryRemember(); // stores (or, signed out, reads) the session again
//
// Every change of the session goes through one place: the state changes at once (changed(),
// and serverChanged() when the server differs) and the stored session follows a moment later.
// Sign-in calls complete once that write is done, so their caller can read remembered().
//
// The sign-in, refresh, sign-out, probe and country calls use the notifier's own plain HTTP
// client (no interceptors: no bearer header, no public-id rewriting, no refresh on 401).

#include "account/session.h"
#include "account/sign_in.h"
#include "base/clock.h"
#include "base/ordered_json.h"
#include "base/prefs_store.h"
#include "base/scope.h"
#include "base/shared_result.h"
#include "net/http_client.h"
#include "platform/secure_store.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>
#include <optional>

namespace quorel {

class SessionNotifier : public QObject
{
  Q_OBJECT
  Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
  Q_PROPERTY(bool remembered READ remembered NOTIFY rememberedChanged)

public:
  /// Seconds of validity a token must have left to be used as it is.
  static constexpr int freshMarginSeconds = 60;

  SessionNotifier(std::optional<Session> initial, std::shared_ptr<PrefsStore> prefs,
                  SecureStore store, Clock& clock, QObject* parent = nullptr);
  ~SessionNotifier() override;

  const std::optional<Session>& session() const { return state_; }
  bool signedIn() const { return state_.has_value(); }
  /// False when the last write of the session to the credential store failed (the user is
  /// signed in on this run only), or when the stored session could not be read at start
  /// (the credential store was locked or missing) and no retry has read it since.
  bool remembered() const { return remembered_; }
  /// The stored session could not be read at start: remembered() is false until a retry or a
  /// sign-in reaches the credential store.
  void markUnreadAtStart();
  /// Tries the credential store again while remembered() is false: signed in, it stores the
  /// session again; signed out, it reads the stored session and takes it when there is one.
  /// Gives remembered() afterwards (false when the notifier is gone). A change of the session
  /// meanwhile wins over the retry.
  QCoro::Task<bool> retryRemember();

  /// Why the window is signed out.
  enum class EndReason
  {
    None,    // signed in, never signed in, or signed out by the user
    Refused, // the server refused to renew the session
  };
  EndReason endReason() const { return endReason_; }

  /// The installation's device id (a UUID made on first use, kept in the preferences).
  QString deviceId();
  /// The device fields of every sign-in and refresh body: device_id, device_name (the model,
  /// else the distribution), os (the platform: "Linux"), app_version and, when known, system.
  OrderedJson deviceFields();

  /// The application's pending referral code (set by the shell); sent with the code check.
  void setPendingReferral(const QString& code) { pendingReferral_ = code; }
  QString pendingReferral() const { return pendingReferral_; }

  // ---- sign-in ----

  /// The server at `address` (normalised) describes itself. Throws NotQuorelServer.
  QCoro::Task<ServerInfo> probe(QString address);
  /// The phone countries of the server; the single Iran entry on any failure.
  QCoro::Task<QList<Country>> countries(ServerInfo info);
  /// Asks for a code (to the app on another device, or by SMS). OtpWait, LoginFailure.
  QCoro::Task<OtpSent> requestOtp(ServerInfo info, QString phone);
  /// Asks for the code by SMS. OtpWait, LoginFailure.
  QCoro::Task<OtpSent> requestSms(ServerInfo info, QString phone);
  /// Checks a code: signs in and gives none, or gives the ticket of the second factor.
  /// LoginFailure.
  QCoro::Task<std::optional<QString>> verifyOtp(ServerInfo info, QString phone, QString code);
  /// Checks the second factor and signs in. LoginFailure.
  QCoro::Task<> verifyTotp(ServerInfo info, QString ticket, QString code);
  /// Signs in by username (or e-mail) and password. LoginFailure.
  QCoro::Task<> login(ServerInfo info, QString username, QString password);
  /// Joins a room as a guest of the server at `address`; gives the room id. NotQuorelServer
  /// from the probe; HTTP errors as ApiError.
  QCoro::Task<qint64> joinAsGuest(QString address, QString guestKey, QString name);

  // ---- tokens ----

  /// A session whose token is good for at least another minute: the current one, one another
  /// window stored, or a refreshed one; none when signed out. Throws the refresh's error.
  QCoro::Task<std::optional<Session>> fresh();
  /// Exchanges the refresh token for new tokens; joins a refresh already running. None when
  /// the server refused and nothing newer was stored (the user is then signed out).
  ///
  /// fresh() and refresh() answer for the account (server and profile) of the state they
  /// started on: when the user signs out meanwhile they give none; when another account or
  /// server is signed in meanwhile they fail with a cancellation and leave that session alone,
  /// whatever the old server answered. A sign-in elsewhere also forgets the refresh in flight,
  /// so the new account's callers get a refresh of their own.
  QCoro::Task<std::optional<Session>> refresh();

  // ---- changes ----

  /// Probes the session's server again and keeps what it says; failures are ignored.
  QCoro::Task<> refreshInfo();
  void updateInfo(const ServerInfo& info);
  /// Replaces the profile; a guest's room is kept when the new profile has none.
  void updateProfile(const Profile& profile);
  /// Signs out at once, then tells the server (its failures are ignored).
  QCoro::Task<> logout();

  /// The notifier's own HTTP client.
  HttpClient& plainClient() { return *plain_; }

signals:
  /// The session was replaced (sign-in, sign-out, new tokens, profile or server information).
  void changed();
  /// The session's server changed (sign-in to another server, sign-out).
  void serverChanged();
  void rememberedChanged();

private:
  using Write = SharedResult<void>;
  using RefreshResult = SharedResult<std::optional<Session>>;

  bool isFresh(const Session& s) const;
  std::optional<Session> current() const;
  /// Makes `value` the state and starts storing it; the returned write ends when it is stored.
  /// `reason` is why a sign-out happens.
  std::shared_ptr<Write> set(std::optional<Session> value, EndReason reason = EndReason::None);
  /// Starts storing `value` (none: deleting the item) in the background; the last one started
  /// decides remembered().
  std::shared_ptr<Write> store(const std::optional<Session>& value);
  void setRemembered(bool remembered);
  /// Takes a session another window stored: the state only.
  void adopt(const Session& stored);
  void replaceState(std::optional<Session> value);
  /// A code request; a 400 means the number was refused when `refusedOn400`.
  QCoro::Task<OtpSent> requestCode(QString url, OrderedJson body, bool refusedOn400);
  QCoro::Task<> signIn(ServerInfo info, QJsonValue reply, std::optional<qint64> guestRoom = {});
  QCoro::Task<> runRefresh(std::shared_ptr<RefreshResult> pending);
  QCoro::Task<std::optional<Session>> doRefresh(std::optional<Session> start, int round);
  /// The state no longer belongs to the account of `start` (signed out, or another account).
  bool movedOn(const Session& start) const;
  /// What a token call started on another account gives: none while signed out, otherwise it
  /// throws a cancellation.
  std::optional<Session> movedOnResult() const;
  OrderedJson withDevice(OrderedJson body);

  std::optional<Session> state_;
  std::shared_ptr<PrefsStore> prefs_;
  SecureStore store_;
  Clock& clock_;
  std::unique_ptr<HttpClient> plain_;
  std::shared_ptr<RefreshResult> refreshing_;
  QString pendingReferral_;
  quint64 writeGeneration_ = 0;
  bool remembered_ = true;
  EndReason endReason_ = EndReason::None;
};

/// The session the window starts with: the entry point fills it with the stored session.
extern const Provider<std::optional<Session>> initialSessionProvider;

/// Whether the entry point could not read the stored session because the credential store was
/// locked or missing (not: nothing stored). The window then starts signed out and says so.
struct InitialSessionUnread
{
  bool unread = false;
};
extern const Provider<InitialSessionUnread> initialSessionUnreadProvider;

/// The window's sign-in state.
extern const Provider<SessionNotifier> sessionProvider;

} // namespace quorel
