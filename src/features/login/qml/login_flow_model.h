#pragma once

// The sign-in flow of /login: workspace address, mobile number, one-time code, second factor,
// and the hand-over to the username step. One step is shown at a time.
//
//   LoginFlowModel { id: flow }
//   PhoneField { countries: flow.countries; onReported: v => flow.phone = v;
//                onSubmitted: flow.sendCode() }
//   KitButton { enabled: flow.canSendCode; onClicked: flow.sendCode() }
//   CodeField { length: flow.codeLength; error: flow.error !== ""; onComplete: c => flow.verify(c)
//   }
//
// All server work goes through the window's SessionNotifier. The flow never navigates: a
// successful sign-in changes the session, and the router leaves /login. When the window was
// signed out because the server refused to renew its session, the error line starts with
// "Your session has ended. Please sign in again." A call that ends after
// the model is gone changes nothing.

#include "account/session.h"
#include "account/sign_in.h"
#include "base/clock.h"
#include "base/screen_model.h"
#include "features/login/qml/login_texts.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

class Referral;

class LoginFlowModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Step step READ step NOTIFY changed)
  /// The workspace address field.
  Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY changed)
  Q_PROPERTY(bool canConnect READ canConnect NOTIFY changed)
  /// The address step has a title bar with a back arrow to the phone step.
  Q_PROPERTY(bool serverHasBack READ serverHasBack NOTIFY changed)
  /// The default server is being probed and the phone field waits for it.
  Q_PROPERTY(bool loadingPhone READ loadingPhone NOTIFY changed)
  /// Countries of the phone field ({code, dial, name, digits}); never empty.
  Q_PROPERTY(QVariantList countries READ countries NOTIFY countriesChanged)
  /// The complete international number, or "" while the number is incomplete.
  Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
  Q_PROPERTY(bool canSendCode READ canSendCode NOTIFY changed)
  Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY changed)
  Q_PROPERTY(int codeLength READ codeLength NOTIFY changed)
  Q_PROPERTY(bool viaApp READ viaApp NOTIFY changed)
  Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
  /// The code the server sent back in the clear (a server that sends no SMS), or "".
  Q_PROPERTY(QString devCode READ devCode NOTIFY changed)
  /// The line that shows `devCode`, "" without one.
  Q_PROPERTY(QString testCodeLine READ testCodeLine NOTIFY changed)
  Q_PROPERTY(QString smsButtonText READ smsButtonText NOTIFY changed)
  Q_PROPERTY(bool smsButtonEnabled READ smsButtonEnabled NOTIFY changed)
  /// The workspace the username step signs in to.
  Q_PROPERTY(QVariantMap passwordServer READ passwordServerJson NOTIFY changed)
  Q_PROPERTY(QString passwordServerName READ passwordServerName NOTIFY changed)
  /// The stored invite code, and whether its field is open.
  Q_PROPERTY(QString referralCode READ referralCode NOTIFY changed)
  /// The stored invite code's button: "Invite code: " and the code.
  Q_PROPERTY(QString inviteLabel READ inviteLabel NOTIFY changed)
  Q_PROPERTY(bool inviteOpen READ inviteOpen NOTIFY changed)
  Q_PROPERTY(QString versionLine READ versionLine NOTIFY changed)

public:
  enum Step
  {
    Server,
    Phone,
    Code,
    Totp,
    Username
  };
  Q_ENUM(Step)

  explicit LoginFlowModel(QObject* parent = nullptr);
  ~LoginFlowModel() override;

  /// The window's default server address is the build's. Starts the flow.
  void attach(Scope& scope) override;
  /// For C++ owners and tests: the window's scope and the build's default server address
  /// (may be empty). Starts the flow.
  void attach(Scope& scope, const QString& defaultAddress);

  Step step() const { return step_; }
  QString address() const { return address_; }
  void setAddress(const QString& address);
  bool canConnect() const { return !busy() && !address_.trimmed().isEmpty(); }
  bool serverHasBack() const { return phoneServer_.has_value() || !defaultAddress_.isEmpty(); }
  bool loadingPhone() const { return loading_ && !phoneServer_; }
  /// The default server is being probed.
  bool loading() const { return loading_; }
  QVariantList countries() const;
  QString phone() const { return phone_; }
  void setPhone(const QString& phone);
  bool canSendCode() const { return !busy() && !phone_.isEmpty(); }
  login::Problem problem() const { return problem_; }
  int secondsLeft() const { return secondsLeft_; }
  int codeLength() const;
  bool viaApp() const;
  QString explanation() const;
  QString devCode() const;
  QString testCodeLine() const;
  QString smsButtonText() const;
  bool smsButtonEnabled() const { return !busy() && secondsLeft_ == 0; }
  /// The ServerInfo in its JSON form, {} when none.
  QVariantMap passwordServerJson() const;
  QString passwordServerName() const { return passwordServer_ ? passwordServer_->name : QString(); }
  QString referralCode() const;
  QString inviteLabel() const;
  bool inviteOpen() const { return inviteOpen_; }
  QString versionLine() const;
  const std::optional<ServerInfo>& phoneServer() const { return phoneServer_; }
  const std::optional<OtpSent>& sent() const { return sent_; }
  const std::optional<ServerInfo>& passwordServer() const { return passwordServer_; }

  /// Probes the typed workspace address (the Connect button, Enter in the field).
  Q_INVOKABLE void connectServer();
  /// Asks for a one-time code (Continue, submitting the number, "Send the SMS again").
  Q_INVOKABLE void sendCode();
  /// Asks for the code by SMS instead of the app.
  Q_INVOKABLE void sendSms();
  /// The SMS button of the code step: an SMS instead of the app, or the SMS again.
  Q_INVOKABLE void pressSmsButton();
  /// Checks a complete code (one-time or authenticator).
  Q_INVOKABLE void verify(const QString& code);
  /// "Sign in with a username": the address step.
  Q_INVOKABLE void showServerStep();
  /// The back arrow of the current step.
  Q_INVOKABLE void back();
  Q_INVOKABLE void openInvite();
  /// Stores what the invite field holds (trimmed, upper case; empty clears it).
  Q_INVOKABLE void setReferral(const QString& text);

signals:
  /// The countries of the phone field changed (a new phone server).
  void countriesChanged();
  /// The code field is to be emptied.
  void codeCleared();

protected:
  /// The error line: `problem_` in the window's language.
  QString otherErrorText(const S& s) const override;

private:
  /// Probes the default server once, for the phone step; false when it is no server of ours.
  QCoro::Task<bool> loadDefault();
  QCoro::Task<> runLoadDefault();
  void countdown(int seconds);
  void tick();
  void setProblem(login::Problem problem, int seconds = 0);
  void setStep(Step step);
  void clearCode();
  void setCountries(const QList<Country>& countries);

  // Members of the window's scope, which may go before this model does.
  Clock* clock_ = nullptr;
  Referral* referral_ = nullptr;
  QString defaultAddress_;

  Step step_ = Server;
  QString address_;
  QString phone_;
  std::optional<ServerInfo> phoneServer_;
  std::optional<ServerInfo> passwordServer_;
  QList<Country> countries_;
  bool loading_ = false;
  std::optional<OtpSent> sent_;
  std::optional<QString> ticket_;
  int secondsLeft_ = 0;
  std::unique_ptr<ClockTimer> timer_;
  login::Problem problem_ = login::Problem::None;
  int problemSeconds_ = 0;
  bool inviteOpen_ = false;
};

} // namespace quorel
