/*
 * Keeps a room's reply keyboard and command list in step with the local store, with two
 * process-wide tables that let a later controller start from the last known state. The constructor
 * takes over the kept keyboard, then watches the room; once the room proves to be a direct chat
 * with a bot, the keyboard watch and the command fetch start. Keyboards from the store pass
 * through setKeyboard() and the user's opening or closing through setOpen(); both call remember()
 * before changed() goes out, so listeners see the table already up to date.
 */
#include "features/composer/bot_keyboard.h"

#include "account/account_prefs.h"
#include "account/session_notifier.h"
#include "base/prefs_store.h"
#include "chat/api/messages_api.h"
#include "chat/repository_provider.h"
#include "features/composer/composer_rules.h"
#include "media/images/image_address.h"
#include "net/api_error.h"
#include "net/http_client.h"
#include "shell/windows/mini_app_launch.h"
#include "store/app_db.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// What the process keeps of a room's keyboard between composers.
struct RoomKeyboard
{
  std::optional<ReplyKeyboard> keyboard;
  /// The newest keyboard seq met in the room (0: none yet).
  qint64 seenSeq = 0;
  bool open = false;
};

QHash<qint64, RoomKeyboard>& roomKeyboards()
{
  static QHash<qint64, RoomKeyboard> rooms;
  return rooms;
}

QHash<qint64, QList<QJsonObject>>& botCommandLists()
{
  static QHash<qint64, QList<QJsonObject>> lists;
  return lists;
}

/// A preference of the signed-in account (its key inside the account's group).
QString accountKey(const ScopeLink& scope, const QString& key)
{
  // Without a session the plain key is used. Readers and writers of a preference must both go
  // through here, or they would look under different names.
  const SessionNotifier* session = scope.read(sessionProvider);
  return session && session->session() ? accountPrefKey(key, *session->session()) : key;
}

} // namespace

BotKeyboardController::BotKeyboardController(Scope& scope, qint64 roomId, QObject* parent)
    : QObject(parent)
    , roomId_(roomId)
{
  scope_.attach(scope);
  // Taken over before watch(), so the panel can be drawn before the store has delivered a message.
  const auto kept = roomKeyboards().constFind(roomId_);
  if (kept != roomKeyboards().constEnd()) {
    keyboard_ = kept->keyboard;
    open_ = kept->open;
  }
  watch();
}

BotKeyboardController::~BotKeyboardController() = default;

void BotKeyboardController::forgetAll()
{
  roomKeyboards().clear();
  botCommandLists().clear();
}

void BotKeyboardController::watch()
{
  // Without a repository nothing is watched: botId_ stays empty, and no commands are loaded or
  // fetched.
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  if (!repo)
    return;
  roomWatch_ = repo->db().watchRoom(roomId_);
  roomWatch_->subscribe(this, [this](const std::optional<db::Room>& room) {
    const std::optional<qint64> bot = room && room->type == u"dm" && room->peerIsBot && room->peerId
                                          ? room->peerId
                                          : std::nullopt;
    // The room record can change for reasons that have nothing to do with the bot. Stopping here
    // keeps such changes from fetching the commands again and restarting the keyboard watch.
    if (bot == botId_)
      return;
    botId_ = bot;
    // The old watch belongs to the previous bot, so it goes before anything is set up for the new
    // one, and also when there is no bot any more.
    keyboardWatch_.reset();
    if (!botId_) {
      commands_.clear();
      emit changed();
      return;
    }
    // The kept or stored list until the fetched one arrives.
    const auto kept = botCommandLists().constFind(*botId_);
    if (kept != botCommandLists().constEnd()) {
      commands_ = *kept;
    } else if (const SharedPrefs* prefs = scope_.read(sharedPrefsProvider)) {
      // A missing preference is read as an empty string, and text that gives no list ends as an
      // empty list, so commands_ never keeps the previous bot's entries.
      commands_ = composer::storedObjectList(
                      (*prefs)
                          ->getString(accountKey(scope_, composer::botCommandsKey(*botId_)))
                          .value_or(QString()))
                      .value_or(QList<QJsonObject>{});
    }
    const AccountRepository* account = scope_.read(repositoryProvider);
    if (ChatRepository* repo = account ? account->get() : nullptr) {
      keyboardWatch_ = repo->db().watchReplyKeyboard(roomId_, *botId_);
      keyboardWatch_->subscribe(this, [this](const std::optional<db::Message>& message) {
        setKeyboard(ReplyKeyboard::fromMessage(message));
      });
    }
    fetchCommands(*botId_);
    emit changed();
  });
}

