/*
 * Keeps the dialog's state in step with the text: setText resets the verdict, tests the name
 * locally and hands an acceptable one to the child field, whose reported signal comes back through
 * onReported. A good verdict opens create(), which posts the name and then either updates the
 * session profile and emits created, or records the failure. attach() must run before a name can
 * be checked, since it makes the field.
 */
#include "features/channel/qml/new_main_channel_model.h"

#include "account/session_notifier.h"
#include "chat/api/users_api.h"
#include "features/channel/channel_rules.h"
#include "features/onboarding/qml/username_field_model.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "net/api_error.h"

using namespace Qt::StringLiterals;

namespace quorel {

NewMainChannelModel::NewMainChannelModel(QObject* parent)
    : ScreenModel(parent)
{}

NewMainChannelModel::~NewMainChannelModel() = default;

void NewMainChannelModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // The availability check: a room-handle field checks every name and leaves no state after a
  // failed check.
  auto* field = new UsernameFieldModel(this);
  field->setRoomHandle(true);
  field->attach(scope);
  connect(field, &UsernameFieldModel::reported, this, &NewMainChannelModel::onReported);
  field_ = field;
}

void NewMainChannelModel::setText(const QString& text)
{
  // An unchanged text keeps its verdict, so writing the same value back costs no new check.
  if (text == text_)
    return;
  text_ = text;
  availability_ = Availability::unknown;
  error_ = Error::none;
  const QString name = channel::idOf(text);
  // An empty name counts as no error: it only clears the field's check.
  if (!name.isEmpty() && !channel::validId(name)) {
    error_ = Error::rule;
    // No request: the check waiting or running goes.
    if (field_)
      field_->edit(QString());
  } else if (field_) {
    // The same name again (only spaces or the "@" changed) is checked anew all the same.
    if (!name.isEmpty() && field_->text() == name)
      field_->recheck();
    else
      field_->edit(name);
  }
  emit changed();
}

void NewMainChannelModel::onReported(const QString& name, bool ok)
{
  // Only a verdict on the name in the field counts; "checking" and a failed check leave the
  // availability unknown.
  if (!field_ || name.isEmpty() || name != channel::idOf(text_))
    return;
  const QString state = field_->state();
  if (state.isEmpty() || state == u"checking")
    return;
  availability_ = ok ? Availability::yes : Availability::no;
  error_ = ok ? Error::none : Error::taken;
  emit changed();
}

QString NewMainChannelModel::errorText() const
{
  const S* s = language();
  if (!s)
    return {};
  switch (error_) {
  case Error::rule:
    return channel::ruleError(*s);
  case Error::taken:
    return channel::takenError(*s);
  case Error::none:
    break;
  }
  return {};
}

void NewMainChannelModel::create()
{
  Scope* scope = scope_.get();
  if (!scope || !canCreate())
    return;
  const QString name = channel::idOf(text_);
  UsersApi& users = scope->read(usersApiProvider);
  // The name is copied, so an edit made while the request runs changes neither the posted name nor
  // the one written to the profile.
  run([&users, name,
       owner = QPointer<QObject>(this)] { return users.createMyChannel(name, owner); },
      [this, name](const ChannelInfo& info) {
        if (Scope* s = scope_.get()) {
          SessionNotifier& session = s->read(sessionProvider);
          if (session.session()) {
            Profile profile = session.session()->profile;
            profile.username = name.toLower();
            session.updateProfile(profile);
          }
        }
        // The id travels as a double, the number type of QML; an absent one becomes an empty
        // value, which ensureMyChannel reads as 0 and treats as a failure.
        emit created({{u"roomId"_s, info.roomId ? QVariant(double(*info.roomId)) : QVariant()}});
      },
      {.busy = true, .keepBusy = true, .failed = [this](const std::exception& e) {
         const auto* api = dynamic_cast<const ApiError*>(&e);
         // The ID can be taken between the check and this request; the new verdict makes canCreate
         // false until another check succeeds.
         if (api && api->status() == 409) {
           availability_ = Availability::no;
           error_ = Error::taken;
           emit changed();
           return;
         }
         // Availability stays as it was, so the same name can be tried again once busy() is false.
         emit changed();
         if (Scope* s = scope_.get(); s && language())
           s->read(toastsProvider)
               .show(language()->t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
       }});
  // canCreate also depends on busy() but notifies through changed, so QML is told to read it again
  // after run() is called.
  emit changed();
}

} // namespace quorel
