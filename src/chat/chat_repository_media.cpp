// ChatRepository: upload metadata of the files it sends.

#include "chat/chat_repository.h"
#include "media/enrich_upload.h"
#include "media/video_facility.h"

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
