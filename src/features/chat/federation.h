#pragma once

// Chats shared with another organisation's server.
//
// fedProblem turns the code of a failed federation request into a sentence for a toast; every
// place that can meet one (opening a direct chat, adding members, a room's actions) falls back
// to its own "Something went wrong" when it gives nothing:
//
//   const QString text = chat::fedProblem(s, error);
//   toasts.show(text.isEmpty() ? s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s) : text);
//
// federationLine derives what the chat page's federation banner shows from the room's
// federation state as the server last told it (GET /rooms/<id>/federation):
//
//   const chat::FederationLine line = chat::federationLine(info, s);
//   if (line.kind != chat::FederationLine::Kind::None) ... line.icon, line.text, line.buttons

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace quorel {

class S;

namespace chat {

/// The sentence for a federation code of a failed request: a bad response whose body is a
/// JSON object with a text `error` naming one of the known codes. Anything else (no response,
/// another kind of failure, an `error` object of the usual {code, message} shape, an unknown
/// code) gives "".
QString fedProblem(const S& s, const std::exception& error);
QString fedProblem(const S& s, const std::exception_ptr& error);

/// What the federation banner shows of one room.
struct FederationLine
{
  /// The line's case, in the order they are tried.
  enum class Kind
  {
    /// Nothing: no state yet, or the room is not shared.
    None,
    /// The sharing ended; the room stays read-only.
    Ended,
    /// Some of the other servers cannot be reached.
    Unreachable,
    /// A person of another organisation wrote first.
    Request,
    /// Shared, all well.
    Shared,
  };
  /// How the line is coloured.
  enum class Tone
  {
    /// Secondary text on the bar's background.
    Muted,
    /// Brown on cream (warningInk on warningFill).
    Warning,
    /// Body text on the bar's background.
    Body,
  };

  Kind kind = Kind::None;
  Tone tone = Tone::Muted;
  /// The icon's name in the Material set.
  QString icon;
  QString text;
  /// The other servers' names in order, then the host when it is not among them.
  QStringList names;
  /// The names of the servers that cannot be reached, in order.
  QStringList unreachable;
  /// Accept and Block show under the line.
  bool buttons = false;
};

/// The warning line's colours.
inline const QColor warningInk = QColor::fromRgba(0xFF8A5300);
inline const QColor warningFill = QColor::fromRgba(0xFFFFF4E0);

/// What the banner shows for `info` (none before the first successful read), in the language
/// of `s`. Members of the wrong type count as absent: `shared`, `ended` and `request` only when
/// true, `servers` only as a list whose entries are objects with a text `name`, `host` only as
/// a text.
FederationLine federationLine(const std::optional<QJsonObject>& info, const S& s);

} // namespace chat
} // namespace quorel
