#include "features/rooms/folders.h"

#include "account/account_prefs.h"
#include "account/session_notifier.h"
#include "base/prefs_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <QSet>

#include <array>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorel::rooms {

namespace {

QList<const db::Room*> refsOf(const QList<db::Room>& rooms)
{
  QList<const db::Room*> refs;
  refs.reserve(rooms.size());
  for (const db::Room& r : rooms)
    refs.append(&r);
  return refs;
}

} // namespace

namespace {

/// What the folders' rules read of a room, worked out once per room: its kind as a number.
struct RoomFacts
{
  enum Kind : quint8
  {
    other,
    dm,
    saved,
    group,
    channel,
    bridged,
  };
  explicit RoomFacts(const db::Room& room)
      : id(room.id)
      , kind(kindOf(room.type))
      , archived(room.archived)
      , unread(room.unread >= 1 || room.markedUnread)
      , silent(room.notifyLevel.size() == 4 && room.notifyLevel == u"none")
      , bot(room.peerIsBot)
  {}
  /// The kind of a room type, told apart by length first: each room of a long list is read.
  static Kind kindOf(const QString& type)
  {
    switch (type.size()) {
    case 2:
      return type == u"dm" ? dm : other;
    case 5:
      return type == u"saved" ? saved : type == u"group" ? group : other;
    case 7:
      return type == u"channel" ? channel : type == u"bridged" ? bridged : other;
    default:
      return other;
    }
  }
  /// The facts of the combination `index` (see `index()`), for a room of no id.
  static RoomFacts ofIndex(int index)
  {
    return RoomFacts(Kind(index / 8), (index & 4) != 0, (index & 2) != 0, (index & 1) != 0);
  }
  /// The facts that decide membership by kind, as a number below kCombinations: a folder's
  /// table answers for every room of the same number (rooms chosen by hand aside).
  int index() const
  {
    return int(kind) * 8 + (archived ? 4 : 0) + (unread ? 2 : 0) + (bot ? 1 : 0);
  }
  static constexpr int kCombinations = 48;

  qint64 id;
  Kind kind;
  bool archived;
  bool unread;
  /// Set to notify nothing: not counted as unread.
  bool silent;
  bool bot;

private:
  RoomFacts(Kind k, bool isArchived, bool isUnread, bool isBot)
      : id(0)
      , kind(k)
      , archived(isArchived)
      , unread(isUnread)
      , silent(false)
      , bot(isBot)
  {}
};
static_assert(RoomFacts::kCombinations <= 64, "a folder's table is one 64-bit word");

/// A folder's membership rule with its texts read once: the lists test thousands of rooms
/// against the same folder.
class Membership
{
public:
  explicit Membership(const ChatFolder& f)
      : folder_(f)
      , archive_(f.id == u"archive")
      , all_(f.id == u"all")
  {
    for (const QString& kind : f.kinds) {
      unread_ = unread_ || kind == u"unread";
      personal_ = personal_ || kind == u"personal";
      groups_ = groups_ || kind == u"groups";
      channels_ = channels_ || kind == u"channels";
      bots_ = bots_ || kind == u"bots";
      bridged_ = bridged_ || kind == u"bridged";
    }
  }

  bool operator()(const db::Room& room) const { return (*this)(RoomFacts(room)); }
  bool operator()(const RoomFacts& room) const
  {
    return byFacts(room) || (picksByHand() && !room.archived && folder_.rooms.contains(room.id));
  }

