// ChatRepository: the room list, resynchronisation, gap repair and history.

#include "base/log.h"
#include "base/pool_crew.h"
#include "base/shared_result.h"
#include "chat/attachment_facts.h"
#include "chat/chat_repository.h"
#include "chat/record_mapping.h"
#include "chat/secret/secret.h"
#include "net/api_error.h"
#include "net/json_bytes.h"
#include "net/json_read.h"

#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

using db::DbConnection;

QJsonArray listOf(const QJsonValue& reply, QStringView what)
{
  if (!reply.isArray())
    throw ApiError::format(what.toString() + u" is not a list"_s);
  return reply.toArray();
}

/// A query of one or two numbers. (No initializer lists here: GCC 12 rejects them inside a
/// co_await expression.)
QUrlQuery queryOf(const QString& key, qint64 value, const QString& key2 = {}, qint64 value2 = 0)
{
  QUrlQuery q;
  q.addQueryItem(key, QString::number(value));
  if (!key2.isEmpty())
    q.addQueryItem(key2, QString::number(value2));
  return q;
}

} // namespace

/// A room list reply as the transaction that writes it sees it: the reply's text from the
/// start; the parsed list once the HTTP layer has parsed the reply and the repository has
/// accepted it. The transaction may begin as soon as the text is in: it reads and writes the
/// rooms straight from the text while the interface thread still parses, waits for the list
/// only for records the byte reader leaves, and commits only once the reply is accepted. A
/// reply refused (not JSON, not a list, another body after all, the repository gone) makes
/// it throw and roll back. The interface thread accepts or refuses without waiting for the
/// database, so a transaction that waits here never holds up what would release it.
///
/// A reply the HTTP layer left unparsed (no interceptor needed it parsed) is accepted as its
/// text: the writer parses it only if the byte readers leave a record or the list's shape, and
/// a text they read whole is JSON, as they are strict.
class RoomListReply
{
public:
  /// Thrown on the worker by a transaction whose reply was refused.
  struct Refused : std::exception
  {
    const char* what() const noexcept override { return "the room list was refused"; }
  };

  /// A reply whose list is still being parsed (or left unparsed: acceptText), its body.
  explicit RoomListReply(const QByteArray& body)
      : text_(body)
      , body_(body)
  {}
  /// A reply already parsed and accepted.
  RoomListReply(json::ReceivedText text, QJsonArray list)
      : text_(std::move(text))
  {
    accept(std::move(list));
  }
  /// A reply accepted as its body, left unparsed by the HTTP layer as `left`.
  RoomListReply(const QByteArray& body, HttpResponse::JsonLeft left)
      : text_(body)
      , body_(body)
  {
    acceptText(left);
  }
  RoomListReply(const RoomListReply&) = delete;
  RoomListReply& operator=(const RoomListReply&) = delete;

  const json::ReceivedText& text() const { return text_; }

  /// On the interface thread: the reply is good and this is its list. Only the first word,
  /// accepted or refused, counts.
  void accept(QJsonArray list)
  {
    {
      std::lock_guard lock(mutex_);
      if (state_ != State::Waiting)
        return;
      list_ = std::move(list);
      state_ = State::Accepted;
      accepted_.store(true, std::memory_order_release);
    }
    decided_.notify_all();
  }
  /// On the interface thread: the reply is good so far and its text, left unparsed as `left`,
  /// is its list (waitList parses it when asked).
  void acceptText(HttpResponse::JsonLeft left)
  {
    {
      std::lock_guard lock(mutex_);
      if (state_ != State::Waiting)
        return;
      left_ = left;
      state_ = State::Accepted;
    }
    decided_.notify_all();
  }
  /// On the interface thread: nothing of the reply may be stored.
  void refuse()
  {
    {
      std::lock_guard lock(mutex_);
      if (state_ != State::Waiting)
        return;
      state_ = State::Refused;
    }
    decided_.notify_all();
  }

