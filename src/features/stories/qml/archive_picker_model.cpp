/*
 * Pages through the signed-in user's story archive and keeps an ordered choice among its tiles.
 * setRemaining() reports the distance to the end, more() asks for the page before the last story
 * in loaded_, and landed() files it and may lead to more() again. loaded_ takes in whole pages,
 * tiles_ only the stories not excluded, and chosen_ just ids, which chosen() turns back into
 * stories. toggle() changes chosen_, then has setPlaces() renumber the tiles.
 */
#include "features/stories/qml/archive_picker_model.h"

#include "chat/api/highlights_api.h"
#include "chat/repository_provider.h"
#include "features/stories/highlight_flows.h"
#include "kit/toasts.h"
#include "l10n/format.h"
#include "l10n/language.h"
#include "l10n/s.h"

#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

QVariantMap storyThumbOf(const StoryItem& story)
{
  return {{u"thumbUrl"_s, story.thumbUrl.value_or(QString())},
          {u"preview"_s, story.preview.value_or(QString())},
          {u"style"_s, story.style},
          {u"caption"_s, story.caption},
          {u"video"_s, story.isVideo()}};
}

ArchiveModel::ArchiveModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, [](const ArchiveTile& t) { return t.story.id; },
            {{StoryIdRole, "storyId",
              [](const ArchiveTile& t) { return QVariant(double(t.story.id)); }},
             {ThumbRole, "thumb",
              [](const ArchiveTile& t) { return QVariant(storyThumbOf(t.story)); }},
             {CreatedRole, "created",
              [](const ArchiveTile& t) { return QVariant(t.story.createdAt); }},
             {PlaceRole, "place", [](const ArchiveTile& t) { return QVariant(t.place); }}})
{}

ArchiveModel::~ArchiveModel() = default;

void ArchiveModel::setPlaces(const QList<qint64>& chosen)
{
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    ArchiveTile tile = rows_.at(i);
    // indexOf() gives -1 for a story outside the choice, so its place becomes 0: with `chosen` {7,
    // 9}, tile 9 gets 2 and tile 5 gets 0.
    const int place = int(chosen.indexOf(tile.story.id)) + 1;
    if (tile.place == place)
      continue;
    tile.place = place;
    rows_.replaceRow(i, std::move(tile));
  }
}

StoryArchivePickerModel::StoryArchivePickerModel(QObject* parent)
    : ScreenModel(parent)
{}

StoryArchivePickerModel::~StoryArchivePickerModel() = default;

void StoryArchivePickerModel::attach(Scope& scope)
{
  // The base attach comes first, since more() gives up while scope_ is empty.
  ScreenModel::attach(scope);
  more();
}

void StoryArchivePickerModel::setExclude(QSet<qint64> ids)
{
  exclude_ = std::move(ids);
  emit inputsChanged();
}

QVariantList StoryArchivePickerModel::excludeList() const
{
  QVariantList out;
  for (const qint64 id : exclude_)
    out << QVariant(double(id));
  return out;
}

void StoryArchivePickerModel::setExcludeList(const QVariantList& ids)
{
  QSet<qint64> set;
  for (const QVariant& id : ids)
    set.insert(qint64(id.toDouble()));
  setExclude(std::move(set));
}

void StoryArchivePickerModel::setMax(int max)
{
  if (max_ == max)
    return;
  max_ = max;
  emit inputsChanged();
}

QString StoryArchivePickerModel::doneText() const
{
  const S* s = language();
  if (!s)
    return {};
  const QString done = s->t(u"Done"_s, u"انجام شد"_s);
  if (chosen_.isEmpty())
    return done;
  return done + u" ("_s + digits(s->isFa(), QVariant(int(chosen_.size()))) + u")"_s;
}

QString StoryArchivePickerModel::body() const
{
  // Visible tiles decide, not loaded_: a page of nothing but excluded stories makes no grid, and
  // asking a further page leaves the grid on screen.
  if (tiles_.size() > 0)
    return u"grid"_s;
  return loading_ ? u"loading"_s : u"empty"_s;
}

