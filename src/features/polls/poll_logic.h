#pragma once

// Polls as the card and the "New poll" panel see them: a server poll read into what the card
// shows (head, rows with their shares and percentages, foot line), the choices a tap on an
// answer sends, and the new poll's checks, answers and deadline.
//
//   std::optional<PollView> v = readPoll(poll, s, calendar, clock.now());  // none: wrong shape
//   const QList<qint64> send = votesAfterTap(poll, 1);
//   if (pollValid(question, answers)) repo.createPoll(room, draftOf(...));

#include "l10n/app_calendar.h"
#include "l10n/s.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorel::polls {

/// One answer as its row shows it.
struct PollRow
{
  QString text;
  /// The votes the server gave (none when absent).
  std::optional<qint64> votes;
  /// Of the bar's width, 0 to 1: votes ÷ total when results are shown and anyone voted.
  double share = 0;
  bool chosen = false;
  /// "33٪" when the answer carries a count, else empty.
  QString percent;
};

struct PollView
{
  /// "Poll" or "Anonymous poll", with " • Multiple answers" when several may be chosen.
  QString head;
  QString question;
  /// The first answers, at most `maxRows` of them, in order (a row's place is its answer's).
  QList<PollRow> rows;
  /// Answers past the rows made: "980 more answers", or empty when every answer has its row.
  QString more;
  /// Voters, "Closed" or the deadline, "Results hidden", joined by " • ".
  QString foot;
  bool closed = false;
  bool multiple = false;
  bool canClose = false;
};

/// The most answers a card makes rows for. A poll made here has at most kMaxAnswers; one from
/// elsewhere may have thousands, and each row costs the card its making time and height.
inline constexpr int kCardRows = 20;

/// The card's view of `poll`, or none when its members have the wrong JSON types (a question
/// that is not text, options that are not a list of objects). Rows are made for the first
/// `maxRows` answers; the shares count every answer.
std::optional<PollView> readPoll(const QJsonObject& poll, const S& s, const AppCalendar& calendar,
                                 const QDateTime& now, int maxRows = kCardRows);

/// A share as the row writes it: share × 100 to the nearest whole number (halves away from
/// zero), in the interface's digits, then "٪".
QString percentText(double share, bool fa);

/// The choices to send after a tap on answer `index`, ascending: with several answers the
/// answer is added or taken away; with one the choice becomes just it, or nothing when it was
/// the choice already.
QList<qint64> votesAfterTap(const QJsonObject& poll, int index);

/// Answer fields a poll has at least and at most.
inline constexpr int kMinAnswers = 2;
inline constexpr int kMaxAnswers = 12;
/// The question's and an answer's limits, in code points (text/text_limit.h).
inline constexpr int kQuestionLength = 500;
inline constexpr int kAnswerLength = 200;

/// The answers sent: each trimmed, empty ones left out, in the order of the fields.
QStringList sentAnswers(const QStringList& answers);
/// A trimmed question that is not empty and at least two answers that are not.
bool pollValid(const QString& question, const QStringList& answers);
/// The deadline of a poll sent at `now` that closes after `seconds`, in UTC: whole days are
/// counted on the local calendar (one day from 23:00 is 23:00 the next day).
QDateTime closesAt(const QDateTime& now, qint64 seconds);

} // namespace quorel::polls
