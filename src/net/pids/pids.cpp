/*
 * Remembers which public ids, codes and names belong to which numeric ids, and swaps numbers for
 * pids in outgoing requests. learn() walks a JSON reply and feeds the recording methods, which
 * drop bad pairs and fill a hash for each direction. The lookups read those hashes, and apiPath
 * and apiBody build on them, leaving an id as it is when its pid is unknown. For names and post
 * pages a missing entry means not yet learned, while an empty text means known to have none;
 * knowsPage and postPage depend on that difference.
 */
#include "net/pids/pids.h"

#include "net/json_read.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Depths 0 to 24 are read and anything deeper is skipped, which bounds the recursion in learn().
constexpr int kMaxDepth = 25;

// Entries must be in lower case, because isReserved lowers its argument before looking. setName
// refuses these words, so a page's name cannot collide with one of these paths.
const QSet<QString>& reservedWords()
{
  static const QSet<QString> words{
      QStringLiteral("login"),       QStringLiteral("setup"),    QStringLiteral("resolve"),
      QStringLiteral("apps"),        QStringLiteral("contacts"), QStringLiteral("calls"),
      QStringLiteral("settings"),    QStringLiteral("profile"),  QStringLiteral("rooms"),
      QStringLiteral("preview"),     QStringLiteral("explore"),  QStringLiteral("following"),
      QStringLiteral("communities"), QStringLiteral("post"),     QStringLiteral("reels"),
      QStringLiteral("tag"),         QStringLiteral("b"),        QStringLiteral("p"),
      QStringLiteral("a"),           QStringLiteral("system"),   QStringLiteral("guest"),
      QStringLiteral("invite"),      QStringLiteral("call"),     QStringLiteral("r"),
      QStringLiteral("api"),         QStringLiteral("assets"),   QStringLiteral("canvaskit"),
      QStringLiteral("fonts"),       QStringLiteral("icons"),    QStringLiteral("js"),
      QStringLiteral("tts"),         QStringLiteral("rt"),
  };
  return words;
}

std::optional<qint64> integerOf(const QJsonObject& m, QStringView key)
{
  return json::truncatedInteger(m.value(key));
}

// A missing, null or numeric member gives none, but an empty string comes back as a value.
std::optional<QString> textOf(const QJsonObject& m, QStringView key)
{
  const QJsonValue v = m.value(key);
  if (!v.isString())
    return std::nullopt;
  return v.toString();
}

} // namespace

Pids::Pids(QObject* parent)
    : QObject(parent)
{}

// Takes 6 to 16 ASCII letters and digits with at least one letter: a1b2c3 passes, 123456 does not.
// The letter keeps a pid apart from a number, which matters because roomOf and userOf try
// parseInteger first.
bool Pids::isPid(QStringView text)
{
  if (text.size() < 6 || text.size() > 16)
    return false;
  bool letter = false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool isLetter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    const bool isDigit = u >= '0' && u <= '9';
    if (!isLetter && !isDigit)
      return false;
    letter = letter || isLetter;
  }
  return letter;
}

// A letter and then 1 to 31 letters, digits or underscores, so a single letter fails.
bool Pids::isName(QStringView text)
{
  static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{1,31}$"));
  return name.match(text).hasMatch();
}

bool Pids::isReserved(QStringView text)
{
  return reservedWords().contains(text.toString().toLower());
}

std::optional<qint64> Pids::parseInteger(QStringView text)
{
  // The pattern runs first because toLongLong alone would accept a leading space. Signs pass, so
  // "-3" gives -3 and callers check the range themselves; a number beyond 64 bits gives none.
  static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
  if (!decimal.match(text).hasMatch())
    return std::nullopt;
  bool ok = false;
  const qint64 n = text.toLongLong(&ok);
  if (!ok)
    return std::nullopt;
  return n;
}

// ---- recording ----

void Pids::user(qint64 id, const QString& pid)
{
  // One check guards both directions, so neither hash holds a pair the other lacks at the time of
  // writing. When an id gets a new pid, the old pid stays in userId_ and still resolves.
  if (id <= 0 || !isPid(pid))
    return;
  userPid_.insert(id, pid);
  userId_.insert(pid, id);
}

void Pids::room(qint64 id, const QString& pid)
{
  if (id <= 0 || !isPid(pid))
    return;
  roomPid_.insert(id, pid);
  roomId_.insert(pid, id);
}

