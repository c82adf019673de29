#include "features/login/qml/login_flow_model.h"

#include "account/server_address.h"
#include "account/session_notifier.h"
#include "base/app_info.h"
#include "base/log.h"
#include "base/qml_scope.h"
#include "l10n/language.h"
#include "net/api_error.h"
#include "pickers/phone_input.h"
#include "shell/referral.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

using login::Problem;

namespace {

/// The phone field's countries when the server gave none.
QList<Country> fallbackCountries()
{
  return {Country{u"IR"_s, u"98"_s, u"Iran"_s, 10}};
}

/// Failures the flow does not put into words end up in the log (a cancellation is silent).
void logUnexpected(std::exception_ptr failure)
{
  try {
    std::rethrow_exception(failure);
  } catch (const ApiError& e) {
    if (e.kind() != ApiError::Kind::Cancelled)
      logFailure(u"sign-in failed: ", e.describe());
  } catch (const std::exception& e) {
    logFailure(u"sign-in failed: ", QString::fromUtf8(e.what()));
  }
}

} // namespace

LoginFlowModel::LoginFlowModel(QObject* parent)
    : QObject(parent)
{}

LoginFlowModel::~LoginFlowModel() = default;

void LoginFlowModel::componentComplete()
{
  if (session_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope, scope->read(defaultServerProvider));
}

void LoginFlowModel::attach(Scope& scope, const QString& defaultAddress)
{
  session_ = &scope.read(sessionProvider);
  language_ = &scope.read(languageProvider);
  clock_ = &scope.read(clockProvider);
  referral_ = &scope.read(referralProvider);
  connect(&scope, &Scope::disposing, this, [this] {
    timer_.reset();
    clock_ = nullptr;
    referral_ = nullptr;
  });
  defaultAddress_ = defaultAddress.trimmed();
  address_ = defaultAddress_;
  connect(language_, &Language::changed, this, &LoginFlowModel::changed);
  step_ = defaultAddress_.isEmpty() ? Server : Phone;
  // Sent here because the server refused to renew the session: the error line says so until
  // the user does something.
  if (session_->endReason() == SessionNotifier::EndReason::Refused)
    problem_ = Problem::SessionEnded;
  emit changed();
  if (step_ == Phone)
    runLoadDefault();
}

// ---- reading ----

QVariantList LoginFlowModel::countries() const
{
  QVariantList list;
  for (const Country& c : countries_.isEmpty() ? fallbackCountries() : countries_)
    list.append(QVariantMap{
        {u"code"_s, c.code}, {u"dial"_s, c.dial}, {u"name"_s, c.name}, {u"digits"_s, c.digits}});
  return list;
}

QString LoginFlowModel::error() const
{
  return language_ ? login::problemText(language_->s(), problem_, problemSeconds_) : QString();
}

int LoginFlowModel::codeLength() const
{
  if (step_ == Totp)
    return 6;
  return sent_ ? sent_->length : 5;
}

bool LoginFlowModel::viaApp() const
{
  return step_ != Totp && sent_ && sent_->via == u"app";
}

QString LoginFlowModel::explanation() const
{
  if (!language_)
    return {};
  const QString number = sent_ && !sent_->phone.isEmpty() ? sent_->phone : phone_;
  QStringList dials;
  for (const Country& c : countries_.isEmpty() ? fallbackCountries() : countries_)
    dials << c.dial;
  return login::codeExplanation(language_->s(), step_ == Totp, viaApp(), codeLength(),
                                spacedPhone(number, dials));
}

QString LoginFlowModel::devCode() const
{
  if (step_ == Totp || !sent_ || !sent_->devCode)
    return {};
  return *sent_->devCode;
}

QString LoginFlowModel::testCodeLine() const
{
  const QString code = devCode();
  return code.isEmpty() || !language_ ? QString() : login::testCodeLine(language_->s(), code);
}

QString LoginFlowModel::smsButtonText() const
{
  if (!language_)
    return {};
  const S& s = language_->s();
  if (viaApp())
    return secondsLeft_ > 0 ? login::smsInsteadIn(s, secondsLeft_)
                            : s.t(u"Get the code by SMS"_s, u"دریافت کد با پیامک"_s);
  return secondsLeft_ > 0 ? login::smsAgainIn(s, secondsLeft_)
                          : s.t(u"Send the SMS again"_s, u"ارسال دوباره\u200Cی پیامک"_s);
}

QVariantMap LoginFlowModel::passwordServerJson() const
{
  if (!passwordServer_)
    return {};
  return passwordServer_->toJson().toJsonValue().toObject().toVariantMap();
}