  /// The list when the reply was accepted already, else null; never waits.
  const QJsonArray* acceptedList() const
  {
    return accepted_.load(std::memory_order_acquire) ? &list_ : nullptr;
  }
  /// Waits for the word; throws Refused when refused. True when the list is parsed (or was
  /// given), false when the reply was accepted as its text and nothing parsed it yet.
  bool waitAccepted()
  {
    std::unique_lock lock(mutex_);
    decided_.wait(lock, [this] { return state_ != State::Waiting; });
    if (state_ == State::Refused)
      throw Refused();
    return left_ == HttpResponse::JsonLeft::No || accepted_.load(std::memory_order_relaxed);
  }
  /// The list once the reply is accepted, waiting for the word; throws Refused when refused.
  /// A reply accepted as its text is parsed here, on the writer's thread: a text that is not a
  /// list throws the format error the HTTP layer and the repository would have.
  const QJsonArray& waitList()
  {
    if (waitAccepted())
      return list_;
    const QJsonValue value = readLeftJson(leftResponse());
    if (!value.isArray())
      throw ApiError::format(u"rooms is not a list"_s);
    {
      std::lock_guard lock(mutex_);
      list_ = value.toArray();
      accepted_.store(true, std::memory_order_release);
    }
    return list_;
  }
  /// Once nothing reads the list any more: hands it over, to be freed where it costs no one a
  /// wait (a long list's thousands of objects take a while).
  QJsonArray takeList()
  {
    std::lock_guard lock(mutex_);
    accepted_.store(false, std::memory_order_relaxed);
    return std::exchange(list_, {});
  }

private:
  enum class State
  {
    Waiting,
    Accepted,
    Refused,
  };
  HttpResponse leftResponse() const
  {
    HttpResponse response;
    response.body = body_;
    response.jsonLeft = left_;
    return response;
  }

  const json::ReceivedText text_;
  const QByteArray body_; // the whole body, for a reply that may be accepted as its text
  std::mutex mutex_;
  std::condition_variable decided_;
  State state_ = State::Waiting;
  HttpResponse::JsonLeft left_ = HttpResponse::JsonLeft::No; // set before Accepted
  // Set once, before accepted_, read after, taken at the end (takeList). A reply accepted as
  // its text has accepted_ set once its list is parsed.
  QJsonArray list_;
  std::atomic<bool> accepted_ = false;
};

namespace {

/// A room list mapped to rows in slices by a crew of pool threads, written slice by slice in
/// list order as each one is ready, so mapping overlaps the writes; written rows are freed on
/// the pool too. The reply's text is cut into records slice by slice, each slice handed to
/// the crew as soon as it is cut; records are read straight from their bytes where the byte
/// reader understands them, from the parsed list otherwise (a slice that meets such a record
/// before the list is there is mapped again by the writer once it is). A room not `stored`
/// yet also gets there the row its insert makes, so reads after the write take it as it is.
/// The reply, the server address, `online` and `stored` are shared with the crew, which only
/// reads them.
class RoomSlices
{
public:
  RoomSlices(std::shared_ptr<RoomListReply> reply, QString server, QSet<qint64> online,
             QSet<qint64> stored)
      : reply_(std::move(reply))
      , server_(std::move(server))
      , online_(std::move(online))
      , stored_(std::move(stored))
  {}
  RoomSlices(const RoomSlices&) = delete;
  RoomSlices& operator=(const RoomSlices&) = delete;
  ~RoomSlices() { crew_.cancel(); }