  /// Bit i: the rule's answer for a room of RoomFacts index i that the folder does not name
  /// by hand.
  quint64 table() const
  {
    quint64 bits = 0;
    for (int i = 0; i < RoomFacts::kCombinations; ++i)
      if (byFacts(RoomFacts::ofIndex(i)))
        bits |= quint64(1) << i;
    return bits;
  }
  /// Whether rooms named by hand may join beyond the table: those not archived, in a folder
  /// that is neither the archive nor "all".
  bool picksByHand() const { return !archive_ && !all_ && !folder_.rooms.isEmpty(); }

private:
  /// The rule without the rooms named by hand.
  bool byFacts(const RoomFacts& room) const
  {
    if (archive_)
      return room.archived;
    if (room.archived)
      return false;
    if (all_)
      return true;
    if (unread_ && room.unread)
      return true;
    if (!(personal_ || groups_ || channels_ || bots_ || bridged_))
      return false;
    const bool dm = room.kind == RoomFacts::dm;
    return (personal_ && ((dm && !room.bot) || room.kind == RoomFacts::saved)) ||
           (groups_ && room.kind == RoomFacts::group) ||
           (channels_ && room.kind == RoomFacts::channel) || (bots_ && dm && room.bot) ||
           (bridged_ && room.kind == RoomFacts::bridged);
  }

  const ChatFolder& folder_;
  bool archive_;
  bool all_;
  bool unread_ = false;
  bool personal_ = false;
  bool groups_ = false;
  bool channels_ = false;
  bool bots_ = false;
  bool bridged_ = false;
};

} // namespace

bool ChatFolder::includes(const db::Room& room) const
{
  return Membership(*this)(room);
}

QJsonObject ChatFolder::toJson() const
{
  QJsonArray roomIds;
  for (qint64 r : rooms)
    roomIds.append(r);
  return {{u"id"_s, id},
          {u"name"_s, name},
          {u"kinds"_s, QJsonArray::fromStringList(kinds)},
          {u"rooms"_s, roomIds}};
}

namespace {

/// A JSON number that holds a whole value an integer can carry.
std::optional<qint64> integerOf(const QJsonValue& v)
{
  if (!v.isDouble())
    return std::nullopt;
  const double d = v.toDouble();
  if (d != std::floor(d) || d < -9.0e15 || d > 9.0e15)
    return std::nullopt;
  return static_cast<qint64>(d);
}

QString textOf(const QJsonValue& v)
{
  switch (v.type()) {
  case QJsonValue::String:
    return v.toString();
  case QJsonValue::Bool:
    return v.toBool() ? u"true"_s : u"false"_s;
  case QJsonValue::Null:
    return u"null"_s;
  case QJsonValue::Double: {
    const std::optional<qint64> whole = integerOf(v);
    return whole ? QString::number(*whole) : QString::number(v.toDouble());
  }
  case QJsonValue::Array:
    return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
  case QJsonValue::Object:
    return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
  default:
    return {};
  }
}

} // namespace

std::optional<ChatFolder> ChatFolder::fromJson(const QJsonValue& value)
{
  if (!value.isObject())
    return std::nullopt;
  const QJsonObject o = value.toObject();
  const QJsonValue id = o.value(u"id"_s);
  if (!id.isString())
    return std::nullopt;
  ChatFolder f;
  f.id = id.toString();
  f.name = o.value(u"name"_s).toString();
  const QJsonValue kinds = o.value(u"kinds"_s);
  if (!kinds.isUndefined() && !kinds.isArray())
    return std::nullopt;
  for (const QJsonValue& k : kinds.toArray()) {
    const QString kind = textOf(k);
    if (!f.kinds.contains(kind))
      f.kinds.append(kind);
  }
  const QJsonValue rooms = o.value(u"rooms"_s);
  if (!rooms.isUndefined() && !rooms.isArray())
    return std::nullopt;
  for (const QJsonValue& r : rooms.toArray()) {
    const std::optional<qint64> roomId = integerOf(r);
    if (!roomId)
      return std::nullopt;
    if (!f.rooms.contains(*roomId))
      f.rooms.append(*roomId);
  }
  return f;
}

