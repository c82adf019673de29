#pragma once

// BodyDevice: a request body read piece by piece, never held whole in memory. Pieces are
// bytes in memory (implicitly shared, never copied) and ranges of files on disk, sent in the
// order added. The device is random access with a known size, so the network stack can
// rewind it when it has to send the request again.
//
//   auto file = std::make_shared<QFile>(path);
//   file->open(QIODevice::ReadOnly);
//   auto body = std::make_unique<BodyDevice>();
//   body->addFile(file, offset, length);   // one chunk of a resumable upload
//   body->open(QIODevice::ReadOnly);
//
// Several devices may share one open file (one handle per upload): each read positions the
// file first. Reads run on the thread that owns the device.

#include <QByteArray>
#include <QFile>
#include <QIODevice>

#include <memory>
#include <vector>

namespace quorel {

class BodyDevice : public QIODevice
{
  Q_OBJECT
public:
  explicit BodyDevice(QObject* parent = nullptr);

  /// `length` bytes of `bytes` from `offset` (all of them by default), without a copy.
  void addBytes(QByteArray bytes, qint64 offset = 0, qint64 length = -1);
  /// `length` bytes of `file` (open for reading) from `offset`.
  void addFile(std::shared_ptr<QFile> file, qint64 offset, qint64 length);

  /// Always unbuffered: reads go straight to the pieces.
  bool open(OpenMode mode) override;
  bool isSequential() const override { return false; }
  qint64 size() const override { return size_; }
  bool seek(qint64 pos) override;
  bool atEnd() const override { return at_ >= size_; }

protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  struct Piece
  {
    QByteArray bytes;
    std::shared_ptr<QFile> file;
    qint64 offset = 0;
    qint64 length = 0;
  };
  std::vector<Piece> pieces_;
  qint64 size_ = 0;
  qint64 at_ = 0; // where the next read starts
};

} // namespace quorel
