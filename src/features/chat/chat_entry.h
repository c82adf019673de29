#pragma once

// What a room's address shows: a community becomes its explore page (or the post the address
// jumps to), a person's channel its owner's profile, a locked chat the lock gate, any other
// room the chat itself; progress while the room row or the server's answer is still awaited.
// Decided again whenever the room row, the fetched kind, the repository or the lock state
// changes.

#include <QString>

#include <optional>

namespace quorel {

class RouteFacts;

struct ChatEntryFacts
{
  /// The room row's watch has delivered (a row or none).
  bool rowKnown = false;
  /// The room is stored; its `type` and `personal_of`.
  bool hasRow = false;
  QString rowType;
  std::optional<qint64> personalOf;
  /// Without a row: the kind fetched from the server is still on its way, and what it said.
  bool kindLoading = false;
  std::optional<QString> fetchedKind;
  /// The address's jump target.
  std::optional<qint64> jump;
  bool hasRepository = false;
  /// The repository says the chat is locked.
  bool locked = false;
};

struct ChatEntry
{
  enum class Kind
  {
    Progress,
    /// Go elsewhere: the community's explore page, or the post `seq` of it.
    Redirect,
    /// The owner's profile page.
    Profile,
    LockGate,
    Chat,
  };
  Kind kind = Kind::Progress;
  /// Redirect: the post to show, none for the room's page. Profile: the owner.
  std::optional<qint64> post;
  qint64 owner = 0;

  bool operator==(const ChatEntry&) const = default;
};

ChatEntry decideChatEntry(const ChatEntryFacts& facts);

/// The owner in a fetched kind "personal:<id>"; none for anything else.
std::optional<qint64> personalOwner(const QString& kind);

/// Where a redirect goes: the room's explore path, or the post path of its jump target.
QString entryPath(const ChatEntry& entry, qint64 roomId, const RouteFacts& facts);

} // namespace quorel