QString LoginFlowModel::referralCode() const
{
  return referral_ ? referral_->code() : QString();
}

QString LoginFlowModel::inviteLabel() const
{
  return language_ ? login::inviteCodeLabel(language_->s(), referralCode()) : QString();
}

QString LoginFlowModel::versionLine() const
{
  return language_ ? login::versionLine(language_->s(), appVersion()) : QString();
}

// ---- small changes ----

void LoginFlowModel::setAddress(const QString& address)
{
  if (address_ == address)
    return;
  address_ = address;
  emit changed();
}

void LoginFlowModel::setPhone(const QString& phone)
{
  if (phone_ == phone && problem_ == Problem::None)
    return;
  phone_ = phone;
  problem_ = Problem::None;
  emit changed();
}

void LoginFlowModel::setProblem(Problem problem, int seconds)
{
  problem_ = problem;
  problemSeconds_ = seconds;
  emit changed();
}

void LoginFlowModel::setStep(Step step)
{
  step_ = step;
  problem_ = Problem::None;
  emit changed();
}

void LoginFlowModel::clearCode()
{
  emit codeCleared();
}

void LoginFlowModel::setCountries(const QList<Country>& countries)
{
  const QVariantList before = this->countries();
  countries_ = countries;
  if (this->countries() != before)
    emit countriesChanged();
}

void LoginFlowModel::showServerStep()
{
  if (step_ == Phone)
    setStep(Server);
}

void LoginFlowModel::back()
{
  switch (step_) {
  case Server:
    if (serverHasBack())
      setStep(Phone);
    break;
  case Code:
  case Totp:
    setStep(Phone);
    break;
  case Username:
    setStep(Server);
    break;
  case Phone:
    break;
  }
}

void LoginFlowModel::openInvite()
{
  inviteOpen_ = true;
  emit changed();
}

void LoginFlowModel::setReferral(const QString& text)
{
  if (!referral_ || !session_)
    return;
  referral_->set(text);
  session_->setPendingReferral(referral_->code());
  emit changed();
}

// ---- the countdown ----

void LoginFlowModel::countdown(int seconds)
{
  if (!clock_)
    return;
  timer_.reset();
  secondsLeft_ = std::max(0, seconds);
  emit changed();
  if (secondsLeft_ == 0)
    return;
  timer_ = clock_->createTimer();
  connect(timer_.get(), &ClockTimer::timeout, this, &LoginFlowModel::tick);
  timer_->start(1000);
}

void LoginFlowModel::tick()
{
  secondsLeft_ = std::max(0, secondsLeft_ - 1);
  if (secondsLeft_ == 0 && timer_)
    timer_->stop();
  emit changed();
}

// ---- server calls ----

// Marks the model busy for one call and clears the error; the end of the call (any path) clears
// busy again while the model exists.
struct LoginFlowModel::Guard
{
  explicit Guard(LoginFlowModel* model)
      : model(model)
  {
    model->busy_ = true;
    model->problem_ = Problem::None;
    emit model->changed();
  }
  ~Guard()
  {
    if (model) {
      model->busy_ = false;
      emit model->changed();
    }
  }
  QPointer<LoginFlowModel> model;
};

QCoro::Task<bool> LoginFlowModel::loadDefault()
{
  if (phoneServer_)
    co_return true;
  QPointer<LoginFlowModel> self(this);
  SessionNotifier* session = session_;
  loading_ = true;
  emit changed();
  bool ok = true;
  try {
    QCoro::Task<ServerInfo> probing = session->probe(defaultAddress_);
    const ServerInfo info = co_await std::move(probing);
    QCoro::Task<QList<Country>> listing = session->countries(info);
    const QList<Country> list = co_await std::move(listing);
    if (!self)
      co_return false;
    phoneServer_ = info;
    setCountries(list);
  } catch (const NotQuorelServer&) {
    ok = false;
  }
  if (!self)
    co_return false;
  loading_ = false;
  emit changed();
  co_return ok;
}

QCoro::Task<> LoginFlowModel::runLoadDefault()
{
  try {
    QCoro::Task<bool> loading = loadDefault();
    co_await std::move(loading);
  } catch (...) {
    logUnexpected(std::current_exception());
  }
}

void LoginFlowModel::connectServer()
{
  if (!session_ || busy_ || address_.trimmed().isEmpty())
    return;
  runConnect(address_);
}

