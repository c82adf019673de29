/*
 * Holds the form of a new group, channel or community and carries out its creation. Setters store
 * a field and emit changed; create starts createFlow, which posts the room, then gives it its
 * handle and picture, tells who could not be added and opens the room. Only a failed post stops
 * the flow, since later failures concern a room that already exists. The page may close during
 * each wait, so the coroutines hold guarded pointers and test them again after awaiting.
 */
#include "features/newchat/qml/create_room_model.h"

#include "base/log.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/newchat/new_chat_rules.h"
#include "features/newchat/qml/not_added.h"
#include "features/onboarding/qml/username_field_model.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "media/pick_image.h"
#include "net/api_error.h"
#include "text/text_limit.h"

using namespace Qt::StringLiterals;

namespace quorel {

CreateRoomModel::CreateRoomModel(QObject* parent)
    : ScreenModel(parent)
    , handle_(new UsernameFieldModel(this))
{
  handle_->setRoomHandle(true);
  // valid depends on the handle's state, so changes in the field are passed on as changes of this
  // model.
  connect(handle_, &UsernameFieldModel::changed, this, &ScreenModel::changed);
}

CreateRoomModel::~CreateRoomModel() = default;

void CreateRoomModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  handle_->attach(scope);
}

void CreateRoomModel::setType(const QString& type)
{
  if (type == type_ || !newchat::isRoomType(type))
    return;
  type_ = type;
  emit changed();
}

void CreateRoomModel::setName(const QString& name)
{
  // Cut before comparing: with 64 characters already held, text typed after them gives the same
  // name and no signal.
  const QString kept = text::fitToLimit(name, newchat::kMaxNameLength);
  if (kept == name_)
    return;
  name_ = kept;
  emit changed();
}

void CreateRoomModel::setDescription(const QString& description)
{
  if (description == description_)
    return;
  description_ = description;
  emit changed();
}

void CreateRoomModel::setRules(const QString& rules)
{
  if (rules == rules_)
    return;
  rules_ = rules;
  emit changed();
}

void CreateRoomModel::setCategory(const QString& category)
{
  if (category == category_)
    return;
  category_ = category;
  emit changed();
}

void CreateRoomModel::setPublic(bool isPublic)
{
  // A community has no private form here, and post always sends it as public.
  if (community())
    return;
  public_ = isPublic;
  // An ID typed while the room was private (or public before) is checked again.
  if (isPublic && !handle_->text().trimmed().isEmpty())
    handle_->recheck();
  emit changed();
}

QVariantList CreateRoomModel::members() const
{
  QVariantList list;
  for (const auto& [id, name] : members_)
    list.append(QVariantMap{{u"userId"_s, id}, {u"name"_s, name}});
  return list;
}

void CreateRoomModel::setMembers(const QVariantList& members)
{
  // Replaces the whole list. Entries need the userId and name keys that members() writes; a
  // missing userId reads as 0.
  members_.clear();
  for (const QVariant& entry : members) {
    const QVariantMap m = entry.toMap();
    members_.append({m.value(u"userId"_s).toLongLong(), m.value(u"name"_s).toString()});
  }
  emit changed();
}

QString CreateRoomModel::membersText() const
{
  QStringList names;
  for (const auto& entry : members_)
    names.append(entry.second);
  return names.join(u"، "_s);
}

bool CreateRoomModel::valid() const
{
  return newchat::roomValid(name_, isPublic(), handle_->state());
}

void CreateRoomModel::pickPhoto()
{
  choosePhoto();
}

QCoro::Task<> CreateRoomModel::choosePhoto()
{
  // The answer reaches the page only while it is still open; a dismissal keeps the picture
  // there is.
  QPointer<Scope> scope = scope_.get();
  if (!scope)
    co_return;
  QPointer<CreateRoomModel> self(this);
  try {
    std::optional<Upload> photo = co_await pickImage(*scope);
    if (self)
      self->setPhoto(std::move(photo));
  } catch (const std::exception& e) {
    logFailure(u"room photo: "_s, QString::fromUtf8(e.what()));
    if (self)
      self->toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
  }
}

void CreateRoomModel::setPhoto(std::optional<Upload> photo)
{
  // No photo means the picker was dismissed, so the earlier choice stays.
  if (!photo)
    return;
  photo_ = std::move(photo);
  emit changed();
}

void CreateRoomModel::toast(const QString& en, const QString& fa)
{
  const S* s = language();
  if (Toasts* toasts = scope_.read(toastsProvider); toasts && s)
    toasts->show(s->t(en, fa));
}

void CreateRoomModel::create()
{
  // creating_ blocks a second press while a creation runs, which would otherwise make a second
  // room.
  if (!valid() || creating_)
    return;
  createFlow(this);
}

