/*
 * Turns a text and its JSON entity list into styled blocks. formatEntities cleans the text, lets
 * prepare clamp and sort the entities, and parts them into blocks and inline ones. It then walks
 * the blocks in text order and also emits the text between them. Builder::spans cuts a stretch of
 * text at the entity borders and calls apply for each entity over each segment. The order set by
 * prepare carries through: block selection, the sweep and the choice of tap depend on it. The
 * block and inline lists point into the prepared list, which has to outlive them unchanged.
 */
#include "text/entity_text.h"

#include "text/ecma_regex.h"
#include "text/link_target.h"
#include "text/message_markup.h"

#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel::text {

namespace {

/// Whether a JSON value was written as an integer (QJsonValue keeps integers apart from
/// numbers with a fraction or an exponent).
bool isInteger(const QJsonValue& v)
{
  if (!v.isDouble())
    return false;
  const int type = v.toVariant().typeId();
  return type == QMetaType::LongLong || type == QMetaType::Int;
}

// An entity with its range checked: [start, end) is never empty and lies within the text. `raw`
// stays for the fields that only some types have.
struct Ent
{
  QString type;
  qsizetype start = 0;
  qsizetype end = 0;
  QJsonObject raw;
};

// Types that become blocks of their own. Any other type counts as inline, and one that apply does
// not know leaves the style as it is.
bool isBlock(const QString& type)
{
  return type == u"pre" || type == u"blockquote" || type == u"expandable_blockquote";
}

QList<Ent> prepare(const QJsonArray& entities, qsizetype length)
{
  QList<Ent> ents;
  ents.reserve(entities.size());
  for (const QJsonValue& v : entities) {
    const QJsonObject o = v.toObject();
    const qint64 offset = o.value(u"offset").toInteger();
    // Bounding the span first keeps the addition below from overflowing: in a text of 10 units a
    // length of 9223372036854775807 becomes 11, and the end is then clamped to 10.
    const qint64 span = std::clamp<qint64>(o.value(u"length").toInteger(), -length - 1, length + 1);
    Ent e;
    e.type = o.value(u"type").toString();
    e.start = std::clamp<qint64>(offset, 0, length);
    e.end = std::clamp<qint64>(e.start + span, 0, length);
    // Drops zero and negative lengths as well as entities that start at or past the end of the
    // text.
    if (e.start >= e.end)
      continue;
    e.raw = o;
    ents.append(std::move(e));
  }
  // At the same start the longer entity goes first, so [0, 10) comes before [0, 4) and an outer
  // entity before an inner one. Stable sorting keeps entities with equal ranges in list order.
  std::stable_sort(ents.begin(), ents.end(), [](const Ent& a, const Ent& b) {
    return a.start != b.start ? a.start < b.start : a.end > b.end;
  });
  return ents;
}

/// What one entity kind adds to a run: its look, and a tap when it has one.
struct Effect
{
  Tap tap = Tap::None;
  QString target;
};

// Adds one entity's look to `s`, on top of what earlier entities left there. Plain assignments let
// the later entity win: a mention inside bold text ends with weight 600, not 700. `covered` is the
// entity's whole text, from which addresses and names are taken.
Effect apply(const Ent& e, QStringView covered, RunStyle& s, bool& spoiler,
             const QSet<QString>& ownNames)
{
  const QString& t = e.type;
  const auto link = [&](Tap tap, const QString& target, bool underline) -> Effect {
    if (tap == Tap::Link && !isOpenableLink(target))
      return {}; // shown as text
    s.ink = Ink::Link;
    s.decoration = Ink::Link;
    // Keeps an underline set by an enclosing entity even when this link, such as a phone number,
    // asks for none.
    s.underline = s.underline || underline;
    return {tap, target};
  };
  if (t == u"bold") {
    s.weight = 700;
  } else if (t == u"italic") {
    s.italic = true;
  } else if (t == u"underline") {
    s.underline = true;
  } else if (t == u"strikethrough") {
    s.strike = true;
  } else if (t == u"spoiler") {
    spoiler = true;
  } else if (t == u"code") {
    s.mono = true;
    s.fill = Fill::Code;
    s.ink = Ink::CodeText;
  } else if (t == u"text_link") {
    return link(Tap::Link, e.raw.value(u"url").toString(), true);
  } else if (t == u"url") {
    const QString text = covered.toString();
    return link(Tap::Link, text.contains(u"://") ? text : u"https://"_s + text, true);
  } else if (t == u"email") {
    return link(Tap::Link, u"mailto:"_s + covered.toString(), true);
  } else if (t == u"phone_number") {
    QString number;
    // Keeps digits and plus signs: "+1 (23) 45" gives "tel:+12345". With neither present the
    // target is a bare "tel:", which isOpenableLink refuses, so the text stays plain.
    for (QChar c : covered) {
      if ((c >= u'0' && c <= u'9') || c == u'+')
        number += c;
    }
    return link(Tap::Link, u"tel:"_s + number, false);
  } else if (t == u"mention") {
    QString name = covered.toString();
    // Removes the first "@" only. The tap target keeps its case; just the comparison with ownNames
    // is in lower case.
    if (const qsizetype at = name.indexOf(u'@'); at >= 0)
      name.remove(at, 1);
    s.weight = 600;
    s.ink = ownNames.contains(name.toLower()) ? Ink::Danger : Ink::Link;
    return {Tap::Mention, name};
  } else if (t == u"text_mention") {
    s.weight = 600;
    s.ink = Ink::Link;
    const QString username = e.raw.value(u"user").toObject().value(u"username").toString();
    // Without a username there is nothing to lead to: the mention keeps its look but gets no tap.
    if (!username.isEmpty())
      return {Tap::Mention, username};
  } else if (t == u"hashtag") {
    s.ink = Ink::Link;
    // A lone "#" is coloured but gets no tap, as its tag would be empty.
    if (covered.size() >= 2)
      return {Tap::Hashtag, covered.sliced(1).toString()};
  } else if (t == u"cashtag" || t == u"bot_command") {
    s.ink = Ink::Link;
  }
  return {};
}

// Makes runs from stretches of one text. It holds references, so the text and the name set must
// outlive it.
class Builder
{
public:
  Builder(const QString& text, const QSet<QString>& ownNames)
      : text_(text)
      , ownNames_(ownNames)
  {}