QString StoryArchivePickerModel::emptyText() const
{
  const S* s = language();
  if (!s)
    return {};
  if (failed_)
    return s->t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
  // In pieces: the line's width counts the Persian letters' bytes.
  const QString fa = u"هنوز استوری‌ای نیست. "_s +
                     u"استوری‌هایی که می‌گذارید "_s +
                     u"پس از ۲۴ ساعت هم اینجا، "_s +
                     u"فقط برای خودتان، می‌مانند."_s;
  return s->t(u"No stories yet. Stories you post stay here, only for you, after their 24 hours."_s,
              fa);
}

QList<StoryItem> StoryArchivePickerModel::chosen() const
{
  QList<StoryItem> out;
  // The outer loop runs over chosen_ to keep the order of choosing: 4 and then 9, chosen from an
  // archive of 9, 7, 4, come out as 4, 9.
  for (const qint64 id : chosen_) {
    for (const StoryItem& story : loaded_)
      if (story.id == id) {
        out << story;
        break;
      }
  }
  return out;
}

void StoryArchivePickerModel::setRemaining(qreal remaining)
{
  remaining_ = std::max<qreal>(0, remaining);
  if (remaining_ < nearEnd)
    more();
}

void StoryArchivePickerModel::more()
{
  if (loading_ || ended_ || !scope_ || !scope_.read(repositoryProvider)->get())
    return;
  loading_ = true;
  emit changed();
  // The cursor is the last story received, excluded or not. Taken from the tiles, it would stand
  // still after a wholly excluded page, and the same page would be asked again.
  const qint64 before = loaded_.isEmpty() ? 0 : loaded_.constLast().id;
  HighlightsApi* api = scope_.read(highlightsApiProvider);
  run([api, before, owner = QPointer(this)] { return api->storyArchive(before, owner); },
      [this](QList<StoryItem> page) { landed(std::move(page)); },
      {.busy = false,
       .failed =
           [this](const std::exception&) {
             failed_ = true;
             loading_ = false;
             emit changed();
           },
       .cancelled =
           [this] {
             // Without this reset more() would return early after a cancelled request, and the
             // paging would stop.
             loading_ = false;
             emit changed();
           }});
}

void StoryArchivePickerModel::landed(QList<StoryItem> page)
{
  loading_ = false;
  failed_ = false;
  // The page as received decides: one whose stories are all excluded must not end the paging.
  if (page.isEmpty())
    ended_ = true;
  QList<ArchiveTile> shown;
  for (const StoryItem& story : std::as_const(page)) {
    if (!exclude_.contains(story.id))
      shown << ArchiveTile{story, int(chosen_.indexOf(story.id)) + 1};
  }
  loaded_ << page;
  const bool grew = !shown.isEmpty();
  tiles_.appendPage(std::move(shown));
  emit changed();
  // Nothing new to show leaves the view as it was: it reports nothing, so the model looks on
  // by the last report. New tiles make the view report once it has laid them out.
  if (!grew && !ended_ && remaining_ < nearEnd)
    QTimer::singleShot(0, this, [this] {
      // A report may have come in since the timer was set, so the distance is tested again.
      if (remaining_ < nearEnd)
        more();
    });
}

void StoryArchivePickerModel::toggle(double storyIdValue)
{
  const qint64 storyId = qint64(storyIdValue);
  if (const qsizetype at = chosen_.indexOf(storyId); at >= 0) {
    // Taking a story out is tried before the limit is tested, so it works with a full choice too.
    // Those behind it move up: {7, 9, 4} without 7 leaves 9 at place 1 and 4 at place 2.
    chosen_.removeAt(at);
  } else if (chosen_.size() < max_) {
    // Only a story that has a tile can be chosen, which also means chosen() finds its id in
    // loaded_.
    bool known = false;
    for (const ArchiveTile& tile : tiles_.tiles())
      known = known || tile.story.id == storyId;
    if (!known)
      return;
    chosen_ << storyId;
  } else {
    if (const S* s = language())
      scope_.read(toastsProvider)
          ->show(s->t(u"A highlight holds at most 100 stories."_s,
                      u"هر هایلایت حداکثر ۱۰۰ استوری دارد."_s));
    return;
  }
  tiles_.setPlaces(chosen_);
  emit changed();
}

QVariant StoryArchivePickerModel::result() const
{
  if (chosen_.isEmpty())
    return {};
  return QVariant::fromValue(ArchivePick{chosen()});
}

} // namespace quorel
