#include "features/login/qml/login_flow_model.h"

#include "account/server_address.h"
#include "account/session_notifier.h"
#include "base/app_info.h"
#include "base/log.h"
#include "l10n/language.h"
#include "net/api_error.h"
#include "pickers/phone_input.h"
#include "shell/referral.h"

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
void logUnexpected(const std::exception& failure)
{
  if (const auto* e = dynamic_cast<const ApiError*>(&failure)) {
    if (!e->isCancelled())
      logFailure(u"sign-in failed: ", e->describe());
  } else {
    logFailure(u"sign-in failed: ", QString::fromUtf8(failure.what()));
  }
}

/// What the error line shows stands in `problem_`; this marks the line as shown.
struct ProblemShown : std::exception
{
  const char* what() const noexcept override { return "sign-in problem"; }
};

} // namespace

LoginFlowModel::LoginFlowModel(QObject* parent)
    : ScreenModel(parent)
{}

LoginFlowModel::~LoginFlowModel() = default;

void LoginFlowModel::attach(Scope& scope)
{
  attach(scope, scope.read(defaultServerProvider));
}

void LoginFlowModel::attach(Scope& scope, const QString& defaultAddress)
{
  ScreenModel::attach(scope);
  clock_ = &scope.read(clockProvider);
  referral_ = &scope.read(referralProvider);
  connect(&scope, &Scope::disposing, this, [this] {
    timer_.reset();
    clock_ = nullptr;
    referral_ = nullptr;
  });
  defaultAddress_ = defaultAddress.trimmed();
  address_ = defaultAddress_;
  step_ = defaultAddress_.isEmpty() ? Server : Phone;
  // Sent here because the server refused to renew the session: the error line says so until
  // the user does something.
  if (scope.read(sessionProvider).endReason() == SessionNotifier::EndReason::Refused)
    setProblem(Problem::SessionEnded);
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

QString LoginFlowModel::otherErrorText(const S& s) const
{
  return login::problemText(s, problem_, problemSeconds_);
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
  const S* s = language();
  if (!s)
    return {};
  const QString number = sent_ && !sent_->phone.isEmpty() ? sent_->phone : phone_;
  QStringList dials;
  for (const Country& c : countries_.isEmpty() ? fallbackCountries() : countries_)
    dials << c.dial;
  return login::codeExplanation(*s, step_ == Totp, viaApp(), codeLength(),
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
  const S* s = language();
  return code.isEmpty() || !s ? QString() : login::testCodeLine(*s, code);
}

QString LoginFlowModel::smsButtonText() const
{
  const S* language = this->language();
  if (!language)
    return {};
  const S& s = *language;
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
  const S* s = language();
  return s ? login::inviteCodeLabel(*s, referralCode()) : QString();
}

QString LoginFlowModel::versionLine() const
{
  const S* s = language();
  return s ? login::versionLine(*s, appVersion()) : QString();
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
  setProblem(Problem::None);
}

void LoginFlowModel::setProblem(Problem problem, int seconds)
{
  problem_ = problem;
  problemSeconds_ = seconds;
  if (problem != Problem::None)
    fail(ProblemShown());
  else if (!busy())
    // Every call of the flow shows as busy, and a call clears the line when it starts: with
    // none under way nothing is dropped here, the line is only cleared.
    supersede();
  emit changed();
}

void LoginFlowModel::setStep(Step step)
{
  step_ = step;
  setProblem(Problem::None);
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
  SessionNotifier* session = scope_.read(sessionProvider);
  if (!referral_ || !session)
    return;
  referral_->set(text);
  session->setPendingReferral(referral_->code());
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

QCoro::Task<bool> LoginFlowModel::loadDefault()
{
  if (phoneServer_)
    co_return true;
  QPointer<LoginFlowModel> self(this);
  QPointer<SessionNotifier> session = scope_.read(sessionProvider);
  if (!session)
    co_return false;
  loading_ = true;
  emit changed();
  bool ok = true;
  try {
    QCoro::Task<ServerInfo> probing = session->probe(defaultAddress_);
    const ServerInfo info = co_await std::move(probing);
    if (!session)
      co_return false;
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
  } catch (const std::exception& e) {
    logUnexpected(e);
  }
}

void LoginFlowModel::connectServer()
{
  SessionNotifier* session = scope_.read(sessionProvider);
  if (!session || busy() || address_.trimmed().isEmpty())
    return;
  problem_ = Problem::None;
  // The first workspace of a build without a default server is also the phone step's.
  const bool forPhone = defaultAddress_.isEmpty() && !phoneServer_;
  struct Probed
  {
    ServerInfo info;
    std::optional<QList<Country>> countries;
  };
  run(
      [session = QPointer(session), typed = address_, forPhone]() -> QCoro::Task<Probed> {
        QCoro::Task<ServerInfo> probing = session->probe(typed);
        Probed probed;
        probed.info = co_await std::move(probing);
        if (forPhone && session) {
          QCoro::Task<QList<Country>> listing = session->countries(probed.info);
          QList<Country> countries = co_await std::move(listing);
          probed.countries = std::move(countries);
        }
        co_return probed;
      },
      [this](const Probed& probed) {
        if (probed.countries) {
          phoneServer_ = probed.info;
          setCountries(*probed.countries);
          step_ = Phone;
        } else {
          passwordServer_ = probed.info;
          step_ = Username;
        }
      },
      {.failed = [this](const std::exception& e) {
        if (const auto* refused = dynamic_cast<const NotQuorelServer*>(&e))
          setProblem(refused->unreachable ? Problem::Unreachable : Problem::NotQuorelServer);
        else
          logUnexpected(e);
      }});
}

void LoginFlowModel::sendCode()
{
  SessionNotifier* session = scope_.read(sessionProvider);
  if (!session || busy() || phone_.isEmpty())
    return;
  problem_ = Problem::None;
  run(
      [this, self = QPointer(this), session = QPointer(session),
       phone = phone_]() -> QCoro::Task<std::optional<OtpSent>> {
        // The phone step may be shown before the default server answered.
        QCoro::Task<bool> loading = loadDefault();
        const bool loaded = co_await std::move(loading);
        if (!self || !session)
          co_return std::nullopt; // the answer is not taken
        if (!loaded)
          throw LoginFailure(); // said as "could not reach the server"
        QCoro::Task<OtpSent> requesting = session->requestOtp(*phoneServer_, phone);
        std::optional<OtpSent> sent = co_await std::move(requesting);
        co_return sent;
      },
      [this](const std::optional<OtpSent>& sent) {
        if (!sent)
          return;
        clearCode();
        sent_ = sent;
        step_ = Code;
        countdown(sent->via == u"app" ? sent->smsAfter : sent->retryAfter);
      },
      {.failed = [this](const std::exception& e) {
        if (const auto* wait = dynamic_cast<const OtpWait*>(&e)) {
          step_ = sent_ ? Code : Phone;
          if (!sent_)
            setProblem(Problem::Wait, wait->seconds);
          countdown(wait->seconds);
        } else if (const auto* failure = dynamic_cast<const LoginFailure*>(&e)) {
          setProblem(failure->rejected    ? Problem::BadNumber
                     : failure->smsFailed ? Problem::SmsFailed
                                          : Problem::Unreachable);
        } else {
          logUnexpected(e);
        }
      }});
}

void LoginFlowModel::sendSms()
{
  SessionNotifier* session = scope_.read(sessionProvider);
  if (!session || busy() || !phoneServer_)
    return;
  problem_ = Problem::None;
  run([session = QPointer(session), server = *phoneServer_,
       phone = phone_] { return session->requestSms(server, phone); },
      [this](const OtpSent& sent) {
        clearCode();
        sent_ = sent;
        countdown(sent.retryAfter);
      },
      {.failed = [this](const std::exception& e) {
        if (const auto* wait = dynamic_cast<const OtpWait*>(&e))
          countdown(wait->seconds);
        else if (const auto* failure = dynamic_cast<const LoginFailure*>(&e))
          setProblem(failure->smsFailed ? Problem::SmsFailed : Problem::Unreachable);
        else
          logUnexpected(e);
      }});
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
  SessionNotifier* session = scope_.read(sessionProvider);
  if (!session || busy() || !phoneServer_ || (step_ != Code && step_ != Totp))
    return;
  problem_ = Problem::None;
  const auto failed = [this](const std::exception& e) {
    if (const auto* failure = dynamic_cast<const LoginFailure*>(&e)) {
      clearCode();
      setProblem(failure->rejected ? Problem::WrongCode : Problem::Unreachable);
    } else {
      logUnexpected(e);
    }
  };
  if (step_ == Totp) {
    // A right code signs the window in; the router then leaves /login.
    run([session = QPointer(session), server = *phoneServer_, ticket = ticket_.value_or(QString()),
         code] { return session->verifyTotp(server, ticket, code); },
        [] {}, {.failed = failed});
    return;
  }
  const QString number = sent_ && !sent_->phone.isEmpty() ? sent_->phone : phone_;
  session->setPendingReferral(referralCode());
  run([session = QPointer(session), server = *phoneServer_, number,
       code] { return session->verifyOtp(server, number, code); },
      [this](const std::optional<QString>& ticket) {
        // No ticket: the window is signed in.
        if (!ticket)
          return;
        clearCode();
        ticket_ = ticket;
        step_ = Totp;
      },
      {.failed = failed});
}

} // namespace quorel