void Pids::post(qint64 roomId, qint64 seq, const QString& code)
{
  // Unlike a pid, a code is not checked for its form; just an empty one is refused.
  if (roomId <= 0 || seq <= 0 || code.isEmpty())
    return;
  post_.insert(code, PostRef{roomId, seq});
  postCode_.insert({roomId, seq}, code);
}

void Pids::product(qint64 id, const QString& code)
{
  if (id <= 0 || code.isEmpty())
    return;
  productCode_.insert(id, code);
  productId_.insert(code, id);
}

void Pids::setName(bool isUser, qint64 id, const QString& name)
{
  if (id <= 0)
    return;
  // An unusable name is stored as empty rather than skipped, because the entry itself tells
  // knowsPage that the name has been learned.
  const QString next = isName(name) && !isReserved(name) ? name : QString();
  QHash<qint64, QString>& names = isUser ? userName_ : roomName_;
  const auto existing = names.constFind(id);
  if (existing != names.constEnd()) {
    if (*existing == next)
      return;
    const QString oldKey = existing->toLower();
    // The old key goes only while it still points at this page. If user 7 was anna and user 9 has
    // since taken that name, renaming 7 must not remove the entry of 9.
    if (!oldKey.isEmpty() && named_.value(oldKey) == Page{id, isUser} && named_.contains(oldKey))
      named_.remove(oldKey);
  }
  names.insert(id, next);
  // Keys are lowered so that pageOf finds a name in any case, while names keeps the spelling used
  // in addresses.
  if (!next.isEmpty())
    named_.insert(next.toLower(), Page{id, isUser});
}

void Pids::learn(const QJsonValue& data, int depth)
{
  if (depth >= kMaxDepth)
    return;
  if (data.isArray()) {
    for (const QJsonValue& item : data.toArray()) {
      if (item.isObject() || item.isArray())
        learn(item, depth + 1);
    }
    return;
  }
  if (!data.isObject())
    return;
  const QJsonObject m = data.toObject();

  const std::optional<qint64> id = integerOf(m, u"id");
  // user_id and room_id win over id whenever they are present. In
  // {"id":7,"user_id":12,"user_pid":"a1b2c3"} the pid belongs to 12; using id would tie it to 7.
  const std::optional<qint64> uid = m.contains(u"user_id") ? integerOf(m, u"user_id") : id;
  const std::optional<qint64> rid = m.contains(u"room_id") ? integerOf(m, u"room_id") : id;
  const std::optional<QString> userPidText = textOf(m, u"user_pid");
  const std::optional<QString> roomPidText = textOf(m, u"room_pid");

  if (uid && userPidText)
    user(*uid, *userPidText);
  if (rid && roomPidText)
    room(*rid, *roomPidText);

  for (const auto& [idKey, pidKey] :
       {std::pair<QStringView, QStringView>{u"home_id", u"home_pid"},
        std::pair<QStringView, QStringView>{u"root_room", u"root_room_pid"}}) {
    const std::optional<qint64> n = integerOf(m, idKey);
    const std::optional<QString> pid = textOf(m, pidKey);
    if (n && *n > 0 && pid && isPid(*pid))
      room(*n, *pid);
  }

  // Exactly one of the two pids must be there, or it would be unclear whether the name is the
  // user's or the room's.
  if (const std::optional<QString> username = textOf(m, u"username");
      username && userPidText.has_value() != roomPidText.has_value()) {
    if (userPidText && uid) {
      setName(true, *uid, *username);
    } else if (roomPidText && rid) {
      if (const std::optional<QString> type = textOf(m, u"type")) {
        setName(false, *rid, *username);
        // For the type "room" the finer kind is stored, empty when absent; any other type stands
        // for itself. Since knowsPage needs this entry, a room seen only without a type does not
        // count as known.
        roomKind_.insert(*rid, *type == u"room" ? textOf(m, u"kind").value_or(QString()) : *type);
        std::optional<qint64> owner = integerOf(m, u"personal_of");
        // owner_id counts only when personal is the boolean true. The owner stored from it makes
        // pageOfRoom and roomPage lead to that user.
        if (!owner && m.value(u"personal").toBool(false) && m.value(u"personal").isBool())
          owner = integerOf(m, u"owner_id");
        if (owner && *owner > 0)
          owner_.insert(*rid, *owner);
      }
    }
  }

  const std::optional<QString> code = textOf(m, u"code");
  // owner_id together with title marks a product. The post test below requires that owner_id is
  // absent, so one object is never taken as both.
  if (id && code && m.contains(u"owner_id") && m.contains(u"title"))
    product(*id, *code);

  // room_id must be present itself, since rid may have fallen back to id. The seq may sit one
  // level down: {"room_id":15,"code":"Xy7","message":{"seq":40}} records Xy7 as seq 40 of room 15.
  if (m.contains(u"room_id") && rid && code && !m.contains(u"owner_id")) {
    std::optional<qint64> seq = integerOf(m, u"seq");
    if (!seq)
      seq = integerOf(m.value(u"message").toObject(), u"seq");
    if (seq) {
      post(*rid, *seq, *code);
      // Only an object with home_id is taken to tell the post's page, so only then may an empty
      // text be stored. Without it the entry stays as it was, and fetchPostCard asks if there is
      // none.
      if (m.contains(u"home_id")) {
        const std::optional<QString> page = textOf(m, u"page");
        postPage_.insert({*rid, *seq},
                         page && isName(*page) && !isReserved(*page) ? *page : QString());
      }
    }
  }

  for (const QString& prefix : {u"author"_s, u"owner"_s, u"peer"_s}) {
    const std::optional<qint64> n = integerOf(m, QString(prefix + u"_id"_s));
    const std::optional<QString> pid = textOf(m, QString(prefix + u"_pid"_s));
    if (n && *n > 0 && pid && isPid(*pid))
      user(*n, *pid);
  }

  if (const std::optional<qint64> personalOf = integerOf(m, u"personal_of")) {
    if (const std::optional<QString> pid = textOf(m, u"personal_of_pid"))
      user(*personalOf, *pid);
  }

  // Nested values come last, so where they disagree with this object about an id, theirs stay.
  for (auto it = m.constBegin(); it != m.constEnd(); ++it) {
    if (it->isObject() || it->isArray())
      learn(*it, depth + 1);
  }
}

