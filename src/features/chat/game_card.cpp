/*
 * Converts the loosely typed JSON of a game message into the display texts of its card. gameCard
 * is the entry point and takes the scores through scoreLines, which joins the results of
 * scorePlace and scoreText for each entry. A member of the wrong type becomes an empty text or the
 * unplaced mark, so one bad value does not lose the rest of the card.
 */
#include "features/chat/game_card.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel::chat {

namespace {

/// A text member, "" when missing or of another type.
QString textOf(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  return v.isString() ? v.toString() : QString();
}

} // namespace

QString scorePlace(const QJsonValue& position)
{
  if (!position.isDouble())
    return kUnplaced.toString();
  const double p = position.toDouble();
  // Turns away 0, negatives and fractions such as 2.5. The upper limit keeps the value within the
  // range where a double holds whole numbers exactly, so the conversions to qint64 below are
  // exact.
  if (p < 1 || p != std::floor(p) || p > 1e15)
    return kUnplaced.toString();
  switch (qint64(p)) {
  case 1:
    return u"🥇"_s;
  case 2:
    return u"🥈"_s;
  case 3:
    return u"🥉"_s;
  default:
    return QString::number(qint64(p)) + u'.';
  }
}

QString scoreText(const QJsonValue& score)
{
  switch (score.type()) {
  case QJsonValue::String:
    return score.toString();
  case QJsonValue::Double: {
    const double d = score.toDouble();
    // Writes 120.0 as "120". From 1e15 up the number takes the general format below instead of
    // being converted to an integer.
    if (d == std::floor(d) && std::abs(d) < 1e15)
      return QString::number(qint64(d));
    // Uses the fewest digits that read back as the same double, so 0.1 stays "0.1".
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
  }
  case QJsonValue::Bool:
    return score.toBool() ? u"true"_s : u"false"_s;
  case QJsonValue::Array:
    return QString::fromUtf8(QJsonDocument(score.toArray()).toJson(QJsonDocument::Compact));
  case QJsonValue::Object:
    return QString::fromUtf8(QJsonDocument(score.toObject()).toJson(QJsonDocument::Compact));
  case QJsonValue::Null:
  case QJsonValue::Undefined:
    break;
  }
  return {};
}

QStringList scoreLines(const QJsonValue& scores)
{
  QStringList lines;
  if (!scores.isArray())
    return lines;
  for (const QJsonValue entry : scores.toArray()) {
    // An entry that is not an object is skipped and the remaining ones still get their lines, in
    // the order of the list.
    if (!entry.isObject())
      continue;
    const QJsonObject o = entry.toObject();
    lines << scorePlace(o.value("position"_L1)) + u' ' + textOf(o, "name"_L1) + u" · "_s +
                 scoreText(o.value("score"_L1));
  }
  return lines;
}

GameCardInfo gameCard(const QJsonObject& game, const QJsonValue& scores,
                      const std::function<QString(const QString&)>& absolute)
{
  const QString photo = textOf(game, "photo_url"_L1);
  // An empty address is not resolved, because the empty text is what tells the card to show no
  // picture. An empty callback is not called either, as std::function would throw; the address
  // then stays as it came.
  return {.photo = photo.isEmpty() || !absolute ? photo : absolute(photo),
          .title = u"🎮 "_s + textOf(game, "title"_L1),
          .description = textOf(game, "description"_L1),
          .scoreLines = scoreLines(scores)};
}

} // namespace quorel::chat
