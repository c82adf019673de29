/*
 * Builds the queue for one audio message: its own tracks together with those of the audio messages
 * around it. load() reads the surrounding messages from the database, audioRunOf walks outwards
 * from the chosen one, and tracksOf turns a single message into tracks. The queue follows the
 * order of the list that was read.
 */
#include "features/chat/audio_run.h"

#include "features/chat/message_meta.h"
#include "l10n/format.h"
#include "l10n/s.h"
#include "net/json_read.h"
#include "store/app_db.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace chat {

namespace {

std::optional<QString> optionalText(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  return v.isString() ? std::optional(v.toString()) : std::nullopt;
}

} // namespace

QList<Track> tracksOf(const db::Message& m, const AbsoluteUrl& absolute, const S& s)
{
  QList<Track> out;
  // An empty result also ends a run in audioRunOf, so a deleted message or one with a seq below 1
  // splits the audio around it, unless it is a system message.
  if (m.deleted || m.seq < 1)
    return out;
  const QString voiceLabel = s.t(u"Voice message"_s, u"پیام صوتی"_s);
  for (const QJsonObject& a : parseAttachments(m.attachments)) {
    if (!isAudioMime(a.value("mime"_L1).toString()))
      continue;
    const QString name = a.value("name"_L1).toString();
    const bool voice = name.startsWith(u"voice-");
    Track t;
    t.url = absolute ? absolute(a.value("url"_L1).toString()) : a.value("url"_L1).toString();
    t.title = voice ? (m.authorName.isEmpty() ? voiceLabel : m.authorName) : name;
    t.subtitle = voice ? voiceLabel : m.authorName;
    t.roomId = m.roomId;
    t.seq = m.seq;
    t.durationMs = json::exactInteger(a.value("duration_ms"_L1));
    t.waveform = optionalText(a, "waveform"_L1);
    if (!voice)
      t.cover = optionalText(a, "preview"_L1);
    out.append(std::move(t));
  }
  return out;
}

QList<Track> audioRunOf(const QList<db::Message>& around, qint64 seq, const AbsoluteUrl& absolute,
                        const S& s)
{
  qsizetype at = -1;
  for (qsizetype i = 0; i < around.size(); ++i) {
    if (around.at(i).seq == seq) {
      at = i;
      break;
    }
  }
  if (at < 0)
    return {};
  QList<Track> queue = tracksOf(around.at(at), absolute, s);
  // Walks back to the first message without audio, passing over system messages. In the list
  // audio, text, audio, system, audio, starting from the last, the queue holds the third and the
  // fifth.
  for (qsizetype i = at - 1; i >= 0; --i) {
    const db::Message& m = around.at(i);
    if (m.kind == u"system")
      continue;
    const QList<Track> tracks = tracksOf(m, absolute, s);
    if (tracks.isEmpty())
      break;
    // The tracks go in front as a block, so a message with several attachments keeps their order.
    queue = tracks + queue;
  }
  for (qsizetype i = at + 1; i < around.size(); ++i) {
    const db::Message& m = around.at(i);
    if (m.kind == u"system")
      continue;
    const QList<Track> tracks = tracksOf(m, absolute, s);
    if (tracks.isEmpty())
      break;
    queue += tracks;
  }
  return queue;
}

} // namespace chat

// The strings are looked up by locale name, so the reference passed in is not itself stored.
AudioRunSource::AudioRunSource(db::AppDb* db, chat::AbsoluteUrl absolute, const S& s, qint64 roomId,
                               qint64 seq, QObject* parent)
    : TrackQueueSource(parent)
    , db_(db)
    , absolute_(std::move(absolute))
    , s_(sForLanguage(s.localeName()))
    , roomId_(roomId)
    , seq_(seq)
{}

QCoro::Task<QList<Track>> AudioRunSource::load()
{
  if (!db_)
    co_return {};
  // This object may be destroyed while the database is being read; the members needed afterwards
  // are touched only if it is still there, and otherwise the answer is empty.
  const QPointer<AudioRunSource> self(this);
  const QList<db::Message> around = co_await db_->messagesAround(roomId_, seq_);
  if (!self)
    co_return {};
  co_return chat::audioRunOf(around, seq_, absolute_, *s_);
}

} // namespace quorel
