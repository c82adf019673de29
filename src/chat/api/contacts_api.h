#pragma once

// ContactsApi: the account's contacts as the server keeps them, one request at a time: the
// list, adding or renaming one, deleting one, looking up a username for a new contact, and the
// upload of the address book.
//
//   ContactsApi& contacts = scope.read(contactsApiProvider);
//   const QList<QJsonObject> list = co_await contacts.list(this);
//
// Every call throws ApiError; a reply of the wrong shape is ApiError::format here.

#include "base/ordered_json.h"
#include "base/scope.h"
#include "platform/address_book.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace quorel {

class HttpClient;

class ContactsApi
{
public:
  explicit ContactsApi(HttpClient& http);

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).
  /// GET /contacts: each contact as the server sent it ({phone, name, user}); entries whose
  /// `phone` is not text are left out (and logged).
  QCoro::Task<QList<QJsonObject>> list(QObject* owner = nullptr);
  /// POST /contacts with {phone, name} or {username, name}: adds a contact, or renames the one
  /// with that key.
  QCoro::Task<> save(OrderedJson body, QObject* owner = nullptr);
  /// DELETE /contacts/<phone>, the key percent-encoded ("+" goes as %2B).
  QCoro::Task<> remove(const QString& phone, QObject* owner = nullptr);
  /// GET /resolve/<name>: the person's account when the name is a person's (not a bot, room or
  /// channel); none otherwise. A name no one has throws (404).
  QCoro::Task<std::optional<QJsonObject>> person(const QString& name, QObject* owner = nullptr);
  /// POST /contacts/sync {contacts: [{phone, name}, ...]} in the order given; the reply is not
  /// read.
  QCoro::Task<> sync(const QList<DeviceContact>& contacts, QObject* owner = nullptr);

private:
  HttpClient& http_;
};

extern const Provider<ContactsApi> contactsApiProvider;

} // namespace quorel
