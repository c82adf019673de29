/*
 * Packs loudness readings into a fixed number of bytes as base64 text and turns such text into bar
 * heights. Both directions resample by integer division, so the number of readings, bytes and bars
 * may differ. When the text cannot be used, a generator started from the seed's hash supplies the
 * bars instead.
 */
#include "audio/waveform_codec.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>

namespace quorel {

namespace {

constexpr int kBytes = 64;

/// FNV-1a over the UTF-16 units: the same seed gives the same bars on every run.
quint32 seedHash(const QString& seed)
{
  quint32 hash = 2166136261u;
  for (const QChar c : seed) {
    hash ^= c.unicode();
    hash *= 16777619u;
  }
  return hash;
}

} // namespace

QString encodeWaveform(const QList<double>& levels)
{
  const qsizetype n = levels.size();
  if (n == 0)
    return {};
  QByteArray bytes(kBytes, '\0');
  for (qsizetype i = 0; i < kBytes; ++i) {
    const qsizetype start = i * n / kBytes;
    // Rounds up while `start` rounds down, so neighbours may share a reading: of 100 readings,
    // byte 0 covers 0 and 1, byte 1 covers 1 to 3.
    qsizetype end = ((i + 1) * n + kBytes - 1) / kBytes;
    end = std::min(std::max(end, start + 1), n);
    double level = -160;
    for (qsizetype k = start; k < end; ++k) {
      if (!std::isnan(levels[k]))
        level = std::max(level, levels[k]);
    }
    level = std::isnan(level) ? 0.0 : std::clamp(level, -50.0, 0.0);
    // -25 dB gives 127.5, stored as 128.
    bytes[i] = char(quint8(std::round((level + 50) / 50 * 255)));
  }
  return QString::fromLatin1(bytes.toBase64());
}

QList<double> decodeWaveform(const QString& data, const QString& seed, int bars)
{
  QList<double> heights;
  if (bars <= 0)
    return heights;
  heights.reserve(bars);
  if (!data.isEmpty()) {
    const auto decoded =
        QByteArray::fromBase64Encoding(data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& bytes = decoded.decoded;
    if (decoded.decodingStatus == QByteArray::Base64DecodingStatus::Ok && !bytes.isEmpty()) {
      const qsizetype count = bytes.size();
      for (int i = 0; i < bars; ++i) {
        // With 64 bytes and 40 bars, bar 2 reads byte 3 and bar 39 byte 62.
        const quint8 byte = quint8(bytes[qsizetype(count * i / bars)]);
        heights.append(std::clamp(byte / 255.0, 0.08, 1.0));
      }
      return heights;
    }
  }
  quint32 state = seedHash(seed);
  for (int i = 0; i < bars; ++i) {
    state = (state * 1103515245u + 12345u) & 0x7FFFFFFFu;
    heights.append((state % 1000) / 1000.0 * 0.55 + 0.25);
  }
  return heights;
}

} // namespace quorel
