#pragma once

// A colour that fades to each new value over a set time, for items drawn from C++ (a row's
// surface, a chip's tint), as a ColorAnimation in a Behavior does: each channel and the alpha
// apart. `changed` is called at each step, to draw again.
//
//   ColourFade tint{180, [this] { update(); }};
//   tint.set(highlighted ? accent : Qt::transparent, isVisible());
//   painter->setBrush(tint.now());

#include <QColor>
#include <QVariantAnimation>

#include <functional>

namespace quorel {

class ColourFade
{
public:
  ColourFade(int ms, std::function<void()> changed)
      : changed_(std::move(changed))
  {
    animation_.setDuration(ms);
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    QObject::connect(&animation_, &QVariantAnimation::valueChanged, &animation_,
                     [this](const QVariant& at) {
                       now_ = mixed(from_, to_, at.toReal());
                       changed_();
                     });
  }
  ColourFade(const ColourFade&) = delete;
  ColourFade& operator=(const ColourFade&) = delete;

  QColor now() const { return now_; }
  /// Fades to `colour` (at once unless `fade`); a fade to it under way goes on.
  void set(const QColor& colour, bool fade)
  {
    const bool running = animation_.state() == QAbstractAnimation::Running;
    if (colour == (running ? to_ : now_))
      return;
    animation_.stop();
    if (fade) {
      from_ = now_;
      to_ = colour;
      animation_.start();
      return;
    }
    now_ = colour;
    changed_();
  }

  static QColor mixed(const QColor& from, const QColor& to, qreal t)
  {
    const auto mix = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
  }

private:
  std::function<void()> changed_;
  QVariantAnimation animation_;
  QColor now_ = Qt::transparent;
  QColor from_;
  QColor to_;
};

} // namespace quorel
