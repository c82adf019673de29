#pragma once

// What the game card of a bot's game message shows: the picture (an absolute address, "" for
// none), the title line, the description and the best scores, one line per entry in the order
// the server listed them.
//
//   const GameCardInfo card = gameCard(meta.game.value_or(QJsonObject()),
//                                      meta.gameScores ? QJsonValue(*meta.gameScores)
//                                                      : QJsonValue(),
//                                      [&](const QString& link) { return repo->absolute(link); });
//   card.scoreLines   // ["🥇 Sara · 120", "🥈 Kian · 90", "5. Omid · 12"]

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorel::chat {

/// The place of a score entry: a medal for positions 1 to 3, "4." and so on from 4 up. An
/// entry without a whole-number position, or with one below 1, has no place to tell: it gets
/// kUnplaced.
QString scorePlace(const QJsonValue& position);
inline constexpr QStringView kUnplaced = u"–";

/// A JSON value as text: a text as it is, a whole number without a fraction, other numbers as
/// the shortest decimal, true and false, compact JSON for lists and objects, "" for nothing.
QString scoreText(const QJsonValue& score);

/// One line per score entry that is an object: the place, a blank, its `name`, " · " and its
/// `score`. Anything but a list gives none.
QStringList scoreLines(const QJsonValue& scores);

struct GameCardInfo
{
  /// The picture's absolute address; "" shows no picture frame.
  QString photo;
  /// "🎮 " and the title.
  QString title;
  QString description;
  QStringList scoreLines;
};

/// The card of `game` (the meta's `game` object) with `scores` (the meta's `game_scores`,
/// undefined when it has none); `absolute` makes a server-relative address absolute.
GameCardInfo gameCard(const QJsonObject& game, const QJsonValue& scores,
                      const std::function<QString(const QString&)>& absolute);

} // namespace quorel::chat
