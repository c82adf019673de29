#pragma once

#include <QMetaObject>
#include <QMutex>
#include <QSize>
#include <QWaitCondition>

#include <memory>

class QQuickWindow;

/// Resizes a shown window only while no frame of it is being drawn or presented.
///
/// On the threaded render loop a frame is drawn and presented on the render thread while the
/// window's own thread goes on. Mesa's software rasteriser (the one a virtual X server offers)
/// asks the X server for the drawable's size while it presents; a resize the server applies in
/// that moment makes it copy a frame of the new size out of the old frame's buffer, and it
/// crashes in its own code. The gate holds new frames back, waits for the one in flight, has the
/// server apply the new size (a round trip on the X connection, no events handled meanwhile, so
/// this thread cannot start a frame itself) and lets frames go on.
class FrameGate
{
public:
  explicit FrameGate(QQuickWindow* window);
  ~FrameGate();
  FrameGate(const FrameGate&) = delete;
  FrameGate& operator=(const FrameGate&) = delete;

  void resize(QSize size);

private:
  struct State
  {
    QMutex mutex;
    QWaitCondition changed;
    bool holding = false; // set by the window's thread
    bool inFrame = false; // set by the render thread
  };

  QQuickWindow* m_window;
  std::shared_ptr<State> m_state;
  QMetaObject::Connection m_begin;
  QMetaObject::Connection m_end;
};
