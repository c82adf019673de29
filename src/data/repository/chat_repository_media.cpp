// ChatRepository: upload metadata of the files it sends.

#include "data/media/enrich_upload.h"
#include "data/media/video_facility.h"
#include "data/repository/chat_repository.h"

namespace quorel {

void ChatRepository::setVideoFacility(VideoFacility* video)
{
  video_ = video;
}

QCoro::Task<Upload> ChatRepository::enrichUpload(Upload upload)
{
  auto enriching = quorel::enrichUpload(std::move(upload), video_.data());
  co_return co_await enriching;
}

} // namespace quorel