  /// Maps every slice and hands each to `write` in order. The first bad record throws (its
  /// own exception, also kept in `mapError`) before its slice is written; slices not yet
  /// started are dropped, those under way are waited for. A refused reply throws
  /// RoomListReply::Refused. Before the first write, `expect` is told how many of the records
  /// may be new rooms (those beyond the rooms stored). Returns once every record is written and
  /// the reply accepted, with the rows written, to be freed once nothing waits for this thread
  /// any more.
  template <typename Expect, typename Write>
  std::shared_ptr<const void> run(Expect&& expect, Write&& write, std::exception_ptr& mapError)
  {
    cutAll(mapError);
    expect(records() - stored_.size());
    // The first slice is this thread's own: writing never waits for a pool thread to start.
    if (!slices_.empty())
      map(*slices_.front());
    for (const auto& s : slices_) {
      crew_.helpUntil([slice = s.get()] { return slice->mapped.load(std::memory_order_acquire); });
      if (s->needsList) {
        listed(mapError);
        map(*s);
      }
      if (s->error) {
        mapError = s->error;
        std::rethrow_exception(s->error);
      }
      write(s->rows, std::as_const(s->peers));
    }
    // The records written are the list's own only if the list has as many. A text accepted
    // unparsed that the cut read whole and every record of which the byte reader read is a
    // list of just these records.
    const bool parsed = reply_->waitAccepted();
    if ((parsed || !cutWhole_) && listed(mapError).size() != records()) {
      mapError = std::make_exception_ptr(
          ApiError::format(u"the room list reads differently from its text"_s));
      std::rethrow_exception(mapError);
    }
    // Nothing reads the parsed list from here on: it is freed on the pool while the commit
    // runs and the interface thread waits, not on this thread before the watches run nor on
    // the interface thread.
    QThreadPool::globalInstance()->start([list = reply_->takeList()] {});
    // Nor the rows. (The crew may still be ending the task of the last slice it mapped; the
    // task only points at its slice.)
    return std::make_shared<const std::vector<std::unique_ptr<Slice>>>(std::move(slices_));
  }

private:
  static constexpr qsizetype firstSlice = 16;
  static constexpr qsizetype slice = 128;
  struct Slice
  {
    Slice(qsizetype from, std::vector<QByteArrayView> texts, qsizetype to)
        : from(from)
        , to(to)
        , texts(std::move(texts))
    {}
    const qsizetype from;
    const qsizetype to;
    // Its records' bytes in the reply's text, when they are known (cut); set before the
    // slice goes to the crew and never changed after.
    const std::vector<QByteArrayView> texts;
    QList<db::RoomWrite> rows;
    QList<db::UsersCompanion> peers;
    std::exception_ptr error;
    bool needsList = false; // met a record for the general reader before the list was there
    std::atomic<bool> mapped = false;
  };

  qsizetype records() const { return slices_.empty() ? 0 : slices_.back()->to; }

  /// The parsed list, once the reply is accepted (see RoomListReply::waitList); a text
  /// accepted unparsed that is not a list is the write's own error, kept in `mapError`.
  const QJsonArray& listed(std::exception_ptr& mapError)
  {
    try {
      return reply_->waitList();
    } catch (const ApiError&) {
      mapError = std::current_exception();
      throw;
    }
  }

  /// Cuts the reply's text into records, slices growing from the first to the largest
  /// (writing starts early, and each later slice is mapped while the ones before it are
  /// written), each slice but the first handed to the crew as it is cut. A text the cut
  /// understands whole tells how many records there are; otherwise the parsed list does,
  /// and the records from where the cut stopped on go without their texts.
  void cutAll(std::exception_ptr& mapError)
  {
    json::ByteElements elements(reply_->text().view());
    qsizetype size = firstSlice;
    bool more = true;
    while (more) {
      std::vector<QByteArrayView> texts;
      texts.reserve(size_t(size));
      for (qsizetype i = 0; i < size; ++i) {
        const std::optional<QByteArrayView> record = elements.next();
        if (!record) {
          more = false;
          break;
        }
        texts.push_back(*record);
      }
      if (!texts.empty()) {
        const qsizetype from = records();
        const auto to = from + qsizetype(texts.size());
        add(from, std::move(texts), to);
      }
      size = std::min(size * 2, slice);
    }
    if (elements.closed()) {
      cutWhole_ = true;
      return;
    }
    const qsizetype count = listed(mapError).size();
    for (qsizetype from = records(); from < count; from += slice)
      add(from, {}, std::min(from + slice, count));
  }

  void add(qsizetype from, std::vector<QByteArrayView> texts, qsizetype to)
  {
    slices_.push_back(std::make_unique<Slice>(from, std::move(texts), to));
    if (slices_.size() > 1)
      crew_.submit([this, s = slices_.back().get()] { map(*s); });
  }

