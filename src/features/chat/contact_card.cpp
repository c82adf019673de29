/*
 * Turns a shared contact's JSON into the name and menu of its card, and finds the account behind
 * its number. AccountByPhone starts its search while being constructed and emits changed when the
 * search ends; contactShownName can then be asked again with the account found. Adding a contact
 * and opening a direct chat are separate coroutines that take the repository as a QPointer and
 * check it before sending anything.
 */
#include "features/chat/contact_card.h"

#include "chat/api/users_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "l10n/s.h"
#include "net/api_error.h"

#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace quorel {

namespace chat {

namespace {

QString trimmedText(const QJsonObject& o, QLatin1StringView key)
{
  // A number such as 912 given as JSON number counts as empty; " Ali " becomes "Ali".
  const QJsonValue v = o.value(key);
  return v.isString() ? v.toString().trimmed() : QString();
}

} // namespace

QString ContactFields::name() const
{
  QStringList parts;
  if (!first.isEmpty())
    parts << first;
  if (!last.isEmpty())
    parts << last;
  // Joining only the filled parts leaves no stray blank: first "Ali" with an empty last gives
  // "Ali".
  return parts.join(u' ');
}

ContactFields ContactFields::fromJson(const QJsonObject& contact)
{
  return {.first = trimmedText(contact, "first_name"_L1),
          .last = trimmedText(contact, "last_name"_L1),
          .phone = trimmedText(contact, "phone_number"_L1)};
}

ContactAccount ContactAccount::fromRecord(const UserRecord& user)
{
  // A display name of another type stays empty, which makes contactShownName move on to the phone
  // number.
  const QJsonValue name = user.record.value("display_name"_L1);
  const QJsonValue avatar = user.record.value("avatar_url"_L1);
  return {.id = user.id,
          .displayName = name.isString() ? name.toString() : QString(),
          .avatarUrl = avatar.isString() ? avatar.toString() : QString()};
}

QString contactShownName(const ContactFields& contact, const std::optional<ContactAccount>& account)
{
  // fromJson has trimmed both parts, so a name of blanks only is empty here and falls through to
  // the account.
  const QString name = contact.name();
  if (!name.isEmpty())
    return name;
  if (account && !account->displayName.isEmpty())
    return account->displayName;
  return contact.phone;
}

QList<ContactMenuEntry> contactMenu(bool hasAccount)
{
  if (hasAccount)
    return {ContactMenuEntry::Profile, ContactMenuEntry::Message, ContactMenuEntry::Add,
            ContactMenuEntry::Copy};
  return {ContactMenuEntry::Add, ContactMenuEntry::Copy};
}

QString contactMenuId(ContactMenuEntry entry)
{
  // There is no default case, so a compiler that checks enum switches can warn when a new entry is
  // not handled. The return below serves values outside the enum.
  switch (entry) {
  case ContactMenuEntry::Profile:
    return u"profile"_s;
  case ContactMenuEntry::Message:
    return u"message"_s;
  case ContactMenuEntry::Add:
    return u"add"_s;
  case ContactMenuEntry::Copy:
    return u"copy"_s;
  }
  return {};
}

QString contactMenuLabel(ContactMenuEntry entry, const S& s)
{
  switch (entry) {
  case ContactMenuEntry::Profile:
    return s.t(u"View profile"_s, u"مشاهده‌ی پروفایل"_s);
  case ContactMenuEntry::Message:
    return s.t(u"Message"_s, u"پیام"_s);
  case ContactMenuEntry::Add:
    return s.t(u"Add contact"_s, u"افزودن مخاطب"_s);
  case ContactMenuEntry::Copy:
    return s.t(u"Copy number"_s, u"کپی شماره"_s);
  }
  return {};
}

QString contactMenuIcon(ContactMenuEntry entry)
{
  switch (entry) {
  case ContactMenuEntry::Profile:
    return u"account_circle"_s;
  case ContactMenuEntry::Message:
    return u"chat_bubble"_s;
  case ContactMenuEntry::Add:
    return u"person_add"_s;
  case ContactMenuEntry::Copy:
    return u"content_copy"_s;
  }
  return {};
}

// The parameters are taken by value so that the coroutine frame owns them; references could dangle
// once the caller has returned and the request is still out.
QCoro::Task<bool> addToContacts(QPointer<ChatRepository> repo, QString phone, QString name)
{
  if (!repo)
    co_return false;
  try {
    // Only an ApiError becomes false; an exception of another type leaves through the task to
    // whoever awaits it.
    co_await UsersApi(repo->api()).addContact(phone, name, repo);
  } catch (const ApiError&) {
    co_return false;
  }
  co_return true;
}

QString addedText(bool added, const S& s)
{
  return added ? s.t(u"Added to your contacts"_s, u"به مخاطبین شما اضافه شد"_s)
               : s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
}

QCoro::Task<QString> directChatLocation(QPointer<ChatRepository> repo, qint64 userId)
{
  // Thrown inside the coroutine, so it reaches the caller when the task is awaited, not at the
  // call itself.
  if (!repo)
    throw RepositoryDisposed();
  const qint64 room = co_await repo->openDirect(userId);
  co_return u"/rooms/"_s + QString::number(room);
}

} // namespace chat

AccountByPhone::AccountByPhone(ChatRepository* repo, QString phone)
    : repo_(repo)
    , phone_(std::move(phone))
{
  // Answered at once and without changed, as nobody can be connected during construction. Holders
  // therefore have to read answered() first and not rely on the signal alone.
  if (!repo_ || phone_.isEmpty()) {
    answered_ = true;
    return;
  }
  // The returned task is dropped on purpose: a QCoro task starts running when called and goes on
  // without being awaited.
  lookUp();
}

AccountByPhone::~AccountByPhone() = default;

QCoro::Task<> AccountByPhone::lookUp()
{
  // The object may be destroyed during the wait. The result is kept in a local and no member is
  // touched after the wait until self has been checked.
  QPointer<AccountByPhone> self(this);
  std::optional<chat::ContactAccount> found;
  try {
    // The lookup owns its request: it ends with the last card that watched the number.
    const QList<UserRecord> users =
        co_await UsersApi(repo_->api()).searchUsers(phone_, repo_->myId(), this);
    if (!users.isEmpty())
      found = chat::ContactAccount::fromRecord(users.first());
  } catch (const ApiError&) {
    // Not found, as far as the card is concerned.
  } catch (const std::exception&) {
  }
  // Failures arrive here too, with found still empty, so the lookup counts as answered and the
  // card does not wait forever.
  if (!self)
    co_return;
  answered_ = true;
  account_ = found;
  // Comes last: both members are set before a slot reads them, and nothing of the object is used
  // after a slot has run.
  emit changed();
}

const FamilyProvider<AccountByPhone, QString> accountByPhoneProvider{
    [](Scope& scope, const QString& phone) {
      return std::make_unique<AccountByPhone>(scope.read(repositoryProvider).get(), phone);
    },
    "accountByPhone"};

} // namespace quorel
