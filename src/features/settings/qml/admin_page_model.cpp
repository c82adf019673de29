/*
 * Loads the server's settings on attach and sends edits back, for two pages. The first page holds
 * the whole record in settings_: its getters read from there, an edit is written there before the
 * request goes out, and a failed request undoes it. Its edits are ignored until the load has
 * filled the record. The SMS page keeps separate fields instead, changes them locally and sends
 * them together on save(), one save at a time.
 */
#include "features/settings/qml/admin_page_model.h"

#include "account/session_notifier.h"
#include "base/ordered_json.h"
#include "chat/api/admin_api.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "net/api_error.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Each switch and the link have a lane of their own, so a change of one never drops the
// answer to another.
constexpr int kAdminLoadLane = 0;
constexpr int kAdminPushLane = 1;
constexpr int kAdminExploreLane = 2;
constexpr int kAdminLinkLane = 3;

// The header's internalPush() and exploreClassic() spell out the same two keys, so a renamed key
// has to change there too, or toggle() would write one member while the property reads another.
const QString kInternalPush = u"internal_push_channel"_s;
const QString kExploreClassic = u"explore_classic"_s;
const QString kIosUrl = u"ios_app_url"_s;

/// A member as text: "" when absent or of another type.
QString settingText(const QJsonObject& settings, const QString& key)
{
  const QJsonValue value = settings.value(key);
  return value.isString() ? value.toString() : QString();
}

// Without the toast service or the language strings the message is dropped, so callers need not
// check for either.
void showToast(const ScopeLink& scope, const S* s, const QString& en, const QString& fa)
{
  if (Toasts* toasts = scope.read(toastsProvider); toasts && s)
    toasts->show(s->t(en, fa));
}

} // namespace

AdminPageModel::AdminPageModel(QObject* parent)
    : ScreenModel(parent)
{}

void AdminPageModel::attach(Scope& scope)
{
  // The base attach goes first because scope_ is read right after it.
  ScreenModel::attach(scope);
  AdminApi* admin = scope_.read(adminApiProvider);
  if (!admin)
    return;
  run([admin, owner = QPointer<QObject>(this)] { return admin->settings(owner); },
      [this](const QJsonObject& settings) {
        settings_ = settings;
        loaded_ = true;
      },
      {.busy = false, .failed = [](const std::exception&) {}, .lane = kAdminLoadLane});
}

// An absent key or a value that is not a JSON boolean counts as off: the number 1 and the text
// "true" both give false.
bool AdminPageModel::flag(const QString& key) const
{
  return settings_.value(key).toBool(false);
}

QString AdminPageModel::iosUrl() const
{
  return settingText(settings_, kIosUrl);
}

void AdminPageModel::toast(const QString& en, const QString& fa)
{
  showToast(scope_, language(), en, fa);
}

void AdminPageModel::toggle(const QString& key, bool on)
{
  const bool explore = key == kExploreClassic;
  if (!explore && key != kInternalPush)
    return;
  // The load's answer replaces settings_ as a whole, so an edit made before it would be
  // overwritten; hence the wait for loaded_.
  AdminApi* admin = scope_.read(adminApiProvider);
  if (!admin || !loaded_)
    return;
  // The new value goes in ahead of the request and its negation goes in on failure: toggle(key,
  // true) stores true at once, and a refusal stores false again.
  settings_.insert(key, on);
  emit changed();
  // The explore tab reads the server's information: after the grid's switch it is read again,
  // whether the change went through or not.
  QPointer<SessionNotifier> session = explore ? scope_.read(sessionProvider) : nullptr;
  run(
      [admin, key, on, session, owner = QPointer<QObject>(this)]() -> QCoro::Task<> {
        // C++ allows no co_await inside a catch block, so the exception is parked here while the
        // refresh below runs.
        std::exception_ptr failure;
        try {
          co_await admin->setSetting(key, on, owner);
        } catch (...) {
          failure = std::current_exception();
        }
        // The session is held by QPointer and may be gone after the first await; the refresh is
        // then skipped.
        if (session)
          co_await session->refreshInfo();
        // Thrown again only after the refresh, so that run() still sees the failure and the switch
        // moves back.
        if (failure)
          std::rethrow_exception(failure);
      },
      [] {},
      {.busy = false,
       .failed = [this, key, on](const std::exception&) { settings_.insert(key, !on); },
       .lane = explore ? kAdminExploreLane : kAdminPushLane});
}

void AdminPageModel::setIosUrl(const QString& text)
{
  AdminApi* admin = scope_.read(adminApiProvider);
  if (!admin || !loaded_)
    return;
  // Taken before the insert below; read afterwards, it would already be the new link and there
  // would be nothing to go back to.
  const QString previous = iosUrl();
  const QString link = text.trimmed();
  settings_.insert(kIosUrl, link);
  emit changed();
  run([admin, link,
       owner = QPointer<QObject>(this)] { return admin->setSetting(kIosUrl, link, owner); },
      [] {},
      {.busy = false,
       .failed =
           [this, previous](const std::exception&) {
             settings_.insert(kIosUrl, previous);
             toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
           },
       .lane = kAdminLinkLane});
}

// ---- SMS ----

SmsSettingsModel::SmsSettingsModel(QObject* parent)
    : ScreenModel(parent)
{}

void SmsSettingsModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  AdminApi* admin = scope_.read(adminApiProvider);
  if (!admin)
    return;
  run([admin, owner = QPointer<QObject>(this)] { return admin->settings(owner); },
      [this](const QJsonObject& settings) {
        fromNumber_ = settingText(settings, u"sms_from_number"_s);
        patternCode_ = settingText(settings, u"sms_pattern_code"_s);
        tokenSet_ = settings.value(u"sms_ippanel_token_set"_s).toBool(false);
        loaded_ = true;
      },
      {.busy = false, .failed = [](const std::exception&) {}, .lane = kAdminLoadLane});
}

void SmsSettingsModel::setToken(const QString& token)
{
  if (token == token_)
    return;
  token_ = token;
  emit changed();
}

// The field keeps the text as typed; trimming waits for save().
void SmsSettingsModel::setFromNumber(const QString& number)
{
  if (number == fromNumber_)
    return;
  fromNumber_ = number;
  emit changed();
}

void SmsSettingsModel::setPatternCode(const QString& code)
{
  if (code == patternCode_)
    return;
  patternCode_ = code;
  emit changed();
}

void SmsSettingsModel::toast(const QString& en, const QString& fa)
{
  showToast(scope_, language(), en, fa);
}

void SmsSettingsModel::save()
{
  AdminApi* admin = scope_.read(adminApiProvider);
  if (!admin || busy())
    return;
  // Captured for the answer, because token_ may have been edited while the request ran. A key of
  // spaces alone trims to "".
  const QString token = token_.trimmed();
  OrderedJson body = OrderedJson::object()
                         .insert("sms_ippanel_token", token)
                         .insert("sms_from_number", fromNumber_.trimmed())
                         .insert("sms_pattern_code", patternCode_.trimmed());
  run([admin, body = std::move(body),
       owner = QPointer<QObject>(this)] { return admin->setSettings(body, owner); },
      [this, token] {
        // An empty key says nothing new about the stored one, so tokenSet_ keeps its value then;
        // once true, saving does not turn it false.
        if (!token.isEmpty())
          tokenSet_ = true;
        token_.clear();
        toast(u"Saved"_s, u"ذخیره شد"_s);
      },
      {.failed = [this](const std::exception&) {
        toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
      }});
}

} // namespace quorel