  void map(Slice& s) const noexcept
  {
    s.rows.clear();
    s.peers.clear();
    s.needsList = false;
    try {
      s.rows.reserve(s.to - s.from);
      for (qsizetype i = s.from; i < s.to; ++i) {
        // Most records are read from their bytes; the few the byte reader leaves, as objects.
        std::optional<db::RoomsCompanion> read;
        if (!s.texts.empty())
          read = records::listedRoomRowOfText(s.texts[size_t(i - s.from)], server_);
        if (!read) {
          const QJsonArray* list = reply_->acceptedList();
          if (!list) {
            s.needsList = true; // the writer maps it again once the list is there
            break;
          }
          const QJsonObject record = json::object(list->at(i), u"room record");
          read = records::listedRoomRow(record, server_, [this, i] { return textOf(i); });
        }
        db::RoomsCompanion row = std::move(*read);
        if (!row.peerId.isNull())
          s.peers.append(records::peerRow(row, online_.contains(row.peerId.value())));
        const bool isNew = !stored_.contains(row.id.value());
        s.rows.emplaceBack(std::move(row), isNew);
      }
    } catch (...) {
      s.error = std::current_exception();
    }
    s.mapped.store(true, std::memory_order_release);
  }

  /// The text of record `i` for the general reader. The list's text is cut into its records
  /// the first time one needs it: most never do.
  json::ReceivedText textOf(qsizetype i) const
  {
    std::call_once(elementsCut_, [this] { elements_ = reply_->text().elements(); });
    return elements_.value(i);
  }

  const std::shared_ptr<RoomListReply> reply_;
  mutable std::once_flag elementsCut_;
  mutable QList<json::ReceivedText> elements_;
  const QString server_;
  const QSet<qint64> online_;
  const QSet<qint64> stored_;
  std::vector<std::unique_ptr<Slice>> slices_;
  bool cutWhole_ = false; // the cut read the text as a whole list (ByteElements::closed)
  PoolCrew crew_{4};      // last: it ends first, while the slices it works on are still there
};

void setSyncedSeq(DbConnection& c, qint64 roomId, qint64 seq)
{
  c.update(db::RoomsCompanion{.syncedSeq = seq}, u"\"id\" = ?"_s, {roomId});
}

QCoro::Task<> waitFor(std::shared_ptr<SharedResult<void>> result)
{
  SharedResult<void>::Awaiter waiting{std::move(result)}; // a named awaiter (GCC 12)
  co_await waiting;
}

/// `row` without the settings the user changes here, so that storing it keeps the stored ones.
db::RoomsCompanion withoutPrefs(db::RoomsCompanion row)
{
  row.favorite = {};
  row.archived = {};
  row.notifyLevel = {};
  row.muteUntil = {};
  return row;
}

} // namespace

// ---- storing records ----

QCoro::Task<> ChatRepository::learnPlain(const QJsonObject& message)
{
  const QJsonValue body = message.value(u"body");
  if (!secrets_ || !body.isString() || !SealedBodies::isSealed(body.toString()))
    co_return;
  const qint64 roomId = json::requireInteger(message, u"room_id");
  co_await live(secrets_->decrypt(roomId, body.toString()));
}

QCoro::Task<> ChatRepository::upsertMsg(QJsonObject message, json::ReceivedText text)
{
  // The row keeps the sealed body; the store keeps its plain text in memory.
  co_await learnPlain(message);
  // Named before the wait (GCC 12 may destroy a temporary of a co_await expression twice).
  const auto job = [row = records::messageRow(message, text)](DbConnection& c) {
    records::upsertServerMessage(c, row);
  };
  co_await live(db_->transaction(job));
}

QCoro::Task<> ChatRepository::storeMessages(QJsonArray list, QList<json::ReceivedText> texts,
                                            std::function<void(DbConnection&)> then)
{
  QList<db::MessagesCompanion> rows;
  rows.reserve(list.size());
  for (qsizetype i = 0; i < list.size(); ++i) {
    const QJsonObject record = json::object(list.at(i), u"message record");
    co_await learnPlain(record);
    rows.append(records::messageRow(record, texts.value(i)));
  }
  // Named before the wait (GCC 12 may destroy a temporary of a co_await expression twice).
  const auto job = [rows, then](DbConnection& c) {
    for (const db::MessagesCompanion& row : rows)
      records::upsertServerMessage(c, row);
    if (then)
      then(c);
  };
  co_await live(db_->transaction(job));
}

