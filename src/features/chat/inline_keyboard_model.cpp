/*
 * Turns the message inputs set from QML into a keyboard and carries out presses on it. Setters
 * that see a new value call rebuild(), which parses again, raises generation_ and drops the busy
 * mark. press() checks the position, picks one kind and acts at once or starts a static coroutine
 * holding a QPointer to the model. After an await those coroutines test the pointer before they
 * touch the model, and pay() and callback() also compare the generation they started with. Presses
 * need attach() first, since without a scope press() returns.
 */
#include "features/chat/inline_keyboard_model.h"

#include "base/clock.h"
#include "chat/api/messages_api.h"
#include "chat/api/users_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/chat/bot_presses.h"
#include "features/chat/keyboard_stand_ins.h"
#include "features/composer/inline_bus.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "net/api_error.h"
#include "net/json_read.h"
#include "net/pids/pids.h"
#include "shell/route_facts.h"
#include "shell/windows/mini_app_launch.h"
#include "text/link_target.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// A scalar member as text ("7" for 7 and for "7"); "" for anything else.
QString textOf(const QJsonValue& value)
{
  if (value.isString())
    return value.toString();
  if (const std::optional<qint64> whole = json::exactInteger(value))
    return QString::number(*whole);
  return {};
}

/// The `message` of the `error` object of a failed request's reply, or "".
QString serverMessage(const ApiError& error)
{
  // A body that is not an object reads as an empty object here, so a reply of another shape ends
  // in "" and the caller's general message is used.
  const QJsonValue inner = error.body().toObject().value("error"_L1);
  return inner.isObject() ? inner.toObject().value("message"_L1).toString() : QString();
}

} // namespace

InlineKeyboardModel::InlineKeyboardModel(QObject* parent)
    : ScreenModel(parent)
{}

// Defined here because the header only forward-declares ClockTimer, and destroying the unique_ptr
// needs the complete type.
InlineKeyboardModel::~InlineKeyboardModel() = default;

void InlineKeyboardModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // The captions of pay buttons follow the language.
  connect(&scope.read(languageProvider), &Language::changed, this,
          &InlineKeyboardModel::rowsChanged);
  // Rows read before the attach had no language to follow, so views are told to read them again.
  emit rowsChanged();
}

void InlineKeyboardModel::setMeta(const QString& meta)
{
  // An equal value must not reach rebuild(): it would raise the generation, and a running press
  // would lose its busy mark and its failure message. The other setters keep the same rule.
  if (meta_ == meta)
    return;
  meta_ = meta;
  rebuild();
}

void InlineKeyboardModel::setAuthorId(qint64 id)
{
  if (authorId_ == id)
    return;
  authorId_ = id;
  rebuild();
}

void InlineKeyboardModel::setAuthorName(const QString& name)
{
  if (authorName_ == name)
    return;
  authorName_ = name;
  rebuild();
}

void InlineKeyboardModel::setCompact(bool compact)
{
  if (compact_ == compact)
    return;
  compact_ = compact;
  rebuild();
}

void InlineKeyboardModel::setRoomId(qint64 id)
{
  if (roomId_ == id)
    return;
  roomId_ = id;
  rebuild();
}

void InlineKeyboardModel::setSeq(qint64 seq)
{
  if (seq_ == seq)
    return;
  seq_ = seq;
  rebuild();
}

// Runs once per changed input, so a message that differs in three properties is parsed three
// times. Until the last setter has run, keyboard_ may combine old and new inputs.
void InlineKeyboardModel::rebuild()
{
  // Another message (or the same one changed): what a press of the old keyboard brings back is
  // not this keyboard's, and the new one starts idle.
  ++generation_;
  // The timeout handler does not compare generations, so the old timer has to go here; left
  // running, it could clear the mark of a press on the new keyboard.
  clearTimer_.reset();
  keyboard_ =
      chat::InlineKeyboard::fromMeta(meta_, authorId_, authorName_, compact_, roomId_, seq_);
  // Signals come after keyboard_ is replaced, so a binding that reads rows() or present() in
  // response gets the new keyboard.
  emit inputChanged();
  emit rowsChanged();
  setBusy(std::nullopt);
}

