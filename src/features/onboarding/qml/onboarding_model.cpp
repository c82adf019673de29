/*
 * Drives the setup pages from three sources: the typed fields, the username field's verdict and
 * the signed-in session. Two flags choose the page, and each is set only when its request
 * succeeds. Requests go through run(), the photo in a lane of its own so that it does not hold up
 * the pages. Saved profiles are handed to the session notifier, whose change signal refreshes the
 * properties derived from the session.
 */
#include "features/onboarding/qml/onboarding_model.h"

#include "account/session_notifier.h"
#include "base/log.h"
#include "base/ordered_json.h"
#include "chat/api/account_api.h"
#include "features/onboarding/qml/profile_photo.h"
#include "features/onboarding/qml/save_username.h"
#include "kit/file_picker.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "net/api_client.h"
#include "net/api_error.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace quorel {

OnboardingModel::OnboardingModel(QObject* parent)
    : ScreenModel(parent)
{
  connect(&usernameField_, &UsernameFieldModel::reported, this, [this](const QString&, bool ok) {
    usernameOk_ = ok;
    emit changed();
  });
}

OnboardingModel::~OnboardingModel() = default;

void OnboardingModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  usernameField_.attach(scope);
  // The field must be attached before its text is read. A name already filled in counts as
  // acceptable until the field reports otherwise.
  usernameOk_ = !usernameField_.text().isEmpty();
  connect(&scope.read(sessionProvider), &SessionNotifier::changed, this, &OnboardingModel::changed);
  emit changed();
}

OnboardingModel::Page OnboardingModel::page() const
{
  // done_ is tested first because namePage_ is still true once the name has been saved.
  return done_ ? WelcomePage : namePage_ ? NamePage : UsernamePage;
}

void OnboardingModel::setFirst(const QString& first)
{
  // Without this check, a text field bound both ways would trigger a needless update for its own
  // value.
  if (first_ == first)
    return;
  first_ = first;
  emit changed();
}

void OnboardingModel::setLast(const QString& last)
{
  if (last_ == last)
    return;
  last_ = last;
  emit changed();
}

const Session* OnboardingModel::session() const
{
  const SessionNotifier* session = scope_.read(sessionProvider);
  // The pointer leads into the notifier's own session, so use it at once and do not keep it across
  // a session change.
  return session && session->session() ? &*session->session() : nullptr;
}

QString OnboardingModel::avatarUrl() const
{
  const Session* session = this->session();
  if (!session)
    return {};
  const Session& s = *session;
  return s.absolute(s.profile.avatarUrl);
}

QString OnboardingModel::displayName() const
{
  const Session* session = this->session();
  if (!session)
    return first_.trimmed();
  const Profile& p = session->profile;
  // The outer trim removes the joining space when one part is empty: "Ada" with no last name gives
  // "Ada", not "Ada ".
  return p.displayName.isEmpty() ? (first_.trimmed() + u' ' + last_.trimmed()).trimmed()
                                 : p.displayName;
}

qint64 OnboardingModel::userId() const
{
  const Session* session = this->session();
  return session ? session->profile.id : 0;
}

QString OnboardingModel::welcomeTitle() const
{
  const Language* language = scope_.read(languageProvider);
  if (!language)
    return {};
  QString name;
  // The saved profile's name comes first; the typed one fills in while the profile has none.
  if (const Session* session = this->session())
    name = session->profile.firstName;
  if (name.isEmpty())
    name = first_.trimmed();
  // A Latin name isolated, so that the Persian sentence keeps its direction.
  const QString isolated = QChar(0x2068) + name + QChar(0x2069);
  return language->s().t(u"Welcome, "_s + name + u"!"_s, isolated + u"، خوش آمدید!"_s);
}

void OnboardingModel::toastFailure(const QString& en, const QString& fa)
{
  Scope* scope = scope_.get();
  if (scope)
    scope->read(toastsProvider).show(scope->read(languageProvider).s().t(en, fa));
}

// ---- the username ----

void OnboardingModel::saveUsername()
{
  Scope* scope = scope_.get();
  // Repeats the button's condition, because QML can call this method directly, and a second call
  // while busy must not start another request.
  if (!scope || busy() || !usernameOk_)
    return;
  const QString name = usernameField_.text().trimmed();
  // The suggested name kept as it is is not sent again.
  run([scope, name,
       owner = QPointer<QObject>(this)] { return quorel::saveUsername(*scope, name, owner); },
      [this](bool saved) { namePage_ = saved; });
}

void OnboardingModel::backToUsername()
{
  // The typed first and last name are kept, so coming forward again finds them filled in.
  namePage_ = false;
  emit changed();
}

// ---- the name ----

void OnboardingModel::save()
{
  AccountApi* account = scope_.read(accountApiProvider);
  if (!account || busy() || first_.trimmed().isEmpty())
    return;
  // The last name is optional and is sent even when empty; the first name was checked above.
  OrderedJson fields = OrderedJson::object()
                           .insert(u"first_name"_s, first_.trimmed())
                           .insert(u"last_name"_s, last_.trimmed());
  run([account, fields] { return account->updateProfile(fields); },
      [this](const Profile& profile) {
        done_ = true;
        emit changed();
        // The scope is read again here, since the notifier may no longer be available when the
        // answer arrives.
        if (SessionNotifier* session = scope_.read(sessionProvider))
          session->updateProfile(profile);
      },
      {.failed = [this](const std::exception&) {
        // done_ stays false, so the name page remains with its input and the user can try again.
        toastFailure(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
      }});
}

void OnboardingModel::start()
{
  if (Scope* scope = scope_.get())
    appGo(*scope, u"/"_s);
}

// ---- the photo ----

namespace {

// A free coroutine with a guarded pointer: the picker can stay open longer than the model lives,
// and the choice is then dropped. Cancelling returns no file and changes nothing.
QCoro::Task<> choosePhoto(QPointer<OnboardingModel> model, FilePicker* picker)
{
  auto picking = picker->pickImageFile();
  const std::optional<QUrl> file = co_await picking;
  if (model && file)
    model->setPhoto(*file);
}

} // namespace

void OnboardingModel::pickPhoto()
{
  if (FilePicker* picker = scope_.read(filePickerProvider))
    choosePhoto(QPointer<OnboardingModel>(this), picker);
}

void OnboardingModel::setPhoto(const QUrl& file)
{
  AccountApi* account = scope_.read(accountApiProvider);
  if (!account || !file.isLocalFile())
    return;
  const std::optional<HttpRequest> upload = avatarUpload(file.toLocalFile());
  // No request could be built from the file, so nothing is sent and uploading_ is never set.
  if (!upload) {
    toastFailure(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
    return;
  }
  // Success, failure and cancellation each have to reset this flag, otherwise the page would show
  // an upload that has ended.
  uploading_ = true;
  run([account, form = *upload] { return account->uploadAvatar(form); },
      [this](const Profile& profile) {
        uploading_ = false;
        if (SessionNotifier* session = scope_.read(sessionProvider))
          session->updateProfile(profile);
      },
      {.busy = false,
       .failed =
           [this](const std::exception& failure) {
             // An ApiError gives the log a fuller description; the user sees the same general
             // message for any failure.
             const auto* e = dynamic_cast<const ApiError*>(&failure);
             logFailure(u"profile photo upload failed: ",
                        e ? e->describe() : QString::fromUtf8(failure.what()));
             uploading_ = false;
             toastFailure(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
           },
       .cancelled = [this] { uploading_ = false; },
       .lane = kPhotoLane});
}

} // namespace quorel
