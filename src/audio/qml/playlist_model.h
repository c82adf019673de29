#pragma once

// The player's queue as a list for the playlist panel, one row per track in queue order.
//
// Roles:
//   title    (QString) the track's title
//   detail   (QString) its known length and subtitle, "01:05  ·  Sara" (Persian digits in Persian)
//   cover    (QString) the cover's data URI, empty without one
//   current  (bool)    the row is the player's current index
//
// It follows the player: a new queue is diffed into the rows held (a track is known by its url
// and, for a url queued twice, its occurrence), a move of the index changes the two rows
// concerned, and a change of language changes every detail.

#include "audio/audio_controller.h"
#include "base/keyed_list_model.h"
#include "l10n/language.h"

#include <QtQml/qqmlregistration.h>

namespace quorel {

class PlaylistModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the player's queue")

public:
  enum Role
  {
    TitleRole = Qt::UserRole + 1,
    DetailRole,
    CoverRole,
    CurrentRole,
  };

  PlaylistModel(AudioController& audio, Language& language, QObject* parent = nullptr);

private:
  struct Row
  {
    Track track;
    /// 0 for the first time the track's url is queued, 1 for the next...
    int copy = 0;
    bool current = false;
    bool operator==(const Row&) const = default;
  };

  void follow();

  AudioController& audio_;
  Language& language_;
  QList<Track> tracks_;
  int current_ = -1;
  KeyedRows<Row, std::pair<QString, int>> rows_;
};

} // namespace quorel
