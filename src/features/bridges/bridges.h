#pragma once

// Bridges: accounts on outside messengers (Telegram, WhatsApp, ...) connected to this account
// through the server's bridges. The records read from the bridges' replies, the readers of
// their texts and errors, and the window's two providers:
//
//   BridgesNotifier& bridges = scope.read(bridgesProvider); // the networks it may connect
//   if (bridges.value() && !bridges.value()->isEmpty()) ...
//
//   BridgeLoginsNotifier& logins = scope.read(bridgeLoginsProvider);
//   const BridgeLoginsEntry& telegram = logins.entry(u"telegram"_s); // loads it once
//   logins.invalidate(u"telegram"_s);                                // after a sign-in
//
// Replies are read in their own member order (OrderedJson): a text given in several languages
// is read by its first text member where neither Persian nor English is there. A reply of the
// wrong shape fails its whole call (ApiError::format); no partial list is returned.

#include "base/ordered_json.h"
#include "base/scope.h"
#include "net/api_error.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorel {

class ChatRepository;

/// One display value of a bridge as one text: a text as it is; an object of translations gives
/// its `fa` text, else its `en` text, else its first text member; anything else "". The order
/// is fixed: it does not follow the interface language.
QString bridgeText(const OrderedJson& value);

/// The message of a failed bridge call: the `error` member of the reply's body (an object), or
/// its `message` when `error` is absent or null, when that is a non-empty text; "" otherwise
/// (no reply, another body, a value that is not a text). Callers show their own fallback.
QString bridgeError(const std::exception& error);
QString bridgeError(const std::exception_ptr& error);

/// One way of signing in to a network.
struct LoginFlow
{
  QString id;
  QString name;
  QString description;
  QStringList requiredCapabilities;

  /// Throws ApiError::format for an element that is not an object or has no text `id`.
  static LoginFlow fromJson(const OrderedJson& json);
  bool operator==(const LoginFlow&) const = default;
};

/// One step of a sign-in: its type ("user_input", "cookies", "display_and_wait",
/// "complete"), the ids it is answered with, and the whole reply for its details.
struct LoginStep
{
  QString loginId;
  QString type;
  QString stepId;
  QString instructions;
  OrderedJson raw;

  /// Throws ApiError::format for a reply that is not an object.
  static LoginStep fromJson(const OrderedJson& json);
  /// The member `name` of the reply when it is an object, else an empty object.
  OrderedJson part(const QString& name) const;
  /// The `fields` of the reply's member `name`, in order; none when absent or null. Throws
  /// ApiError::format when it is not a list of objects.
  QList<OrderedJson> list(const QString& name) const;
};

/// One signed-in account of a network.
struct BridgeLogin
{
  /// The network asked for.
  QString network;
  QString id;
  QString name;
  QString stateEvent;
  QString stateMessage;
  /// The account's profile (`name`, `username`, `phone`, `email`, ...); an empty object when
  /// absent.
  OrderedJson profile = OrderedJson::object();

  /// Throws ApiError::format for an element that is not an object.
  static BridgeLogin fromJson(const QString& network, const OrderedJson& json);
  /// What the account is listed as: the profile's name (bridgeText), else the login's name,
  /// else the first non-empty text of the profile's username, phone and email, else the id.
  QString title() const;
};

/// A network this account may connect.
struct BridgeNetworkInfo
{
  QString network;
  /// The user id of the network's bridge bot; 0 without one.
  qint64 botId = 0;
  bool provisioning = false;

  /// Throws ApiError::format without a text `network`, for a `name` that is neither text nor
  /// null, a `bot_id` that is not an integer or a `provisioning` that is not a flag.
  static BridgeNetworkInfo fromJson(const OrderedJson& json);
  bool operator==(const BridgeNetworkInfo&) const = default;
};

/// The networks this account may connect, in the server's order; empty when it may connect
/// none.
struct Bridges
{
  QList<BridgeNetworkInfo> networks;

  bool isEmpty() const { return networks.isEmpty(); }
  /// Reads {"networks": [...]}; a missing or null list is empty.
  static Bridges fromJson(const OrderedJson& json);
  bool operator==(const Bridges&) const = default;
};

/// The value of bridgesProvider: the networks of the signed-in account, loaded when it is made
/// (rebuilt with the repository). It never fails: signed out, on any failure and for a reply
/// of the wrong shape the list is empty.
class BridgesNotifier : public QObject
{
  Q_OBJECT
public:
  /// Without a repository the value is empty at once and nothing is asked.
  BridgesNotifier(Scope& scope, ChatRepository* repo, QObject* parent = nullptr);
  ~BridgesNotifier() override;

  /// None while the first load runs.
  const std::optional<Bridges>& value() const { return value_; }
  /// Loads again (a refresh); the value stays until the answer.
  void reload();

signals:
  void changed();

private:
  QCoro::Task<> load();

  Scope& scope_;
  QPointer<ChatRepository> repo_;
  std::optional<Bridges> value_;
  quint64 started_ = 0;
};

/// One network's accounts as bridgeLoginsProvider holds them.
struct BridgeLoginsEntry
{
  /// True while a load runs (the previous logins, if any, stay until it ends).
  bool loading = false;
  QList<BridgeLogin> logins;
  /// Why the latest load failed; none after a success.
  std::optional<ApiError> error;
};

/// The value of bridgeLoginsProvider: the accounts of each network asked for, each loaded once
/// and kept until it is invalidated (rebuilt with the repository). Signed out, every network
/// has no accounts and nothing is asked.
class BridgeLoginsNotifier : public QObject
{
  Q_OBJECT
public:
  BridgeLoginsNotifier(Scope& scope, ChatRepository* repo, QObject* parent = nullptr);
  ~BridgeLoginsNotifier() override;

  /// The accounts of `network`; the first ask starts their load. The reference holds until
  /// the next call: read what is needed at once.
  const BridgeLoginsEntry& entry(const QString& network);
  /// Loads `network` again if it was asked for.
  void invalidate(const QString& network);
  /// Loads every network asked for again.
  void invalidateAll();

signals:
  void changed(const QString& network);

private:
  QCoro::Task<> load(QString network);

  Scope& scope_;
  QPointer<ChatRepository> repo_;
  QHash<QString, BridgeLoginsEntry> entries_;
  /// Per network, the newest load: an older one's answer is dropped.
  QHash<QString, quint64> started_;
};

extern const Provider<BridgesNotifier> bridgesProvider;
extern const Provider<BridgeLoginsNotifier> bridgeLoginsProvider;

} // namespace quorel