// ---- lookups ----

qint64 Pids::roomOf(const QString& segment) const
{
  // Digits are taken as the id with no lookup, so 0 and negative numbers can come back; unknown
  // text gives 0. Callers therefore test for a positive result. userOf and productOf follow the
  // same rule.
  if (const std::optional<qint64> n = parseInteger(segment))
    return *n;
  return roomId_.value(segment, 0);
}

qint64 Pids::userOf(const QString& segment) const
{
  if (const std::optional<qint64> n = parseInteger(segment))
    return *n;
  return userId_.value(segment, 0);
}

qint64 Pids::productOf(const QString& segment) const
{
  if (const std::optional<qint64> n = parseInteger(segment))
    return *n;
  return productId_.value(segment, 0);
}

Pids::Page Pids::pageOfRoom(qint64 roomId) const
{
  if (const auto owner = owner_.constFind(roomId); owner != owner_.constEnd())
    return Page{*owner, true};
  return Page{roomId, false};
}

std::optional<Pids::Page> Pids::pageOf(const QString& segment) const
{
  // Pids are matched with their case and before names, so text that could be both, such as abcdef,
  // leads to the holder of the pid.
  if (const auto user = userId_.constFind(segment); user != userId_.constEnd())
    return Page{*user, true};
  if (const auto room = roomId_.constFind(segment); room != roomId_.constEnd())
    return pageOfRoom(*room);
  const auto named = named_.constFind(segment.toLower());
  if (named == named_.constEnd())
    return std::nullopt;
  // The owner may be learned after the name was stored, so a room goes through pageOfRoom at each
  // lookup.
  return named->isUser ? *named : pageOfRoom(named->id);
}

std::optional<Pids::PostRef> Pids::postOf(const QString& code) const
{
  if (const auto it = post_.constFind(code); it != post_.constEnd())
    return *it;
  return std::nullopt;
}

namespace {

// Keeps a missing key apart from a stored empty text, which a plain QHash::value would blur.
template <typename K> std::optional<QString> lookup(const QHash<K, QString>& map, const K& key)
{
  if (const auto it = map.constFind(key); it != map.constEnd())
    return *it;
  return std::nullopt;
}

} // namespace

std::optional<QString> Pids::postCode(qint64 roomId, qint64 seq) const
{
  return lookup(postCode_, QPair<qint64, qint64>{roomId, seq});
}

std::optional<QString> Pids::postPage(qint64 roomId, qint64 seq) const
{
  return lookup(postPage_, QPair<qint64, qint64>{roomId, seq});
}

std::optional<QString> Pids::kindOf(qint64 roomId) const
{
  return lookup(roomKind_, roomId);
}

