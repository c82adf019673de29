/*
 * Turns composer text into inline bot queries and keeps the answer for the panel. update() reads
 * the text and restarts a timer, whose timeout runs ask() for a first page; more() runs ask()
 * again with the stored offset. ask() posts the query and hands the reply to take(), which parses
 * it into the results, the button and the next offset. ask(), clear() and dispose() raise a shared
 * generation counter, and ask() compares it after its wait to drop an outdated answer.
 */
#include "features/composer/inline_bot.h"

#include "base/ordered_json.h"
#include "chat/repository_provider.h"
#include "net/api_error.h"
#include "net/http_client.h"
#include "text/ecma_regex.h"

#include <QJsonArray>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// A member that must be text: "" when it is absent or of another type.
QString textOf(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  return v.isString() ? v.toString() : QString();
}

/// The first of `keys` whose value is non-empty text.
QString firstText(const QJsonObject& o, std::initializer_list<QLatin1StringView> keys)
{
  for (const QLatin1StringView key : keys) {
    QString text = textOf(o, key);
    if (!text.isEmpty())
      return text;
  }
  return {};
}

} // namespace

bool InlineResult::isVisual() const
{
  return type == u"photo" || type == u"gif" || type == u"mpeg4_gif" || type == u"sticker";
}

InlineResult InlineResult::fromJson(const QJsonObject& record)
{
  InlineResult out;
  out.record = record;
  out.id = textOf(record, "id"_L1);
  out.type = textOf(record, "type"_L1);
  // A contact-like record without a title shows its first name; empty text counts as missing, so
  // the type is the last resort.
  out.title = firstText(record, {"title"_L1, "first_name"_L1});
  if (out.title.isEmpty())
    out.title = out.type;
  out.subtitle = firstText(
      record, {"description"_L1, "caption"_L1, "address"_L1, "phone_number"_L1, "performer"_L1});
  // Thumbnails come first; the full picture's address is used only when no thumbnail address is
  // given.
  out.thumb = firstText(
      record, {"thumbnail_url"_L1, "thumb_url"_L1, "photo_url"_L1, "gif_url"_L1, "mpeg4_url"_L1});
  return out;
}

InlineButton InlineButton::fromJson(const QJsonObject& record)
{
  InlineButton out;
  out.text = textOf(record, "text"_L1);
  const QJsonValue webApp = record.value("web_app"_L1);
  if (webApp.isObject())
    out.webAppUrl = textOf(webApp.toObject(), "url"_L1);
  out.startParameter = textOf(record, "start_parameter"_L1);
  return out;
}

QList<InlineResult> inlineResultsFromJson(const QJsonValue& results)
{
  if (results.isUndefined() || results.isNull())
    return {};
  if (!results.isArray())
    throw ApiError::format(u"inline results are not a list"_s);
  const QJsonArray list = results.toArray();
  QList<InlineResult> out;
  out.reserve(list.size());
  for (const QJsonValue entry : list) {
    if (entry.isObject())
      out.append(InlineResult::fromJson(entry.toObject()));
  }
  return out;
}

const Provider<InlineNotBots> inlineNotBotsProvider{
    [](Scope&) { return std::make_unique<InlineNotBots>(); }, "inlineNotBots"};

InlineQueryController::InlineQueryController(Scope& scope, qint64 roomId, QObject* parent)
    : QObject(parent)
    , roomId_(roomId)
    , timer_(scope.read(clockProvider).createTimer())
{
  scope_.attach(scope);
  timer_->setSingleShot(true);
  connect(timer_.get(), &ClockTimer::timeout, this, [this] { ask({}); });
}

InlineQueryController::~InlineQueryController() = default;

const QRegularExpression& InlineQueryController::pattern()
{
  // Compiled once, on first use. "@shopbot red shoes" captures "shopbot" and "red shoes"; "@bot x"
  // fails because the name needs at least four characters, and "@shopbot" fails until white space
  // follows.
  static const QRegularExpression compiled =
      text::ecmaRegex(uR"(^@([A-Za-z][A-Za-z0-9_]{3,31})\s([\s\S]*)$)");
  return compiled;
}

bool InlineQueryController::matches(const QString& text) const
{
  const QRegularExpressionMatch match = pattern().match(text::withoutLoneSurrogates(text));
  if (!match.hasMatch())
    return false;
  // Names are stored in lower case, so the lookup lowers the typed name too.
  const InlineNotBots* notBots = scope_.read(inlineNotBotsProvider);
  return !notBots || !notBots->names.contains(match.captured(1).toLower());
}

void InlineQueryController::update(const QString& text)
{
  if (disposed_)
    return;
  const QRegularExpressionMatch match = pattern().match(text::withoutLoneSurrogates(text));
  const InlineNotBots* notBots = scope_.read(inlineNotBotsProvider);
  if (match.hasMatch() && !(notBots && notBots->names.contains(match.captured(1).toLower()))) {
    const QString name = match.captured(1);
    // The match ran on a copy of the same length: the query is cut from the text itself.
    const QString query = text.mid(match.capturedStart(2));
    // The same name and query again leave a running timer alone and ask nothing new.
    if (bot_ == name && query_ == query)
      return;
    // Another bot's results must not stay under the new name. With the same bot, the old results
    // remain shown until the next answer replaces them.
    if (bot_ != name && (!results_.isEmpty() || button_)) {
      results_.clear();
      button_.reset();
      emit resultsChanged(0);
    }
    bot_ = name;
    query_ = query;
    startTimer();
    emit changed();
    return;
  }
  // The text is no longer a query: inline mode ends, but only if it was on, so plain typing emits
  // nothing.
  if (bot_) {
    clear();
    emit changed();
  }
}

