/*
 * Holds the composer's rules as free functions without state: how text is measured and limited,
 * when a draft may be sent, which hint and toast to show, and how picked files become uploads.
 */
#include "features/feed/post_composer.h"

#include "chat/api/post_records.h"
#include "l10n/format.h"
#include "l10n/s.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace quorel {

int composerLength(QStringView text)
{
  int n = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A surrogate pair counts once: an emoji stored as a pair between two letters makes 4 units
    // but a length of 3. An unpaired surrogate counts as one.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      ++i;
    ++n;
  }
  return n;
}

int composerLimit(bool poll)
{
  return poll ? composer::kMaxQuestion : composer::kMaxText;
}

bool composerReady(const ComposerFacts& f)
{
  if (f.busy || !f.hasTarget)
    return false;
  // A poll is judged by `pollReady` alone; length, media and uploads are not looked at.
  if (f.poll)
    return f.pollReady;
  if (f.length > composer::kMaxText)
    return false;
  if (f.blank && f.media == 0 && !f.place && !f.quote)
    return false;
  return f.uploaded == f.media;
}

QString composerHint(bool quoting, bool poll, bool community, const S& s)
{
  if (quoting)
    return s.t(u"Add a comment"_s, u"نظرتان را بنویسید"_s);
  if (poll)
    return s.t(u"Ask a question…"_s, u"سؤالی بپرسید…"_s);
  if (community)
    return s.t(
        u"Write your whole question or idea in one post"_s,
        u"موضوع یا خواسته‌تان را کامل در یک پست بنویسید"_s);
  return s.t(u"What's happening?"_s, u"چه خبر؟"_s);
}

QList<QUrl> keptPicks(qsizetype present, const QList<QUrl>& picked)
{
  // More present than allowed gives room 0, so nothing is kept, where a negative length in mid
  // could mean the whole list.
  const qsizetype room = std::max<qsizetype>(0, composer::kMaxMedia - present);
  return picked.mid(0, std::min(room, picked.size()));
}

Upload pickedUpload(const QUrl& url)
{
  Upload upload;
  if (url.isLocalFile()) {
    // A local file is only named here, not opened; other addresses are read at once, so an
    // unreadable one throws here.
    const QString path = url.toLocalFile();
    upload.name = QFileInfo(path).fileName();
    upload.path = path;
  } else {
    upload.name = url.fileName();
    // Another address (a resource of the program): its content travels in memory.
    const QString source = url.scheme() == u"qrc"_s ? u":"_s + url.path() : url.toString();
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
      throw UploadFailed("a picked file cannot be read");
    upload.bytes = file.readAll();
  }
  upload.mime = mimeFromName(upload.name);
  return upload;
}

QString postedToast(const PostTarget& target, const S& s)
{
  if (target.isProfile())
    return s.t(u"Posted to your profile"_s, u"در پروفایل شما منتشر شد"_s);
  return s.t(u"Posted in "_s + target.name, u"در "_s + target.name + u" منتشر شد"_s);
}

} // namespace quorel
