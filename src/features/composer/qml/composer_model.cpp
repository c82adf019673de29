#include "features/composer/qml/composer_model.h"

#include "features/composer/prepare_uploads.h"
#include "features/composer/qml/send_files_sheet.h"
#include "features/composer/qml/upload_prompts.h"
#include "media/video_facility.h"

namespace quorel {

namespace {

QCoro::Task<std::optional<QList<Upload>>> noFiles()
{
  co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> noCaption()
{
  co_return std::nullopt;
}

} // namespace

ComposerModel::ComposerModel(QObject* parent)
    : ComposerState(parent)
{}

void ComposerModel::setHost(QQuickItem* host)
{
  if (host == host_)
    return;
  host_ = host;
  emit hostChanged();
}

void ComposerModel::attach(Scope& scope)
{
  // Files take the road of dropped ones: measured and prepared behind the page's prompts,
  // then captioned in the send-files sheet. Without the page (gone, or never set) nothing is
  // asked and nothing goes.
  setPreparer([this](QList<Upload> files) -> QCoro::Task<std::optional<QList<Upload>>> {
    Scope* live = scope_.get();
    if (!live || !host_)
      return noFiles();
    auto prompts = std::make_shared<NavUploadPrompts>(*live, host_);
    return prepareUploads(prompts, &live->read(videoFacilityProvider), std::move(files));
  });
  setCaptionAsker(
      [this](QList<Upload> files, QString caption) -> QCoro::Task<std::optional<QString>> {
        Scope* live = scope_.get();
        if (!live || !host_)
          return noCaption();
        return askFilesCaption(*live, host_, std::move(files), std::move(caption));
      });
  ComposerState::attach(scope);
}

} // namespace quorel
