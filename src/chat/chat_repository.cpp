// ChatRepository: lifetime, streams, links and the serial chain.

#include "chat/chat_repository.h"

#include "account/session.h"
#include "base/log.h"
#include "chat/record_mapping.h"
#include "chat/secret/secret.h"
#include "net/api_error.h"

using namespace Qt::StringLiterals;

namespace quorel {

// Rethrows the stored exception to choose the text by its type, so error must not be null.
// Handlers are tried from top to bottom; RepositoryDisposed, for instance, reaches the
// std::exception one and reads "repository disposed".
QString describeFailure(const std::exception_ptr& error)
{
  try {
    std::rethrow_exception(error);
  } catch (const ApiError& e) {
    return e.describe();
  } catch (const db::DbError& e) {
    return e.message();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return u"unknown failure"_s;
  }
}

QCoro::Task<> ignoreFailure(QCoro::Task<> task)
{
  try {
    co_await std::move(task);
  } catch (...) {
  }
}

ChatRepository::ChatRepository(std::unique_ptr<db::AppDb> db, HttpClient& api, QString server,
                               TokenSource token, qint64 myId, Clock& clock, QObject* parent)
    : QObject(parent)
    , db_(std::move(db))
    , api_(api)
    , server_(std::move(server))
    , myId_(myId)
    , clock_(clock)
    , requests_(std::make_unique<QObject>())
{
  // Uses the member server_, since the parameter server has been moved from by now. The callback
  // holds a bare this, and dispose() closes the link before the repository goes.
  realtime_ = std::make_unique<RealtimeClient>(
      [this](const QJsonObject& f, const QByteArray& text) { enqueue(f, text); }, server_,
      std::move(token), clock_);
}

ChatRepository::~ChatRepository()
{
  dispose();
}

void ChatRepository::setSecrets(std::unique_ptr<secret::SecretStore> secrets)
{
  secrets_ = std::move(secrets);
}

void ChatRepository::start()
{
  if (isDisposed())
    return;
  realtime_->start();
  flushTimer_ = clock_.createTimer();
  flushTimer_->setSingleShot(false);
  connect(flushTimer_.get(), &ClockTimer::timeout, this, [this] { ignoreFailure(flushPending()); });
  flushTimer_->start(flushIntervalMs);
  ignoreFailure(sweepOutbox());
  ignoreFailure(sweepRecordings());
  ignoreFailure(resumeUploads());
}

// alive_ falls before anything is torn down, so a repeated call returns at once and a coroutine
// that resumes during the teardown sees the repository as gone.
void ChatRepository::dispose()
{
  if (isDisposed())
    return;
  *alive_ = false;
  flushTimer_.reset();
  realtime_->close();
  // One-shot timers, queued frames and requests in flight go with the repository's life.
  typingTimers_.clear();
  refreshTimers_.clear();
  pauses_.clear();
  // Taken out of the member here so that the waiters can be told last, after the database is
  // closed; that loop reads only this local.
  std::deque<ChainJob> dropped = std::exchange(chain_, {});
  requests_.reset();
  // A room list's transaction waiting for the word on its reply would hold up the closing.
  refuseListsInFlight();
  emit streamsClosed();
  db_->close();
  // Whoever waits for a dropped job learns that the repository is gone.
  for (const ChainJob& job : dropped) {
    if (job.done)
      job.done();
  }
}

QString ChatRepository::absolute(const QString& link) const
{
  return absoluteAddress(server_, link);
}

std::optional<QString> ChatRepository::link(const QJsonValue& value) const
{
  return records::linkOf(server_, value);
}

RequestOptions ChatRepository::requestOptions(QUrlQuery query) const
{
  return RequestOptions{.query = std::move(query), .owner = requests_.get()};
}

QCoro::Task<ChatRepository::Received>
ChatRepository::receive(QByteArray method, QString path, OrderedJson body, RequestOptions options,
                        std::function<void(const QByteArray&)> onBody, bool readsJson)
{
  HttpRequest request;
  request.method = std::move(method);
  request.path = std::move(path);
  request.query = std::move(options.query);
  request.headers = std::move(options.headers);
  request.owner = options.owner;
  request.extra = std::move(options.extra);
  request.onBody = std::move(onBody);
  request.callerReadsJson = readsJson;
  if (!body.isNull())
    request.json = std::move(body);
  HttpResponse response = co_await live(api_.send(std::move(request)));
  Received reply{.json = response.json, .text = {}, .left = response.jsonLeft, .body = {}};
  // Copied before the text takes response.body by move, or it would be empty. A parsed reply
  // carries only the text, one left unparsed carries text and body, and one with neither carries
  // none.
  if (reply.left != HttpResponse::JsonLeft::No)
    reply.body = response.body;
  if (!reply.json.isUndefined() || reply.left != HttpResponse::JsonLeft::No)
    reply.text = json::ReceivedText(std::move(response.body));
  co_return reply;
}

QString ChatRepository::roomPath(qint64 roomId, QStringView tail) const
{
  return u"/rooms/"_s + QString::number(roomId) + tail.toString();
}

// ---- the serial chain ----

void ChatRepository::enqueue(const QJsonObject& frame, const QByteArray& text)
{
  if (isDisposed())
    return;
  const json::ReceivedText received(text);
  // The job holds its own copies because it may run after the caller's references are gone. The
  // frame and its text also lie beside the closure, so drain() can batch the job without running
  // it.
  appendToChain({[this, frame, received] { return handle(frame, received); },
                 frame.value(u"t").toString(),
                 {},
                 frame,
                 received});
}

void ChatRepository::appendToChain(ChainJob job)
{
  chain_.push_back(std::move(job));
  if (!draining_) {
    // Set before the call: drain() runs at once up to its first wait, and a job appended meanwhile
    // must find the flag up, or a second drain would break the order.
    draining_ = true;
    drain();
  }
}

bool ChatRepository::isNewMessage(const ChainJob& job)
{
  return job.type == u"evt" && job.frame.value(u"type") == u"message.new"_s;
}

QCoro::Task<> ChatRepository::drain()
{
  // Members are touched only while the repository lives; `alive` outlives it.
  const std::shared_ptr<const bool> alive = alive_;
  bool single = false;
  while (!chain_.empty()) {
    // New messages that queued up go to the database together (one transaction, one watch
    // run); the same order and outcome as one by one.
    if (!single && chain_.size() > 1 && isNewMessage(chain_[0]) && isNewMessage(chain_[1])) {
      // Collects the run of new messages at the front of the chain, up to maxBatch: 300 in a row
      // go as 256 and then 44. Each job keeps its frame, since an unfinished one returns to the
      // chain.
      std::vector<ChainJob> jobs;
      std::vector<ReceivedFrame> frames;
      while (!chain_.empty() && int(jobs.size()) < maxBatch && isNewMessage(chain_.front())) {
        jobs.push_back(std::move(chain_.front()));
        chain_.pop_front();
        frames.emplace_back(jobs.back().frame, jobs.back().text);
      }
      std::vector<std::exception_ptr> finished;
      try {
        finished = co_await applyNewMessages(std::move(frames));
      } catch (...) {
        // A batch that throws counts as nothing finished: its jobs all go back and the first is
        // then handled alone, so the loop still moves on.
        finished.clear();
      }
      if (!*alive)
        co_return;
      for (const std::exception_ptr& error : finished) {
        ++handledJobs_;
        if (error)
          logFailure(u"realtime frame evt failed: "_s, describeFailure(error));
      }
      // The rest go back in front, in order; the first of them then goes alone.
      for (size_t i = jobs.size(); i-- > finished.size();)
        chain_.push_front(std::move(jobs[i]));
      // With 5 jobs and 2 finished, jobs 3 to 5 are in front again; 3 goes alone through its own
      // run, which clears single, and 4 and 5 may form a batch.
      single = finished.size() < jobs.size();
      continue;
    }
    single = false;
    ChainJob job = std::move(chain_.front());
    chain_.pop_front();
    std::exception_ptr error;
    try {
      co_await job.run();
    } catch (...) {
      error = std::current_exception();
    }
    if (*alive)
      ++handledJobs_;
    if (*alive && error)
      logFailure(u"realtime frame "_s + job.type + u" failed: "_s, describeFailure(error));
    if (job.done)
      job.done(); // its waiter finds out for itself whether the repository is gone
    // Tested again after done(), which may itself have disposed the repository.
    if (!*alive)
      co_return;
  }
  // No wait lies between finding the chain empty and this line, so no job can be appended unseen.
  draining_ = false;
}

} // namespace quorel
