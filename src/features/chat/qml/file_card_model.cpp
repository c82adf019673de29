/*
 * Backs two file views with QML models: one for a file that can be downloaded and opened, one for
 * a file being sent. Each wraps a transfer object that holds the state, turns it into row names
 * and texts in the window's language, and passes taps, cancels and retries on. The download card
 * caches its look and, once built, announces a transfer change only when that look differs from
 * the one last told. The sending model forwards its upload's changes unfiltered.
 */
#include "features/chat/qml/file_card_model.h"

#include "chat/repository_provider.h"
#include "features/pdf/qml/open_pdf_viewer.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "media/downloads/downloads.h"

#include <QJsonValue>
#include <QPointer>

#include <utility>

using namespace Qt::StringLiterals;

namespace quorel {

// ---- FileCardModel ----

FileCardModel::FileCardModel(QObject* parent)
    : ScreenModel(parent)
{
  connect(&transfer_, &chat::FileTransfer::changed, this, &FileCardModel::transferChanged);
}

void FileCardModel::classBegin()
{
  building_ = true;
}

void FileCardModel::componentComplete()
{
  // Unless an input came after a read, the bindings read the card as it is now; what attaching
  // to the window changes is told once.
  const chat::FileCardLook before = look();
  attaching_ = true;
  // Still building here, so a transfer change raised by this call only drops the cached look.
  // Clearing the building flag earlier would let it emit by itself, before the single announcement
  // below.
  ScreenModel::componentComplete();
  attaching_ = false;
  building_ = false;
  const chat::FileCardLook now = look();
  const bool stale = std::exchange(stale_, false);
  told_ = now;
  // The comparison alone would miss an input set after a binding had read the card: `before`
  // already includes that input, so both looks can be equal while the binding holds the older one.
  if (stale || now != before)
    emit changed();
}

chat::FileCardLook FileCardModel::read() const
{
  if (building_)
    read_ = true;
  return look();
}

void FileCardModel::transferChanged()
{
  look_.reset();
  if (building_) {
    // Marks the card stale only for a change that follows a read. Inputs set before the first read
    // need no signal, and changes from attaching are found by comparing looks.
    stale_ = stale_ || (read_ && !attaching_);
    return;
  }
  const chat::FileCardLook now = look();
  if (now == told_)
    return;
  told_ = now;
  emit changed();
}

void FileCardModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // (ScreenModel tells a change of language.)
  connect(&scope.read(languageProvider), &Language::changed, this, [this] { told_ = look(); });
  transfer_.setDownloads(&scope.read(downloadsProvider));
}

// Edits a copy and hands the whole file back, so the transfer sees one complete replacement. The
// setters call this only for a value that differs.
void FileCardModel::change(const std::function<void(chat::FileTransfer::File&)>& edit)
{
  chat::FileTransfer::File file = transfer_.file();
  edit(file);
  transfer_.setFile(std::move(file));
  emit inputChanged();
}

void FileCardModel::setDownloadKey(const QString& key)
{
  if (key != downloadKey())
    change([&](auto& f) { f.key = key; });
}

void FileCardModel::setName(const QString& name)
{
  if (name != this->name())
    change([&](auto& f) { f.name = name; });
}

void FileCardModel::setMime(const QString& mime)
{
  if (mime != this->mime())
    change([&](auto& f) { f.mime = mime; });
}

void FileCardModel::setUrl(const QString& url)
{
  if (url != this->url())
    change([&](auto& f) { f.url = url; });
}

void FileCardModel::setSize(double size)
{
  // Zero, negative and NaN sizes become 0, and fractions are cut before comparing: 1536.7 after
  // 1536 changes nothing.
  const qint64 bytes = size > 0 ? qint64(size) : 0;
  if (bytes != transfer_.file().size)
    change([&](auto& f) { f.size = bytes; });
}

void FileCardModel::setRoomIdValue(double roomId)
{
  if (qint64(roomId) == roomId_)
    return;
  // The room is only passed to the PDF viewer in tap(), so the look stays valid.
  roomId_ = qint64(roomId);
  emit inputChanged();
}

chat::FileCardLook FileCardModel::look() const
{
  // Each of the card's properties reads it: worked out once per change of the download, the
  // file or the language.
  const S* s = language();
  const bool fa = s && s->isFa();
  // A language switch does not clear the cache, so the language it was built for is checked too.
  // Without a language the English look is used.
  if (!look_ || lookFa_ != fa) {
    look_ = transfer_.look(fa);
    lookFa_ = fa;
  }
  return *look_;
}

QString FileCardModel::row() const
{
  if (building_)
    read_ = true;
  switch (transfer_.row()) {
  case chat::FileCardRow::none:
    break;
  case chat::FileCardRow::running:
    return u"running"_s;
  case chat::FileCardRow::paused:
    return u"paused"_s;
  case chat::FileCardRow::failed:
    return u"failed"_s;
  case chat::FileCardRow::done:
    return u"done"_s;
  }
  return u"none"_s;
}

void FileCardModel::tap()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  // The transfer gets the tap first; only a PDF result leaves work for this model.
  if (transfer_.tap() != chat::FileTap::pdf)
    return;
  const QPointer<FileCardModel> self(this);
  openPdfViewer(
      *scope, name(), url(),
      [self] {
        if (self)
          self->transfer_.download();
      },
      roomId_);
}

void FileCardModel::cancel()
{
  transfer_.cancel();
}

// ---- LocalFileModel ----

LocalFileModel::LocalFileModel(QObject* parent)
    : ScreenModel(parent)
{
  connect(&upload_, &chat::LocalUpload::changed, this, &ScreenModel::changed);
}

void LocalFileModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(languageProvider), &Language::changed, this, &ScreenModel::changed);
  upload_.setRepository(scope.read(repositoryProvider).get());
  emit changed(); // the texts were read before the window's language was known
}

void LocalFileModel::setClientMsgId(const QString& id)
{
  if (id == clientMsgId())
    return;
  upload_.setMessage(id);
  emit inputChanged();
}

void LocalFileModel::setState(int state)
{
  if (state == state_)
    return;
  state_ = state;
  // Both signals are needed: the state is an input, and row() and line() are derived from it.
  emit inputChanged();
  emit changed();
}

void LocalFileModel::setFile(const QVariantMap& file)
{
  if (file == file_)
    return;
  file_ = file;
  emit inputChanged();
  emit changed();
}

QString LocalFileModel::row() const
{
  switch (chat::localFileRow(state_)) {
  case chat::LocalFileRow::uploading:
    return u"uploading"_s;
  case chat::LocalFileRow::failed:
    return u"failed"_s;
  case chat::LocalFileRow::waiting:
    break;
  }
  return u"waiting"_s;
}

QString LocalFileModel::line() const
{
  const S* s = language();
  const bool fa = s && s->isFa();
  const auto t = [fa](const QString& en, const QString& persian) { return fa ? persian : en; };
  switch (chat::localFileRow(state_)) {
  case chat::LocalFileRow::uploading:
    // A file map without a size passes a null JSON value here, not 0.
    return chat::uploadText(upload_.progress(), QJsonValue::fromVariant(file_.value(u"size"_s)),
                            fa);
  case chat::LocalFileRow::failed:
    return t(u"Upload failed"_s, u"ارسال فایل ناموفق بود"_s);
  case chat::LocalFileRow::waiting:
    break;
  }
  return t(u"Sending"_s, u"در حال ارسال"_s);
}

void LocalFileModel::cancel()
{
  upload_.cancel();
}

void LocalFileModel::retry()
{
  upload_.retry();
}

} // namespace quorel