  /// The runs over [a, b) with the inline entities `inl` (sorted by start, longer first).
  TextRuns spans(qsizetype a, qsizetype b, const QList<const Ent*>& inl)
  {
    // Borders strictly inside [a, b) become cuts: over [0, 10), bold [2, 6) and italic [4, 8) give
    // 0, 2, 4, 6, 8, 10, hence five runs, with both styles on [4, 6). An entity reaching beyond a
    // or b adds no cut on that side but still styles its part here.
    QList<qsizetype> cuts{a, b};
    for (const Ent* e : inl) {
      if (e->start > a && e->start < b)
        cuts.append(e->start);
      if (e->end > a && e->end < b)
        cuts.append(e->end);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    // Sweep: `active` holds the entities covering the current segment, in sorted order.
    TextRuns runs;
    QList<const Ent*> active;
    qsizetype next = 0;
    for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
      const qsizetype s = cuts[i];
      const qsizetype e = cuts[i + 1];
      // No entity starts or ends within a segment, so comparing with the segment's start is
      // enough.
      active.removeIf([s](const Ent* x) { return x->end <= s; });
      // `next` only moves forward, which is why `inl` must be sorted by start. Entities that ended
      // before this stretch are passed over.
      while (next < inl.size() && inl[next]->start <= s) {
        if (inl[next]->end > s)
          active.append(inl[next]);
        ++next;
      }
      TextRun run;
      run.text = text_.sliced(s, e - s);
      bool spoiler = false;
      bool tapped = false;
      for (const Ent* x : active) {
        // The entity's full range is passed, not the segment: a link cut in three by a bold word
        // in its middle has the whole address as target in each part.
        Effect effect = apply(*x, QStringView(text_).sliced(x->start, x->end - x->start), run.style,
                              spoiler, ownNames_);
        // The first entity with a tap wins, which is the outer one when they nest; later ones
        // still add their style.
        if (!tapped && effect.tap != Tap::None) {
          tapped = true;
          run.tap = effect.tap;
          run.target = std::move(effect.target);
        }
      }
      if (spoiler)
        run.spoiler = 0;
      runs.append(std::move(run));
    }
    return runs;
  }

private:
  const QString& text_;
  const QSet<QString>& ownNames_;
};

// Strips every line feed at both ends and moves `*start` past those at the front, so that it still
// indexes the whole text: "\n\nab\n" at 5 gives "ab" at 7.
QStringView withoutLineFeeds(QStringView piece, qsizetype* start)
{
  while (piece.startsWith(u'\n')) {
    piece = piece.sliced(1);
    ++*start;
  }
  while (piece.endsWith(u'\n'))
    piece.chop(1);
  return piece;
}

} // namespace

