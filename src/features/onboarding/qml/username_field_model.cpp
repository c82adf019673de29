#include "features/onboarding/qml/username_field_model.h"

#include "account/session_notifier.h"
#include "base/log.h"
#include "base/qml_scope.h"
#include "chat/api/account_api.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "net/api_client.h"
#include "net/api_error.h"
#include "net/http_types.h"

#include <QJsonObject>
#include <QPointer>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

UsernameFieldModel::UsernameFieldModel(QObject* parent)
    : QObject(parent)
{}

UsernameFieldModel::~UsernameFieldModel() = default;

void UsernameFieldModel::componentComplete()
{
  if (scope_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope);
}

void UsernameFieldModel::attach(Scope& scope)
{
  scope_.attach(scope);
  timer_ = scope.read(clockProvider).createTimer();
  timer_->setSingleShot(true);
  connect(timer_.get(), &ClockTimer::timeout, this,
          [this] { check(text_.trimmed(), generation_); });
  // The timer runs on the window's clock: it goes before the clock does.
  connect(&scope, &Scope::disposing, this, [this] { timer_.reset(); });
  connect(&scope.read(languageProvider), &Language::changed, this, &UsernameFieldModel::changed);
  text_ = filter(ownName());
  emit changed();
}

QString UsernameFieldModel::ownName() const
{
  const SessionNotifier* session = scope_.read(sessionProvider);
  return session && session->session() ? session->session()->profile.username : QString();
}

QString UsernameFieldModel::filter(const QString& text)
{
  QString kept;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
        u == u'_')
      kept.append(c);
    if (kept.size() == kMaxLength)
      break;
  }
  return kept;
}

bool UsernameFieldModel::ok() const
{
  const QString name = text_.trimmed();
  return state_ == u"available" || (state_.isEmpty() && !name.isEmpty() && name == ownName());
}

QString UsernameFieldModel::statusText() const
{
  const Language* language = scope_.read(languageProvider);
  if (!language)
    return {};
  const S& s = language->s();
  if (state_ == u"available")
    return s.t(u"Available"_s, u"آزاد است"_s);
  if (state_ == u"taken")
    return s.t(u"This ID is taken"_s, u"قبلاً گرفته شده است"_s);
  if (state_ == u"reserved")
    return s.t(u"This ID is reserved"_s, u"این نام رزرو شده است و نمی\u200Cشود آن را برداشت"_s);
  if (state_ == u"invalid")
    return s.t(u"5–32 letters, digits or _, starting with a letter"_s,
               u"۵ تا ۳۲ حرف انگلیسی، عدد یا _ و شروع با حرف"_s);
  if (state_ == u"empty")
    return s.t(u"The username cannot be empty"_s, u"نام کاربری نمی\u200Cتواند خالی باشد"_s);
  if (state_ == u"failed")
    return s.t(u"Not checked. See your internet connection and type it again."_s,
               u"بررسی نشد. اتصال اینترنت را ببینید و دوباره بنویسید."_s);
  return {};
}

void UsernameFieldModel::setState(const QString& state)
{
  state_ = state;
  emit changed();
  emit reported(text_.trimmed(), ok());
}

QString UsernameFieldModel::edit(const QString& typed)
{
  const QString kept = filter(typed);
  if (kept == text_)
    return kept;
  text_ = kept;
  ++generation_;
  if (timer_)
    timer_->stop();
  const QString name = kept.trimmed();
  if (name.isEmpty()) {
    setState(u"empty"_s);
    return kept;
  }
  setState(QString());
  if (name != ownName() && timer_)
    timer_->start(kCheckDelayMs);
  return kept;
}

QCoro::Task<> UsernameFieldModel::check(QString name, quint64 generation)
{
  QPointer<UsernameFieldModel> self(this);
  QString verdict;
  try {
    AccountApi* account = scope_.read(accountApiProvider);
    if (!account)
      co_return;
    QCoro::Task<HandleCheck> asking = account->checkHandle(name);
    const HandleCheck reply = co_await std::move(asking);
    verdict = reply.available ? u"available"_s : reply.reason;
  } catch (const ApiError& e) {
    if (e.kind() == ApiError::Kind::Cancelled)
      co_return;
    verdict = u"failed"_s;
  }
  if (!self || generation != generation_)
    co_return;
  setState(verdict);
}

void UsernameFieldModel::suggest()
{
  if (!scope_ || suggesting_)
    return;
  runSuggest();
}

QCoro::Task<> UsernameFieldModel::runSuggest()
{
  QPointer<UsernameFieldModel> self(this);
  Scope* scope = scope_.get();
  if (!scope)
    co_return;
  suggesting_ = true;
  emit changed();
  std::optional<QString> suggested;
  try {
    QCoro::Task<QString> asking = scope->read(accountApiProvider).suggestUsername();
    suggested = filter(co_await std::move(asking));
  } catch (const ApiError& e) {
    if (e.kind() == ApiError::Kind::Cancelled)
      co_return;
    logFailure(u"username suggestion failed: ", e.describe());
  }
  if (!self)
    co_return;
  suggesting_ = false;
  if (suggested && !suggested->isEmpty()) {
    ++generation_;
    if (timer_)
      timer_->stop();
    text_ = *suggested;
    setState(u"available"_s);
    co_return;
  }
  emit changed();
  scope = scope_.get();
  if (!scope)
    co_return;
  const S& s = scope->read(languageProvider).s();
  scope->read(toastsProvider).show(s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
}

} // namespace quorel
