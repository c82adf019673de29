#pragma once

// The waveform of a voice note: 64 level bytes in base64 text.
//
// The composer records level readings while it records (decibels relative to full scale, 0 the
// loudest) and stores `encodeWaveform(levels)` with the upload; the voice card draws
// `decodeWaveform(track.waveform, track.url)` as 40 bars.

#include <QList>
#include <QString>

namespace quorel {

/// The 64 level bytes of `levels`, as standard base64 with padding (88 characters); the empty
/// text for no readings. Each byte covers a 64th of the readings (fewer readings feed several
/// bytes each) and holds their loudest, between -50 dB (0) and 0 dB (255). Readings that are
/// not numbers are skipped.
QString encodeWaveform(const QList<double>& levels);

/// `bars` heights between 0 and 1. Valid base64 data of at least one byte gives the bytes,
/// sampled evenly and kept within 0.08..1. Anything else gives filler bars between 0.25 and
/// 0.8 that depend only on `seed`, so a note without a waveform always looks the same.
QList<double> decodeWaveform(const QString& data, const QString& seed, int bars = 40);

} // namespace quorel