namespace {

/// PATCH of a new room's public ID: 0 when it took, else the HTTP status (-1 for no reply, -2
/// when cancelled).
QCoro::Task<int> giveHandle(QPointer<ChatRepository> repo, qint64 roomId, QString handle)
{
  try {
    // Tasks are made before they are awaited: temporaries inside a co_await expression are
    // not safe with this compiler.
    auto patching = repo->updateRoom(roomId, OrderedJson::object().insert("username", handle));
    co_await std::move(patching);
    co_return 0;
  } catch (const ApiError& e) {
    // Cancellation is tested first, so it never reads as a missing reply. createFlow stays silent
    // on -2, names 409 as a taken ID and shows the general message for other failures.
    co_return e.isCancelled() ? -2 : (e.status() > 0 ? e.status() : -1);
  } catch (const std::exception&) {
    co_return -1;
  }
}

/// The new room's picture; failures are logged and otherwise ignored.
QCoro::Task<> givePicture(QPointer<ChatRepository> repo, qint64 roomId, Upload photo)
{
  try {
    auto uploading = repo->setRoomAvatar(roomId, std::move(photo));
    co_await std::move(uploading);
  } catch (const std::exception& e) {
    logFailure(u"room picture: ", QString::fromUtf8(e.what()));
  }
}

} // namespace

QCoro::Task<std::optional<qint64>> CreateRoomModel::post(QPointer<CreateRoomModel> self,
                                                         QPointer<ChatRepository> repo)
{
  // The fields are read before the first await, while the caller's model is still alive; after it,
  // self is tested before each use.
  const bool community = self->community();
  QList<qint64> members;
  // A community is sent without members, even if some were chosen before the type was changed.
  if (!community) {
    for (const auto& entry : self->members_)
      members.append(entry.first);
  }
  // A public group or channel is also created as private; createFlow sends its handle once the
  // room has an id. A community instead carries its handle in the creation call below.
  NewRoomOptions options{.description = self->description_.trimmed(),
                         .privacy = community ? u"public"_s : u"private"_s,
                         .readOnly = self->channel()};
  if (community) {
    options.extra = OrderedJson::object()
                        .insert("username", self->handle_->text().trimmed())
                        .insert("category", self->category_)
                        .insert("rules", self->rules_.trimmed());
  }
  // Names from an earlier attempt must not appear in this attempt's notice.
  self->notAdded_.clear();
  try {
    auto creating = repo->createRoom(
        self->type_, self->name_.trimmed(), members,
        [self](const QStringList& names) {
          if (self)
            self->notAdded_ = names;
        },
        options);
    const qint64 roomId = co_await std::move(creating);
    co_return roomId;
  } catch (const ApiError& e) {
    // A cancelled call ends quietly, and the limit has its own text because trying again would not
    // help.
    if (self && !e.isCancelled()) {
      if (e.code() == u"limit_reached")
        self->toast(
            u"You have made as many groups and channels as allowed"_s,
            u"به سقف تعداد گروه و کانالی که می‌توانید بسازید رسیده‌اید"_s);
      else
        self->toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
    }
  } catch (const std::exception&) {
    if (self)
      self->toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
  }
  co_return std::nullopt;
}

QCoro::Task<> CreateRoomModel::createFlow(QPointer<CreateRoomModel> self)
{
  const AccountRepository* account = self->scope_.read(repositoryProvider);
  QPointer<ChatRepository> repo = account ? account->get() : nullptr;
  if (!repo)
    co_return;
  // Set only once a repository is found, so the early return above cannot leave the form busy.
  self->creating_ = true;
  emit self->changed();
  const bool patchHandle = !self->community() && self->isPublic();
  // Handle and photo are copied before the first wait: later edits do not reach this room, and
  // both can still be sent if the page closes.
  const QString handle = self->handle_->text().trimmed();
  const std::optional<Upload> photo = self->photo_;

  auto posting = post(self, repo);
  const std::optional<qint64> created = co_await std::move(posting);
  // self is not required here, nor for the picture: a closed page still gets its room completed,
  // only without messages.
  if (created && patchHandle && repo) {
    auto patching = giveHandle(repo, *created, handle);
    const int refused = co_await std::move(patching);
    if (self && refused == 409)
      self->toast(u"This ID is taken"_s, u"قبلاً گرفته شده است"_s);
    else if (self && refused != 0 && refused != -2)
      self->toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
  }
  if (created && photo && repo) {
    auto uploading = givePicture(repo, *created, *photo);
    co_await std::move(uploading);
  }
  // Awaited before navigating, because opening the room replaces the pages.
  if (created && self && self->scope_) {
    auto telling = showNotAdded(*self->scope_.get(), self->notAdded_);
    co_await std::move(telling);
  }
  if (!self)
    co_return;
  // Reached after a failed post as well, so the form can be sent again with its fields unchanged.
  self->creating_ = false;
  emit self->changed();
  if (!created || !self->scope_)
    co_return;
  Scope& scope = *self->scope_.get();
  // The router's pages for the new room replace the stack (the pages and panels that led here
  // close with it).
  appGo(scope, u"/rooms/"_s + QString::number(*created));
}

} // namespace quorel
