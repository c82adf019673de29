/*
 * Turns the JSON objects of a story's viewers into typed rows for a QML list. setEntries builds
 * every row anew, keeps one copy for entries() and hands the other to the keyed rows, which read
 * the three roles from it.
 */
#include "features/stories/qml/story_viewers_model.h"

#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString storyViewerText(const QJsonObject& entry, const QString& key)
{
  const QJsonValue value = entry.value(key);
  return value.isString() ? value.toString() : QString();
}

} // namespace

StoryViewersModel::StoryViewersModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &Row::at,
            {{NameRole, "name", [](const Row& r) { return QVariant(r.name); }},
             {AvatarRole, "avatarUrl", [](const Row& r) { return QVariant(r.avatarUrl); }},
             {ReactionRole, "reaction", [](const Row& r) { return QVariant(r.reaction); }}})
{}

StoryViewersModel::~StoryViewersModel() = default;

void StoryViewersModel::setEntries(const QList<QJsonObject>& entries,
                                   const std::function<QString(const QString&)>& absolute)
{
  QList<Row> rows;
  for (const QJsonObject& entry : entries) {
    const QString avatar = storyViewerText(entry, u"avatar_url"_s);
    // The position doubles as the row's key, taken before the append: 0, 1, 2. An empty address
    // never reaches `absolute`, so a viewer without a picture keeps an empty one.
    rows << Row{.at = int(rows.size()),
                .name = storyViewerText(entry, u"display_name"_s),
                .avatarUrl = avatar.isEmpty() ? QString() : absolute(avatar),
                .reaction = storyViewerText(entry, u"reaction"_s)};
  }
  list_ = rows;
  rows_.setRows(std::move(rows));
}

} // namespace quorel