QList<ChatFolder> builtInFolders(const S& s)
{
  const auto make = [&s](const QString& id, const QString& en, const QString& fa,
                         const QString& kind) {
    ChatFolder f{id, s.t(en, fa), {}, {}, true};
    if (!kind.isEmpty())
      f.kinds.append(kind);
    return f;
  };
  return {
      make(u"all"_s, u"All"_s, u"همه"_s, {}),
      make(u"unread"_s, u"Unread"_s, u"نخوانده"_s, u"unread"_s),
      make(u"personal"_s, u"Personal"_s, u"شخصی"_s, u"personal"_s),
      make(u"groups"_s, u"Groups"_s, u"گروه‌ها"_s, u"groups"_s),
      make(u"channels"_s, u"Channels"_s, u"کانال‌ها"_s, u"channels"_s),
      make(u"bots"_s, u"Bots"_s, u"ربات‌ها"_s, u"bots"_s),
      make(u"bridged"_s, u"Other messengers"_s, u"پیام‌رسان‌های دیگر"_s,
           u"bridged"_s),
  };
}

QList<ChatFolder> visibleFolders(const S& s, const QList<ChatFolder>& userFolders,
                                 const QList<const db::Room*>& rooms)
{
  QList<ChatFolder> out;
  for (const ChatFolder& f : builtInFolders(s)) {
    const bool always = f.id == u"all" || f.id == u"unread";
    const Membership member(f);
    if (always || std::any_of(rooms.begin(), rooms.end(),
                              [&member](const db::Room* r) { return member(*r); }))
      out.append(f);
    if (f.id == u"all")
      out.append(ChatFolder{u"calls"_s, s.t(u"Calls"_s, u"تماس‌ها"_s), {}, {}, true});
  }
  out.append(ChatFolder{u"archive"_s, s.t(u"Archive"_s, u"بایگانی"_s), {}, {}, true});
  out.append(userFolders);
  return out;
}

QList<ChatFolder> visibleFolders(const S& s, const QList<ChatFolder>& userFolders,
                                 const QList<db::Room>& rooms)
{
  return visibleFolders(s, userFolders, refsOf(rooms));
}

