#pragma once

// What a press on an item drawn from C++ comes to, as a TapHandler tells it: a tap of the
// primary or the secondary button released over the item, a hold of the primary one past the
// press-and-hold time (no tap follows it), or nothing when the press moved past the drag
// distance (the list it is in scrolls) or was taken away.
//
//   void mousePressEvent(QMouseEvent* e) override { press_.press(e, this); }
//   void mouseMoveEvent(QMouseEvent* e) override { press_.move(e); }
//   void mouseReleaseEvent(QMouseEvent* e) override
//   {
//     if (press_.release(e, contains(e->position())) == TapPress::Tap::primary) emit tapped();
//   }
//   void mouseUngrabEvent() override { press_.cancel(); }
//   void timerEvent(QTimerEvent* e) override { if (press_.held(e)) emit held(); }

#include <QBasicTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimerEvent>

namespace quorel {

class TapPress
{
public:
  enum class Tap
  {
    none,
    primary,
    secondary,
  };

  /// Takes a press of the primary or secondary button (accepting the event), ignores others.
  void press(QMouseEvent* event, QObject* timerOwner)
  {
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton) {
      event->ignore();
      return;
    }
    button_ = button;
    at_ = event->scenePosition();
    held_ = false;
    if (button == Qt::LeftButton)
      hold_.start(QGuiApplication::styleHints()->mousePressAndHoldInterval(), timerOwner);
    event->accept();
  }
  void move(QMouseEvent* event)
  {
    if (button_ != Qt::NoButton && (event->scenePosition() - at_).manhattanLength() >
                                       QGuiApplication::styleHints()->startDragDistance())
      cancel();
  }
  /// The tap a release ends with (`inside`: released over the item).
  Tap release(QMouseEvent* event, bool inside)
  {
    if (event->button() != button_) {
      event->ignore();
      return Tap::none;
    }
    const Qt::MouseButton button = button_;
    const bool held = held_;
    cancel();
    if (!inside || held)
      return Tap::none;
    return button == Qt::RightButton ? Tap::secondary : Tap::primary;
  }
  /// True when `event` is the press being held past the press-and-hold time.
  bool held(QTimerEvent* event)
  {
    if (event->timerId() != hold_.timerId())
      return false;
    hold_.stop();
    held_ = true;
    return true;
  }
  void cancel()
  {
    button_ = Qt::NoButton;
    held_ = false;
    hold_.stop();
  }

private:
  Qt::MouseButton button_ = Qt::NoButton;
  QPointF at_;
  bool held_ = false;
  QBasicTimer hold_;
};

} // namespace quorel
