/*
 * Loads reactions a page at a time and serves them as model rows, with the chips computed from the
 * counts on each read. start(), scrolled() and setFilter() all go through page(), which lets one
 * request of the current filter run at a time. Its answer comes back to land() or fail(), where
 * the generation number taken at the request decides whether it still counts.
 */
#include "features/chat/reactions_list.h"

#include "l10n/format.h"
#include "net/api_error.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

ReactionsList::ReactionsList(Fetch fetch, Absolute absolute, QObject* parent)
    : KeyedListModel(parent)
    , fetch_(std::move(fetch))
    , absolute_(std::move(absolute))
    , rows_(this, &Row::key,
            {{NameRole, "displayName", [](const Row& r) { return QVariant(r.person.displayName); }},
             {AvatarRole, "avatarUrl",
              [this](const Row& r) {
                return QVariant(absolute_ ? absolute_(r.person.avatarUrl) : r.person.avatarUrl);
              }},
             {UsernameRole, "username", [](const Row& r) { return QVariant(r.person.username); }},
             {EmojiRole, "emoji", [](const Row& r) { return QVariant(r.person.emoji); }}})
{}

void ReactionsList::setPersian(bool persian)
{
  if (persian_ == persian)
    return;
  persian_ = persian;
  emit changed();
}

QList<ReactionPerson> ReactionsList::people() const
{
  QList<ReactionPerson> out;
  for (const Row& r : rows_.rows())
    out.append(r.person);
  return out;
}

QVariantList ReactionsList::chips() const
{
  // Counts of 2 and 5 give All with 7, then the chip with 5, then the one with 2. Until counts
  // arrive there is only All, with 0.
  qint64 all = 0;
  for (const auto& [emoji, count] : counts_)
    all += count;
  const auto chip = [this](const QString& emoji, const QString& name, qint64 count) {
    return QVariantMap{{u"emoji"_s, emoji},
                       {u"label"_s, name + u' ' + digits(persian_, count)},
                       {u"selected"_s, emoji == filter_}};
  };
  QVariantList out{chip(QString(), persian_ ? u"همه"_s : u"All"_s, all)};
  // Most first; equal counts keep the server's order.
  QList<QPair<QString, qint64>> sorted = counts_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [emoji, count] : sorted)
    out.append(chip(emoji, emoji, count));
  return out;
}

void ReactionsList::page()
{
  if (loading_ || done_ || !fetch_)
    return;
  loading_ = true;
  emit changed();
  const int generation = generation_;
  // The lambda captures nothing because its closure is gone after this statement; what is needed
  // after the await travels as parameters, kept in the coroutine's frame. The QPointer tells
  // whether the list was deleted meanwhile.
  [](QPointer<ReactionsList> self, QCoro::Task<ReactionsPage> call,
     int generation) -> QCoro::Task<> {
    ReactionsPage page;
    try {
      page = co_await std::move(call);
    } catch (const std::exception&) {
      if (self)
        self->fail(generation);
      co_return;
    }
    if (self)
      self->land(generation, std::move(page));
  }(QPointer(this), fetch_(filter_, next_, this), generation);
}

void ReactionsList::land(int generation, ReactionsPage page)
{
  // An answer for a filter no longer chosen changes nothing.
  if (generation != generation_)
    return;
  if (page.counts && counts_.isEmpty())
    counts_ = *page.counts;
  // Keys run on across pages and filters, so a person listed twice still gets two distinct rows.
  QList<Row> added;
  for (ReactionPerson& person : page.items)
    added.append({.key = nextKey_++, .person = std::move(person)});
  rows_.appendRows(std::move(added));
  next_ = page.next;
  done_ = !next_;
  loading_ = false;
  emit changed();
}

void ReactionsList::fail(int generation)
{
  if (generation != generation_)
    return;
  // next_ and done_ stay as they were, so the next page() asks for the same page again.
  failed_ = true;
  loading_ = false;
  emit changed();
}

void ReactionsList::scrolled(double position, double maxExtent)
{
  // With maxExtent 1000, position 701 asks for a page and 700 does not; a maxExtent below 300 asks
  // even at position 0.
  if (position > maxExtent - kNearEnd)
    page();
}

void ReactionsList::setFilter(const QString& emoji)
{
  if (emoji == filter_)
    return;
  filter_ = emoji;
  ++generation_;
  rows_.clear();
  next_.reset();
  done_ = false;
  failed_ = false;
  // A page of the previous filter may still be on its way: its answer is dropped.
  loading_ = false;
  emit changed();
  // Has to come last: page() returns at once while loading_ or done_ is set, and sends filter_ and
  // next_ as they stand.
  page();
}

} // namespace quorel
