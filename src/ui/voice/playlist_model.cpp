/*
 * Keeps its own copy of the player's queue and index, so that follow() can tell what changed and
 * views read rows that match the last notification. The controller and language are held by
 * reference and must outlive the model.
 */
#include "ui/voice/playlist_model.h"

#include "core/audio/player_view.h"

namespace quorel {

PlaylistModel::PlaylistModel(AudioController& audio, Language& language, QObject* parent)
    : QAbstractListModel(parent)
    , audio_(audio)
    , language_(language)
    , tracks_(audio.queue())
    , current_(audio.index())
{
  connect(&audio_, &AudioController::changed, this, &PlaylistModel::follow);
  connect(&language_, &Language::changed, this, [this] {
    if (!tracks_.isEmpty())
      emit dataChanged(index(0), index(int(tracks_.size()) - 1), {DetailRole});
  });
}

void PlaylistModel::follow()
{
  // A reset makes views read all rows again, so the new index needs no dataChanged of its own.
  if (audio_.queue() != tracks_) {
    beginResetModel();
    tracks_ = audio_.queue();
    current_ = audio_.index();
    endResetModel();
    return;
  }
  const int previous = std::exchange(current_, audio_.index());
  if (previous == current_)
    return;
  for (const int row : {previous, current_}) {
    // Either index may lie outside the list: going from -1 to 0 reports row 0 alone.
    if (row >= 0 && row < tracks_.size())
      emit dataChanged(index(row), index(row), {CurrentRole});
  }
}

int PlaylistModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : int(tracks_.size());
}

QVariant PlaylistModel::data(const QModelIndex& index, int role) const
{
  // Turns away invalid, out-of-range and other models' indexes before the row is used on tracks_.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const Track& track = tracks_[index.row()];
  switch (role) {
  case Qt::DisplayRole:
  case TitleRole:
    return track.title;
  case DetailRole:
    return playlistRowDetail(track, language_.isFa());
  case CoverRole:
    return track.coverData();
  case CurrentRole:
    return index.row() == current_;
  default:
    return {};
  }
}

QHash<int, QByteArray> PlaylistModel::roleNames() const
{
  return {
      {TitleRole, "title"}, {DetailRole, "detail"}, {CoverRole, "cover"}, {CurrentRole, "current"}};
}

} // namespace quorel
