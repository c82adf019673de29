#pragma once

// Pids: the window's memory of public ids.
//
// The server names rooms, users, posts and shop products by number, and publishes them under
// public ids (pids: 6 to 16 letters and digits with at least one letter), public names
// (usernames and room names) and post and product codes. Pids learns these from every API
// reply (the pid interceptor of the API client calls learn()), rewrites request paths and
// bodies so that the server is addressed by pid wherever one is known, and answers which room
// or user an address segment names and what the public address of a room or user is.
//
// One per window (`pidsProvider`), in memory only, shared by every account the window signs
// in to; it is never cleared and has no bound.

#include "base/ordered_json.h"
#include "base/scope.h"

#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <optional>

namespace quorel {

class Pids : public QObject
{
  Q_OBJECT
public:
  /// A page: a user's, or a room's (a personal channel's page is its owner's).
  struct Page
  {
    qint64 id = 0;
    bool isUser = false;
    bool operator==(const Page&) const = default;
  };
  struct PostRef
  {
    qint64 roomId = 0;
    qint64 seq = 0;
    bool operator==(const PostRef&) const = default;
  };

  explicit Pids(QObject* parent = nullptr);

  /// The form of a pid.
  static bool isPid(QStringView text);
  /// The form of a public name: 2 to 32 letters, digits and "_", first a letter.
  static bool isName(QStringView text);
  /// One of the words that are never names (any letter case).
  static bool isReserved(QStringView text);
  /// A decimal integer ("15", "-3"), else none.
  static std::optional<qint64> parseInteger(QStringView text);

  // ---- recording ----
  /// Learns from a decoded reply, down to 25 levels.
  void learn(const QJsonValue& data, int depth = 0);
  void user(qint64 id, const QString& pid);
  void room(qint64 id, const QString& pid);
  void post(qint64 roomId, qint64 seq, const QString& code);
  void product(qint64 id, const QString& code);

  // ---- lookups ----
  /// The room a segment names: its number, or the room of a learned pid; 0 when unknown.
  qint64 roomOf(const QString& segment) const;
  qint64 userOf(const QString& segment) const;
  qint64 productOf(const QString& segment) const;
  /// The page a segment names: a user pid, a room pid, or a public name.
  std::optional<Page> pageOf(const QString& segment) const;
  /// The page of a room: its owner's for a personal channel, else the room's.
  Page pageOfRoom(qint64 roomId) const;
  std::optional<PostRef> postOf(const QString& code) const;
  std::optional<QString> postCode(qint64 roomId, qint64 seq) const;
  /// The public name of the page a post belongs to ("" when none is known to it).
  std::optional<QString> postPage(qint64 roomId, qint64 seq) const;
  std::optional<QString> kindOf(qint64 roomId) const;
  std::optional<QString> roomPid(qint64 id) const;
  std::optional<QString> userPid(qint64 id) const;
  std::optional<QString> productCode(qint64 id) const;
  /// A room's public address segment: the owner's for a personal channel, else its public
  /// name, else its pid.
  std::optional<QString> roomPage(qint64 roomId) const;
  /// A user's public address segment: the username, else the pid.
  std::optional<QString> userPage(qint64 userId) const;
  /// Whether a page is known well enough to give its address without asking the server.
  bool knowsPage(const Page& page) const;

  // ---- rewriting ----
  /// `path` with the room or user number it names replaced by its pid when one is known.
  QString apiPath(const QString& path) const;
  /// `body` with user and room numbers replaced by pids where known, for the paths whose
  /// bodies name them (`path` as the caller gave it).
  OrderedJson apiBody(const QString& path, const OrderedJson& body) const;

private:
  void setName(bool isUser, qint64 id, const QString& name);
  OrderedJson rewrite(const OrderedJson& object) const;

  QHash<qint64, QString> roomPid_;
  QHash<QString, qint64> roomId_;
  QHash<qint64, QString> userPid_;
  QHash<QString, qint64> userId_;
  QHash<qint64, QString> roomName_;
  QHash<qint64, QString> userName_;
  QHash<QString, Page> named_; // lower-cased name
  QHash<qint64, QString> roomKind_;
  QHash<qint64, qint64> owner_; // personal channel -> its owner
  QHash<QString, PostRef> post_;
  QHash<QPair<qint64, qint64>, QString> postCode_;
  QHash<QPair<qint64, qint64>, QString> postPage_;
  QHash<qint64, QString> productCode_;
  QHash<QString, qint64> productId_;
};

inline const Provider<Pids> pidsProvider{[](Scope&) { return std::make_unique<Pids>(); }, "pids"};

} // namespace quorel
