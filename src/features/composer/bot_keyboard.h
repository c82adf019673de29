#pragma once

// A bot chat's two aids in the composer: the reply keyboard of the bot's newest message that
// carries one, and its command list for the palette.
//
//   BotKeyboardController aids(scope, roomId);
//   if (aids.keyboard() && aids.open()) ... aids.keyboard()->rows ...
//   switch (aids.press(label)) { case KeyPress::Send: send(label); break; ... }
//   const QList<QJsonObject> listed = paletteCommands(text, aids.commands());
//
// The keyboard follows the newest message of the bot whose meta names a keyboard or its
// removal; a newer message without a usable keyboard removes it. A keyboard with a seq not met
// before in that room opens by itself, unless the user closed exactly that one: the preference
// `bot_kb_closed_<room>` holds the closed keyboard's seq and is removed while a keyboard is open.
// The process keeps each room's last keyboard, seen seq and open state, so a composer made
// again for the room shows the same keyboard at once.
//
// The commands are fetched each time a controller for the bot's chat starts, kept per bot for
// the life of the process and stored as JSON under `bot_cmds_<bot>`; the kept or stored list is
// used until the fetched one arrives, and a failed fetch keeps it.

#include "base/scope.h"
#include "base/scope_link.h"
#include "chat/reply_keyboard.h"
#include "store/records.h"
#include "store/watch.h"

#include <QJsonObject>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace quorel {

class BotKeyboardController : public QObject
{
  Q_OBJECT
public:
  /// What a pressed key asks of the composer.
  enum class KeyPress
  {
    /// Nothing (no keyboard).
    None,
    /// Send the label as an ordinary text message, never as a reply.
    Send,
    /// Ask whether to share the phone number with the bot, then shareContact().
    Contact,
    /// Open the room's location sheet, without a reply parent.
    Location,
    /// A mini-app key: its app was opened here (an https address, or one on the account's own
    /// server; any other address opens nothing and nothing is sent).
    WebApp
  };

  BotKeyboardController(Scope& scope, qint64 roomId, QObject* parent = nullptr);
  ~BotKeyboardController() override;

  qint64 roomId() const { return roomId_; }
  /// The chat's bot: the peer of a direct chat with a bot; none for other rooms.
  std::optional<qint64> botId() const { return botId_; }
  const std::optional<ReplyKeyboard>& keyboard() const { return keyboard_; }
  /// The panel is open (there is a keyboard and the user did not close it).
  bool open() const { return keyboard_ && open_; }
  /// Opens or closes the panel; closing remembers the keyboard as closed.
  void setOpen(bool open);
  /// The bot's commands, in the server's order.
  const QList<QJsonObject>& commands() const { return commands_; }

  /// Carries out the rules of a pressed key in order: a one-time keyboard closes first; a
  /// mini-app key of a bot chat, a contact key of a bot chat, a place key, else the label sent.
  KeyPress press(const QString& label);
  /// POST /bots/{bot}/share-contact; false when it failed.
  QCoro::Task<bool> shareContact();

  /// Forgets what the process keeps of every room and bot (tests).
  static void forgetAll();

signals:
  void changed();

private:
  void watch();
  void setKeyboard(std::optional<ReplyKeyboard> keyboard);
  void remember();
  QCoro::Task<> fetchCommands(qint64 bot);

  ScopeLink scope_;
  qint64 roomId_ = 0;
  std::optional<qint64> botId_;
  std::optional<ReplyKeyboard> keyboard_;
  bool open_ = false;
  QList<QJsonObject> commands_;
  std::unique_ptr<db::Watch<std::optional<db::Room>>> roomWatch_;
  std::unique_ptr<db::Watch<std::optional<db::Message>>> keyboardWatch_;
};

} // namespace quorel
