#pragma once

// The player's queue as a list for the playlist panel, one row per track in queue order.
//
// Roles:
//   title    (QString) the track's title
//   detail   (QString) its known length and subtitle, "01:05  ·  Sara" (Persian digits in Persian)
//   cover    (QString) the cover's data URI, empty without one
//   current  (bool)    the row is the player's current index
//
// It follows the player: a new queue resets the list, a move of the index changes the two
// rows concerned, and a change of language changes every detail.

#include "core/audio/audio_controller.h"
#include "l10n/language.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class PlaylistModel : public QAbstractListModel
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

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

private:
  void follow();

  AudioController& audio_;
  Language& language_;
  QList<Track> tracks_;
  int current_ = -1;
};

} // namespace quorel
