/*
 * Holds the candidates, the set of chosen ids and the search for picking people to call. The
 * search narrows only the rows, while the ticks live in the set, so a hidden person stays chosen.
 * The rows look into that set whenever the `chosen` role is read, which is why toggle() changes
 * the set and then merely announces the one row. answer() works from the full candidates, not from
 * the visible rows.
 */
#include "features/calls/qml/pick_people_model.h"

using namespace Qt::StringLiterals;

namespace quorel {

PickPeopleRows::PickPeopleRows(const QSet<qint64>& chosen, QObject* parent)
    : KeyedListModel(parent)
    , chosen_(chosen)
    , rows_(this, &calls::Candidate::userId,
            {{UserIdRole, "userId", [](const calls::Candidate& c) { return double(c.userId); }},
             {NameRole, "name", [](const calls::Candidate& c) { return c.name; }},
             {AvatarUrlRole, "avatarUrl", [](const calls::Candidate& c) { return c.avatarUrl; }},
             {ChosenRole, "chosen",
              [this](const calls::Candidate& c) { return chosen_.contains(c.userId); }}})
{}

void PickPeopleRows::announce(qint64 userId)
{
  // A person hidden by the search has no row and needs no signal: the tick is read from the set
  // when the row returns.
  const qsizetype i = rows_.indexOf(userId);
  if (i >= 0)
    emit dataChanged(index(int(i)), index(int(i)), {ChosenRole});
}

// rows_ keeps a reference to chosen_, which is declared before it in the class and so is built
// first and destroyed last. That order must stay.
PickPeopleModel::PickPeopleModel(QObject* parent)
    : QObject(parent)
    , rows_(chosen_)
{}

QVariantList PickPeopleModel::candidatesList() const
{
  QVariantList out;
  for (const calls::Candidate& c : candidates_)
    out.append(QVariantMap{
        {u"userId"_s, double(c.userId)}, {u"name"_s, c.name}, {u"avatarUrl"_s, c.avatarUrl}});
  return out;
}

void PickPeopleModel::setCandidatesList(const QVariantList& list)
{
  QList<calls::Candidate> candidates;
  QSet<qint64> seen;
  for (const QVariant& entry : list) {
    const QVariantMap m = entry.toMap();
    const qint64 id = m.value(u"userId"_s).toLongLong();
    // Ids that are missing or unreadable become 0 and are dropped, and the first of two equal ids
    // wins, since the rows are keyed by id: 4, 0, 4, 7 gives 4, 7.
    if (id == 0 || seen.contains(id))
      continue;
    seen.insert(id);
    candidates.append({.userId = id,
                       .name = m.value(u"name"_s).toString(),
                       .avatarUrl = m.value(u"avatarUrl"_s).toString()});
  }
  setCandidates(std::move(candidates));
}

void PickPeopleModel::setCandidates(QList<calls::Candidate> candidates)
{
  if (candidates == candidates_)
    return;
  candidates_ = std::move(candidates);
  emit candidatesChanged();
  refilter();
}

void PickPeopleModel::setSearch(const QString& search)
{
  if (search_ == search)
    return;
  search_ = search;
  emit searchChanged();
  refilter();
}

void PickPeopleModel::setVideo(bool video)
{
  if (video_ == video)
    return;
  video_ = video;
  emit videoChanged();
}

void PickPeopleModel::refilter()
{
  rows_.setRows(calls::matchingCandidates(candidates_, calls::searchKey(search_)));
}

void PickPeopleModel::toggle(double userIdValue)
{
  const qint64 userId = qint64(userIdValue);
  // Unticking works for any chosen id, but ticking only for one among the candidates. An unknown
  // id changes nothing and sends no signal.
  if (chosen_.contains(userId))
    chosen_.remove(userId);
  else if (std::any_of(candidates_.cbegin(), candidates_.cend(),
                       [userId](const calls::Candidate& c) { return c.userId == userId; }))
    chosen_.insert(userId);
  else
    return;
  rows_.announce(userId);
  emit chosenChanged();
}

QVariantMap PickPeopleModel::answer() const
{
  QVariantList people;
  for (const calls::Candidate& c : calls::chosenInOrder(candidates_, chosen_))
    people.append(QVariantMap{{u"userId"_s, double(c.userId)}, {u"name"_s, c.name}});
  return {{u"people"_s, people}, {u"video"_s, video_}};
}

} // namespace quorel