namespace {

/// The bar's candidates in bar order: the built-in folders with calls after "all", the archive,
/// the user's folders.
QList<FolderEntry> barCandidates(const S& s, const QList<ChatFolder>& userFolders)
{
  QList<FolderEntry> entries;
  for (const ChatFolder& f : builtInFolders(s)) {
    entries.append({f});
    if (f.id == u"all")
      entries.append({ChatFolder{u"calls"_s, s.t(u"Calls"_s, u"تماس‌ها"_s), {}, {}, true}});
  }
  entries.append({ChatFolder{u"archive"_s, s.t(u"Archive"_s, u"بایگانی"_s), {}, {}, true}});
  for (const ChatFolder& f : userFolders)
    entries.append({f});
  return entries;
}

/// Built-in folders show when they hold a room, but for these, the archive and the user's.
bool showsAlways(const ChatFolder& f)
{
  return !f.builtIn || f.id == u"all" || f.id == u"unread" || f.id == u"calls" ||
         f.id == u"archive";
}

/// Each candidate's unread count and whether it holds a room, and, for the candidates marked in
/// `wantPlaces`, the places of the rooms it includes. Calls shows always and counts nothing.
/// The rooms are looked at once and counted by their facts (RoomFacts::index); a folder's
/// counts are then the sums over the combinations its table takes in, plus the rooms it names
/// by hand that the table leaves out. Only the folders that name rooms by hand and those whose
/// places are wanted go over the rooms again.
void countRooms(QList<FolderEntry>& entries, const QList<const db::Room*>& rooms,
                std::vector<bool>& held, const std::vector<bool>& wantPlaces,
                std::vector<QList<qsizetype>>& places)
{
  constexpr int combinations = RoomFacts::kCombinations;
  // Per room its facts' index; per index how many rooms have it and how many of those count
  // as unread (unread and not set to notify nothing).
  std::vector<quint8> indexOf(size_t(rooms.size()));
  std::vector<bool> countsUnread(size_t(rooms.size()));
  std::array<qsizetype, combinations> having{};
  std::array<qsizetype, combinations> unreadHaving{};
  for (qsizetype at = 0; at < rooms.size(); ++at) {
    const RoomFacts facts(*rooms.at(at));
    const int index = facts.index();
    const bool counts = facts.unread && !facts.silent;
    indexOf[size_t(at)] = quint8(index);
    countsUnread[size_t(at)] = counts;
    ++having[size_t(index)];
    unreadHaving[size_t(index)] += counts ? 1 : 0;
  }

  const size_t n = size_t(entries.size());
  held.assign(n, false);
  for (size_t i = 0; i < n; ++i) {
    const ChatFolder& folder = entries.at(qsizetype(i)).folder;
    const bool counted = folder.id != u"calls";
    if (!counted && !wantPlaces[i])
      continue;
    const Membership member(folder);
    const quint64 table = member.table();
    // The rooms named by hand, for those the table leaves out (a room given twice counts once,
    // as the plain rule takes it in once).
    QSet<qint64> picked;
    if (member.picksByHand())
      picked = QSet<qint64>(folder.rooms.cbegin(), folder.rooms.cend());
    const auto byHand = [&](qsizetype at) {
      const db::Room& room = *rooms.at(at);
      return !room.archived && picked.contains(room.id);
    };
    const auto includes = [&](qsizetype at) {
      return ((table >> indexOf[size_t(at)]) & 1) != 0 || (!picked.isEmpty() && byHand(at));
    };
    if (wantPlaces[i]) {
      QList<qsizetype>& in = places[i];
      in.reserve(rooms.size());
      for (qsizetype at = 0; at < rooms.size(); ++at)
        if (includes(at))
          in.append(at);
    }
    if (!counted)
      continue;
    qsizetype holding = 0;
    qsizetype unread = 0;
    for (int c = 0; c < combinations; ++c) {
      if (((table >> c) & 1) == 0)
        continue;
      holding += having[size_t(c)];
      unread += unreadHaving[size_t(c)];
    }
    if (!picked.isEmpty()) {
      for (qsizetype at = 0; at < rooms.size(); ++at) {
        if (((table >> indexOf[size_t(at)]) & 1) != 0 || !byHand(at))
          continue;
        ++holding;
        unread += countsUnread[size_t(at)] ? 1 : 0;
      }
    }
    held[i] = holding > 0;
    entries[qsizetype(i)].unread = unread;
  }
}

} // namespace

QList<FolderEntry> folderBar(const S& s, const QList<ChatFolder>& userFolders,
                             const QList<const db::Room*>& rooms)
{
  QList<FolderEntry> entries = barCandidates(s, userFolders);
  std::vector<bool> held;
  std::vector<QList<qsizetype>> places(size_t(entries.size()));
  countRooms(entries, rooms, held, std::vector<bool>(size_t(entries.size()), false), places);
  QList<FolderEntry> bar;
  for (qsizetype i = 0; i < entries.size(); ++i)
    if (showsAlways(entries.at(i).folder) || held[size_t(i)])
      bar.append(entries.at(i));
  return bar;
}

