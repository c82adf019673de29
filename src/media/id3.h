#pragma once

// Cover pictures inside ID3v2 tags (versions 2.2, 2.3 and 2.4) at the start of audio files.
// Only the tag is read, never the audio; a damaged or hostile tag gives no picture, never a
// read outside the bytes given.
//
//   if (auto size = id3TagSize(first10Bytes); size && *size <= kMaxId3Tag)
//     cover = id3Cover(file.read(*size + 10));

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace quorel {

/// The largest tag read for a cover (8 MiB, without its 10-byte header).
inline constexpr qint64 kMaxId3Tag = 8 * 1024 * 1024;

/// The size of a leading ID3v2 tag without its 10-byte header, or none when the bytes do not
/// start with one (major versions 2, 3 and 4).
std::optional<qint64> id3TagSize(QByteArrayView bytes);

/// The front cover (picture type 3) of the tag at the start of `bytes`, else the first picture,
/// else none.
std::optional<QByteArray> id3Cover(QByteArrayView bytes);

} // namespace quorel
