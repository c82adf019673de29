/*
 * Finds an embedded picture by walking the frames of an ID3v2 tag held in memory. id3Cover first
 * has id3TagSize check the ten-byte header, then cuts out the tag, skips an extended header and
 * steps from frame to frame, passing picture frames to a small parser. Lengths come from the file,
 * so they are checked against the bytes at hand before anything is sliced.
 */
#include "media/id3.h"

namespace quorel {

namespace {

// Seven bits count per byte: 00 00 02 01 gives 2 * 128 + 1 = 257. The caller ensures that four
// bytes exist at `at`.
quint32 syncSafe(QByteArrayView b, qsizetype at)
{
  return (quint32(quint8(b[at]) & 0x7f) << 21) | (quint32(quint8(b[at + 1]) & 0x7f) << 14) |
         (quint32(quint8(b[at + 2]) & 0x7f) << 7) | quint32(quint8(b[at + 3]) & 0x7f);
}

quint32 plain(QByteArrayView b, qsizetype at)
{
  return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) |
         (quint32(quint8(b[at + 2])) << 8) | quint32(quint8(b[at + 3]));
}

/// Drops every 0x00 that follows a 0xFF.
QByteArray resynchronised(QByteArrayView tag)
{
  QByteArray out;
  out.reserve(tag.size());
  for (qsizetype i = 0; i < tag.size(); ++i) {
    // Looks at the input, not at `out`, so FF 00 00 becomes FF 00 and not a lone FF.
    if (tag[i] == '\0' && i > 0 && quint8(tag[i - 1]) == 0xff)
      continue;
    out.append(tag[i]);
  }
  return out;
}

struct Picture
{
  QByteArray bytes;
  bool front = false;
};

std::optional<Picture> picture(QByteArrayView body, bool v2Pic)
{
  if (body.size() < 4)
    return std::nullopt;
  const quint8 encoding = quint8(body[0]);
  // Version 2.2 has a fixed three-letter format after the encoding byte. Later versions have a
  // zero-terminated type from offset 1: "image/png" ends at 10, which puts the picture type at 11.
  qsizetype typeAt = 4;
  if (!v2Pic) {
    const qsizetype end = body.indexOf('\0', 1);
    if (end < 0)
      return std::nullopt;
    typeAt = end + 1;
  }
  if (typeAt >= body.size())
    return std::nullopt;
  const quint8 type = quint8(body[typeAt]);
  qsizetype at = typeAt + 1;
  if (encoding == 1 || encoding == 2) {
    // Steps by whole two-byte characters, so two zero bytes belonging to neighbouring characters
    // do not end the description.
    while (at + 1 < body.size() && !(body[at] == '\0' && body[at + 1] == '\0'))
      at += 2;
    at += 2;
  } else {
    while (at < body.size() && body[at] != '\0')
      ++at;
    at += 1;
  }
  if (at >= body.size())
    return std::nullopt;
  return Picture{body.sliced(at).toByteArray(), type == 3};
}

} // namespace

std::optional<qint64> id3TagSize(QByteArrayView bytes)
{
  if (bytes.size() < 10 || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3')
    return std::nullopt;
  const quint8 version = quint8(bytes[3]);
  if (version < 2 || version > 4)
    return std::nullopt;
  return qint64(syncSafe(bytes, 6));
}

std::optional<QByteArray> id3Cover(QByteArrayView bytes)
{
  const std::optional<qint64> size = id3TagSize(bytes);
  if (!size)
    return std::nullopt;
  const quint8 version = quint8(bytes[3]);
  const quint8 flags = quint8(bytes[5]);
  // A tag cut short is read as far as its bytes go.
  QByteArray tag = bytes.sliced(10, std::min<qint64>(*size, bytes.size() - 10)).toByteArray();
  if ((flags & 0x80) && (version == 2 || version == 3))
    tag = resynchronised(tag);
  const QByteArrayView t(tag);

  qint64 pos = 0;
  // The version 4 size counts its own four bytes, the version 3 size does not, hence the + 4.
  if ((flags & 0x40) && (version == 3 || version == 4) && t.size() > 3)
    pos = version == 4 ? qint64(syncSafe(t, 0)) : qint64(plain(t, 0)) + 4;

  const qint64 header = version == 2 ? 6 : 10;
  std::optional<QByteArray> first;
  while (pos >= 0 && pos + header <= t.size() && t[pos] != '\0') {
    const QByteArrayView id = t.sliced(pos, version == 2 ? 3 : 4);
    qint64 frameSize = 0;
    if (version == 2)
      frameSize = (qint64(quint8(t[pos + 3])) << 16) | (qint64(quint8(t[pos + 4])) << 8) |
                  qint64(quint8(t[pos + 5]));
    else if (version == 4)
      frameSize = syncSafe(t, pos + 4);
    else
      frameSize = plain(t, pos + 4);
    const qint64 bodyAt = pos + header;
    // Stopping here still returns a picture found earlier; refusing empty frames also keeps `pos`
    // moving.
    if (frameSize < 1 || bodyAt + frameSize > t.size())
      break;
    const bool pic = version == 2 && id == "PIC";
    if (pic || id == "APIC") {
      if (auto found = picture(t.sliced(bodyAt, frameSize), pic)) {
        if (found->front)
          return found->bytes;
        if (!first)
          first = found->bytes;
      }
    }
    pos = bodyAt + frameSize;
  }
  return first;
}

} // namespace quorel
