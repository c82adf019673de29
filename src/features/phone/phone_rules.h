#pragma once

// The desk phone's screens without their views: which card the floating phone card shows and
// its status line, the phone tab's status line and dot, when its call buttons may dial, the
// size of its dial-pad keys, and the rows of its call history.
//
//   phone::cardFor(state);                           // none, incoming or inCall
//   phone::callStatus(state, now, s);                // "Calling…", "On hold" or "01:05"
//   phone::registrationLine(state, s);               // "Ready • extension 101"
//   phone::dialKeySize(360, 700);                    // 78
//   phone::historyRows(state.log, calendar, now, s); // the first 100 entries

#include "features/phone/phone_controller.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace quorel {

class AppCalendar;
class S;

namespace phone {

/// The card of the floating phone card.
enum class PhoneCard
{
  none,
  /// A received call that rings (not answered yet).
  incoming,
  /// A placed call, or a received call once it was answered.
  inCall,
};

PhoneCard cardFor(const PhoneState& state);

/// The party the cards and rows show: the name when there is one, else the number.
QString who(const QString& name, const QString& number);
inline QString who(const PhoneState& state)
{
  return who(state.name, state.number);
}

/// The in-call card's status line: "Calling…" until the call is answered (also while held),
/// "On hold" while held, else the time since the answer as mm:ss (h:mm:ss from one hour up),
/// Persian digits in Persian. Empty without a call.
QString callStatus(const PhoneState& state, const QDateTime& now, const S& s);

/// The phone tab's status line: what the registration means for the user.
QString registrationLine(const PhoneState& state, const S& s);
/// The colour token of the tab's status dot: "muted", "warning", "success" or "danger".
QString registrationTone(PhoneStatus status);

/// A call can be placed: registered, no call current, and (for the dial pad) a number typed.
bool canCall(const PhoneState& state);
bool canDial(const PhoneState& state, const QString& number);

/// The diameter of a dial-pad key for a section of `width` × `height` logical pixels: the
/// smaller of what three keys across and five rows down leave, between 52 and 78.
double dialKeySize(double width, double height);
/// The space around a key of diameter `key`: g/2 on each side, 0.7 g under each row, 0.4 g
/// above the call button.
double dialKeyGap(double key);

/// The dial pad's keys, left to right and top to bottom, with their letters.
struct DialKey
{
  QString key;
  QString letters;
};
const QList<DialKey>& dialKeys();
/// The in-call keypad's tones, left to right and top to bottom: 1 2 3 / 4 5 6 / 7 8 9 / * 0 #.
const QStringList& toneKeys();

/// One row of the phone tab's call history.
struct HistoryRow
{
  /// Stable across rebuilds: the entry's end time and number, with a count for repeats.
  QString key;
  QString title;
  QString number;
  bool missed = false;
  bool incoming = false;
  /// Date and time, then " • " and the duration when the call lasted a second or more.
  QString subtitle;

  bool operator==(const HistoryRow&) const = default;
};

/// The first 100 entries of the log, in its order (newest first).
QList<HistoryRow> historyRows(const QList<CallLogEntry>& log, const AppCalendar& calendar,
                              const QDateTime& now);

} // namespace phone
} // namespace quorel