QVariantList InlineKeyboardModel::rows() const
{
  QVariantList rows;
  if (!keyboard_)
    return rows;
  const S* s = language();
  const bool fa = s && s->isFa();
  for (const QList<QJsonObject>& row : keyboard_->rows) {
    QVariantList buttons;
    for (const QJsonObject& button : row) {
      buttons.append(QVariantMap{
          {u"label"_s, chat::buttonLabel(button, keyboard_->invoice, fa)},
          {u"apps"_s, chat::showsAppsMark(button)},
          {u"arrow"_s, chat::showsLinkArrow(button)},
      });
    }
    // Wrapping the list in a QVariant keeps the row nested. Appending the QVariantList itself
    // would join its elements to the outer list: rows of 2 and 1 buttons would give 3 entries
    // instead of 2.
    rows.append(QVariant(buttons));
  }
  return rows;
}

// Compares the mark with the button's content, not with the position pressed, so two buttons with
// the same callback data spin together. Positions outside the keyboard give false.
bool InlineKeyboardModel::spins(int row, int column) const
{
  if (!busy_ || !keyboard_ || row < 0 || row >= keyboard_->rows.size())
    return false;
  const QList<QJsonObject>& buttons = keyboard_->rows.at(row);
  return column >= 0 && column < buttons.size() && chat::showsBusy(buttons.at(column), *busy_);
}

void InlineKeyboardModel::setBusy(std::optional<QString> mark)
{
  if (busy_ == mark)
    return;
  busy_ = std::move(mark);
  emit pressingChanged();
}

// Called when a request has ended. The generation is compared now, and rebuild() removes the timer
// if the keyboard changes during the wait.
void InlineKeyboardModel::clearLater(quint64 generation)
{
  Scope* scope = scope_.get();
  if (generation != generation_ || !scope)
    return;
  // Replacing the pointer destroys a timer left from an earlier press. A fired timer stays here
  // until then or until rebuild(), so its own handler does not delete it.
  clearTimer_ = scope->read(clockProvider).createTimer();
  clearTimer_->setSingleShot(true);
  connect(clearTimer_.get(), &ClockTimer::timeout, this, [this] { setBusy(std::nullopt); });
  clearTimer_->start(kBusyClearMs);
}

void InlineKeyboardModel::toast(const QString& en, const QString& fa)
{
  Scope* scope = scope_.get();
  const S* s = language();
  if (scope && s)
    scope->read(toastsProvider).show(s->t(en, fa));
}

void InlineKeyboardModel::go(const QString& location)
{
  if (Scope* scope = scope_.get())
    appGo(*scope, location);
}

// Kinds that wait for a payment or a bot set the mark, which blocks further presses; the others
// leave the keyboard free to react again at once.
void InlineKeyboardModel::press(int row, int column)
{
  if (busy_ || !keyboard_ || !scope_ || row < 0 || row >= keyboard_->rows.size())
    return;
  const QList<QJsonObject>& buttons = keyboard_->rows.at(row);
  if (column < 0 || column >= buttons.size())
    return;
  // A copy, because `buttons` refers into keyboard_ and would dangle if a rebuild replaced the
  // rows while the press is handled.
  const QJsonObject button = buttons.at(column);
  const chat::ButtonKind kind = chat::buttonKind(button, keyboard_->invoice.has_value());
  switch (kind) {
  case chat::ButtonKind::Person:
    person(button.value("person"_L1).toObject());
    return;
  case chat::ButtonKind::Link:
    openLink(button);
    return;
  case chat::ButtonKind::MiniApp:
    openApp(button);
    return;
  case chat::ButtonKind::Pay:
    // The mark goes first because QCoro tasks start running immediately. A sheet that finishes
    // without suspending clears the mark inside pay(), and setting it afterwards would leave the
    // keyboard blocked.
    setBusy(chat::busyMarkOf(button, kind));
    // The invoice can be dereferenced: buttonKind() gives Pay only when told that the keyboard has
    // one.
    pay(QPointer(this), generation_, *keyboard_->invoice);
    return;
  case chat::ButtonKind::Copy:
    QGuiApplication::clipboard()->setText(
        button.value("copy_text"_L1).toObject().value("text"_L1).toString());
    toast(u"Copied to clipboard"_s, u"کپی شد"_s);
    return;
  case chat::ButtonKind::InlineHere:
    inlineQuery(button.value("switch_inline_query_current_chat"_L1).toString(), true);
    return;
  case chat::ButtonKind::InlineElsewhere:
    inlineQuery(button.value("switch_inline_query"_L1).toString(), false);
    return;
  case chat::ButtonKind::Game:
    setBusy(chat::busyMarkOf(button, kind));
    // No data selects the game request in callback(); an empty string would still be sent as
    // callback data.
    callback(QPointer(this), generation_, std::nullopt);
    return;
  case chat::ButtonKind::Callback:
    setBusy(chat::busyMarkOf(button, kind));
    callback(QPointer(this), generation_, button.value("callback_data"_L1).toString());
    return;
  case chat::ButtonKind::Nothing:
    return;
  }
}

