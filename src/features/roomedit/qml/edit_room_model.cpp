/*
 * Keeps the editable copy of one room and sends it back as a whole. attach() and setRoomId() may
 * come in either order; the later one lets start() watch the room's row. The first row that holds
 * a room fills form_, and from then on the setters work on form_ alone. save() checks the form
 * with the rules in roomedit, builds the request body from it and reports the outcome as a toast.
 * Nothing can be saved before ready_ is set.
 */
#include "features/roomedit/qml/edit_room_model.h"

#include "chat/api/rooms_api.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/explore/topics.h"
#include "kit/toasts.h"
#include "kit/widget_rules.h"
#include "l10n/s.h"

using namespace Qt::StringLiterals;

namespace quorel {

EditRoomModel::EditRoomModel(QObject* parent)
    : ScreenModel(parent)
{}

EditRoomModel::~EditRoomModel() = default;

// The base class goes first because start() needs scope_.
void EditRoomModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  start();
}

// The first positive id stays for the model's lifetime; zero, negative and later ids are ignored,
// so a form never mixes two rooms.
void EditRoomModel::setRoomId(qint64 roomId)
{
  // One page edits one room.
  if (roomId_ != 0 || roomId <= 0)
    return;
  roomId_ = roomId;
  emit changed();
  start();
}

// Does nothing until both the scope and the room id are there. A set row_ means the watch was
// already requested, so a repeated call cannot subscribe twice.
void EditRoomModel::start()
{
  Scope* scope = scope_.get();
  if (!scope || roomId_ == 0 || row_)
    return;
  row_ = scope->read(roomProvider, roomId_);
  db::Watch<std::optional<db::Room>>* watch = row_->watch();
  if (!watch)
    return;
  // The first row that arrives is the page's snapshot; later ones are not taken.
  rowConnection_ = watch->subscribe(this, [this](const std::optional<db::Room>& row) {
    // An empty row is passed over and the wait goes on. ready_ also covers a row delivered while
    // subscribe() is still running: rowConnection_ is not assigned yet then, so disconnecting it
    // would not stop later rows.
    if (row && !ready_)
      takeSnapshot(*row);
  });
}

void EditRoomModel::takeSnapshot(const db::Room& room)
{
  // Set before changed() goes out, because the show getters answer false until ready_ is true.
  ready_ = true;
  QObject::disconnect(rowConnection_);
  form_ = roomedit::formOf(room);
  emit changed();
  if (roomedit::asksCategory(form_.type))
    loadCategory();
}

// form_.category has no value until the request ends. Success and failure both give it one, and
// that makes layoutOf() show the topic row. A save made before then leaves the topic out of its
// body. The request does not count as busy, so it does not hold up save().
void EditRoomModel::loadCategory()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  RoomsApi& rooms = scope->read(roomsApiProvider);
  run([this, &rooms, id = roomId_] { return rooms.roomPreview(id, this); },
      [this](const RoomPreview& preview) { form_.category = preview.category; },
      {.busy = false,
       // Without an answer the row still shows, as a room without a topic.
       .failed = [this](const std::exception&) { form_.category = QString(); },
       .lane = kCategoryLane});
}

// Setting the same text again emits nothing, which keeps a two-way QML binding from looping; the
// setters below do the same. The text is kept as typed and trimmed only in saveBody().
void EditRoomModel::setName(const QString& name)
{
  if (name == form_.name)
    return;
  form_.name = name;
  emit changed();
}

void EditRoomModel::setDescription(const QString& description)
{
  if (description == form_.description)
    return;
  form_.description = description;
  emit changed();
}

void EditRoomModel::setRules(const QString& rules)
{
  if (rules == form_.rules)
    return;
  form_.rules = rules;
  emit changed();
}

void EditRoomModel::setReadOnly(bool readOnly)
{
  if (readOnly == form_.readOnly)
    return;
  form_.readOnly = readOnly;
  emit changed();
}

void EditRoomModel::setComments(bool comments)
{
  if (comments == form_.comments)
    return;
  form_.comments = comments;
  emit changed();
}

// While this is off, saveBody() sends an empty username, yet form_.handle is kept, so switching
// back on before saving brings the ID back.
void EditRoomModel::setPublic(bool isPublic)
{
  if (isPublic == form_.isPublic)
    return;
  form_.isPublic = isPublic;
  emit changed();
}

// Ignored while the topic is unknown, so a choice cannot make the topic row appear for a room that
// has none.
void EditRoomModel::setCategory(const QString& category)
{
  if (!form_.category || *form_.category == category)
    return;
  form_.category = category;
  emit changed();
}

QString EditRoomModel::topicText() const
{
  const S* s = language();
  if (!s)
    return {};
  // category() turns an unknown topic into an empty text, so unknown and none both get the prompt
  // below.
  const QString key = category();
  if (!key.isEmpty())
    return topicLabel(*s, key);
  return s->t(
      u"None: choose one so people interested in it find you"_s,
      u"ندارد؛ انتخاب کنید تا علاقه‌مندان آن موضوع شما را پیدا کنند"_s);
}

// When the rule drops the typed character, the form stays the same and changed() is not emitted.
// The field then learns of the correction only from the returned text.
QString EditRoomModel::editHandle(const QString& typed)
{
  const QString kept = handleEdit({.text = typed}).text;
  if (kept != form_.handle) {
    form_.handle = kept;
    emit changed();
  }
  return kept;
}

void EditRoomModel::toast(const QString& text)
{
  if (Toasts* toasts = scope_.read(toastsProvider))
    toasts->show(text);
}

void EditRoomModel::save()
{
  const S* s = language();
  // Without the ready_ check, a save before the snapshot would send the empty default form.
  if (!ready_ || busy() || !s)
    return;
  if (const std::optional<QString> problem = roomedit::saveProblem(form_, *s)) {
    toast(*problem);
    return;
  }
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  if (!repo)
    return;
  // The body is built here, when the request is made, so edits during the save do not reach it.
  run([repo, id = roomId_, body = roomedit::saveBody(form_)] { return repo->updateRoom(id, body); },
      [this] {
        if (const S* s = language())
          toast(s->t(u"Saved"_s, u"ذخیره شد"_s));
        emit saved();
      },
      {.failed = [this](const std::exception& e) {
        if (const S* s = language())
          toast(roomedit::saveErrorText(e, *s));
      }});
}

} // namespace quorel
