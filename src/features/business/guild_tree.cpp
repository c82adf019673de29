#include "features/business/guild_tree.h"

#include "base/log.h"
#include "net/json_read.h"

#include <algorithm>

namespace quorel::business {

namespace {

ActionOption option(const QString& label, qint64 id, bool submenu = false)
{
  ActionOption o;
  o.label = label;
  o.id = QString::number(id);
  o.submenu = submenu;
  return o;
}

std::optional<Guild> readGuild(const QJsonValue& v)
{
  if (!v.isObject())
    return std::nullopt;
  const QJsonObject row = v.toObject();
  const std::optional<qint64> id = json::exactInteger(row.value(QLatin1StringView("id")));
  const QJsonValue parent = row.value(QLatin1StringView("parent_id"));
  const QJsonValue name = row.value(QLatin1StringView("name"));
  if (!id || !name.isString())
    return std::nullopt;
  Guild guild{*id, std::nullopt, name.toString(), row};
  if (!parent.isUndefined() && !parent.isNull()) {
    guild.parentId = json::exactInteger(parent);
    if (!guild.parentId)
      return std::nullopt;
  }
  return guild;
}

} // namespace

GuildTree::GuildTree(const QJsonArray& list)
{
  for (const QJsonValue v : list) {
    std::optional<Guild> guild = readGuild(v);
    if (!guild)
      ++skipped_;
    else if (!guild->parentId)
      groups_.append(std::move(*guild));
    else
      kindsByParent_[*guild->parentId].append(std::move(*guild));
  }
  if (skipped_ > 0)
    logFailure(u"guild list: ",
               QStringLiteral("left out %1 of %2 rows without an integer id, a readable parent or "
                              "a text name")
                   .arg(skipped_)
                   .arg(list.size()));
}

QList<Guild> GuildTree::kindsOf(const Guild& group) const
{
  return kindsByParent_.value(group.id);
}

QList<Guild> GuildTree::flatten() const
{
  QList<Guild> all;
  for (const Guild& group : groups_) {
    all.append(group);
    all.append(kindsOf(group));
  }
  return all;
}

QCoro::Task<std::optional<GuildChoice>> pickGuild(GuildMenu menu, std::function<bool()> shown,
                                                  bool fa, QJsonArray guilds)
{
  const GuildTree tree(guilds);
  QList<ActionOption> groups;
  for (const Guild& group : tree.groups())
    groups.append(option(group.name, group.id, !tree.kindsOf(group).isEmpty()));
  const std::optional<QString> chosen = co_await menu(std::move(groups));
  if (!chosen || !shown())
    co_return std::nullopt;
  const auto group = std::find_if(tree.groups().cbegin(), tree.groups().cend(),
                                  [&](const Guild& g) { return QString::number(g.id) == *chosen; });
  if (group == tree.groups().cend())
    co_return std::nullopt;
  const QList<Guild> kinds = tree.kindsOf(*group);
  if (kinds.isEmpty())
    co_return GuildChoice{group->id, group->name};

  QList<ActionOption> options;
  for (const Guild& kind : kinds)
    options.append(option(kind.name, kind.id));
  const QString own = QString::number(group->id);
  options.append(option(
      (fa ? QStringLiteral("همه‌ی ") : QStringLiteral("All of ")) + group->name, group->id));
  const std::optional<QString> kindChosen = co_await menu(std::move(options));
  if (!kindChosen || !shown())
    co_return std::nullopt;
  if (*kindChosen == own)
    co_return GuildChoice{group->id, group->name};
  for (const Guild& kind : kinds)
    if (QString::number(kind.id) == *kindChosen)
      co_return GuildChoice{kind.id, group->name + QStringLiteral(" › ") + kind.name};
  co_return std::nullopt;
}

} // namespace quorel::business
