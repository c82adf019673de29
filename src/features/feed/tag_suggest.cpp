#include "features/feed/tag_suggest.h"

#include "chat/api/explore_api.h"
#include "l10n/format.h"
#include "l10n/s.h"
#include "text/ecma_regex.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// U+200C (zero-width non-joiner) belongs to Persian words, so it sits beside the letters.
const QRegularExpression& tagWordPattern()
{
  static const QRegularExpression word = text::ecmaRegex(
      u"(?:^|[^\\p{L}\\p{N}\\p{M}_@#&/\\u200C])([@#])([\\p{L}\\p{N}\\p{M}_.\\u200C]{0,64})$");
  return word;
}

/// The most UTF-16 units a word can span before the caret: the character in front, the sigil
/// and 64 characters, each possibly a surrogate pair.
constexpr qsizetype kTagWordReach = 2 + 1 + 64 * 2;

/// A value of the server in its text form: a text as it is, a whole number without a fraction.
QString tagValueText(const QJsonValue& value)
{
  switch (value.type()) {
  case QJsonValue::String:
    return value.toString();
  case QJsonValue::Double: {
    const double d = value.toDouble();
    if (d == double(qint64(d)))
      return QString::number(qint64(d));
    return QString::number(d, 'g', 17);
  }
  case QJsonValue::Bool:
    return value.toBool() ? u"true"_s : u"false"_s;
  case QJsonValue::Array:
    return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
  case QJsonValue::Object:
    return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
  default:
    return {};
  }
}

} // namespace

const QRegularExpression& tagRunPattern()
{
  static const QRegularExpression tokens =
      text::ecmaRegex(u"(?<![\\p{L}\\p{N}\\p{M}_&#/@\\u200C])([@#])[\\p{L}\\p{N}\\p{M}_.\\u200C]+");
  return tokens;
}

std::optional<TagWord> tagWordAt(const QString& text, qsizetype caret)
{
  if (caret < 0 || caret > text.size())
    return std::nullopt;
  const QString before = text::withoutLoneSurrogates(text.left(caret));
  // Only the end of the text before the caret can hold the word; the search starts a word's
  // reach back, on a whole character.
  qsizetype from = std::max<qsizetype>(0, before.size() - kTagWordReach);
  if (from > 0 && before.at(from).isLowSurrogate())
    --from;
  const QRegularExpressionMatch m = tagWordPattern().match(before, from);
  if (!m.hasMatch())
    return std::nullopt;
  TagWord word;
  word.sigil = m.captured(1);
  const QString typed = m.captured(2);
  word.query = word.sigil == u"#" ? QString(typed).remove(u'.') : typed;
  word.anchor = m.capturedStart(1);
  return word;
}

QList<TagRun> tagRuns(QStringView text)
{
  QList<TagRun> runs;
  QRegularExpressionMatchIterator it = tagRunPattern().globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    runs.append({m.capturedStart(), m.capturedLength()});
  }
  return runs;
}

TagHit hashtagHit(const TagUse& use, const S& s)
{
  TagHit hit;
  hit.tag = true;
  hit.name = use.tag;
  hit.subtitle =
      s.isFa() ? formatCount(use.uses) + u" پست"_s : QString::number(use.uses) + u" posts"_s;
  return hit;
}

TagHit mentionHit(const QJsonObject& mention, const std::function<QString(QString)>& absolute)
{
  const QString name = tagValueText(mention.value("username"_L1));
  const QString picture = mention.value("avatar_url"_L1).toString();
  return {.tag = false,
          .name = name,
          .title = mention.value("display_name"_L1).toString(),
          .subtitle = u'@' + name,
          .picture = picture.isEmpty() || !absolute ? picture : absolute(picture)};
}

TagPick pickTag(const QString& text, qsizetype anchor, qsizetype caret, const TagHit& hit)
{
  anchor = std::clamp<qsizetype>(anchor, 0, text.size());
  caret = std::clamp<qsizetype>(caret, anchor, text.size());
  const QString inserted = (hit.tag ? u"#"_s : u"@"_s) + hit.name + u' ';
  return {text.left(anchor) + inserted + text.mid(caret), anchor + inserted.size()};
}

QRectF popupPlacement(const QRectF& caret, const QSizeF& overlay, qreal bottomInset, int hits,
                      bool rtl)
{
  const qreal width = std::min(overlay.width() - 16, kTagPopupMaxWidth);
  const qreal height = std::min(hits * kTagRowHeight + 8, kTagPopupMaxHeight);
  qreal x = rtl ? caret.left() - width : caret.left();
  x = std::clamp(x, 8.0, std::max(8.0, overlay.width() - width - 8));
  const qreal below = overlay.height() - bottomInset - caret.bottom();
  const qreal y =
      below >= height + 12 ? caret.bottom() + 6 : std::max(8.0, caret.top() - height - 6);
  return {x, y, width, height};
}

} // namespace quorel