FolderView folderView(const S& s, const QList<ChatFolder>& userFolders,
                      const QList<const db::Room*>& rooms, const QString& selected)
{
  QList<FolderEntry> entries = barCandidates(s, userFolders);
  // The current folder is the first shown candidate of the selected id, else the first shown
  // one ("all", which always shows): the places of those are gathered in the same pass.
  const size_t n = size_t(entries.size());
  std::vector<bool> wantPlaces(n, false);
  for (size_t i = 0; i < n; ++i)
    wantPlaces[i] = entries.at(qsizetype(i)).folder.id == selected;
  // The bar opens with a candidate that always shows ("all"): the first shown one.
  qsizetype fallback = -1;
  for (qsizetype i = 0; fallback < 0 && i < entries.size(); ++i)
    if (showsAlways(entries.at(i).folder))
      fallback = i;
  if (fallback >= 0)
    wantPlaces[size_t(fallback)] = true;
  std::vector<bool> held;
  std::vector<QList<qsizetype>> places(n);
  countRooms(entries, rooms, held, wantPlaces, places);

  FolderView view;
  qsizetype chosen = -1;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    if (!(showsAlways(entries.at(i).folder) || held[size_t(i)]))
      continue;
    if (chosen < 0 && entries.at(i).folder.id == selected) {
      chosen = i;
      view.current = view.bar.size();
    }
    view.bar.append(entries.at(i));
  }
  if (chosen < 0) {
    chosen = fallback;
    view.current = 0;
  }
  if (chosen >= 0)
    view.places = std::move(places[size_t(chosen)]);
  return view;
}

qsizetype currentFolderIndex(const QList<ChatFolder>& visible, const QString& selected)
{
  for (qsizetype i = 0; i < visible.size(); ++i)
    if (visible.at(i).id == selected)
      return i;
  return 0;
}

qsizetype unreadCount(const ChatFolder& folder, const QList<const db::Room*>& rooms)
{
  if (folder.id == u"calls")
    return 0;
  const Membership member(folder);
  return std::count_if(rooms.begin(), rooms.end(), [&member](const db::Room* r) {
    return (r->unread >= 1 || r->markedUnread) && r->notifyLevel != u"none" && member(*r);
  });
}

QList<const db::Room*> roomsIn(const ChatFolder& folder, const QList<const db::Room*>& rooms)
{
  const Membership member(folder);
  QList<const db::Room*> in;
  in.reserve(rooms.size());
  for (const db::Room* r : rooms)
    if (member(*r))
      in.append(r);
  return in;
}

QList<qsizetype> placesIn(const ChatFolder& folder, const QList<const db::Room*>& rooms)
{
  const Membership member(folder);
  QList<qsizetype> in;
  in.reserve(rooms.size());
  for (qsizetype i = 0; i < rooms.size(); ++i)
    if (member(*rooms.at(i)))
      in.append(i);
  return in;
}

qsizetype unreadCount(const ChatFolder& folder, const QList<db::Room>& rooms)
{
  return unreadCount(folder, refsOf(rooms));
}

QList<ChatFolder> parseFolders(const QString& json)
{
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isArray())
    return {};
  QList<ChatFolder> folders;
  for (const QJsonValue& v : doc.array()) {
    std::optional<ChatFolder> f = ChatFolder::fromJson(v);
    if (!f)
      return {};
    folders.append(std::move(*f));
  }
  return folders;
}

