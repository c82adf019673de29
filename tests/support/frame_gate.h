#pragma once

#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QSize>
#include <QWaitCondition>

#include <functional>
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

/// Has a test's shown windows draw one at a time.
///
/// Each window draws on a render thread of its own. When a frame of one window uploads a
/// texture or reads its pixels back, Mesa's software rasteriser looks through the frames every
/// other window has in flight, while their own rasteriser threads finish and free them: one
/// freed in that moment makes it crash in its own code. A window added here starts a frame (or
/// is grabbed) only once no other window added here is in one. Every wait is bounded, as in
/// FrameGate: a frame the render loop gave up on must not hold the other windows for ever.
class FrameTurns
{
public:
  FrameTurns();
  ~FrameTurns();
  FrameTurns(const FrameTurns&) = delete;
  FrameTurns& operator=(const FrameTurns&) = delete;

  /// `window` takes its turn with the others from its next frame on, until it is destroyed.
  void add(QQuickWindow* window);

  /// Runs `step` on this thread while no other window draws (`window` itself may): for what
  /// makes `window` draw outside its frames, as its teardown does.
  void alone(QQuickWindow* window, const std::function<void()>& step);

  /// `window`'s contents, grabbed while no other window draws.
  QImage grab(QQuickWindow* window);

  struct State
  {
    QMutex mutex;
    QWaitCondition changed;
    const QQuickWindow* turn = nullptr; // the window drawing now, if any
    bool held = false;                  // the turn was taken by alone(), not by a frame
  };

private:
  std::shared_ptr<State> m_state;
  QList<QMetaObject::Connection> m_connections;
};