QCoro::Task<> LoginFlowModel::runConnect(QString typed)
{
  Guard guard(this);
  SessionNotifier* session = session_;
  try {
    QCoro::Task<ServerInfo> probing = session->probe(typed);
    const ServerInfo info = co_await std::move(probing);
    if (!guard.model)
      co_return;
    if (defaultAddress_.isEmpty() && !phoneServer_) {
      QCoro::Task<QList<Country>> listing = session->countries(info);
      const QList<Country> list = co_await std::move(listing);
      if (!guard.model)
        co_return;
      phoneServer_ = info;
      setCountries(list);
      step_ = Phone;
    } else {
      passwordServer_ = info;
      step_ = Username;
    }
  } catch (const NotQuorelServer& e) {
    if (guard.model)
      problem_ = e.unreachable ? Problem::Unreachable : Problem::NotQuorelServer;
  } catch (...) {
    logUnexpected(std::current_exception());
  }
}

void LoginFlowModel::sendCode()
{
  if (!session_ || busy_ || phone_.isEmpty())
    return;
  runSendCode();
}

QCoro::Task<> LoginFlowModel::runSendCode()
{
  Guard guard(this);
  SessionNotifier* session = session_;
  const QString phone = phone_;
  try {
    QCoro::Task<bool> loading = loadDefault();
    const bool loaded = co_await std::move(loading);
    if (!guard.model)
      co_return;
    if (!loaded) {
      problem_ = Problem::Unreachable;
      co_return;
    }
    QCoro::Task<OtpSent> requesting = session->requestOtp(*phoneServer_, phone);
    const OtpSent sent = co_await std::move(requesting);
    if (!guard.model)
      co_return;
    clearCode();
    sent_ = sent;
    step_ = Code;
    countdown(sent.via == u"app" ? sent.smsAfter : sent.retryAfter);
  } catch (const OtpWait& wait) {
    if (!guard.model)
      co_return;
    step_ = sent_ ? Code : Phone;
    if (!sent_) {
      problem_ = Problem::Wait;
      problemSeconds_ = wait.seconds;
    }
    countdown(wait.seconds);
  } catch (const LoginFailure& failure) {
    if (guard.model)
      problem_ = failure.rejected    ? Problem::BadNumber
                 : failure.smsFailed ? Problem::SmsFailed
                                     : Problem::Unreachable;
  } catch (...) {
    logUnexpected(std::current_exception());
  }
}

void LoginFlowModel::sendSms()
{
  if (!session_ || busy_ || !phoneServer_)
    return;
  runSendSms();
}

QCoro::Task<> LoginFlowModel::runSendSms()
{
  Guard guard(this);
  SessionNotifier* session = session_;
  try {
    QCoro::Task<OtpSent> requesting = session->requestSms(*phoneServer_, phone_);
    const OtpSent sent = co_await std::move(requesting);
    if (!guard.model)
      co_return;
    clearCode();
    sent_ = sent;
    countdown(sent.retryAfter);
  } catch (const OtpWait& wait) {
    if (guard.model)
      countdown(wait.seconds);
  } catch (const LoginFailure& failure) {
    if (guard.model)
      problem_ = failure.smsFailed ? Problem::SmsFailed : Problem::Unreachable;
  } catch (...) {
    logUnexpected(std::current_exception());
  }
}

void LoginFlowModel::pressSmsButton()
{
  if (!smsButtonEnabled())
    return;
  if (viaApp())
    sendSms();
  else
    sendCode();
}

void LoginFlowModel::verify(const QString& code)
{
  if (!session_ || busy_ || !phoneServer_ || (step_ != Code && step_ != Totp))
    return;
  runVerify(code);
}

QCoro::Task<> LoginFlowModel::runVerify(QString code)
{
  Guard guard(this);
  SessionNotifier* session = session_;
  try {
    if (step_ == Totp) {
      QCoro::Task<> checking =
          session->verifyTotp(*phoneServer_, ticket_.value_or(QString()), code);
      co_await std::move(checking);
      co_return;
    }
    const QString number = sent_ && !sent_->phone.isEmpty() ? sent_->phone : phone_;
    session->setPendingReferral(referralCode());
    QCoro::Task<std::optional<QString>> checking = session->verifyOtp(*phoneServer_, number, code);
    const std::optional<QString> ticket = co_await std::move(checking);
    if (!guard.model || !ticket)
      co_return;
    clearCode();
    ticket_ = ticket;
    step_ = Totp;
  } catch (const LoginFailure& failure) {
    if (!guard.model)
      co_return;
    clearCode();
    problem_ = failure.rejected ? Problem::WrongCode : Problem::Unreachable;
  } catch (...) {
    logUnexpected(std::current_exception());
  }
}

} // namespace quorel
