#pragma once

// The contacts page's state: the server's contacts, the search text, and the rows built from
// them (contact_list.h) with the side index.
//
//   ContactsModel { id: contacts }                  // loads when the page is built
//   PillSearchField { onTextChanged: contacts.query = text }
//   ListView { model: contacts.rows }               // roles: see ContactRowsModel
//   Repeater { model: contacts.index }              // shown with two letters or more
//   contacts.headingRow("ژ")                        // where the letter's heading stands
//
// The list is kept while a reload runs; a failed load leaves an empty list. Deleting a contact
// reloads and says so; `invite()` copies the invitation and says so.

#include "base/keyed_list_model.h"
#include "base/screen_model.h"
#include "features/contacts/contact_list.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

/// The page's rows. Roles: kind ("quorel" heading, "letter" heading, "contact"), heading (the
/// heading's text), name (display name), phone (the contact's key), userId (0 without an
/// account), username, avatarUrl (absolute, "" when none), onQuorel (bool).
class ContactRowsModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by ContactsModel")

public:
  enum Role
  {
    KindRole = Qt::UserRole + 1,
    HeadingRole,
    NameRole,
    PhoneRole,
    UserIdRole,
    UsernameRole,
    AvatarUrlRole,
    OnQuorelRole
  };

  struct Row
  {
    QString key;
    QString kind;
    QString heading;
    QString name;
    QString phone;
    qint64 userId = 0;
    QString username;
    QString avatarUrl;
    bool onQuorel = false;
    bool operator==(const Row&) const = default;
  };

  explicit ContactRowsModel(QObject* parent = nullptr);
  void setRows(const QList<Row>& rows) { rows_.setRows(rows); }

private:
  KeyedRows<Row, QString> rows_;
};

class ContactsModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The first load has answered (the spinner goes).
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  /// The account has no contacts at all (after loading).
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
  Q_PROPERTY(QStringList index READ index NOTIFY changed)
  Q_PROPERTY(quorel::ContactRowsModel* rows READ rows CONSTANT)

public:
  explicit ContactsModel(QObject* parent = nullptr);
  ~ContactsModel() override;

  /// Loads the contacts.
  void attach(Scope& scope) override;

  bool loaded() const { return contacts_.has_value(); }
  bool empty() const { return contacts_ && contacts_->isEmpty(); }
  QString query() const { return query_; }
  void setQuery(const QString& query);
  QStringList index() const { return list_.index; }
  ContactRowsModel* rows() { return &rows_; }
  /// The rows as built (tests).
  const contacts::ContactList& list() const { return list_; }

  /// Reads the contacts again.
  Q_INVOKABLE void load();
  /// The row of `letter`'s heading; -1 when it is not in the list.
  Q_INVOKABLE int headingRow(const QString& letter) const;
  /// The contact whose key is `phone` is deleted on the server, then the list is read again.
  Q_INVOKABLE void remove(const QString& phone);
  /// Copies the invitation to the clipboard.
  Q_INVOKABLE void invite();
  /// Opens the direct chat with the contact's account.
  Q_INVOKABLE void openPerson(qint64 userId);

  /// The invitation's text in the window's language.
  static QString inviteText(const S& s);

private:
  void rebuild();
  void toast(const QString& en, const QString& fa);

  std::optional<QList<QJsonObject>> contacts_;
  QString query_;
  contacts::ContactList list_;
  ContactRowsModel rows_;
};

} // namespace quorel