void InlineQueryController::startTimer()
{
  // Each change starts the full delay again: changes at 0 and 200 ms lead to one question at 550
  // ms.
  timer_->stop();
  timer_->start(kDelayMs);
}

void InlineQueryController::clear()
{
  timer_->stop();
  // An answer still on its way now belongs to an older generation and is dropped by ask().
  ++generation_;
  // Read before the list is emptied, so the signal goes out only when rows really disappear.
  const bool hadResults = !results_.isEmpty();
  bot_.reset();
  query_.clear();
  id_.reset();
  results_.clear();
  button_.reset();
  nextOffset_.clear();
  loading_ = false;
  if (hadResults)
    emit resultsChanged(0);
}

void InlineQueryController::more()
{
  // An empty offset means there is no further page, and the loading check keeps one page from
  // being requested twice.
  if (disposed_ || nextOffset_.isEmpty() || loading_)
    return;
  ask(nextOffset_);
}

bool InlineQueryController::visible() const
{
  return bot_ && (loading_ || !results_.isEmpty() || button_);
}

bool InlineQueryController::grid() const
{
  if (results_.isEmpty())
    return false;
  // One article among photos is enough to turn the grid off.
  for (const InlineResult& result : results_) {
    if (!result.isVisual())
      return false;
  }
  return true;
}

void InlineQueryController::take(const QJsonValue& reply, bool append)
{
  if (!reply.isObject())
    throw ApiError::format(u"inline answer is not an object"_s);
  const QJsonObject answer = reply.toObject();
  // Parsed before any member is written: if this throws, the previous answer stays whole.
  QList<InlineResult> page = inlineResultsFromJson(answer.value("results"_L1));
  const QJsonValue id = answer.value("id"_L1);
  id_ = id.isString() ? std::optional<QString>(id.toString()) : std::nullopt;
  const QJsonValue botId = answer.value("bot_id"_L1);
  // A bot id counts only as a positive whole number: 12.5 differs from its integer part 12 and
  // gives none, as does text.
  const double number = botId.toDouble(-1);
  botId_ = botId.isDouble() && number > 0 && number == qint64(number)
               ? std::optional<qint64>(qint64(number))
               : std::nullopt;
  // With 20 results held, an appended page reports 20, the index of its first new row; a
  // replacement reports 0.
  const int from = append ? int(results_.size()) : 0;
  if (append)
    results_.append(std::move(page));
  else
    results_ = std::move(page);
  const QJsonValue button = answer.value("button"_L1);
  button_ = button.isObject()
                ? std::optional<InlineButton>(InlineButton::fromJson(button.toObject()))
                : std::nullopt;
  nextOffset_ = textOf(answer, "next_offset"_L1);
  emit resultsChanged(from);
}

// The offset is taken by value because the coroutine still reads it after the wait, when the
// timer's temporary would be gone.
QCoro::Task<> InlineQueryController::ask(QString offset)
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  if (!repo || !bot_ || disposed_)
    co_return;
  const quint64 generation = ++generation_;
  loading_ = true;
  emit changed();

  // update() can change the bot during the wait without raising the generation, so the copy makes
  // a 404 mark the name that was asked.
  const QString bot = *bot_;
  const OrderedJson body = OrderedJson::object()
                               .insert(u"bot"_s, bot)
                               .insert(u"query"_s, query_)
                               .insert(u"offset"_s, offset)
                               .insert(u"room_id"_s, roomId_);
  // The controller may be destroyed while the request runs; this pointer then becomes null.
  QPointer<InlineQueryController> self(this);
  QJsonValue reply;
  std::optional<ApiError> failure;
  try {
    reply = co_await repo->api().post(u"/inline"_s, body, {.owner = this});
  } catch (const ApiError& error) {
    failure = error;
  }
  // The pointer is tested first, since the generation is a member. An outdated call also leaves
  // the loading flag to whoever raised the counter.
  if (!self || generation_ != generation)
    co_return;
  if (!failure) {
    // A malformed reply becomes a failure like a failed request, so the code below still ends the
    // loading state.
    try {
      take(reply, !offset.isEmpty());
    } catch (const ApiError& error) {
      failure = error;
    }
  }
  // Only a failure with an HTTP status empties the list; without one, earlier results stay
  // visible.
  if (failure && failure->status() > 0) {
    if (failure->status() == 404) {
      if (InlineNotBots* notBots = scope_.read(inlineNotBotsProvider))
        notBots->names.insert(bot.toLower());
    }
    const bool hadResults = !results_.isEmpty();
    results_.clear();
    button_.reset();
    if (hadResults)
      emit resultsChanged(0);
  }
  loading_ = false;
  emit changed();
}

QCoro::Task<bool> InlineQueryController::send(InlineResult result)
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  // The query id comes from the last answer, so nothing can be sent before one has arrived.
  if (!repo || !id_ || id_->isEmpty() || disposed_)
    co_return false;
  const OrderedJson body =
      OrderedJson::object().insert(u"result_id"_s, result.id).insert(u"room_id"_s, roomId_);
  QPointer<InlineQueryController> self(this);
  try {
    co_await repo->api().post(u"/inline/"_s + pathSegment(*id_) + u"/send"_s, body,
                              {.owner = this});
  } catch (const ApiError&) {
    co_return false;
  }
  // The server has accepted the choice, so the result is true even though no controller is left to
  // clear.
  if (!self)
    co_return true;
  clear();
  emit changed();
  co_return true;
}

void InlineQueryController::dispose()
{
  if (disposed_)
    return;
  timer_->stop();
  // Makes ask() ignore a reply that arrives after disposal.
  ++generation_;
  disposed_ = true;
}

} // namespace quorel