void BotKeyboardController::setKeyboard(std::optional<ReplyKeyboard> keyboard)
{
  RoomKeyboard& kept = roomKeyboards()[roomId_];
  // Only a seq other than the last seen one decides anew whether the panel opens. When the same
  // message is delivered again, as to a controller made again for the room, open_ stays as the
  // user left it. A removed keyboard leaves seenSeq alone, so its return does not reopen the panel
  // either.
  if (keyboard && keyboard->seq != kept.seenSeq) {
    kept.seenSeq = keyboard->seq;
    const SharedPrefs* prefs = scope_.read(sharedPrefsProvider);
    const std::optional<qint64> closed =
        prefs ? (*prefs)->getInt(accountKey(scope_, composer::botKeyboardClosedKey(roomId_)))
              : std::nullopt;
    // With 41 stored as closed, keyboard 41 stays shut, while keyboard 57 opens and the stored 41
    // is removed. With nothing stored the comparison is true, so the keyboard opens.
    open_ = closed != keyboard->seq;
    if (open_ && prefs)
      (*prefs)->remove(accountKey(scope_, composer::botKeyboardClosedKey(roomId_)));
  }
  // The table is compared as well as the member, since another controller of the same room may
  // have changed it.
  if (keyboard_ == keyboard && kept.keyboard == keyboard)
    return;
  keyboard_ = std::move(keyboard);
  remember();
  emit changed();
}

void BotKeyboardController::remember()
{
  RoomKeyboard& kept = roomKeyboards()[roomId_];
  kept.keyboard = keyboard_;
  kept.open = open_;
}

void BotKeyboardController::setOpen(bool open)
{
  // Without a keyboard there is no seq to store, so the call does nothing.
  if (!keyboard_ || open_ == open)
    return;
  open_ = open;
  if (const SharedPrefs* prefs = scope_.read(sharedPrefsProvider)) {
    if (open_)
      (*prefs)->remove(accountKey(scope_, composer::botKeyboardClosedKey(roomId_)));
    else
      (*prefs)->set(accountKey(scope_, composer::botKeyboardClosedKey(roomId_)), keyboard_->seq);
  }
  remember();
  emit changed();
}

BotKeyboardController::KeyPress BotKeyboardController::press(const QString& label)
{
  if (!keyboard_)
    return KeyPress::None;
  // A copy, because setOpen() emits changed() and the label must still be looked up in the
  // keyboard that was pressed, whatever the listeners do.
  const ReplyKeyboard keyboard = *keyboard_;
  if (keyboard.oneTime)
    setOpen(false);
  const QString url = keyboard.webAppUrl(label);
  if (!url.isEmpty() && botId_) {
    // Only an https address, or one on the account's own server, opens.
    const AccountRepository* account = scope_.read(repositoryProvider);
    const ChatRepository* repo = account ? account->get() : nullptr;
    const QUrl address(url);
    // The origin is compared only for an absolute address; a relative one has no scheme either, so
    // it opens nothing.
    const bool own = repo && address.isValid() && !address.isRelative() &&
                     originOf(address) == originOf(QUrl(repo->server()));
    if (address.isValid() && (address.scheme() == u"https" || own)) {
      if (Scope* scope = scope_.get())
        openMiniApp(*scope, {.botId = *botId_,
                             .url = url,
                             .botName = {},
                             .roomId = std::nullopt,
                             .from = MiniAppFrom::keyboard,
                             .startParam = {},
                             .buttonText = label});
    }
    // Answered even when the address was refused, so that the composer does not send the label as
    // a message instead.
    return KeyPress::WebApp;
  }
  if (keyboard.requestsContact(label) && botId_)
    return KeyPress::Contact;
  if (keyboard.requestsLocation(label))
    return KeyPress::Location;
  return KeyPress::Send;
}

QCoro::Task<bool> BotKeyboardController::shareContact()
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  if (!repo || !botId_)
    co_return false;
  try {
    co_await repo->api().post(u"/bots/"_s + QString::number(*botId_) + u"/share-contact"_s, {},
                              {.owner = this});
  } catch (const ApiError&) {
    co_return false;
  }
  co_return true;
}

QCoro::Task<> BotKeyboardController::fetchCommands(qint64 bot)
{
  MessagesApi* api = scope_.read(messagesApiProvider);
  if (!api)
    co_return;
  // The controller can be destroyed while the request runs, so members may be touched only after
  // this pointer has been checked.
  QPointer<BotKeyboardController> self(this);
  QList<QJsonObject> fetched;
  try {
    fetched = co_await api->botCommands(bot, this);
  } catch (const ApiError&) {
    co_return; // the kept list stays in use
  }
  // Stored before the check on self: the list belongs to the bot, and the next controller can use
  // it even if this one is gone.
  botCommandLists().insert(bot, fetched);
  if (!self)
    co_return;
  if (const SharedPrefs* prefs = scope_.read(sharedPrefsProvider)) {
    QJsonArray list;
    for (const QJsonObject& command : std::as_const(fetched))
      list.append(command);
    (*prefs)->set(accountKey(scope_, composer::botCommandsKey(bot)),
                  QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
  }
  // The room's bot may have changed during the request; a late answer for the old bot must not
  // replace the new bot's commands.
  if (botId_ == bot && commands_ != fetched) {
    commands_ = fetched;
    emit changed();
  }
}

} // namespace quorel
