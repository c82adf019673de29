#include "support/frame_gate.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// Every wait is bounded: a frame that ends without its end signal (a frame the render loop gave
// up on) must not hold the test for ever.
constexpr int kFrameWaitMs = 2000;

/// Returns once the X server has handled every request sent so far; no event is handled here.
void roundTrip()
{
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection())
    return;
  xcb_connection_t* connection = x11->connection();
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

FrameGate::FrameGate(QQuickWindow* window)
    : m_window(window)
    , m_state(std::make_shared<State>())
{
  const std::shared_ptr<State> state = m_state;
  m_begin = QObject::connect(
      window, &QQuickWindow::beforeFrameBegin, window,
      [state] {
        QMutexLocker lock(&state->mutex);
        const QDeadlineTimer deadline(kFrameWaitMs);
        while (state->holding && !deadline.hasExpired())
          state->changed.wait(&state->mutex, deadline);
        if (state->holding)
          qWarning("frame gate: a frame started while a resize was still held");
        state->inFrame = true;
      },
      Qt::DirectConnection);
  m_end = QObject::connect(
      window, &QQuickWindow::afterFrameEnd, window,
      [state] {
        QMutexLocker lock(&state->mutex);
        state->inFrame = false;
        state->changed.wakeAll();
      },
      Qt::DirectConnection);
}

FrameGate::~FrameGate()
{
  QObject::disconnect(m_begin);
  QObject::disconnect(m_end);
}

void FrameGate::resize(QSize size)
{
  {
    QMutexLocker lock(&m_state->mutex);
    m_state->holding = true;
    const QDeadlineTimer deadline(kFrameWaitMs);
    while (m_state->inFrame && !deadline.hasExpired())
      m_state->changed.wait(&m_state->mutex, deadline);
    if (m_state->inFrame)
      qWarning("frame gate: resizing though a frame's end was not seen");
  }
  m_window->resize(size);
  if (QGuiApplication::platformName() == u"xcb")
    roundTrip();
  QMutexLocker lock(&m_state->mutex);
  m_state->holding = false;
  m_state->changed.wakeAll();
}
