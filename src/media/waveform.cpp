/*
 * Turns voice-note levels into bar positions, and a pointer position into a fraction, with no
 * state kept between calls.
 */
#include "media/waveform.h"

#include <algorithm>
#include <cmath>

namespace quorel {

WaveGeometry waveformGeometry(const QList<qreal>& levels, qreal progress, qreal width, qreal height)
{
  WaveGeometry g;
  const qsizetype n = levels.size();
  // The negated tests also reject NaN.
  if (n == 0 || !(width > 0) || !(height > 0))
    return g;
  const qreal slot = width / qreal(n);
  g.stroke = std::clamp<qreal>(slot * 0.6, 1.5, 4);
  g.bars.reserve(n);
  for (qsizetype i = 0; i < n; ++i) {
    const qreal level = std::isnan(levels[i]) ? 0 : levels[i];
    // The lower bound never exceeds the upper, as clamp requires. Level 0.5 at height 28 gives 14;
    // with stroke 4 the straight part runs from 9 to 19.
    const qreal h = std::clamp<qreal>(level * height, std::min(g.stroke, height), height);
    WaveBar bar;
    bar.x = qreal(i) * slot + slot / 2;
    bar.top = (height - h) / 2 + g.stroke / 2;
    bar.bottom = (height + h) / 2 - g.stroke / 2;
    bar.played = (qreal(i) + 0.5) / qreal(n) <= progress;
    g.bars.append(bar);
  }
  return g;
}

qreal seekFraction(qreal x, qreal width)
{
  if (!(width > 0) || std::isnan(x))
    return 0;
  return std::clamp<qreal>(x / width, 0, 1);
}

} // namespace quorel