QCoro::Task<> ChatRepository::storeRoom(QJsonObject record, json::ReceivedText text, bool keepPrefs)
{
  // Local columns (draft, marked_unread, synced_seq) are absent from the change set, so the
  // insert-or-update keeps a stored room's and a new room takes the defaults. A record read
  // before events the chain has applied since keeps their preview and counters (upsertRoom).
  db::RoomsCompanion row = records::roomRow(record, server_, std::nullopt, text);
  if (keepPrefs)
    row = withoutPrefs(row);
  std::optional<db::UsersCompanion> peer;
  if (const std::optional<qint64> peerId = json::optNullableInteger(record, "peer_id"_L1))
    peer = records::peerRow(record, server_, onlineUsers_.contains(*peerId));
  // Named before the wait (GCC 12 may destroy a temporary of a co_await expression twice).
  const auto job = [row, peer](DbConnection& c) {
    c.upsertRoom(row);
    if (peer)
      c.insertOrUpdate(*peer);
  };
  co_await live(db_->transaction(job));
}

// ---- the room list ----

QCoro::Task<> ChatRepository::refreshRooms()
{
  const quint64 asked = prefsClock_;
  // The list's transaction begins as soon as the reply's body is in and stores the rooms
  // read from it while the HTTP layer parses the body; it commits once the reply is
  // accepted below, and a reply refused rolls it back. The settings changed here that the
  // list must keep are those known when it begins: a change made later is written after it.
  struct Early
  {
    std::shared_ptr<RoomListReply> reply;
    std::optional<QCoro::Task<>> written;
  };
  auto early = std::make_shared<Early>();
  const auto onBody = [this, alive = alive_, early, asked](const QByteArray& body) {
    if (!*alive || early->reply)
      return; // a body after the first (a replay) goes by the outcome below
    early->reply = std::make_shared<RoomListReply>(body);
    early->written = writeRoomList(early->reply, prefsChangedSince(asked));
  };
  const auto refuseEarly = [early] {
    if (early->reply)
      early->reply->refuse();
  };
  Received reply;
  QJsonArray list;
  try {
    // The records are read from the body's bytes: the HTTP layer parses it only when an
    // interceptor needs it, and the transaction parses it only if the byte readers leave some.
    reply = co_await receive("GET", u"/rooms"_s, {}, requestOptions(), onBody, true);
    if (reply.left == HttpResponse::JsonLeft::No)
      list = listOf(reply.json, u"rooms");
  } catch (...) {
    refuseEarly();
    throw;
  }
  // From here on only the transaction holds the parsed list (see RoomSlices::run).
  reply.json = QJsonValue();
  std::optional<QCoro::Task<>> written;
  const QByteArrayView text = reply.text.view();
  const bool left = reply.left != HttpResponse::JsonLeft::No;
  if (early->reply && early->reply->text().view().data() == text.data() &&
      early->reply->text().view().size() == text.size()) {
    if (left)
      early->reply->acceptText(reply.left);
    else
      early->reply->accept(std::move(list));
    written = std::move(early->written);
  } else {
    refuseEarly();
    written = writeRoomList(left ? std::make_shared<RoomListReply>(reply.body, reply.left)
                                 : std::make_shared<RoomListReply>(reply.text, std::move(list)),
                            prefsChangedSince(asked));
  }
  co_await std::move(*written);
  // The list carried every change made before it was asked for.
  prefsChangedAt_.removeIf([asked](auto it) { return it.value() <= asked; });
}

