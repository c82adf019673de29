/*
 * Finds the public form of ids and in-app addresses by joining the Pids memory with requests to
 * the server. On a miss a lookup awaits ask(), records the reply in Pids and reads its answer back
 * from there, so values that Pids refuses end as no answer. canonicalLocation tries movedAddress
 * first, then splits the address, rewrites its parts in a Canonical through the lookups and joins
 * them again with pidAddress. Client and memory sit in a Context as QPointers, and ensureAlive
 * must run after a wait before either is used again.
 */
#include "net/pids/pid_lookups.h"

#include "net/json_read.h"

#include <QPointer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// What a lookup holds across its waits; either may be gone when a wait ends.
struct Context
{
  QPointer<HttpClient> client;
  QPointer<Pids> pids;

  Context(HttpClient& c, Pids& p)
      : client(&c)
      , pids(&p)
  {}

  // Reports a vanished object as a cancellation, which ask() lets through to the caller, unlike
  // other API errors.
  void ensureAlive() const
  {
    if (!client || !pids)
      throw ApiError::cancelled();
  }
};

/// GET `path`: the reply when it is an object, none for any other reply or a failed call.
QCoro::Task<std::optional<QJsonObject>> ask(Context ctx, QString path)
{
  ctx.ensureAlive();
  try {
    const QJsonValue reply = co_await ctx.client->get(path);
    if (reply.isObject())
      co_return reply.toObject();
  } catch (const ApiError& e) {
    // A cancellation has to reach the top, since the objects may be gone. Other API errors become
    // no reply, and the caller falls back on what Pids already holds.
    if (e.isCancelled())
      throw;
  }
  co_return std::nullopt;
}

// Besides letters, digits and -._~ these five characters stay bare, the same set as in
// JavaScript's encodeURIComponent. A slash or & inside a value is encoded, so it cannot split a
// segment or a pair.
QString encodeComponent(const QString& text)
{
  return QString::fromLatin1(QUrl::toPercentEncoding(text, "!*'()"));
}

QString decodeComponent(QString text, bool plusIsSpace)
{
  // Plus signs go first, while an encoded plus is still %2B: a+b%2Bc becomes "a b+c". After
  // percent-decoding the two could not be told apart.
  if (plusIsSpace)
    text.replace(u'+', u' ');
  return QUrl::fromPercentEncoding(text.toUtf8());
}

struct ParsedAddress
{
  QStringList segments;
  QueryList query;
};

ParsedAddress parseAddress(const QString& address)
{
  const QUrl url(address, QUrl::TolerantMode);
  ParsedAddress parsed;
  // The path is split while still encoded and each piece decoded afterwards, so a%2Fb stays one
  // segment. Empty parts are dropped, so /rooms/15/ reads like /rooms/15.
  for (const QString& segment : url.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts))
    parsed.segments << decodeComponent(segment, false);
  const QString query = url.query(QUrl::FullyEncoded);
  for (const QString& pair : query.split(u'&', Qt::SkipEmptyParts)) {
    // Only the first = divides a pair, so a=b=c is the key a with the value b=c. A pair without =
    // gets an empty value, which pidAddress writes back as "x=".
    const qsizetype eq = pair.indexOf(u'=');
    const QString key = decodeComponent(eq < 0 ? pair : pair.left(eq), true);
    const QString value = eq < 0 ? QString() : decodeComponent(pair.mid(eq + 1), true);
    // A repeated key keeps its first position and takes its last value: a=1&b=2&a=3 gives a=3,
    // b=2. Keys are thus unique in a parsed query.
    auto existing = std::find_if(parsed.query.begin(), parsed.query.end(),
                                 [&](const auto& p) { return p.first == key; });
    if (existing != parsed.query.end())
      existing->second = value;
    else
      parsed.query.append({key, value});
  }
  return parsed;
}

// None means the key is absent; a key without a value gives an empty string.
std::optional<QString> queryValue(const QueryList& query, const QString& key)
{
  for (const auto& [k, v] : query) {
    if (k == key)
      return v;
  }
  return std::nullopt;
}

