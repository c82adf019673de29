#pragma once

// The send-files sheet's rules and state: which body it shows (one big preview, a wrap of
// tiles, or file rows), its title, the extension badges, the picture that previews an upload,
// and whether a key press in the caption sends under the user's send-key setting.
//
//   SendFilesState state(uploads, initialCaption, s);
//   state.body();                   // "single", "media" or "files"
//   uploadImageOf(upload);          // the bytes to draw, or none

#include "base/preferences.h"
#include "chat/upload.h"
#include "l10n/s.h"

#include <QObject>
#include <QVariantList>

#include <functional>
#include <optional>

namespace quorel {

/// The upload's MIME type (or its name's) starts with "image/" / "video/".
bool uploadIsImage(const Upload& upload);
bool uploadIsVideo(const Upload& upload);

enum class FilesBody
{
  SingleMedium,
  Media,
  Files
};
FilesBody filesBodyOf(const QList<Upload>& uploads);

/// The file name for one upload, else "<n> files" / "<n> فایل" (Latin digits in both).
QString filesTitle(const QList<Upload>& uploads, const S& s);

/// The upper-case extension shown on a file's badge: after the last "." that is not the first
/// character, 1 to 5 characters; none otherwise (the badge shows a file icon).
std::optional<QString> badgeText(const QString& name);

/// A file name as shown: bidi controls turned into visible "<U+202E>" marks (shown, not
/// obeyed), the whole isolated left to right.
QString shownFileName(const QString& name);

/// The picture that previews an upload: a picture's bytes in memory or its file, else the
/// bytes of its "data:" preview; none otherwise.
std::optional<QByteArray> uploadImageOf(const Upload& upload);

/// The length of the upload's bytes or of its file now; none when neither can be read.
std::optional<qint64> shownSizeOf(const Upload& upload);

class SendFilesState : public QObject
{
  Q_OBJECT
  /// The title; a single file's name as shownFileName gives it.
  Q_PROPERTY(QString title READ title CONSTANT)
  /// "single", "media" or "files".
  Q_PROPERTY(QString body READ body CONSTANT)
  /// One map per upload: "name" (as shownFileName gives it), "image" (a data URI or a file address;
  /// empty without one), "video", "badge" (empty: the file icon), "size" (empty when unknown).
  Q_PROPERTY(QVariantList items READ items CONSTANT)
  Q_PROPERTY(QString initialCaption READ initialCaption CONSTANT)

public:
  /// `sendKey` reads the setting at the moment of a key press.
  SendFilesState(QList<Upload> uploads, QString initial, const S& s,
                 std::function<SendKey()> sendKey, QObject* parent = nullptr);

  QString title() const { return title_; }
  QString body() const;
  QVariantList items() const;
  QString initialCaption() const { return initial_; }

  /// Whether this key press (not consumed by the field) sends.
  Q_INVOKABLE bool sendsOnKey(int key, int modifiers, bool autoRepeat) const;
  /// The caption Send answers: without white space at either end.
  Q_INVOKABLE QString captionOf(const QString& text) const { return text.trimmed(); }

private:
  QList<Upload> uploads_;
  QString initial_;
  QString title_;
  bool fa_ = false;
  std::function<SendKey()> sendKey_;
};

} // namespace quorel
