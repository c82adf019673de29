#pragma once

// The geometry of a voice-note waveform: one rounded vertical stroke per level, centred in its
// slot, coloured by the played fraction. The view (Waveform in module Quorel.Ui) paints what
// this returns and turns pointer positions into seek fractions with seekFraction.

#include <QList>

namespace quorel {

struct WaveBar
{
  /// Centre of the stroke and the ends of its straight part (the round caps add stroke / 2).
  qreal x = 0;
  qreal top = 0;
  qreal bottom = 0;
  bool played = false;
};

struct WaveGeometry
{
  /// Stroke width: 0.6 of the slot width, kept within 1.5 and 4.
  qreal stroke = 0;
  QList<WaveBar> bars;
};

/// The bars of `levels` (0 to 1, in playback order, the first at the left edge whatever the
/// text direction) across `width` at drawing height `height`. A bar's full height with its
/// caps is level x height kept within the stroke width and the height; bar i is played when
/// (i + 0.5) / count <= progress (never when progress is not a number).
WaveGeometry waveformGeometry(const QList<qreal>& levels, qreal progress, qreal width,
                              qreal height = 28);

/// The seek fraction of a pointer at `x` in a box `width` wide: x / width kept within 0 and 1.
qreal seekFraction(qreal x, qreal width);

} // namespace quorel