// Overwrites in place so that the other pairs keep their order; a new key goes last.
void setQueryValue(QueryList& query, const QString& key, const QString& value)
{
  for (auto& [k, v] : query) {
    if (k == key) {
      v = value;
      return;
    }
  }
  query.append({key, value});
}

void removeQueryValue(QueryList& query, const QString& key)
{
  query.removeIf([&](const auto& p) { return p.first == key; });
}

} // namespace

// Reverses parseAddress except for spelling: a space read from + comes back as %20. With no
// segments the path is just "/".
QString pidAddress(const QStringList& segments, const QueryList& query)
{
  QStringList encoded;
  for (const QString& s : segments)
    encoded << encodeComponent(s);
  QString address = u'/' + encoded.join(u'/');
  if (!query.isEmpty()) {
    QStringList pairs;
    for (const auto& [k, v] : query)
      pairs << encodeComponent(k) + u'=' + encodeComponent(v);
    address += u'?' + pairs.join(u'&');
  }
  return address;
}

// ---- lookups ----

QCoro::Task<std::optional<Pids::PostRef>> fetchPost(HttpClient& client, Pids& pids, QString code)
{
  if (const std::optional<Pids::PostRef> known = pids.postOf(code))
    co_return known;
  const Context ctx(client, pids);
  const std::optional<QJsonObject> reply =
      co_await ask(ctx, u"/messages/by-code/"_s + pathSegment(code));
  // The wait may have outlived both objects, so this comes before ctx.pids is touched. The plain
  // references must not be used from here on without such a check.
  ctx.ensureAlive();
  if (reply) {
    const std::optional<qint64> room = json::exactInteger(reply->value(u"room_id"));
    const std::optional<qint64> seq = json::exactInteger(reply->value(u"seq"));
    // Both numbers are needed to name a post. The room's pid is optional and, once learned here,
    // saves a later fetchRoomPid.
    if (room && seq) {
      if (const QJsonValue pid = reply->value(u"room_pid"); pid.isString())
        ctx.pids->room(*room, pid.toString());
      ctx.pids->post(*room, *seq, code);
    }
  }
  // Read back rather than taken from the reply, so numbers that post() turns down, such as a seq
  // of 0, give none.
  co_return ctx.pids->postOf(code);
}

// The code is recorded under the room and seq asked for, not under any numbers in the reply. An
// empty code is dropped by post() and gives none.
QCoro::Task<std::optional<QString>> fetchPostCode(HttpClient& client, Pids& pids, qint64 roomId,
                                                  qint64 seq)
{
  if (const std::optional<QString> known = pids.postCode(roomId, seq))
    co_return known;
  const Context ctx(client, pids);
  const std::optional<QJsonObject> reply =
      co_await ask(ctx, u"/rooms/%1/messages/%2/code"_s.arg(roomId).arg(seq));
  ctx.ensureAlive();
  if (reply) {
    if (const QJsonValue code = reply->value(u"code"); code.isString())
      ctx.pids->post(roomId, seq, code.toString());
  }
  co_return ctx.pids->postCode(roomId, seq);
}

