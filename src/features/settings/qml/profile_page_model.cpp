/*
 * Backs the profile page: text fields seeded from the session's profile, personal details loaded
 * on their own, and a photo that is picked, previewed and then sent. Profiles the server returns
 * go into the session notifier, whose change signal brings the page up to date. Personal details
 * are kept twice, as edited and as last saved. When the session is gone the page asks to be
 * closed.
 */
#include "features/settings/qml/profile_page_model.h"

#include "account/session_notifier.h"
#include "base/log.h"
#include "chat/api/account_api.h"
#include "features/settings/account_rules.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "media/pick_image.h"
#include "net/api_error.h"

#include <QFile>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// An ApiError has its own description; the pointer cast gives null for other exceptions, which
// fall back to what().
QString describe(const std::exception& e)
{
  const auto* api = dynamic_cast<const ApiError*>(&e);
  return api ? api->describe() : QString::fromUtf8(e.what());
}

/// The bytes of a picked picture: those it holds, else its file's; none when unreadable.
std::optional<QByteArray> pictureBytes(const Upload& picture)
{
  if (picture.bytes)
    return picture.bytes;
  if (!picture.path)
    return std::nullopt;
  QFile file(*picture.path);
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  return file.readAll();
}

} // namespace

ProfilePageModel::ProfilePageModel(QObject* parent)
    : ScreenModel(parent)
{}

ProfilePageModel::~ProfilePageModel() = default;

void ProfilePageModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(sessionProvider), &SessionNotifier::changed, this,
          &ProfilePageModel::sessionChanged);
  connect(&scope.read(languageProvider), &Language::changed, this, &ProfilePageModel::changed);
  // The fields start from the profile as it is now, once.
  if (const std::optional<Profile> me = current(); me && !seeded_) {
    // Set once, so attaching again does not overwrite what the user has typed.
    seeded_ = true;
    first_ = settings::firstNameOf(*me);
    last_ = me->lastName;
    email_ = me->email;
    bio_ = me->bio;
  }
  emit changed();
  if (!current()) {
    emit closed();
    return;
  }
  loadPersonal();
}

// The text fields are not seeded again here: a profile update, such as the one after a new photo,
// leaves unsaved typing alone.
void ProfilePageModel::sessionChanged()
{
  if (!current()) {
    supersede();
    emit closed();
    return;
  }
  emit changed();
}

std::optional<Profile> ProfilePageModel::current() const
{
  const SessionNotifier* session = scope_.read(sessionProvider);
  if (!session || !session->session())
    return std::nullopt;
  return session->session()->profile;
}

// Stopping at an equal value also ends the echo when a bound text field writes back the value it
// has just been given.
void ProfilePageModel::setText(QString& field, const QString& value)
{
  if (field == value)
    return;
  field = value;
  emit changed();
}

QString ProfilePageModel::displayName() const
{
  const std::optional<Profile> me = current();
  return me ? me->displayName : QString();
}

QString ProfilePageModel::avatarUrl() const
{
  // An empty address is caught before absolute(), so a profile without a photo gives an empty
  // string.
  const SessionNotifier* session = scope_.read(sessionProvider);
  if (!session || !session->session() || session->session()->profile.avatarUrl.isEmpty())
    return {};
  return session->session()->absolute(session->session()->profile.avatarUrl);
}

bool ProfilePageModel::hasPhoto() const
{
  const std::optional<Profile> me = current();
  return me && !me->avatarUrl.isEmpty();
}

QString ProfilePageModel::contactLine() const
{
  const std::optional<Profile> me = current();
  return me ? settings::contactLine(*me) : QString();
}

QString ProfilePageModel::usernameTitle() const
{
  const std::optional<Profile> me = current();
  const S* s = language();
  return me && s ? settings::contactRowTitle(me->username, u"@"_s, *s) : QString();
}

QString ProfilePageModel::phoneTitle() const
{
  const std::optional<Profile> me = current();
  const S* s = language();
  return me && s ? settings::contactRowTitle(me->phone, {}, *s) : QString();
}

