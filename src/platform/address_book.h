#pragma once

// The device's address book, the one reader of it: its names and phone numbers as pairs, one
// pair per number, exactly as stored there (nothing normalised, filtered or merged).
//
//   AddressBook& book = scope.read(addressBookProvider);
//   const auto pairs = co_await readDeviceContacts(book, /*ask=*/false);   // none: cannot read
//
// The desktop has no address book this program reads: its AddressBook says so at once, before
// any permission is asked. Tests give the scope one of their own.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace quorel {

/// One number of an address-book contact with the contact's name ("" when it has none).
struct DeviceContact
{
  QString name;
  QString phone;
  bool operator==(const DeviceContact&) const = default;
};

class AddressBook
{
public:
  enum class Permission
  {
    Granted,
    Limited,
    Denied
  };

  virtual ~AddressBook() = default;
  /// Whether this program can read an address book here at all.
  virtual bool available() const = 0;
  /// Asks the user for read permission when it is not settled yet (the system may prompt).
  virtual QCoro::Task<Permission> requestPermission() = 0;
  /// The permission as it stands; never prompts.
  virtual Permission permission() const = 0;
  /// Every number of every contact, in the address book's order.
  virtual QCoro::Task<QList<DeviceContact>> read() = 0;
};

/// The desktop's: no address book.
class NoAddressBook final : public AddressBook
{
public:
  bool available() const override { return false; }
  QCoro::Task<Permission> requestPermission() override;
  Permission permission() const override { return Permission::Denied; }
  QCoro::Task<QList<DeviceContact>> read() override;
};

/// The address book's pairs, or none when it cannot be read (none here, or no permission).
/// With `ask` the permission is requested when needed; without, only checked.
QCoro::Task<std::optional<QList<DeviceContact>>> readDeviceContacts(AddressBook& book,
                                                                    bool ask = true);

extern const Provider<AddressBook> addressBookProvider;

} // namespace quorel