std::optional<QJsonArray> entitiesFromMeta(const QJsonValue& value)
{
  if (!value.isArray())
    return std::nullopt;
  QJsonArray kept;
  for (const QJsonValue& v : value.toArray()) {
    const QJsonObject o = v.toObject();
    // One malformed element is skipped without losing the others. Ranges are not checked here;
    // prepare clamps them against the text.
    if (v.isObject() && o.value(u"type").isString() && isInteger(o.value(u"offset")) &&
        isInteger(o.value(u"length")))
      kept.append(o);
  }
  if (kept.isEmpty())
    return std::nullopt;
  return kept;
}

FormattedText formatEntities(const QString& rawText, const QJsonArray& entities,
                             const QSet<QString>& ownNames)
{
  const QString text = withoutLoneSurrogates(rawText);
  const QList<Ent> ents = prepare(entities, text.size());
  QList<const Ent*> blocks;
  QList<const Ent*> inl;
  qsizetype blockEnd = 0;
  for (const Ent& e : ents) {
    if (!isBlock(e.type)) {
      inl.append(&e);
    } else if (e.start >= blockEnd) {
      // Blocks never overlap: one that starts inside an accepted block is left out. With a quote
      // over [0, 20), a "pre" at [5, 9) has no effect, while one at 20 is accepted.
      blocks.append(&e);
      blockEnd = e.end;
    }
  }

  FormattedText out;
  out.revealTogether = true;
  out.rightToLeft = directionOf(text) == Qt::RightToLeft;
  Builder builder(text, ownNames);

  const auto textBlock = [&](TextRuns runs) {
    TextBlock b;
    b.rightToLeft = out.rightToLeft;
    b.runs = std::move(runs);
    return b;
  };

  if (blocks.isEmpty()) {
    // Without blocks the text is kept whole, including line feeds at its ends.
    if (!text.isEmpty())
      out.blocks.append(textBlock(builder.spans(0, text.size(), inl)));
  } else {
    qsizetype pos = 0;
    // Emits the text between two blocks. Line feeds at its ends are dropped because the blocks
    // already stand apart, and a gap of nothing but line feeds yields no block.
    const auto piece = [&](qsizetype a, qsizetype b) {
      qsizetype start = a;
      const QStringView p = withoutLineFeeds(QStringView(text).sliced(a, b - a), &start);
      if (!p.isEmpty())
        out.blocks.append(textBlock(builder.spans(start, start + p.size(), inl)));
    };
    for (const Ent* b : blocks) {
      piece(pos, b->start);
      TextBlock block;
      const QStringView covered = QStringView(text).sliced(b->start, b->end - b->start);
      if (b->type == u"pre") {
        block.kind = TextBlock::Kind::Code;
        QStringView code = covered;
        // Only trailing white space goes; the indentation of the first line is part of the code.
        while (!code.isEmpty() && isEcmaSpace(code.back()))
          code.chop(1);
        block.code = code.toString();
        block.language = b->raw.value(u"language").toString();
      } else {
        block.kind =
            b->type == u"blockquote" ? TextBlock::Kind::Quote : TextBlock::Kind::ExpandableQuote;
        block.runs = builder.spans(b->start, b->end, inl);
        // A quote is judged by its own text, whereas the text blocks share the direction of the
        // whole message.
        block.rightToLeft = directionOf(covered) == Qt::RightToLeft;
      }
      out.blocks.append(std::move(block));
      pos = b->end;
    }
    piece(pos, text.size());
  }
  // `spoilers` is the number of ids in use: 1 as soon as any run is hidden, since they all carry
  // id 0.
  for (const TextBlock& b : out.blocks) {
    for (const TextRun& r : b.runs) {
      if (r.spoiler >= 0)
        out.spoilers = 1;
    }
  }
  return out;
}

} // namespace quorel::text