// Acts on the `do` member; an unknown or missing value only records the public id.
void InlineKeyboardModel::person(const QJsonObject& person)
{
  Scope* scope = scope_.get();
  // Dereferenced without a test because the Person kind requires an integer `user_id`.
  const qint64 userId = *json::exactInteger(person.value("user_id"_L1));
  // Links to the person use their public id from now on.
  scope->read(pidsProvider).user(userId, person.value("user_pid"_L1).toString());
  const QString name = person.value("name"_L1).toString();
  const QString action = person.value("do"_L1).toString();
  KeyboardStandIns& later = scope->read(keyboardStandInsProvider);
  if (action == "resume"_L1) {
    // The id may come as a number or as text, so 12 and "12" both open application "12". Without a
    // usable id the person's résumé is shown instead.
    const QString application = textOf(person.value("application"_L1));
    if (!application.isEmpty())
      later.showApplication(application);
    else
      later.showResume(userId, name);
  } else if (action == "phone"_L1) {
    later.callNumber(name, textOf(person.value("phone"_L1)));
  } else if (action == "profile"_L1) {
    go(scope->read(routeFactsProvider).userPath(userId));
  } else if (action == "message"_L1) {
    openDirect(QPointer(this), userId);
  }
}

void InlineKeyboardModel::openLink(const QJsonObject& button)
{
  // Only what a tap on a link in a message may open: never files, scripts or other handlers.
  const QJsonValue url = button.value("url"_L1);
  if (!url.isString() || !text::isOpenableLink(url.toString()))
    return;
  QDesktopServices::openUrl(text::parseLink(url.toString()));
}

void InlineKeyboardModel::openApp(const QJsonObject& button)
{
  const QString url = button.value("web_app"_L1).toObject().value("url"_L1).toString();
  const QUrl parsed = text::parseLink(url);
  const QString scheme = parsed.scheme().toLower();
  // The parsed address serves only for this test; the launch below receives the text as the bot
  // wrote it. An ftp address or one without a host opens nothing.
  if (!parsed.isValid() || parsed.host().isEmpty() || (scheme != "https"_L1 && scheme != "http"_L1))
    return;
  openMiniApp(*scope_.get(), MiniAppLaunch{.botId = keyboard_->botId,
                                           .url = url,
                                           .botName = keyboard_->botName,
                                           .roomId = keyboard_->roomId,
                                           .from = MiniAppFrom::inlineButton,
                                           .startParam = QString(),
                                           .buttonText = button.value("text"_L1).toString()});
}

void InlineKeyboardModel::inlineQuery(const QString& query, bool here)
{
  sendQuery(QPointer(this), query, here);
}

// Static, with its arguments by value: they live in the coroutine's frame, so a model deleted or
// rebuilt while the sheet is open leaves no dangling reference.
QCoro::Task<> InlineKeyboardModel::pay(QPointer<InlineKeyboardModel> self, quint64 generation,
                                       QJsonObject invoice)
{
  // The sheet shows its own messages; only a payment that could not start is told here.
  bool failed = false;
  QString message;
  try {
    // Runs inside press() before the first suspension, where the model and its scope have just
    // been checked.
    KeyboardStandIns& wallet = self->scope_.get()->read(keyboardStandInsProvider);
    co_await wallet.payInvoiceSheet(chat::invoicePayPath(invoice), chat::invoiceRials(invoice),
                                    invoice.value("title"_L1).toString());
  } catch (const ApiError& e) {
    // A cancelled request is no failure, so it clears the mark without a toast. The sheet's
    // outcome is ignored as well: "paid" and "cancelled" both end here.
    failed = !e.isCancelled();
    message = serverMessage(e);
  } catch (const std::exception&) {
    failed = true;
  }
  if (!self || generation != self->generation_)
    co_return;
  // The server's text exists in one form only, so it stands for both languages.
  if (failed && !message.isEmpty())
    self->toast(message, message);
  else if (failed)
    self->toast(u"The payment could not start."_s, u"پرداخت شروع نشد."_s);
  self->setBusy(std::nullopt);
}