QString foldersJson(const QList<ChatFolder>& folders)
{
  QJsonArray array;
  for (const ChatFolder& f : folders)
    array.append(f.toJson());
  return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

FoldersNotifier::FoldersNotifier(PrefsStore* store, QObject* parent)
    : QObject(parent)
    , store_(store)
    , folders_(stored())
{}

void FoldersNotifier::setAccount(const QString& accountRoomsKey)
{
  if (accountRoomsKey == accountRoomsKey_)
    return;
  accountRoomsKey_ = accountRoomsKey;
  adoptInstallationRooms();
  folders_ = stored();
  emit changed();
}

void FoldersNotifier::adoptInstallationRooms()
{
  // Before rooms were kept per account, the installation's value held them with the folders:
  // the first account to sign in takes them over (it is the one that picked them, as long as
  // one account used the installation), and the installation's value keeps the folders alone.
  if (!store_ || accountRoomsKey_.isEmpty() || store_->getString(accountRoomsKey_))
    return;
  const std::optional<QString> json = store_->getString(key);
  if (!json)
    return;
  QList<ChatFolder> folders = parseFolders(*json);
  if (std::none_of(folders.cbegin(), folders.cend(),
                   [](const ChatFolder& f) { return !f.rooms.isEmpty(); }))
    return;
  save(std::move(folders));
}

QList<ChatFolder> FoldersNotifier::stored() const
{
  if (!store_)
    return {};
  const std::optional<QString> json = store_->getString(key);
  QList<ChatFolder> folders = json ? parseFolders(*json) : QList<ChatFolder>{};
  // The rooms are the account's own; the installation's value keeps none (see
  // adoptInstallationRooms).
  const QJsonObject chosen = accountRooms();
  for (ChatFolder& folder : folders) {
    folder.rooms.clear();
    for (const QJsonValue& room : chosen.value(folder.id).toArray()) {
      const std::optional<qint64> id = integerOf(room);
      if (id && !folder.rooms.contains(*id))
        folder.rooms.append(*id);
    }
  }
  return folders;
}

QJsonObject FoldersNotifier::accountRooms() const
{
  if (!store_ || accountRoomsKey_.isEmpty())
    return {};
  const std::optional<QString> json = store_->getString(accountRoomsKey_);
  return json ? QJsonDocument::fromJson(json->toUtf8()).object() : QJsonObject();
}

std::optional<ChatFolder> FoldersNotifier::folder(const QString& id) const
{
  for (const ChatFolder& f : folders_)
    if (f.id == id)
      return f;
  return std::nullopt;
}

void FoldersNotifier::put(const ChatFolder& folder)
{
  QList<ChatFolder> next = store_ ? stored() : folders_;
  next.removeIf([&folder](const ChatFolder& f) { return f.id == folder.id; });
  ChatFolder user = folder;
  user.builtIn = false;
  next.append(std::move(user));
  save(std::move(next));
}

void FoldersNotifier::remove(const QString& id)
{
  QList<ChatFolder> next = store_ ? stored() : folders_;
  next.removeIf([&id](const ChatFolder& f) { return f.id == id; });
  save(std::move(next));
}

void FoldersNotifier::save(QList<ChatFolder> folders)
{
  folders_ = std::move(folders);
  emit changed();
  if (!store_)
    return;
  // The folders go to the installation's value without rooms; the rooms to the account's own
  // (signed out, they stay in this window only).
  QList<ChatFolder> shared = folders_;
  QJsonObject chosen;
  for (ChatFolder& folder : shared) {
    if (!folder.rooms.isEmpty()) {
      QJsonArray rooms;
      for (qint64 room : std::as_const(folder.rooms))
        rooms.append(room);
      chosen.insert(folder.id, rooms);
    }
    folder.rooms.clear();
  }
  std::vector<PrefsStore::Entry> entries{{key, foldersJson(shared)}};
  if (!accountRoomsKey_.isEmpty())
    entries.push_back({accountRoomsKey_,
                       QString::fromUtf8(QJsonDocument(chosen).toJson(QJsonDocument::Compact))});
  store_->write(entries);
}

void followSession(FoldersNotifier& folders, SessionNotifier& session)
{
  const QPointer<SessionNotifier> guard(&session);
  auto apply = [&folders, guard] {
    folders.setAccount(guard && guard->session()
                           ? accountPrefKey(FoldersNotifier::roomsKey, *guard->session())
                           : QString());
  };
  apply();
  QObject::connect(&session, &SessionNotifier::changed, &folders, apply);
}

void SelectedFolder::select(const QString& id)
{
  if (id == id_)
    return;
  id_ = id;
  emit changed();
}

const Provider<FoldersNotifier> foldersProvider{[](Scope& s) {
  auto folders = std::make_unique<FoldersNotifier>(s.read(sharedPrefsProvider).store.get());
  followSession(*folders, s.read(sessionProvider));
  return folders;
}};
const Provider<SelectedFolder> selectedFolderProvider{
    [](Scope&) { return std::make_unique<SelectedFolder>(); }};

} // namespace quorel::rooms
