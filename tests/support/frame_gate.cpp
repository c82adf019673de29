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

/// Waits (bounded) until no window but `window` has the turn, then gives it the turn.
void takeTurn(FrameTurns::State& state, const QQuickWindow* window, const char* what)
{
  const QDeadlineTimer deadline(kFrameWaitMs);
  while (state.turn && state.turn != window && !deadline.hasExpired())
    state.changed.wait(&state.mutex, deadline);
  if (state.turn && state.turn != window)
    qWarning("frame turns: %s while another window was still drawing", what);
  state.turn = window;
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

FrameTurns::FrameTurns()
    : m_state(std::make_shared<State>())
{}

FrameTurns::~FrameTurns()
{
  for (const QMetaObject::Connection& connection : std::as_const(m_connections))
    QObject::disconnect(connection);
}

void FrameTurns::add(QQuickWindow* window)
{
  // The render threads hold the state while they wait: it outlives this object if need be.
  const std::shared_ptr<State> state = m_state;
  m_connections << QObject::connect(
      window, &QQuickWindow::beforeFrameBegin, window,
      [state, window] {
        QMutexLocker lock(&state->mutex);
        takeTurn(*state, window, "a frame started");
      },
      Qt::DirectConnection);
  m_connections << QObject::connect(
      window, &QQuickWindow::afterFrameEnd, window,
      [state, window] {
        QMutexLocker lock(&state->mutex);
        if (state->turn == window && !state->held) {
          state->turn = nullptr;
          state->changed.wakeAll();
        }
      },
      Qt::DirectConnection);
  // A window destroyed in its turn (its render thread has stopped by then) leaves it.
  m_connections << QObject::connect(window, &QObject::destroyed, [state, window] {
    QMutexLocker lock(&state->mutex);
    if (state->turn == window) {
      state->turn = nullptr;
      state->held = false;
      state->changed.wakeAll();
    }
  });
}

void FrameTurns::alone(QQuickWindow* window, const std::function<void()>& step)
{
  {
    QMutexLocker lock(&m_state->mutex);
    takeTurn(*m_state, window, "a window was worked on alone");
    m_state->held = true;
  }
  step();
  QMutexLocker lock(&m_state->mutex);
  m_state->held = false;
  m_state->turn = nullptr;
  m_state->changed.wakeAll();
}

QImage FrameTurns::grab(QQuickWindow* window)
{
  QImage image;
  alone(window, [&] { image = window->grabWindow(); });
  return image;
}
