#pragma once

// What a receiver needs to draw a file before downloading it, added to an Upload before it
// goes: a tiny preview, the pixel size, the duration, and a video's first frame as its cover
// (mediaMetaOf). The repository enriches every file it uploads; the post composer, the ad
// wizard and the story editor do the same for their pictures and videos.
//
//   upload = co_await enrichUpload(std::move(upload), &scope.read(videoFacilityProvider));
//
// Never throws: when nothing applies or something fails, the upload comes back as it was.

#include "chat/upload.h"
#include "media/video_facility.h"

#include <QCoro/QCoroTask>

namespace quorel {

/// `video` may be null: videos then go without facts.
QCoro::Task<Upload> enrichUpload(Upload upload, VideoFacility* video);

} // namespace quorel
