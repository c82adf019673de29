#pragma once

// Business types: the server's flat guild list arranged into groups and the kinds within each,
// and the two-step choice of a type.
//
//   const GuildTree tree(guilds);                  // the reply of GET /business/guilds
//   for (const Guild& group : tree.groups())
//     for (const Guild& kind : tree.kindsOf(group)) ...
//
//   std::optional<GuildChoice> type = co_await pickGuild(menu, shown, fa, guilds);
//   if (type) profile["guild_id"] = type->id, profile["guild_name"] = type->name;  // "Food › Café"
//
// A row is {id, parent_id, name, ...}: `parent_id` null (or absent) for a group, else the id of
// its group. Rows without an integer `id`, with a `parent_id` that is neither an integer nor
// null, or without a text `name` are left out, with one line in the log.

#include "kit/action_option.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quorel::business {

struct Guild
{
  qint64 id = 0;
  /// None for a group.
  std::optional<qint64> parentId;
  QString name;
  /// The row as the server sent it, other members included.
  QJsonObject row;
};

class GuildTree
{
public:
  explicit GuildTree(const QJsonArray& list);

  /// The rows without a parent, in list order.
  const QList<Guild>& groups() const { return groups_; }
  /// For each parent id that occurs, its rows in list order (whether or not that id is a group).
  const QHash<qint64, QList<Guild>>& kindsByParent() const { return kindsByParent_; }
  /// The kinds of `group`, in list order; empty when it has none.
  QList<Guild> kindsOf(const Guild& group) const;
  /// Every group followed by its kinds. Rows under a kind or under no row at all are not in it.
  QList<Guild> flatten() const;
  /// The rows left out as unreadable.
  int skipped() const { return skipped_; }

private:
  QList<Guild> groups_;
  QHash<qint64, QList<Guild>> kindsByParent_;
  int skipped_ = 0;
};

/// The chosen type: its id and the name the profile keeps ("Group" or "Group › Kind").
struct GuildChoice
{
  qint64 id = 0;
  QString name;

  friend bool operator==(const GuildChoice&, const GuildChoice&) = default;
};

/// One menu: shows the options and answers the key of the chosen one, or none when it is
/// dismissed.
using GuildMenu = std::function<QCoro::Task<std::optional<QString>>(QList<ActionOption>)>;

/// The type the user chooses: a menu of the groups (an arrow on those with kinds), then, for a
/// group with kinds, a menu of its kinds and last "All of <group>". None when a menu is
/// dismissed or `shown` answers false after one (the calling view has gone). `fa`: the
/// interface is Persian.
QCoro::Task<std::optional<GuildChoice>> pickGuild(GuildMenu menu, std::function<bool()> shown,
                                                  bool fa, QJsonArray guilds);

} // namespace quorel::business