std::optional<QString> Pids::roomPid(qint64 id) const
{
  return lookup(roomPid_, id);
}

std::optional<QString> Pids::userPid(qint64 id) const
{
  return lookup(userPid_, id);
}

std::optional<QString> Pids::productCode(qint64 id) const
{
  return lookup(productCode_, id);
}

std::optional<QString> Pids::roomPage(qint64 roomId) const
{
  // A personal room answers with its owner's page or none; it does not fall back on its own name
  // or pid.
  if (const auto owner = owner_.constFind(roomId); owner != owner_.constEnd())
    return userPage(*owner);
  if (const QString name = roomName_.value(roomId); !name.isEmpty())
    return name;
  return roomPid(roomId);
}

std::optional<QString> Pids::userPage(qint64 userId) const
{
  if (const QString name = userName_.value(userId); !name.isEmpty())
    return name;
  return userPid(userId);
}

bool Pids::knowsPage(const Page& page) const
{
  // An empty name passes this test, so fetchPage does not ask again about a page known to have
  // none.
  if (page.isUser)
    return userName_.contains(page.id) && userPid_.contains(page.id);
  return roomName_.contains(page.id) && roomKind_.contains(page.id) && roomPid_.contains(page.id);
}

// ---- rewriting ----

QString Pids::apiPath(const QString& path) const
{
  // The lookahead wants the number to be a whole segment and leaves the slash outside the match:
  // /rooms/15/messages becomes /rooms/a1b2c3/messages, while /rooms/15x stays.
  static const QRegularExpression numbered(QStringLiteral(
      "^/(rooms|users|explore/rooms|explore/posts|directory/rooms|pids/rooms|pids/users|"
      "pages/rooms|pages/users)/([0-9]+)(?=/|$)"));
  const QRegularExpressionMatch m = numbered.match(path);
  if (!m.hasMatch())
    return path;
  bool ok = false;
  const qint64 id = m.captured(2).toLongLong(&ok);
  if (!ok)
    return path;
  const QString kind = m.captured(1);
  // users, pids/users and pages/users take a user's pid; the other kinds, explore/posts among
  // them, read the number as a room id.
  const std::optional<QString> pid = kind.endsWith("users"_L1) ? userPid(id) : roomPid(id);
  if (!pid)
    return path;
  return u'/' + kind + u'/' + *pid + path.mid(m.capturedLength(0));
}

// Builds a copy with the members inserted in their old order. Inner objects are rewritten too, but
// of the arrays only user_ids and members are, so objects inside a list pass unchanged.
OrderedJson Pids::rewrite(const OrderedJson& object) const
{
  OrderedJson out = OrderedJson::object();
  for (qsizetype i = 0; i < object.size(); ++i) {
    const QString& key = object.keys().at(i);
    const OrderedJson& v = object.at(i);
    if (v.isObject()) {
      out.insert(key, rewrite(v));
    } else if (v.isArray() && (key == "user_ids"_L1 || key == "members"_L1)) {
      OrderedJson list = OrderedJson::array();
      for (qsizetype j = 0; j < v.size(); ++j) {
        const OrderedJson& item = v.at(j);
        // With only 12 known, [12,13] becomes ["a1b2c3",13]: an item without a pid keeps its place
        // and value.
        const std::optional<QString> pid =
            item.isInteger() ? userPid(item.toInteger()) : std::nullopt;
        list.append(pid ? OrderedJson(*pid) : item);
      }
      out.insert(key, list);
    } else if (v.isInteger() && key == "user_id"_L1) {
      const std::optional<QString> pid = userPid(v.toInteger());
      out.insert(key, pid ? OrderedJson(*pid) : v);
    } else if (v.isInteger() && key == "room_id"_L1) {
      const std::optional<QString> pid = roomPid(v.toInteger());
      out.insert(key, pid ? OrderedJson(*pid) : v);
    } else {
      out.insert(key, v);
    }
  }
  return out;
}

OrderedJson Pids::apiBody(const QString& path, const OrderedJson& body) const
{
  // Bodies for other paths go out unchanged. The room segment may be a number or a pid, so the
  // match does not depend on whether apiPath has run on the path.
  static const QRegularExpression withIds(QStringLiteral(
      "^/(rooms/dm|rooms|secret-chats|explore/(repost|save)|rooms/[^/]+/(messages|members))$"));
  if (!body.isObject() || !withIds.match(path).hasMatch())
    return body;
  return rewrite(body);
}

} // namespace quorel
