#pragma once

// Hashtags and mentions in a post being written: the word the caret stands at the end of
// (what the suggestions popup completes), the tags the field colours, what picking a hit
// writes, and where the popup goes.
//
//   if (const auto word = tagWordAt(text, caret)) fetch(word->sigil, word->query);
//   const TagPick done = pickTag(text, word->anchor, caret, hit);   // "#food " and the caret
//   for (const TagRun& run : tagRuns(block)) setFormat(run.start, run.length, accent);
//   const QRectF box = popupPlacement(caretInOverlay, overlaySize, keyboard, hits, rtl);
//
// A tag is "#" or "@" at the start of the text or after a character that is not a letter,
// digit, combining mark, "_", "@", "#", "&", "/" or zero-width non-joiner, followed by
// letters, digits, marks, "_", "." and zero-width non-joiners. The word being completed may
// be the sigil alone and holds at most 64 such characters after it.

#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

class QRegularExpression;

namespace quorel {

class S;
struct TagUse;

/// The word before the caret that the popup completes.
struct TagWord
{
  /// "#" or "@".
  QString sigil;
  /// What is searched for: a hashtag's word without its dots, a mention's word as typed.
  QString query;
  /// Where the sigil stands in the text.
  qsizetype anchor = 0;

  bool operator==(const TagWord&) const = default;
};

/// The tag word that ends at `caret` in `text`, or none.
std::optional<TagWord> tagWordAt(const QString& text, qsizetype caret);

/// One coloured tag of a text: its start and length in UTF-16 units.
struct TagRun
{
  qsizetype start = 0;
  qsizetype length = 0;

  bool operator==(const TagRun&) const = default;
};

/// The tags of `text` to colour, in order. `text` must be valid UTF-16
/// (text::withoutLoneSurrogates).
QList<TagRun> tagRuns(QStringView text);

/// The compiled pattern of the coloured tags (for measuring it alone).
const QRegularExpression& tagRunPattern();

/// One suggestion.
struct TagHit
{
  /// A hashtag; else a mention.
  bool tag = false;
  /// The hashtag without "#", or the account's handle without "@".
  QString name;
  /// A mention's display name.
  QString title;
  QString subtitle;
  /// A mention's picture, absolute; empty when none.
  QString picture;

  bool operator==(const TagHit&) const = default;
};

/// A hashtag hit: subtitle "N posts" ("۱۲ پست" in Persian).
TagHit hashtagHit(const TagUse& use, const S& s);
/// A mention hit of the server's object: name "username" (a value that is no text in its text
/// form), title "display_name", subtitle "@" and the name, the picture made absolute by
/// `absolute` when not empty.
TagHit mentionHit(const QJsonObject& mention, const std::function<QString(QString)>& absolute);

/// The text and caret after picking `hit` for the word from `anchor` to `caret`: the sigil,
/// the name and one space in its place, the caret right after the space.
struct TagPick
{
  QString text;
  qsizetype caret = 0;

  bool operator==(const TagPick&) const = default;
};
TagPick pickTag(const QString& text, qsizetype anchor, qsizetype caret, const TagHit& hit);

/// Rows of the popup, and how they limit its height.
inline constexpr qreal kTagRowHeight = 56;
inline constexpr qreal kTagPopupMaxWidth = 320;
inline constexpr qreal kTagPopupMaxHeight = 300;

/// Where the popup goes in an overlay of `overlay` size whose bottom `bottomInset` is covered
/// (an on-screen keyboard), for the caret rectangle `caret` at the word's sigil (in the
/// overlay's coordinates) and `hits` rows: at most 320 wide and 300 high, from the caret's x
/// to the right (to the left when `rtl`), kept 8 px inside the sides; under the caret when
/// there is room for it and 12 px more, else above it, never above 8 px.
QRectF popupPlacement(const QRectF& caret, const QSizeF& overlay, qreal bottomInset, int hits,
                      bool rtl);

} // namespace quorel
