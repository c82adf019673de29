#pragma once

// Where a voice card gets the run of audio messages around its own, so that playback goes on
// with the next one. The conversation view gives each card one when the message's room and
// sequence number are known.

#include "audio/track.h"

#include <QCoro/QCoroTask>
#include <QObject>

namespace quorel {

class TrackQueueSource : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;
  /// The tracks of the run, in order, the card's own among them. May throw.
  virtual QCoro::Task<QList<Track>> load() = 0;
};

} // namespace quorel
