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
  const AddressBook::Permission permission =
      ask ? co_await book.requestPermission() : book.permission();
  if (permission == AddressBook::Permission::Denied)
    co_return std::nullopt;
  co_return co_await book.read();
}

const Provider<AddressBook> addressBookProvider{
    [](Scope&) -> std::unique_ptr<AddressBook> { return std::make_unique<NoAddressBook>(); },
    "addressBook"};

} // namespace quorel
