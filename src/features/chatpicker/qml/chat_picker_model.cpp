/*
 * Feeds the picker's list from three inputs: the delivered rooms, the search text and the allowed
 * kinds. Each is stored as given, and rebuild() then filters the rooms and makes the rows afresh;
 * a language change does the same, because titles depend on it. attach() connects the rooms and
 * the language. Ticks live in selection_ as room ids, so filtering a ticked chat out of view keeps
 * it selected.
 */
#include "features/chatpicker/qml/chat_picker_model.h"

#include "base/qml_scope.h"
#include "chat/chat_providers.h"
#include "features/chatpicker/chat_picker_rules.h"
#include "l10n/format.h"
#include "l10n/language.h"

#include <QJSValue>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Asks for the room list; a failure leaves the spinner where it is.
QCoro::Task<> refreshQuietly(QPointer<ChatRepository> repo)
{
  if (!repo)
    co_return;
  // refreshOnce() drops this task without awaiting it, so a failure has to end here.
  try {
    auto refresh = repo->refreshRooms();
    co_await refresh;
  } catch (const std::exception&) {
  }
}

} // namespace

ChatPickerModel::ChatPickerModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(
          this, &Row::id,
          {{Qt::DisplayRole, {}, &Row::title},
           {RoomIdRole, "roomId", &Row::id},
           {TitleRole, "title", &Row::title},
           {AvatarUrlRole, "avatarUrl", &Row::avatar},
           {KindRole, "kind", &Row::kind},
           {IconKindRole, "iconKind", &Row::iconKind},
           {VerifiedRole, "verified", &Row::verified},
           {BusinessRole, "business", &Row::business},
           // The ticks live beside the rows; toggle() announces them.
           {SelectedRole, "selected", [this](const Row& r) { return selection_.contains(r.id); }}})
{}

ChatPickerModel::~ChatPickerModel() = default;

void ChatPickerModel::componentComplete()
{
  // A scope given earlier through attach() is kept.
  if (scope_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope);
}

void ChatPickerModel::attach(Scope& scope)
{
  // s() finds the language through this link, so it must be set before the label is announced and
  // rooms are subscribed below.
  scope_.attach(scope);
  repo_ = scope.read(repositoryProvider).get();
  // This object is the context of the language connection: replacing it in a later attach()
  // disconnects the previous one.
  subscription_ = std::make_unique<QObject>();
  // Saved Messages and the button are named in the interface language; the button was read
  // before the window's language was known.
  connect(&scope.read(languageProvider), &Language::changed, subscription_.get(), [this] {
    rebuild();
    emit sendLabelChanged();
  });
  emit sendLabelChanged();
  if (db::Watch<QList<db::Room>>* rooms = scope.read(roomsProvider).watch())
    rooms->subscribe(subscription_.get(), [this](const QList<db::Room>& r) { setRooms(r); });
}

const S& ChatPickerModel::s() const
{
  // Used before attach() and once the scope is gone; static, because the function returns a
  // reference.
  static const SEn english;
  if (Scope* scope = scope_.get())
    return scope->read(languageProvider).s();
  return english;
}

void ChatPickerModel::setRooms(const QList<db::Room>& rooms)
{
  // Taken before the fields change, so the signal marks a real flip: a first delivery of 3 rooms
  // turns waiting from true to false, while a first empty one leaves it true and emits nothing.
  const bool wasWaiting = waiting();
  rooms_ = rooms;
  loaded_ = true;
  rebuild();
  if (rooms_.isEmpty())
    refreshOnce();
  if (waiting() != wasWaiting)
    emit waitingChanged();
}

void ChatPickerModel::refreshOnce()
{
  // Without a repository the flag stays unset, so the one request is not used up by a call that
  // could not make it.
  if (refreshAsked_ || !repo_)
    return;
  refreshAsked_ = true;
  refreshQuietly(repo_);
}

void ChatPickerModel::setQuery(const QString& query)
{
  if (query_ == query)
    return;
  query_ = query;
  emit queryChanged();
  rebuild();
}

QVariant ChatPickerModel::allow() const
{
  if (!allow_)
    return {};
  // QSet has no fixed order; sorting gives readers the same list for the same kinds.
  QStringList kinds(allow_->begin(), allow_->end());
  kinds.sort();
  return kinds;
}

void ChatPickerModel::setAllow(const QVariant& allow)
{
  // A list written in QML arrives as a script value.
  const QVariant value = allow.metaType() == QMetaType::fromType<QJSValue>()
                             ? allow.value<QJSValue>().toVariant()
                             : allow;
  // Undefined and null both lift the filter, while an empty list becomes an empty set, which
  // offers no chat.
  if (!value.isValid() || value.isNull()) {
    setAllowed(std::nullopt);
    return;
  }
  QSet<QString> kinds;
  for (const QVariant& kind : value.toList())
    kinds.insert(kind.toString());
  setAllowed(std::move(kinds));
}

void ChatPickerModel::setAllowed(std::optional<QSet<QString>> allow)
{
  if (allow_ == allow)
    return;
  allow_ = std::move(allow);
  emit allowChanged();
  rebuild();
}

void ChatPickerModel::rebuild()
{
  const S& strings = s();
  QList<Row> shown;
  for (const db::Room& room : std::as_const(rooms_)) {
    if (!chatpicker::offeredChat(room, allow_))
      continue;
    Row row;
    row.id = room.id;
    // The search runs on the name as shown, so the title is made before the match is tested.
    row.title = chatpicker::pickerTitle(room, strings);
    if (!chatpicker::titleMatches(row.title, query_))
      continue;
    row.kind = room.type;
    row.iconKind = chatpicker::titleIconKind(room);
    row.verified = chatpicker::titleVerified(room);
    row.business = room.businessBadge;
    const bool direct = room.type == u"dm" || room.type == u"secret";
    const QString avatar = (direct ? room.peerAvatarUrl : room.avatarUrl).value_or(QString());
    row.avatar = avatar.isEmpty() || !repo_ ? avatar : repo_->absolute(avatar);
    shown.append(row);
  }
  rows_.setRows(std::move(shown));
}

void ChatPickerModel::toggle(qint64 roomId)
{
  if (!chatpicker::toggleTick(selection_, roomId))
    return;
  // The tick is not part of Row, so it has to be announced here. A ticked chat that the filter
  // hides has no row, yet the count and label below still change.
  if (const qsizetype i = rows_.indexOf(roomId); i >= 0)
    emit dataChanged(index(int(i)), index(int(i)), {SelectedRole});
  emit selectionChanged();
  emit sendLabelChanged();
}

QVariantList ChatPickerModel::selection() const
{
  QVariantList ids;
  for (qint64 id : selection_)
    ids.append(id);
  return ids;
}

QString ChatPickerModel::sendLabel() const
{
  const S& strings = s();
  const QString send = strings.t(u"Send"_s, u"ارسال"_s);
  if (selection_.isEmpty())
    return send;
  // Three ticks in English give "Send (3)".
  return send + u" ("_s + digits(strings.isFa(), int(selection_.size())) + u")"_s;
}

} // namespace quorel
