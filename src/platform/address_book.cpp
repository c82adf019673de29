/*
 * Reads the device's contacts through an AddressBook in a fixed order, availability, permission,
 * then the read, and stops with no value at the first refusal.
 */
#include "platform/address_book.h"

namespace quorel {

QCoro::Task<AddressBook::Permission> NoAddressBook::requestPermission()
{
  co_return Permission::Denied;
}

QCoro::Task<QList<DeviceContact>> NoAddressBook::read()
{
  co_return QList<DeviceContact>();
}

QCoro::Task<std::optional<QList<DeviceContact>>> readDeviceContacts(AddressBook& book, bool ask)
{
  if (!book.available())
    co_return std::nullopt;
  AddressBook::Permission permission = AddressBook::Permission::Denied;
  if (ask) {
    auto asking = book.requestPermission();
    permission = co_await std::move(asking);
  } else {
    permission = book.permission();
  }
  // Limited passes like Granted. An empty list thus means a readable book without numbers, while
  // no value means it could not be read.
  if (permission == AddressBook::Permission::Denied)
    co_return std::nullopt;
  auto reading = book.read();
  co_return co_await std::move(reading);
}

const Provider<AddressBook> addressBookProvider{
    [](Scope&) -> std::unique_ptr<AddressBook> { return std::make_unique<NoAddressBook>(); },
    "addressBook"};

} // namespace quorel
