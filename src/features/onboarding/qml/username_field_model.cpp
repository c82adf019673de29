/*
 * Keeps a username field's text, its verdict and the delayed server check in step. An edit is
 * filtered, drops the earlier check, sets a provisional state and starts the timer; the timeout
 * asks the server, and the reply becomes the new state through setState(), which informs both the
 * bindings and the form. A suggestion replaces the text and counts as available without a check of
 * its own.
 */
#include "features/onboarding/qml/username_field_model.h"

#include "account/session_notifier.h"
#include "base/log.h"
#include "chat/api/account_api.h"
#include "kit/toasts.h"
#include "kit/widget_rules.h"
#include "l10n/language.h"
#include "net/api_client.h"
#include "net/api_error.h"
#include "net/http_types.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace quorel {

UsernameFieldModel::UsernameFieldModel(QObject* parent)
    : ScreenModel(parent)
{}

UsernameFieldModel::~UsernameFieldModel() = default;

void UsernameFieldModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // timer_ is null before this and again once the scope is disposing, so edit(), recheck() and
  // dropCheck() test it before use.
  timer_ = scope.read(clockProvider).createTimer();
  timer_->setSingleShot(true);
  connect(timer_.get(), &ClockTimer::timeout, this, [this] { check(text_.trimmed()); });
  // The timer runs on the window's clock: it goes before the clock does.
  connect(&scope, &Scope::disposing, this, [this] { timer_.reset(); });
  // Assigned directly rather than through edit(), so no check starts, and changed is emitted but
  // not reported.
  text_ = filter(ownName());
  emit changed();
}

void UsernameFieldModel::setRoomHandle(bool roomHandle)
{
  if (roomHandle == roomHandle_)
    return;
  roomHandle_ = roomHandle;
  emit changed();
}

QString UsernameFieldModel::ownName() const
{
  if (roomHandle_)
    return {};
  const SessionNotifier* session = scope_.read(sessionProvider);
  return session && session->session() ? session->session()->profile.username : QString();
}

QString UsernameFieldModel::filter(const QString& text)
{
  return handleEdit({.text = text}).text;
}

bool UsernameFieldModel::ok() const
{
  const QString name = text_.trimmed();
  // An empty state is good enough for the own name alone: a new name waiting for its check has an
  // empty state too. For a room ownName() is empty, so nothing but "available" passes.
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
  if (state_ == u"checking")
    return s.t(u"Checking…"_s, u"در حال بررسی…"_s);
  // The empty state and a server reason not listed above end here and show no text.
  return {};
}

void UsernameFieldModel::setState(const QString& state)
{
  // Stored before the signals, because ok() and the bindings read it. Callers change text_ first,
  // since reported carries the text held at this moment.
  state_ = state;
  emit changed();
  emit reported(text_.trimmed(), ok());
}

void UsernameFieldModel::dropCheck()
{
  supersede(kCheckLane);
  if (timer_)
    timer_->stop();
}

QString UsernameFieldModel::edit(const QString& typed)
{
  const QString kept = filter(typed);
  // Typing "-" after "sara" filters back to "sara": the verdict and a check in progress stay
  // valid, and the caller still gets the text to show.
  if (kept == text_)
    return kept;
  text_ = kept;
  dropCheck();
  const QString name = kept.trimmed();
  if (name.isEmpty()) {
    setState(roomHandle_ ? QString() : u"empty"_s);
    return kept;
  }
  // Clears the verdict on the old text at once; an earlier "available" would otherwise keep ok()
  // true for the new name during the delay.
  setState(roomHandle_ ? u"checking"_s : QString());
  if (name != ownName() && timer_)
    timer_->start(kCheckDelayMs);
  return kept;
}

void UsernameFieldModel::recheck()
{
  if (text_.trimmed().isEmpty())
    return;
  // Calls in quick succession end in one check, as each drops the one before and restarts the
  // delay.
  dropCheck();
  setState(roomHandle_ ? u"checking"_s : QString());
  if (timer_)
    timer_->start(kCheckDelayMs);
}

void UsernameFieldModel::check(const QString& name)
{
  AccountApi* account = scope_.read(accountApiProvider);
  if (!account)
    return;
  // A newer text supersedes the check: its answer is dropped.
  run([account, name] { return account->checkHandle(name); },
      [this](const HandleCheck& reply) {
        setState(reply.available ? u"available"_s : reply.reason);
      },
      {.busy = false,
       .failed = [this](const std::exception&) { setState(roomHandle_ ? QString() : u"failed"_s); },
       .lane = kCheckLane});
}

void UsernameFieldModel::suggest()
{
  AccountApi* account = scope_.read(accountApiProvider);
  if (!account || suggesting())
    return;
  run([account] { return account->suggestUsername(); },
      [this](const QString& answer) {
        const QString suggested = filter(answer);
        // An answer with no allowed characters counts as a failure and leaves the field as it was.
        if (suggested.isEmpty()) {
          suggestionFailed();
          return;
        }
        // A check of the replaced text could otherwise come back later and overwrite the state set
        // below.
        dropCheck();
        text_ = suggested;
        setState(u"available"_s);
      },
      {.failed = [this](const std::exception& e) {
        const auto* api = dynamic_cast<const ApiError*>(&e);
        logFailure(u"username suggestion failed: ",
                   api ? api->describe() : QString::fromUtf8(e.what()));
        suggestionFailed();
      }});
}

void UsernameFieldModel::suggestionFailed()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  const S& s = scope->read(languageProvider).s();
  scope->read(toastsProvider).show(s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
}

} // namespace quorel