QCoro::Task<> ChatRepository::writeRoomList(std::shared_ptr<RoomListReply> reply,
                                            QSet<qint64> keepPrefs)
{
  listsInFlight_.removeIf([](const std::weak_ptr<RoomListReply>& r) { return r.expired(); });
  listsInFlight_.append(reply);
  // A bad record rolls the transaction back; its own error, not the database's, is thrown.
  auto mapError = std::make_shared<std::exception_ptr>();
  // Named before the wait (GCC 12 may destroy a temporary of a co_await expression twice).
  const auto job = [reply, server = server_, online = onlineUsers_, mapError,
                    keepPrefs](DbConnection& c) {
    // The rooms stored before, read while the table may still be empty (a first sync): those
    // the server no longer lists go below; their messages stay.
    QList<qint64> stored;
    {
      DbConnection::Statement ids = c.prepare("SELECT \"id\" FROM \"rooms\"");
      while (ids.step())
        stored.append(DbConnection::columnInt(ids, 0));
    }
    QSet<qint64> listed;
    RoomSlices slices(reply, server, online, QSet<qint64>(stored.cbegin(), stored.cend()));
    const auto write = [&](QList<db::RoomWrite>& rows, const QList<db::UsersCompanion>& peers) {
      // Rooms go in list order, runs of them through one statement (upsertRooms); a room whose
      // settings changed here meanwhile is written on its own, without them.
      const std::span<db::RoomWrite> all(rows.data(), size_t(rows.size()));
      size_t run = 0;
      for (size_t i = 0; i < all.size(); ++i) {
        const qint64 id = all[i].change().id.value();
        if (!stored.isEmpty()) // which stored rooms are still listed (none to ask on a first sync)
          listed.insert(id);
        if (!keepPrefs.contains(id))
          continue;
        c.upsertRooms(all.subspan(run, i - run));
        c.upsertRoom(withoutPrefs(all[i].change()));
        run = i + 1;
      }
      c.upsertRooms(all.subspan(run));
      c.insertOrUpdate(
          std::span<const db::UsersCompanion>(peers.constData(), size_t(peers.size())));
    };
    // Thousands of rows take a while to free: after the commit and the watches' runs it makes
    // due, not in their way (nor in a pool thread's that would take a core from the writes).
    const auto expect = [&c](qsizetype newRooms) { c.reserveFreshRooms(newRooms); };
    c.dropAfterWatches(slices.run(expect, write, *mapError));
    for (qint64 id : std::as_const(stored)) {
      if (!listed.contains(id))
        c.remove<db::Room>(u"\"id\" = ?"_s, {id});
    }
  };
  try {
    co_await live(db_->transaction(job));
  } catch (const RepositoryDisposed&) {
    throw;
  } catch (...) {
    if (*mapError)
      std::rethrow_exception(*mapError);
    throw;
  }
}

void ChatRepository::refuseListsInFlight()
{
  for (const std::weak_ptr<RoomListReply>& r : std::exchange(listsInFlight_, {})) {
    if (const std::shared_ptr<RoomListReply> reply = r.lock())
      reply->refuse();
  }
}

QCoro::Task<> ChatRepository::refreshRoom(qint64 roomId)
{
  const quint64 asked = prefsClock_;
  const Received reply = co_await receive("GET", roomPath(roomId), {}, requestOptions());
  co_await storeRoom(json::object(reply.json, u"room record"), reply.text,
                     prefsChangedSince(asked).contains(roomId));
}

QSet<qint64> ChatRepository::prefsChangedSince(quint64 asked) const
{
  QSet<qint64> out;
  for (auto it = prefsChangedAt_.cbegin(); it != prefsChangedAt_.cend(); ++it) {
    if (it.value() > asked)
      out.insert(it.key());
  }
  return out;
}

QCoro::Task<qint64> ChatRepository::savedRoom()
{
  const QJsonValue reply = co_await live(api_.get(u"/me/saved"_s, requestOptions()));
  const qint64 roomId = json::requireInteger(json::object(reply, u"saved room"), u"room_id");
  co_await refreshRoom(roomId);
  co_return roomId;
}

// ---- resynchronisation and repair ----

