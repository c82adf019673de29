#pragma once

#include <QGuiApplication>
#include <QMutex>
#include <QQuickWindow>
#include <QSize>

#include <memory>

/// Resizes a shown window only between two of its frames.
///
/// On the threaded render loop a frame is drawn and presented on the render thread while the
/// window's own thread goes on. Mesa's software rasteriser (the one a virtual X server offers)
/// asks the X server for the drawable's size while it presents; a resize the server applies in
/// that moment makes it copy a frame of the new size out of the old frame's buffer, and it
/// crashes in its own code. The gate holds a lock from the start of each frame to its end, takes
/// it for a resize and lets the server apply the new size before the next frame starts.
class FrameGate
{
public:
  explicit FrameGate(QQuickWindow* window)
      : m_window(window)
      , m_lock(std::make_shared<Lock>())
  {
    const std::shared_ptr<Lock> lock = m_lock;
    m_begin = QObject::connect(
        window, &QQuickWindow::beforeFrameBegin, window,
        [lock] {
          // Bounded: were the window's thread ever to wait on this frame while it holds the
          // gate, the frame goes on after a while rather than never.
          lock->held = lock->mutex.tryLock(2000);
        },
        Qt::DirectConnection);
    m_end = QObject::connect(
        window, &QQuickWindow::afterFrameEnd, window,
        [lock] {
          if (lock->held) {
            lock->held = false;
            lock->mutex.unlock();
          }
        },
        Qt::DirectConnection);
  }
  ~FrameGate()
  {
    QObject::disconnect(m_begin);
    QObject::disconnect(m_end);
  }
  FrameGate(const FrameGate&) = delete;
  FrameGate& operator=(const FrameGate&) = delete;

  void resize(QSize size)
  {
    m_lock->mutex.lock();
    m_window->resize(size);
    QGuiApplication::sync(); // the server has the new size before the next frame asks for it
    m_lock->mutex.unlock();
  }

private:
  struct Lock
  {
    QMutex mutex;
    bool held = false; // read and written on the render thread only
  };

  QQuickWindow* m_window;
  std::shared_ptr<Lock> m_lock;
  QMetaObject::Connection m_begin;
  QMetaObject::Connection m_end;
};
