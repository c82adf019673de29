/*
 * Backs the sheet that adds a contact or renames one. The setters store a field and emit the
 * shared changed signal. A typed username goes from checkUsername through a single-shot timer to
 * lookUp, whose answer fills person_ or usernameError_, and canSave reads the result. Lookups and
 * the country list run in separate lanes, so superseding one leaves the other alone. attach must
 * come first, since it creates the timer that starts a lookup.
 */
#include "features/contacts/qml/add_contact_model.h"

#include "account/session_notifier.h"
#include "chat/api/contacts_api.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "net/api_error.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QVariantList countryList(const QList<Country>& countries)
{
  QVariantList list;
  for (const Country& c : countries)
    list.append(QVariantMap{
        {u"code"_s, c.code}, {u"dial"_s, c.dial}, {u"name"_s, c.name}, {u"digits"_s, c.digits}});
  return list;
}

} // namespace

AddContactModel::AddContactModel(QObject* parent)
    : ScreenModel(parent)
    , countries_(countryList({Country{u"IR"_s, u"98"_s, u"Iran"_s, 10}}))
{}

AddContactModel::~AddContactModel() = default;

void AddContactModel::attach(Scope& scope)
{
  // The base class goes first: loadCountries below reads scope_, which this class does not set
  // itself.
  ScreenModel::attach(scope);
  timer_ = scope.read(clockProvider).createTimer();
  timer_->setSingleShot(true);
  // The name is taken from the field when the timer fires, not when it was started.
  connect(timer_.get(), &ClockTimer::timeout, this, [this] { lookUp(lookupName(usernameText_)); });
  // The timer runs on the window's clock: it goes before the clock does.
  connect(&scope, &Scope::disposing, this, [this] { timer_.reset(); });
  loadCountries();
}

void AddContactModel::loadCountries()
{
  // Without a session or a server address no request is made, and the entry seeded in the
  // constructor stays.
  SessionNotifier* session = scope_.read(sessionProvider);
  if (!session || !session->session() || session->session()->info.url.isEmpty())
    return;
  const ServerInfo info = session->session()->info;
  run([session, info] { return session->countries(info); },
      [this](const QList<Country>& countries) {
        // An empty answer keeps the list as it is, just as a failure does, so the sheet is never
        // left without a country.
        if (!countries.isEmpty())
          countries_ = countryList(countries);
      },
      {.busy = false, .failed = [](const std::exception&) {}, .lane = kCountriesLane});
}

void AddContactModel::setEditPhone(const QString& phone)
{
  if (phone == editPhone_)
    return;
  editPhone_ = phone;
  emit changed();
}

void AddContactModel::setName(const QString& name)
{
  if (name == name_)
    return;
  name_ = name;
  emit changed();
}

void AddContactModel::setPhone(const QString& phone)
{
  if (phone == phone_)
    return;
  phone_ = phone;
  emit changed();
}

void AddContactModel::setByUsername(bool byUsername)
{
  if (byUsername == byUsername_)
    return;
  byUsername_ = byUsername;
  emit changed();
}

bool AddContactModel::canSave() const
{
  if (busy())
    return false;
  // An edited contact already has its key, so neither a number nor a found person is required.
  if (editing())
    return true;
  return byUsername_ ? person_.has_value() : !phone_.isEmpty();
}

QString AddContactModel::lookupName(const QString& text)
{
  QString name = text.trimmed();
  // The first "@" goes wherever it stands, and only that one: " @ali " gives "ali", "@@ali" gives
  // "@ali".
  if (const qsizetype at = name.indexOf(u'@'); at >= 0)
    name.remove(at, 1);
  return name;
}

void AddContactModel::checkUsername(const QString& text)
{
  usernameText_ = text;
  // The pending timer and the running lookup are stopped before the results are cleared, so an
  // answer for the earlier text cannot fill them again.
  if (timer_)
    timer_->stop();
  supersede(kLookupLane);
  person_.reset();
  usernameError_.clear();
  emit changed();
  // The length is that of the cleaned name: "@al" counts 2 and starts nothing, "@ali" counts 3 and
  // starts the timer.
  if (lookupName(text).size() >= kLookupMinLength && timer_)
    timer_->start(kLookupDelayMs);
}

void AddContactModel::lookUp(const QString& name)
{
  ContactsApi* api = scope_.read(contactsApiProvider);
  if (!api)
    return;
  run([api, name, owner = QPointer<QObject>(this)] { return api->person(name, owner); },
      [this, name](const std::optional<QJsonObject>& person) {
        if (lookupName(usernameText_) != name)
          return;
        const S* s = language();
        // An answer without a person differs from a failed request: here the name exists but
        // belongs to something else, while the failure handler says that no one has it.
        if (!person) {
          usernameError_ = s ? s->t(u"This username is not a person's (a bot, channel or group)"_s,
                                    u"این نام کاربری مال یک شخص نیست (ربات، کانال یا گروه است)"_s)
                             : QString();
          return;
        }
        person_ = person;
        // The found display name fills only a blank field; a name the user has typed is kept.
        if (name_.trimmed().isEmpty())
          name_ = person->value(u"display_name").toString();
      },
      {.busy = false,
       .failed =
           [this, name](const std::exception&) {
             const S* s = language();
             if (lookupName(usernameText_) != name || !s)
               return;
             usernameError_ =
                 s->t(u"No one has this username"_s, u"کاربری با این نام کاربری پیدا نشد"_s);
           },
       .lane = kLookupLane});
}

void AddContactModel::toast(const QString& en, const QString& fa)
{
  const S* s = language();
  if (Toasts* toasts = scope_.read(toastsProvider); toasts && s)
    toasts->show(s->t(en, fa));
}

void AddContactModel::save()
{
  ContactsApi* api = scope_.read(contactsApiProvider);
  // canSave is checked here as well as in the button's binding, so a call while busy or without a
  // number or person sends nothing.
  if (!api || !canSave())
    return;
  // The getter is used rather than byUsername_, because editing overrides the switch: a contact
  // with a "user:" key is sent back with that key as its phone.
  const bool byName = byUsername();
  OrderedJson body = OrderedJson::object();
  if (byName)
    body.insert(u"username"_s, usernameText_.trimmed());
  else
    body.insert(u"phone"_s, editing() ? editPhone_ : phone_);
  body.insert(u"name"_s, name_.trimmed());
  run([api, body, owner = QPointer<QObject>(this)] { return api->save(body, owner); },
      [this] { emit saved(); }, {.failed = [this, byName](const std::exception& e) {
        const auto* api = dynamic_cast<const ApiError*>(&e);
        // Only a failed request says something; a reply of another shape goes unremarked.
        if (!api || !api->isHttpError())
          return;
        const int status = api->status();
        // The same status reads differently by the kind of key: 400 means a wrong kind of username
        // or an invalid number, and a 404 for a number falls through to the general message.
        if (byName && status == 404)
          toast(u"No one has this username"_s, u"کاربری با این نام کاربری پیدا نشد"_s);
        else if (byName && status == 400)
          toast(u"This username is not a person's (a bot, channel or group)"_s,
                u"این نام کاربری مال یک شخص نیست (ربات، کانال یا گروه است)"_s);
        else if (!byName && status == 400)
          toast(u"This mobile number is not valid"_s, u"این شماره موبایل درست نیست"_s);
        else
          toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
      }});
}

} // namespace quorel
