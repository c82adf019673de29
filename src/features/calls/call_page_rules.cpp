/*
 * Turns the participants and state of a call into what its page shows, with no state of its own.
 * Participants go through callTiles, which builds one tile each with callTile; that asks tileVideo
 * which track to draw, and tilesLayout packs the result as JSON. The present moment, the width and
 * the texts all come in as arguments, so equal input gives equal output.
 */
#include "features/calls/call_page_rules.h"

#include "l10n/format.h"

#include <QJsonArray>
#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel::calls {

namespace {

QString firstCharacter(const QString& text)
{
  // Cuts at a grapheme boundary, so a surrogate pair or a letter with its combining marks stays
  // whole. The finder gives -1 when it has no boundary, and one code unit is then taken.
  if (text.isEmpty())
    return {};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  const qsizetype end = finder.toNextBoundary();
  return text.left(end > 0 ? end : 1).toUpper();
}

double clampedLevel(double level)
{
  // std::clamp would hand NaN back unchanged. NaN > 0 is false, so NaN and negative infinity
  // become 0 and positive infinity becomes 1.
  if (!std::isfinite(level))
    return level > 0 ? 1 : 0;
  return std::clamp(level, 0.0, 1.0);
}

} // namespace

int callGridColumns(int tiles, qreal width)
{
  // No tiles also gives one column, so the layout never gets zero.
  if (tiles <= 1)
    return 1;
  // A width that is not a number counts as narrow.
  if (width > 900)
    return tiles >= 5 ? 3 : 2;
  return tiles >= 3 ? 2 : 1;
}

std::optional<MediaTrack> tileVideo(const MediaParticipant& participant)
{
  std::optional<MediaTrack> first;
  for (const MediaTrack& track : participant.tracks) {
    // This test comes before the source is looked at, so a muted or unsubscribed screen share
    // gives way to a camera.
    if (track.kind != u"video" || !track.subscribed || track.muted)
      continue;
    if (track.source == u"screen_share")
      return track;
    // Held rather than returned, because a screen share may still follow: for a camera and then a
    // screen share, the share is the result.
    if (!first)
      first = track;
  }
  return first;
}

CallTile callTile(const MediaParticipant& participant)
{
  CallTile tile;
  tile.identity = participant.identity;
  tile.name = participant.name.isEmpty() ? participant.identity : participant.name;
  tile.initial = firstCharacter(tile.name);
  tile.local = participant.local;
  tile.speaking = participant.speaking;
  tile.level = clampedLevel(participant.audioLevel);
  const auto audio = std::find_if(participant.tracks.begin(), participant.tracks.end(),
                                  [](const MediaTrack& t) { return t.kind == u"audio"; });
  // The end check has to come first, since without an audio track there is nothing to dereference.
  tile.muted = audio == participant.tracks.end() || audio->muted;
  if (const std::optional<MediaTrack> video = tileVideo(participant)) {
    tile.videoSid = video->sid;
    tile.videoSource = video->source;
  }
  return tile;
}

QList<CallTile> callTiles(const QList<MediaParticipant>& participants, bool listenOnly)
{
  QList<CallTile> tiles;
  QSet<QString> seen;
  // The user's own entry is skipped by position, not by its `local` flag, so this relies on
  // CallController::participants() putting the local participant first.
  for (qsizetype i = listenOnly ? 1 : 0; i < participants.size(); ++i) {
    const MediaParticipant& p = participants.at(i);
    if (seen.contains(p.identity))
      continue;
    seen.insert(p.identity);
    tiles << callTile(p);
  }
  return tiles;
}

QJsonObject tilesLayout(const QList<CallTile>& tiles, int columns, bool rtl)
{
  QJsonArray list;
  for (const CallTile& t : tiles) {
    list.append(QJsonObject{{u"identity"_s, t.identity},
                            {u"name"_s, t.name},
                            {u"initial"_s, t.initial},
                            {u"local"_s, t.local},
                            {u"speaking"_s, t.speaking},
                            {u"level"_s, t.level},
                            {u"muted"_s, t.muted},
                            {u"video"_s, t.videoSid}});
  }
  return {{u"columns"_s, columns}, {u"rtl"_s, rtl}, {u"tiles"_s, list}};
}

CallBody callBody(const std::optional<CallState>& state)
{
  // The error is tested before `connected`, so a call that failed after connecting shows the
  // failure and not the grid.
  if (state && state->error)
    return CallBody::failed;
  if (state && state->connected)
    return CallBody::grid;
  return CallBody::connecting;
}

QString callErrorMessage(const QString& error, const S& s)
{
  if (error == u"network")
    return s.t(u"The call could not connect. Check your internet connection and try again."_s,
               u"تماس برقرار نشد. اتصال اینترنت را بررسی کنید و دوباره امتحان کنید."_s);
  if (error == u"closed")
    return s.t(
        u"This person does not take calls from you. You can send them a message."_s,
        u"این شخص اجازه نداده است که با او تماس بگیرید. می‌توانید به او پیام بدهید."_s);
  return s.t(u"The call could not be started. Please try again."_s,
             u"تماس شروع نشد. لطفاً دوباره امتحان کنید."_s);
}

QString callSubtitle(const std::optional<QDateTime>& since, const QDateTime& now, int people,
                     const S& s)
{
  QStringList items;
  if (since && since->isValid()) {
    // A clock set back after the call began makes the difference negative; the time then stays at
    // zero.
    const qint64 ms = std::max<qint64>(0, since->msecsTo(now));
    items << formatDuration(std::chrono::milliseconds(ms), s.isFa());
  }
  items << s.count(people) + s.t(u" people"_s, u" نفر"_s);
  return items.join(u" • "_s);
}

QString inCallBarLine(const QString& title, const std::optional<QDateTime>& since,
                      const QDateTime& now, const S& s)
{
  const QString time =
      since && since->isValid()
          ? formatDuration(std::chrono::milliseconds(std::max<qint64>(0, since->msecsTo(now))),
                           s.isFa())
          : s.t(u"Connecting…"_s, u"در حال اتصال…"_s);
  return title + u" • "_s + time + u" • "_s + s.t(u"Return to call"_s, u"بازگشت به تماس"_s);
}

QString cameraLimitText(const S& s)
{
  // The constant counts the other cameras, so the user's own is added: 4 + 1 = 5.
  const QString n = s.count(CallController::maxOtherCameras + 1);
  return s.t(u"At most "_s, u"حداکثر "_s) + n +
         s.t(u" cameras can be on at once."_s,
             u" دوربین همزمان روشن می‌شود."_s);
}

} // namespace quorel::calls
