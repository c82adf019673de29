#pragma once

// The upload of a new profile photo: PUT /me/avatar, a multipart form whose "file" field carries
// the picture.

#include "net/http_types.h"

#include <QString>

#include <optional>

namespace quorel {

/// Larger pictures are refused before anything is sent.
inline constexpr qint64 kMaxAvatarBytes = 10 * 1024 * 1024;

/// The request that uploads the picture at `path`; none when the file cannot be read, is not
/// a picture or is too large.
std::optional<HttpRequest> avatarUpload(const QString& path);

} // namespace quorel