QCoro::Task<> ChatRepository::resync()
{
  co_await refreshRooms();
  const QList<db::Room> rooms = co_await live(db_->rooms().select());
  for (const db::Room& room : rooms) {
    if (room.syncedSeq == 0 && room.lastSeq > 0 && loadedEmpty_.remove(room.id) &&
        openRoomId_ == room.id)
      co_await firstLoad(room.id); // it was empty when loaded; what came meanwhile loads now
    if (room.syncedSeq <= 0 || room.syncedSeq >= room.lastSeq)
      continue;
    // One room that cannot be repaired keeps its gap; the others, the outbox and presence go on.
    try {
      co_await repair(room.id, room.syncedSeq);
    } catch (const RepositoryDisposed&) {
      throw;
    } catch (const std::exception& e) {
      logFailure(u"room repair failed: "_s, QString::fromUtf8(e.what()));
    }
  }
  co_await flushPending();
  co_await refreshOnline();
}

QCoro::Task<> ChatRepository::repair(qint64 roomId, qint64 after)
{
  qint64 total = 0;
  qint64 cursor = after;
  for (;;) {
    const Received reply =
        co_await receive("GET", roomPath(roomId, u"/events"), {},
                         requestOptions(queryOf(u"after"_s, cursor, u"limit"_s, repairPage)));
    const QJsonArray page = listOf(reply.json, u"events");
    if (page.isEmpty())
      break;
    const QList<json::ReceivedText> events = reply.text.elements();
    QJsonArray messages;
    QList<json::ReceivedText> texts;
    for (qsizetype i = 0; i < page.size(); ++i) {
      const QJsonObject event = json::object(page.at(i), u"event");
      const qint64 seq = json::requireInteger(event, u"seq");
      const QString type = json::requireText(event, u"type");
      if (type == u"message.new" || type == u"message.updated") {
        messages.append(json::requireObject(event, u"data"));
        texts.append(events.value(i).member("data"_L1));
      }
      cursor = seq;
    }
    co_await storeMessages(messages, texts,
                           [roomId, cursor](DbConnection& c) { setSyncedSeq(c, roomId, cursor); });
    total += page.size();
    if (total >= reloadAfter) {
      co_await reload(roomId);
      co_return;
    }
    if (page.size() < repairPage)
      break;
  }
  co_await refreshRoom(roomId);
}

QCoro::Task<> ChatRepository::reload(qint64 roomId)
{
  // Named before the wait (GCC 12 may destroy a temporary of a co_await expression twice).
  const auto job = [roomId](DbConnection& c) {
    c.remove<db::Message>(u"\"room_id\" = ? AND \"seq\" > 0"_s, {roomId});
    setSyncedSeq(c, roomId, 0);
  };
  co_await live(db_->transaction(job));
  co_await loadLatest(roomId);
}

QCoro::Task<> ChatRepository::loadLatest(qint64 roomId)
{
  const QJsonValue room = co_await live(api_.get(roomPath(roomId), requestOptions()));
  const qint64 lastSeq = json::requireInteger(json::object(room, u"room record"), u"last_seq");
  const Received reply = co_await receive("GET", roomPath(roomId, u"/messages"), {},
                                          requestOptions(queryOf(u"limit"_s, historyPage)));
  co_await storeMessages(listOf(reply.json, u"messages"), reply.text.elements(),
                         [roomId, lastSeq](DbConnection& c) { setSyncedSeq(c, roomId, lastSeq); });
  // A room with no messages yet keeps `synced_seq` 0, the mark of a room never loaded; this
  // session remembers it was, so that its first messages are stored as they arrive.
  if (lastSeq == 0)
    loadedEmpty_.insert(roomId);
  else
    loadedEmpty_.remove(roomId);
  ignoreFailure(loadStars(roomId));
}

QCoro::Task<> ChatRepository::loadStars(qint64 roomId)
{
  const QJsonArray seqs = listOf(
      co_await live(api_.get(roomPath(roomId, u"/starred"), requestOptions(queryOf(u"seqs"_s, 1)))),
      u"starred");
  QList<qint64> starred;
  for (const QJsonValue v : seqs) {
    if (const std::optional<qint64> seq = json::exactInteger(v))
      starred.append(*seq);
  }
  // Named before the wait (GCC 12 may destroy a temporary of a co_await expression twice).
  const auto job = [roomId, starred](DbConnection& c) {
    for (qint64 seq : starred)
      c.update(db::MessagesCompanion{.starred = true}, u"\"room_id\" = ? AND \"seq\" = ?"_s,
               {roomId, seq});
  };
  co_await live(db_->transaction(job));
}

