#pragma once

// The contact card of a message that shares a contact: the contact's fields, the name the card
// shows, the entries of its options menu, and the account the number belongs to.
//
//   const ContactFields c = ContactFields::fromJson(meta.contact.value_or(QJsonObject()));
//   std::shared_ptr<AccountByPhone> found = scope.read(accountByPhoneProvider, c.phone);
//   connect(found.get(), &AccountByPhone::changed, ...);   // found->account()
//   contactShownName(c, found->account());                 // "Ali Rezaei", "Mina", "+98912..."
//
// The number is looked up once while any card for it holds the lookup, and again once every
// card for it has let go and one comes back.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace quorel {

class ChatRepository;
class S;
struct UserRecord;

namespace chat {

/// The meta's `contact`: each text trimmed, missing or of another type counting as empty.
struct ContactFields
{
  QString first;
  QString last;
  QString phone;

  /// First and last name joined by one blank, empty parts left out.
  QString name() const;

  static ContactFields fromJson(const QJsonObject& contact);
};

/// The account a number belongs to, as the user search returned it.
struct ContactAccount
{
  qint64 id = 0;
  QString displayName;
  /// As the server sent it (possibly relative to the server).
  QString avatarUrl;

  static ContactAccount fromRecord(const UserRecord& user);
};

/// The name the card shows: the contact's name; without one, the account's display name; with
/// neither (or no account), the number.
QString contactShownName(const ContactFields& contact,
                         const std::optional<ContactAccount>& account);

/// The entries of the card's options menu, in order.
enum class ContactMenuEntry
{
  Profile,
  Message,
  Add,
  Copy,
};

/// Profile and Message only with an account; Add and Copy always.
QList<ContactMenuEntry> contactMenu(bool hasAccount);
/// The entry's id ("profile", "message", "add", "copy"), label and icon.
QString contactMenuId(ContactMenuEntry entry);
QString contactMenuLabel(ContactMenuEntry entry, const S& s);
QString contactMenuIcon(ContactMenuEntry entry);

/// Adds `phone` to the account's contacts on the server under `name` (POST /contacts; the
/// repository owns the request, so it goes on when the card does not). True when the server
/// took it; false when it refused or could not be reached, and signed out (nothing is sent).
QCoro::Task<bool> addToContacts(QPointer<ChatRepository> repo, QString phone, QString name);
/// The toast after adding: "Added to your contacts" only when the server took the number.
QString addedText(bool added, const S& s);

/// Opens the direct chat with `userId` (ChatRepository::openDirect) and answers its location,
/// "/rooms/<id>". Throws when that fails, and RepositoryDisposed without a repository.
QCoro::Task<QString> directChatLocation(QPointer<ChatRepository> repo, qint64 userId);

} // namespace chat

/// The account of one phone number: the first user the account's user search finds for it
/// (the signed-in user left out), or none — also signed out, for an empty number, when the
/// search finds nobody and when it fails. Asked once, when made.
class AccountByPhone : public QObject
{
  Q_OBJECT
public:
  AccountByPhone(ChatRepository* repo, QString phone);
  ~AccountByPhone() override;

  const QString& phone() const { return phone_; }
  /// The lookup is over (whatever it found); false while it is out.
  bool answered() const { return answered_; }
  const std::optional<chat::ContactAccount>& account() const { return account_; }

signals:
  /// The lookup answered.
  void changed();

private:
  QCoro::Task<> lookUp();

  QPointer<ChatRepository> repo_;
  QString phone_;
  bool answered_ = false;
  std::optional<chat::ContactAccount> account_;
};

/// One lookup per number while someone holds it; rebuilt with the repository.
extern const FamilyProvider<AccountByPhone, QString> accountByPhoneProvider;

} // namespace quorel