QCoro::Task<> InlineKeyboardModel::callback(QPointer<InlineKeyboardModel> self, quint64 generation,
                                            std::optional<QString> data)
{
  MessagesApi* api = self->scope_.read(messagesApiProvider);
  // Read before the first await, because the keyboard may be replaced or gone afterwards.
  const qint64 room = self->keyboard_->roomId;
  const qint64 seq = self->keyboard_->seq;
  // The window waits on the bot's answer to this press (even when the keyboard goes meanwhile):
  // only such an answer may open a link or an app.
  QPointer<BotPresses> presses = self->scope_.read(botPressesProvider);
  // Registered before the request is sent, so an answer that overtakes the reply already finds its
  // press.
  const quint64 press = presses ? presses->pressed(self->keyboard_->botId) : 0;
  bool failed = false;
  try {
    // Thrown instead of returning, so that a press while signed out still reaches ended() and
    // clearLater() below.
    if (!api)
      throw ApiError::connection(u"signed out"_s);
    if (data)
      co_await api->pressButton(room, seq, *data, self);
    else
      co_await api->pressGame(room, seq, self);
  } catch (const ApiError& e) {
    failed = !e.isCancelled();
  } catch (const std::exception&) {
    failed = true;
  }
  // Comes before the check of `self`: the press was registered with the window, which must hear of
  // its end even when this model is gone or shows another keyboard.
  if (presses)
    presses->ended(press);
  if (!self || generation != self->generation_)
    co_return;
  if (failed)
    self->toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
  self->clearLater(generation);
}

QCoro::Task<> InlineKeyboardModel::openDirect(QPointer<InlineKeyboardModel> self, qint64 userId)
{
  const AccountRepository* account = self->scope_.read(repositoryProvider);
  QPointer<ChatRepository> repo = account ? account->get() : nullptr;
  if (!repo)
    co_return;
  qint64 room = 0;
  // -1 means no failure, 0 a failure other than an ApiError, and anything else the status of the
  // ApiError. So 403 gives the refusal, 500 or 0 the general message, and -1 opens the room.
  int status = -1;
  try {
    room = co_await repo->openDirect(userId);
  } catch (const ApiError& e) {
    if (e.isCancelled())
      co_return;
    status = e.status();
  } catch (const std::exception&) {
    status = 0;
  }
  // The generation is not compared: the chat asked for still opens if the keyboard changed
  // meanwhile, as long as the model lives.
  if (!self)
    co_return;
  if (status == 403)
    self->toast(u"This person does not take messages"_s,
                u"این حساب پیام دریافت نمی‌کند"_s);
  else if (status >= 0)
    self->toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
  else
    self->go(u"/rooms/"_s + QString::number(room));
}

QCoro::Task<std::optional<QString>>
InlineKeyboardModel::botHandle(QPointer<InlineKeyboardModel> self)
{
  const QString name = self->keyboard_->botName;
  // "quiz_bot" is returned without a request; "Quiz Bot" has a blank and goes on to the lookup.
  if (std::optional<QString> handle = chat::handleOf(name))
    co_return handle;
  const qint64 botId = self->keyboard_->botId;
  UsersApi* users = self->scope_.read(usersApiProvider);
  if (!users || botId <= 0)
    co_return std::nullopt;
  try {
    const UserRecord record = co_await users->user(botId, self);
    const QString username = record.record.value("username"_L1).toString();
    if (!username.isEmpty())
      co_return username;
  } catch (const std::exception&) {
    // no handle: the press does nothing
  }
  co_return std::nullopt;
}

QCoro::Task<> InlineKeyboardModel::sendQuery(QPointer<InlineKeyboardModel> self, QString query,
                                             bool here)
{
  // Kept from before the awaits, so the query belongs to the room where the button was pressed
  // even if the model gets another message.
  const qint64 room = self->keyboard_->roomId;
  const std::optional<QString> handle = co_await botHandle(self);
  if (!self || !handle)
    co_return;
  // Handle "quiz_bot" and query "cats" give "@quiz_bot cats"; an empty query leaves the handle and
  // a blank.
  const QString text = u'@' + *handle + u' ' + query;
  Scope* scope = self->scope_.get();
  if (!scope)
    co_return;
  if (here) {
    scope->read(inlineBusProvider).put(room, text);
    co_return;
  }
  const QList<qint64> picked = co_await scope->read(keyboardStandInsProvider).pickChatsToSend();
  if (!self || picked.isEmpty())
    co_return;
  // Only the first room picked takes the query.
  const qint64 target = picked.constFirst();
  // Fetched again because the scope may have gone while the picker was open.
  scope = self->scope_.get();
  if (!scope)
    co_return;
  scope->read(inlineBusProvider).put(target, text);
  // Picking the room of the press needs no navigation; the text alone is put there.
  if (target != room)
    self->go(u"/rooms/"_s + QString::number(target));
}

} // namespace quorel
