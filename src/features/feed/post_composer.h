#pragma once

// What the post composer decides without a screen: how long its text is (code points, not
// UTF-16 units), when Post may be pressed, which hint the text field shows, how many picked
// files are taken, what a picked file becomes as an upload and the toast after publishing.
//
//   ComposerFacts facts{.hasTarget = true, .length = composerLength(text), ...};
//   if (composerReady(facts)) ...
//   const QList<QUrl> kept = keptPicks(items.size(), picked);     // at most ten items in all
//   Upload upload = pickedUpload(url);                             // throws UploadFailed

#include "chat/upload.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace quorel {

class S;
struct PostTarget;

namespace composer {

/// The most media items a post carries.
inline constexpr int kMaxMedia = 10;
/// The longest text, in code points; a poll's question is shorter.
inline constexpr int kMaxText = 4096;
inline constexpr int kMaxQuestion = 500;

} // namespace composer

/// The number of Unicode code points in `text`: a character outside the Basic Multilingual
/// Plane counts once, an emoji made of several code points counts each of them.
int composerLength(QStringView text);
/// The length ring's limit: the question's while a poll exists, else the text's.
int composerLimit(bool poll);

/// What readiness depends on.
struct ComposerFacts
{
  bool busy = false;
  bool hasTarget = false;
  bool poll = false;
  /// The poll may be published (its question and answers).
  bool pollReady = false;
  int length = 0;
  /// The trimmed text is empty.
  bool blank = true;
  int media = 0;
  /// Media items that have their attachment id.
  int uploaded = 0;
  bool place = false;
  bool quote = false;
};

/// Post may be pressed: not busy, a target, then a ready poll; or a text within the limit with
/// something to post (text, media, a place or a quote) and every media item uploaded.
bool composerReady(const ComposerFacts& facts);

/// The text field's hint: quoting, a poll, a community target, else the plain one.
QString composerHint(bool quoting, bool poll, bool community, const S& s);

/// The files of a pick that are taken when `present` items are there already: the first ones,
/// up to ten items in all, in the picker's order.
QList<QUrl> keptPicks(qsizetype present, const QList<QUrl>& picked);

/// A picked file as an upload: its name, its path when it is a local file (else its content
/// read into memory) and the MIME type of its extension (none for one not known). Throws
/// UploadFailed when a file that is not local cannot be read.
Upload pickedUpload(const QUrl& url);

/// The toast after publishing: "Posted to your profile", or "Posted in " and the name.
QString postedToast(const PostTarget& target, const S& s);

} // namespace quorel
