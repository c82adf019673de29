/*
 * Mirrors the controller's queue and index as list rows for QML. follow() runs once at
 * construction and again on each controller change, comparing both with the copies it kept, so
 * rows are rebuilt only when one of them differs.
 */
#include "audio/qml/playlist_model.h"

#include "audio/player_view.h"

namespace quorel {

PlaylistModel::PlaylistModel(AudioController& audio, Language& language, QObject* parent)
    : KeyedListModel(parent)
    , audio_(audio)
    , language_(language)
    , rows_(this, [](const Row& r) { return std::pair(r.track.url, r.copy); },
            {{Qt::DisplayRole, {}, [](const Row& r) { return r.track.title; }},
             {TitleRole, "title", [](const Row& r) { return r.track.title; }},
             // The language lives beside the rows; its change is announced below.
             {DetailRole, "detail",
              [this](const Row& r) { return playlistRowDetail(r.track, language_.isFa()); }},
             {CoverRole, "cover", [](const Row& r) { return r.track.coverData(); }},
             {CurrentRole, "current", &Row::current}})
{
  follow();
  connect(&audio_, &AudioController::changed, this, &PlaylistModel::follow);
  connect(&language_, &Language::changed, this, [this] {
    // An empty list has no last row to name in the range. Only the detail text is announced, as no
    // other role reads the language.
    if (!rows_.isEmpty())
      emit dataChanged(index(0), index(int(rows_.size()) - 1), {DetailRole});
  });
}

void PlaylistModel::follow()
{
  // Most changes of the player (position, volume, speed) touch neither the queue nor the index.
  if (audio_.queue() == tracks_ && audio_.index() == current_)
    return;
  tracks_ = audio_.queue();
  current_ = audio_.index();
  // The same url may be queued more than once, so a copy number joins it in the row key to tell
  // such rows apart.
  KeyOccurrences<QString> copies;
  QList<Row> rows;
  rows.reserve(tracks_.size());
  for (qsizetype i = 0; i < tracks_.size(); ++i)
    rows.append({tracks_[i], copies.next(tracks_[i].url), i == current_});
  rows_.setRows(std::move(rows));
}

} // namespace quorel