QCoro::Task<std::optional<qint64>> fetchRoomId(HttpClient& client, Pids& pids, QString pid)
{
  // roomOf reads decimal text as the id itself, so "15" answers 15 at once, without a check that
  // such a room exists. Unknown text gives 0, hence the test.
  if (const qint64 known = pids.roomOf(pid); known > 0)
    co_return known;
  const Context ctx(client, pids);
  const std::optional<QJsonObject> reply = co_await ask(ctx, u"/pids/rooms/"_s + pathSegment(pid));
  ctx.ensureAlive();
  if (reply) {
    if (const std::optional<qint64> id = json::exactInteger(reply->value(u"id")))
      ctx.pids->room(*id, pid);
  }
  // room() keeps the pair only for a positive id and a well-formed pid. Otherwise roomOf still
  // finds nothing, and the caller gets none although the server answered.
  const qint64 id = ctx.pids->roomOf(pid);
  co_return id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

QCoro::Task<std::optional<QString>> fetchRoomPid(HttpClient& client, Pids& pids, qint64 roomId)
{
  if (const std::optional<QString> known = pids.roomPid(roomId))
    co_return known;
  const Context ctx(client, pids);
  const std::optional<QJsonObject> reply =
      co_await ask(ctx, u"/pids/rooms/"_s + QString::number(roomId));
  ctx.ensureAlive();
  if (reply) {
    if (const QJsonValue pid = reply->value(u"room_pid"); pid.isString())
      ctx.pids->room(roomId, pid.toString());
  }
  co_return ctx.pids->roomPid(roomId);
}

QCoro::Task<> fetchPostCard(HttpClient& client, Pids& pids, QString code)
{
  // Knowing the post is not enough: its page must be recorded too. An empty page text counts, as
  // it means the post has no named page, so such a post is not asked for again.
  if (const std::optional<Pids::PostRef> post = pids.postOf(code);
      post && pids.postPage(post->roomId, post->seq))
    co_return;
  const Context ctx(client, pids);
  const std::optional<QJsonObject> reply =
      co_await ask(ctx, u"/explore/posts/by-code/"_s + pathSegment(code));
  ctx.ensureAlive();
  if (reply)
    ctx.pids->learn(*reply);
}

QCoro::Task<std::optional<QString>> fetchPage(HttpClient& client, Pids& pids, QString segment,
                                              std::optional<bool> isUser)
{
  std::optional<Pids::Page> page;
  // With no kind given, pageOf tries user pids, room pids and then names. With a kind only ids are
  // tried, so a name finds nothing here and goes to the server.
  if (!isUser) {
    page = pids.pageOf(segment);
  } else if (*isUser) {
    if (const qint64 id = pids.userOf(segment); id > 0)
      page = Pids::Page{id, true};
  } else if (const qint64 id = pids.roomOf(segment); id >= 1) {
    page = pids.pageOfRoom(id);
  }

  const Context ctx(client, pids);
  // A page known only in part, say a pid whose name was never learned, is asked for as well, or
  // the answer would settle on the pid. If that call fails, page keeps the earlier find and the
  // answer is built from it.
  if (!page || !pids.knowsPage(*page)) {
    const QString kind = !isUser ? QString() : *isUser ? u"users/"_s : u"rooms/"_s;
    const std::optional<QJsonObject> reply =
        co_await ask(ctx, u"/pages/"_s + kind + pathSegment(segment));
    ctx.ensureAlive();
    if (reply) {
      if (const std::optional<qint64> id = json::exactInteger(reply->value(u"id"))) {
        // Must come before the return below, since userPage and roomPage look only in Pids.
        ctx.pids->learn(*reply);
        page = Pids::Page{*id, reply->value(u"type").toString() == u"user"_s};
      }
    }
  }
  if (!page)
    co_return std::nullopt;
  co_return page->isUser ? ctx.pids->userPage(page->id) : ctx.pids->roomPage(page->id);
}

// ---- addresses ----

std::optional<QString> movedAddress(const QString& address)
{
  const ParsedAddress a = parseAddress(address);
  const QStringList& s = a.segments;
  std::optional<QStringList> moved;
  // Sizes are matched exactly so that no longer address is cut short; a post alone keeps all that
  // follows, as in /explore/post/15/40 to /post/15/40. Others, such as /explore/user/12, match
  // nothing here and are left to canonicalLocation.
  if (s.size() >= 2 && s.at(0) == u"explore"_s) {
    const QString& second = s.at(1);
    if (s.size() == 3 && second == u"communities"_s && s.at(2) == u"browse"_s)
      moved = QStringList{u"communities"_s, u"explore"_s};
    else if (s.size() == 2 && second == u"communities"_s)
      moved = QStringList{u"communities"_s};
    else if (s.size() >= 3 && second == u"post"_s)
      moved = QStringList{u"post"_s} + s.mid(2);
    else if (s.size() == 3 && second == u"tag"_s)
      moved = QStringList{u"tag"_s, s.at(2)};
    else if (s.size() == 2 && second == u"businesses"_s)
      moved = QStringList{u"b"_s};
    else if (s.size() == 2 && second == u"shops"_s)
      moved = QStringList{u"p"_s};
    else if (s.size() == 3 && second == u"product"_s)
      moved = QStringList{u"p"_s, s.at(2)};
    else if (s.size() == 2 && second == u"reels"_s)
      moved = QStringList{u"reels"_s};
  } else if (s.size() == 2 && s.at(0) == u"communities"_s && s.at(1) == u"browse"_s) {
    moved = QStringList{u"communities"_s, u"explore"_s};
  }
  if (!moved)
    return std::nullopt;
  return pidAddress(*moved, a.query);
}

namespace {

/// The state of one canonicalisation: the address as it is being rewritten.
struct Canonical
{
  QStringList segments;
  QueryList query;
  // While this is false canonicalLocation answers none. Code that writes to segments or query
  // directly, without replace(), must set it itself.
  bool changed = false;

  void replace(QStringList next)
  {
    if (next != segments) {
      segments = std::move(next);
      changed = true;
    }
  }
};

// The page's segment replaces the whole path, so /profile/12 may become /anna, while the query
// stays. The segment is passed by value because c.segments, where it comes from, is rewritten
// here.
QCoro::Task<> pageStep(Context ctx, Canonical& c, QString segment, std::optional<bool> isUser)
{
  ctx.ensureAlive();
  const std::optional<QString> page = co_await fetchPage(*ctx.client, *ctx.pids, segment, isUser);
  if (page)
    c.replace({*page});
}

QCoro::Task<> postPageStep(Context ctx, Canonical& c, QString code)
{
  ctx.ensureAlive();
  co_await fetchPostCard(*ctx.client, *ctx.pids, code);
  ctx.ensureAlive();
  const std::optional<Pids::PostRef> post = ctx.pids->postOf(code);
  if (!post)
    co_return;
  const std::optional<QString> page = ctx.pids->postPage(post->roomId, post->seq);
  if (!page)
    co_return;
  // An empty page gives /post/Xy7, a named one /anna/post/Xy7.
  c.replace(page->isEmpty() ? QStringList{u"post"_s, code} : QStringList{*page, u"post"_s, code});
}

} // namespace

QCoro::Task<std::optional<QString>> canonicalLocation(HttpClient& client, Pids& pids,
                                                      QString address)
{
  // An old layout is answered at once, with its ids as they were; the pid steps below do not run
  // for it.
  if (const std::optional<QString> moved = movedAddress(address))
    co_return moved;

  const Context ctx(client, pids);
  const ParsedAddress parsed = parseAddress(address);
  Canonical c{parsed.segments, parsed.query};
  // s follows later rewrites of c.segments, whereas n and first keep the address as it came in.
  const QStringList& s = c.segments;
  const qsizetype n = s.size();
  const QString first = n > 0 ? s.at(0) : QString();

  // A lone segment is a page unless it is a reserved word, like settings, or begins with @. It
  // does not tell its kind, so none is passed.
  if (n == 1 && !Pids::isReserved(first) && !first.startsWith(u'@')) {
    co_await pageStep(ctx, c, first, std::nullopt);
  } else if ((n == 2 && first == u"profile"_s) ||
             (n == 3 && first == u"explore"_s && s.at(1) == u"user"_s)) {
    co_await pageStep(ctx, c, s.at(n - 1), true);
  } else if ((n == 2 && first == u"preview"_s) ||
             (n == 3 && first == u"explore"_s && s.at(1) == u"room"_s)) {
    co_await pageStep(ctx, c, s.at(n - 1), false);
  } else if (n == 2 && (first == u"rooms"_s || first == u"call"_s)) {
    const QString x = s.at(1);
    if (const std::optional<qint64> id = Pids::parseInteger(x)) {
      const std::optional<QString> pid = co_await fetchRoomPid(client, pids, *id);
      ctx.ensureAlive();
      if (pid) {
        c.segments[1] = *pid;
        c.changed = true;
      }
    } else if (Pids::isPid(x)) {
      // The address does not change here; the id is fetched so that roomOf below can turn the pid
      // into a number for the jump.
      co_await fetchRoomId(client, pids, x);
      ctx.ensureAlive();
    }
    // For /rooms/15?jump=40 the segment may by now be a1b2c3, which roomOf maps back to 15; if the
    // pid stayed unknown, the digits give 15 as well. Room 15 and seq 40 then lead to the code
    // Xy7, and jump is replaced by m=Xy7.
    const qint64 room = ctx.pids->roomOf(c.segments.at(1));
    const std::optional<qint64> jump =
        Pids::parseInteger(queryValue(c.query, u"jump"_s).value_or(QString()));
    if (first == u"rooms"_s && room >= 1 && jump && *jump >= 1) {
      const std::optional<QString> code = co_await fetchPostCode(client, pids, room, *jump);
      ctx.ensureAlive();
      if (code) {
        removeQueryValue(c.query, u"jump"_s);
        setQueryValue(c.query, u"m"_s, *code);
        c.changed = true;
      }
    } else if (const std::optional<QString> m = queryValue(c.query, u"m"_s)) {
      // The result is not used: the call leaves the post's room and seq in Pids, and the address
      // stays.
      co_await fetchPost(client, pids, *m);
    }
  } else if ((n == 2 || n == 3) && (first == u"post"_s || first == u"reels"_s)) {
    // Two segments hold a code, three a room and a seq: /post/15/40 becomes /post/Xy7.
    if (n == 2) {
      co_await fetchPost(client, pids, s.at(1));
    } else {
      // Only memory is consulted for the room, so a pid not yet learned gives 0 and the address is
      // left alone.
      const qint64 room = pids.roomOf(s.at(1));
      const std::optional<qint64> seq = Pids::parseInteger(s.at(2));
      if (room > 0 && seq) {
        const std::optional<QString> code = co_await fetchPostCode(client, pids, room, *seq);
        if (code)
          c.replace({first, *code});
      }
    }
    ctx.ensureAlive();
    // A resolved three-part address has been cut to two by replace() and gets its page here too.
    // Reels keep their own path.
    if (first == u"post"_s && c.segments.size() == 2)
      co_await postPageStep(ctx, c, c.segments.at(1));
  } else if (n == 3 && s.at(1) == u"post"_s && !Pids::isReserved(first)) {
    const QString code = s.at(2);
    // The page is worked out from the code, not from the address: if the post's recorded page is
    // bea, /anna/post/Xy7 becomes /bea/post/Xy7.
    co_await fetchPost(client, pids, code);
    co_await postPageStep(ctx, c, code);
  } else if (n == 2 && first == u"p"_s) {
    const QString x = s.at(1);
    const std::optional<qint64> id = Pids::parseInteger(x);
    // productOf gives digits back as the id, so for 12 it cannot tell whether the code is known.
    // Hence the second test: a number is asked for each time, a code only when unknown.
    if (pids.productOf(x) == 0 || id) {
      const std::optional<QJsonObject> reply = co_await ask(ctx, u"/products/"_s + pathSegment(x));
      ctx.ensureAlive();
      if (reply)
        ctx.pids->learn(*reply);
    }
    if (id) {
      if (const std::optional<QString> code = ctx.pids->productCode(*id)) {
        c.segments[1] = *code;
        c.changed = true;
      }
    }
  }

  if (!c.changed)
    co_return std::nullopt;
  co_return pidAddress(c.segments, c.query);
}

} // namespace quorel