// Numbers are shown as text, so a stored 180 gives "180". A missing key, null, a boolean, or
// details not yet loaded give an empty string.
QString ProfilePageModel::personalText(const QString& key) const
{
  if (!edited_)
    return {};
  const QJsonValue v = edited_->value(key);
  if (v.isString())
    return v.toString();
  return v.isDouble() ? QString::number(v.toDouble()) : QString();
}

// Compares with the session's profile, not with the texts first seeded, so it turns false by
// itself once the session holds what was typed.
bool ProfilePageModel::profileChanged() const
{
  const std::optional<Profile> me = current();
  return me && settings::profileChanged(settings::profileValues(first_, last_, email_, bio_), *me);
}

QStringList ProfilePageModel::photoMenu() const
{
  return hasPhoto() ? QStringList{u"edit"_s, u"remove"_s} : QStringList{u"edit"_s};
}

void ProfilePageModel::toast(const QString& en, const QString& fa)
{
  const S* s = language();
  if (Toasts* toasts = scope_.read(toastsProvider); toasts && s)
    toasts->show(s->t(en, fa));
}

void ProfilePageModel::loadPersonal()
{
  AccountApi* account = scope_.read(accountApiProvider);
  if (!account)
    return;
  run([account, owner = QPointer<QObject>(this)] { return account->personal(owner); },
      [this](const QJsonObject& details) {
        // Both copies start from the same answer; from here on edits touch only edited_.
        edited_ = details;
        saved_ = details;
      },
      {.busy = false,
       // The rows stay off: nothing of the details can be edited or sent.
       .failed = [](const std::exception& e) { logFailure(u"personal details: "_s, describe(e)); },
       .lane = kPersonalLane});
}

void ProfilePageModel::setPersonalText(const QString& key, const QString& value)
{
  // Until the details have arrived there is nothing to edit, and the call is dropped.
  if (!edited_ || edited_->value(key) == QJsonValue(value))
    return;
  edited_->insert(key, value);
  emit changed();
}

void ProfilePageModel::submit()
{
  if (canSave())
    save();
}

// Sends up to two requests in order, the profile and then the personal details, each only if it
// changed. The coroutine works on copies taken here, so typing during the save does not alter what
// is sent.
void ProfilePageModel::save()
{
  Scope* scope = scope_.get();
  AccountApi* account = scope_.read(accountApiProvider);
  const std::optional<Profile> me = current();
  if (!scope || !account || !me || saving())
    return;
  const settings::ProfileValues values = settings::profileValues(first_, last_, email_, bio_);
  // Checked on the values that would be sent, and before either request starts.
  if (values.firstName.isEmpty()) {
    toast(u"First name cannot be empty"_s, u"نام نمی‌تواند خالی باشد"_s);
    return;
  }
  std::optional<OrderedJson> body;
  if (settings::profileChanged(values, *me))
    body = values.body();
  std::optional<QJsonObject> details;
  if (personalChanged())
    details = edited_;
  run(
      [scope = QPointer<Scope>(scope), account, body, details,
       owner = QPointer<QObject>(this)]() -> QCoro::Task<> {
        if (body) {
          auto patching = account->updateProfile(*body, owner.data());
          // A failure throws out of the coroutine here, so the details are not sent after a failed
          // profile save.
          const Profile saved = co_await std::move(patching);
          // The new profile is the session's even when the details fail below.
          if (scope && scope->isLive())
            scope->read(sessionProvider).updateProfile(saved);
        }
        if (!details)
          co_return;
        // After a wait the account's client is read again: the window may have gone, and the
        // page with it.
        if (body && (!owner || !scope || !scope->isLive()))
          co_return;
        // Without a profile request nothing has been awaited yet, and the account captured at the
        // start still serves.
        AccountApi& now = body ? scope->read(accountApiProvider) : *account;
        auto putting = now.setPersonal(*details, owner.data());
        co_await std::move(putting);
      },
      [this, details] {
        // Takes the details that were sent, not edited_ as it is now, so text typed during the
        // save still differs from saved_.
        if (details)
          saved_ = details;
        toast(u"Saved"_s, u"ذخیره شد"_s);
      },
      {.failed = [this](const std::exception& e) {
        // The typed texts and saved_ stay as they are. If the profile went through and the details
        // failed, and the session now matches the fields, the next save sends only the details.
        logFailure(u"profile save: "_s, describe(e));
        const auto* api = dynamic_cast<const ApiError*>(&e);
        if (api && api->code() == u"invalid_email")
          toast(u"This email address is not right"_s, u"نشانی ایمیل درست نیست"_s);
        else
          toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
      }});
}

