/*
 * Presents a list of memory and file pieces as one continuous device. The add methods append
 * pieces and grow the size; readData walks the list from the current position and fills the buffer
 * across piece borders.
 */
#include "net/body_device.h"

#include <algorithm>
#include <cstring>

namespace quorel {

BodyDevice::BodyDevice(QObject* parent)
    : QIODevice(parent)
{}

void BodyDevice::addBytes(QByteArray bytes, qint64 offset, qint64 length)
{
  offset = std::clamp<qint64>(offset, 0, bytes.size());
  // A negative length means the rest: with 10 bytes, offset 4 leaves 6, and a length of 20 is cut
  // to 6 as well.
  length = length < 0 ? bytes.size() - offset : std::min(length, bytes.size() - offset);
  pieces_.push_back(Piece{std::move(bytes), nullptr, offset, length});
  size_ += length;
}

void BodyDevice::addFile(std::shared_ptr<QFile> file, qint64 offset, qint64 length)
{
  pieces_.push_back(Piece{{}, std::move(file), offset, std::max<qint64>(0, length)});
  size_ += std::max<qint64>(0, length);
}

bool BodyDevice::open(OpenMode mode)
{
  at_ = 0;
  return QIODevice::open(mode | QIODevice::Unbuffered);
}

bool BodyDevice::seek(qint64 pos)
{
  if (pos < 0 || pos > size_ || !QIODevice::seek(pos))
    return false;
  at_ = pos;
  return true;
}

qint64 BodyDevice::readData(char* data, qint64 maxSize)
{
  qint64& at = at_;
  qint64 done = 0;
  qint64 start = 0;
  for (const Piece& piece : pieces_) {
    if (done >= maxSize)
      break;
    const qint64 end = start + piece.length;
    if (at >= end) {
      start = end;
      continue;
    }
    // With pieces of 5 and 10 bytes and the position at 7, the first is skipped and reading starts
    // 2 bytes into the second.
    const qint64 inside = at - start;
    const qint64 want = std::min(maxSize - done, piece.length - inside);
    if (piece.file) {
      if (!piece.file->isOpen() || !piece.file->seek(piece.offset + inside))
        return done > 0 ? done : -1;
      const qint64 got = piece.file->read(data + done, want);
      if (got <= 0)
        return done > 0 ? done : -1; // the file shrank or failed: the request fails
      done += got;
      at += got;
      // The next call continues in this piece from the advanced position.
      if (got < want)
        return done;
    } else {
      std::memcpy(data + done, piece.bytes.constData() + piece.offset + inside, size_t(want));
      done += want;
      at += want;
    }
    start = end;
  }
  return done;
}

} // namespace quorel
