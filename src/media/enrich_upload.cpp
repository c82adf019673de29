/*
 * Asks mediaMetaOf for the facts of a file and returns the upload with them attached, or unchanged
 * when there are none.
 */
#include "media/enrich_upload.h"

#include "media/media_meta.h"

namespace quorel {

QCoro::Task<Upload> enrichUpload(Upload upload, VideoFacility* video)
{
  // The fields are copied, not moved, because `upload` is still needed for either return.
  MediaSource source{
      .name = upload.name, .path = upload.path, .bytes = upload.bytes, .mime = upload.mime};
  auto describing = mediaMetaOf(std::move(source), video);
  const std::optional<MediaMeta> meta = co_await describing;
  if (!meta)
    co_return upload;
  co_return upload.withMeta(meta->preview, {.cover = meta->cover,
                                            .durationMs = meta->durationMs,
                                            .width = meta->width,
                                            .height = meta->height});
}

} // namespace quorel
