#pragma once

// The run of audio messages around the one played in a chat: the voice card of an audio
// attachment plays its own track at once and hands the player this queue, so that the
// neighbouring voice notes and music files play on after it.
//
//   auto* run = new AudioRunSource(&repo->db(), [repo](const QString& u) { return
//   repo->absolute(u); },
//                                  s, roomId, seq, card);
//   // the card's `queue`; AudioController calls run->load()

#include "audio/track_queue_source.h"
#include "store/records.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace quorel {

class S;
namespace db {
class AppDb;
}

namespace chat {

/// Makes a server-relative address absolute.
using AbsoluteUrl = std::function<QString(const QString&)>;

/// The tracks of one message's audio attachments, in attachment order: none for a deleted
/// message or one the server has not stored (seq < 1).
QList<Track> tracksOf(const db::Message& m, const AbsoluteUrl& absolute, const S& s);

/// The unbroken run of audio messages around `seq` in `around` (ascending seqs): system
/// messages are passed over, any other message without audio ends the run. Empty when `seq` is
/// not among them.
QList<Track> audioRunOf(const QList<db::Message>& around, qint64 seq, const AbsoluteUrl& absolute,
                        const S& s);

} // namespace chat

/// The audio run of one message, read from the account's cache when the player asks.
class AudioRunSource : public TrackQueueSource
{
  Q_OBJECT
public:
  /// Without a database (signed out) the run is empty.
  AudioRunSource(db::AppDb* db, chat::AbsoluteUrl absolute, const S& s, qint64 roomId, qint64 seq,
                 QObject* parent = nullptr);

  QCoro::Task<QList<Track>> load() override;

private:
  QPointer<db::AppDb> db_;
  chat::AbsoluteUrl absolute_;
  /// The language of the labels, as it was when the card was made.
  std::unique_ptr<S> s_;
  qint64 roomId_;
  qint64 seq_;
};

} // namespace quorel