void ProfilePageModel::editPhoto()
{
  // A picture waiting in the preview must be confirmed or cancelled before another can be picked.
  Scope* scope = scope_.get();
  if (!scope || pending_)
    return;
  run(
      [scope = QPointer<Scope>(scope)]() -> QCoro::Task<std::optional<Upload>> {
        if (!scope)
          co_return std::nullopt;
        auto picking = pickImage(*scope);
        co_return co_await std::move(picking);
      },
      [this](std::optional<Upload> picture) {
        // Dismissed, or a picture that does not decode: nothing changes.
        if (!picture)
          return;
        // The bytes are read into their own copy first, because the picture itself is moved away
        // below.
        std::optional<QByteArray> encoded = pictureBytes(*picture);
        if (!encoded) {
          logFailure(u"profile photo: "_s, u"the picked file cannot be read"_s);
          return;
        }
        showPreview(std::move(*picture), std::move(*encoded));
      },
      {.busy = false,
       .failed = [](const std::exception& e) { logFailure(u"profile photo: "_s, describe(e)); },
       .lane = kPhotoLane});
}

// The PNG of kPreviewWidth serves only the preview and as proof that the picture decodes; the
// picture as picked is what gets sent.
void ProfilePageModel::showPreview(Upload picture, QByteArray encoded)
{
  run([encoded = std::move(encoded)] { return toPng(encoded, kPreviewWidth); },
      [this, picture = std::move(picture)](const std::optional<QByteArray>& png) mutable {
        if (!png) {
          logFailure(u"profile photo: "_s, u"the picked picture does not decode"_s);
          return;
        }
        // Set only after decoding, together with its preview, so confirmPhoto has nothing to send
        // until there is something to show.
        pending_ = std::move(picture);
        pendingPreview_ = u"data:image/png;base64,"_s + QString::fromLatin1(png->toBase64());
        emit changed();
        emit photoPicked();
      },
      {.busy = false, .lane = kPhotoLane});
}

// Dropping the waiting picture also lets editPhoto open the picker again.
void ProfilePageModel::cancelPhoto()
{
  pending_.reset();
  pendingPreview_.clear();
  emit changed();
}

void ProfilePageModel::confirmPhoto()
{
  if (!pending_)
    return;
  std::optional<Upload> picture = std::move(pending_);
  // Moving from an optional leaves it engaged, so without this reset pending_ would still count as
  // set and editPhoto would refuse to run.
  pending_.reset();
  pendingPreview_.clear();
  sendPhoto(std::move(picture));
}

void ProfilePageModel::removePhoto()
{
  if (hasPhoto())
    sendPhoto(std::nullopt);
}

// A picture replaces the avatar and nullopt, as removePhoto passes, takes it away. The success
// callback is empty because the page follows the session's change signal. Picking, previewing and
// sending share one lane, so a newer step supersedes an older one.
void ProfilePageModel::sendPhoto(std::optional<Upload> picture)
{
  Scope* scope = scope_.get();
  AccountApi* account = scope_.read(accountApiProvider);
  if (!scope || !account)
    return;
  run(
      [scope = QPointer<Scope>(scope), account, picture = std::move(picture),
       owner = QPointer<QObject>(this)]() -> QCoro::Task<> {
        auto sending = account->setAvatar(picture, owner.data());
        const Profile updated = co_await std::move(sending);
        // The scope may have gone during the wait, so it is checked again before the session is
        // touched.
        if (scope && scope->isLive())
          scope->read(sessionProvider).updateProfile(updated);
      },
      [] {},
      {.busy = false,
       // The old photo stays; nothing is said.
       .failed = [](const std::exception& e) { logFailure(u"profile photo: "_s, describe(e)); },
       .lane = kPhotoLane});
}

} // namespace quorel
