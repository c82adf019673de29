/*
 * Finds the device's position for a location sheet, then sends the picked point to a chat room or,
 * in pick mode, hands it back through done. attach() starts a search at once, and a found position
 * becomes both fix_ and picked_ and moves the map. After that picked_ follows setPicked() while
 * fix_ stays the device's own position. Searches are numbered, so an older one cannot overwrite
 * the outcome of a newer one.
 */
#include "features/places/qml/location_sheet_model.h"

#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "platform/location_service.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorel {

LocationSheetModel::LocationSheetModel(QObject* parent)
    : ScreenModel(parent)
{}

void LocationSheetModel::attach(Scope& scope)
{
  // locate() does nothing while scope_ is unset, so the base class attaches first.
  ScreenModel::attach(scope);
  locate();
}

void LocationSheetModel::setRoomIdValue(double v)
{
  // Compared as whole numbers, so 12.0 followed by 12.7 is no change and emits nothing.
  if (qint64(v) != roomId_) {
    roomId_ = qint64(v);
    emit changed();
  }
}

void LocationSheetModel::setParentSeqValue(double v)
{
  // A negative value means no parent; 0 counts as a sequence number.
  const std::optional<qint64> seq = v >= 0 ? std::optional(qint64(v)) : std::nullopt;
  if (seq != parentSeq_) {
    parentSeq_ = seq;
    emit changed();
  }
}

void LocationSheetModel::setPickMode(bool v)
{
  if (v != pickMode_) {
    pickMode_ = v;
    emit changed();
  }
}

QString LocationSheetModel::text(const QString& en, const QString& fa) const
{
  const S* s = language();
  return s ? s->t(en, fa) : en;
}

QString LocationSheetModel::hint() const
{
  // An error shows only while there is no fix: once a position is known, a later failed search
  // leaves the plain hint.
  if (error_.isEmpty() || fix_)
    return text(
        u"Move and zoom the map; the point under the pin is sent."_s,
        u"نقشه را جابه‌جا و بزرگ یا کوچک کنید؛ نقطه‌ی زیر سنجاق فرستاده می‌شود."_s);
  return error_ + u' ' +
         text(
             u"You can pick a place on the map."_s,
             u"می‌توانید روی نقشه جای دلخواه را انتخاب کنید."_s);
}

void LocationSheetModel::locate()
{
  if (!scope_)
    return;
  findPosition();
}

QCoro::Task<> LocationSheetModel::findPosition()
{
  // Starting a search outdates the one before it, which finds the numbers unequal after its wait
  // and leaves the state alone.
  const quint64 search = ++search_;
  // The model can be destroyed while the coroutine waits, so self is tested after a wait before
  // members are used.
  QPointer<LocationSheetModel> self(this);
  error_.clear();
  locating_ = true;
  emit changed();
  // The texts are fetched before the first wait, because text() reads the model and the catch
  // blocks below may run after it is gone.
  const QString off = text(u"Location services are off on this device."_s,
                           u"موقعیت‌یاب این دستگاه خاموش است."_s);
  const QString refused = text(
      u"Location access was not allowed. Allow it in your device or browser settings."_s,
      u"اجازه‌ی دسترسی به موقعیت داده نشد. آن را در تنظیمات دستگاه یا مرورگر بدهید."_s);
  const QString notFound = text(u"Your location could not be found."_s, u"موقعیت شما پیدا نشد."_s);
  QString error;
  std::optional<Place> found;
  LocationService* service = scope_.read(locationServiceProvider);
  if (!service) {
    error = off;
  } else if (!service->serviceEnabled()) {
    error = off;
  } else {
    LocationService::Permission permission = service->permission();
    if (permission == LocationService::Permission::Denied)
      permission = co_await service->requestPermission();
    if (!self || search != search_)
      co_return;
    if (permission != LocationService::Permission::Granted) {
      error = refused;
    } else {
      try {
        found = co_await service->currentPosition(kTimeLimitMs);
      } catch (const LocationError& e) {
        error = e.kind() == LocationError::Kind::Denied ? refused : notFound;
      } catch (const std::exception&) {
        error = notFound;
      }
    }
  }
  // self is tested first, since the other two conditions read members.
  if (!self || search != search_ || !scope_)
    co_return; // the sheet closed, or a newer search owns the outcome
  locating_ = false;
  error_ = error;
  // A found position replaces whatever was picked during the search. A failure leaves fix_ and
  // picked_ as they were, so a point chosen on the map can still be sent.
  if (found) {
    fix_ = found;
    picked_ = found;
    emit changed();
    emit moveMap(found->lat, found->lng, 16);
    co_return;
  }
  emit changed();
}

void LocationSheetModel::setPicked(double lat, double lng)
{
  // The accuracy belongs to a measured position, so a point chosen on the map carries none.
  picked_ = Place{.lat = lat, .lng = lng, .accuracy = std::nullopt};
  emit changed();
}

void LocationSheetModel::myLocation()
{
  // A known fix is reused without asking the device again; without one, the button serves as a
  // retry.
  if (fix_)
    emit moveMap(fix_->lat, fix_->lng, 16);
  else
    locate();
}

void LocationSheetModel::send()
{
  // sending_ keeps a second press from sending the place twice while the first is under way.
  if (!picked_ || sending_)
    return;
  const Place place = *picked_;
  // Pick mode finishes before the repository and the room are looked at, so it needs neither.
  if (pickMode_) {
    emit done(QVariantMap{{u"lat"_s, place.lat}, {u"lng"_s, place.lng}});
    return;
  }
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  if (!repo || roomId_ <= 0)
    return;
  sending_ = true;
  emit changed();
  // The task holds its own copies of the room, place and parent, so changes to the model after the
  // press do not alter the message. The repository is held weakly and tested when the task runs,
  // since it may be gone by then.
  run(
      [repo = QPointer<ChatRepository>(repo), room = roomId_, place,
       parent = parentSeq_]() -> QCoro::Task<> {
        if (!repo)
          throw RepositoryDisposed();
        co_await repo->sendLocation(room, place.lat, place.lng, std::nullopt, parent);
      },
      [this] {
        // Both outcomes clear sending_, but only success emits done; after a failure the sheet can
        // send again.
        sending_ = false;
        emit done(QVariant());
      },
      {.busy = false, .failed = [this](const std::exception&) {
         sending_ = false;
         if (Scope* scope = scope_.get())
           scope->read(toastsProvider).show(text(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
         emit changed();
       }});
}

} // namespace quorel