// ---- opening rooms and history ----

QCoro::Task<> ChatRepository::firstLoad(qint64 roomId)
{
  try {
    co_await loadLatest(roomId);
  } catch (const RepositoryDisposed&) {
    throw;
  } catch (const std::exception& e) {
    logFailure(u"room load failed: "_s, QString::fromUtf8(e.what()));
  }
}

QCoro::Task<> ChatRepository::openRoom(qint64 roomId, RoomOpening how)
{
  if (openRoomId_ != roomId)
    seenWhileHidden_.reset();
  openRoomId_ = roomId;
  openReadsAsSeen_ = how.readsAsSeen;
  const std::optional<db::Room> room = co_await live(db_->room(roomId));
  if (!room)
    co_return;
  if (room->syncedSeq == 0) {
    // The first load waits for the frames already queued, and later frames wait for it.
    auto loaded = std::make_shared<SharedResult<void>>();
    appendToChain({[this, roomId] { return firstLoad(roomId); },
                   u"first load"_s,
                   [loaded] { loaded->setValue(); },
                   {}});
    co_await live(waitFor(loaded));
  }
  // A screen that marks what it shows leaves unread messages to it; a room only marked unread
  // is read once opened either way.
  if (how.readsAsSeen) {
    const std::optional<db::Room> now = co_await live(db_->room(roomId));
    if (now && now->unread == 0 && now->markedUnread)
      co_await markRead(roomId, now->lastSeq);
    co_return;
  }
  co_await markReadIfUnread(roomId);
}

void ChatRepository::closeRoom(qint64 roomId)
{
  if (openRoomId_ == roomId) {
    openRoomId_.reset();
    openReadsAsSeen_ = false;
    seenWhileHidden_.reset();
  }
}

QCoro::Task<> ChatRepository::setVisible(bool visible)
{
  if (visible == visible_)
    co_return;
  visible_ = visible;
  if (!visible || !openRoomId_)
    co_return;
  if (!openReadsAsSeen_) {
    co_await markReadIfUnread(*openRoomId_);
    co_return;
  }
  // What the screen showed while the window was hidden is seen now.
  if (const std::optional<qint64> seen = std::exchange(seenWhileHidden_, std::nullopt))
    co_await markSeen(*openRoomId_, *seen);
}

QCoro::Task<bool> ChatRepository::loadOlder(qint64 roomId)
{
  const std::optional<qint64> oldest = co_await live(db_->oldestSeq(roomId));
  if (!oldest || *oldest <= 1)
    co_return false;
  const Received reply =
      co_await receive("GET", roomPath(roomId, u"/messages"), {},
                       requestOptions(queryOf(u"before"_s, *oldest, u"limit"_s, historyPage)));
  const QJsonArray page = listOf(reply.json, u"messages");
  co_await storeMessages(page, reply.text.elements());
  co_return page.size() == historyPage;
}

QCoro::Task<> ChatRepository::loadAround(qint64 roomId, qint64 seq)
{
  if (co_await live(db_->message(roomId, seq)))
    co_return;
  const Received reply =
      co_await receive("GET", roomPath(roomId, u"/messages"), {},
                       requestOptions(queryOf(u"around"_s, seq, u"limit"_s, historyPage)));
  co_await storeMessages(listOf(reply.json, u"messages"), reply.text.elements());
}

QCoro::Task<QList<db::Message>> ChatRepository::previewMessages(qint64 roomId, int limit)
{
  const Received reply = co_await receive("GET", roomPath(roomId, u"/messages"), {},
                                          requestOptions(queryOf(u"limit"_s, limit)));
  const QJsonArray page = listOf(reply.json, u"messages");
  const QList<json::ReceivedText> texts = reply.text.elements();
  QList<db::Message> out;
  out.reserve(page.size());
  for (qsizetype i = 0; i < page.size(); ++i)
    out.append(records::messageRecord(json::object(page.at(i), u"message record"), texts.value(i)));
  co_return out;
}

QCoro::Task<> ChatRepository::clearCache()
{
  co_await live(db_->clearAll());
  co_await resync();
}

} // namespace quorel
