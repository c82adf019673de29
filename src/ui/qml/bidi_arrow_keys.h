#pragma once

// Arrow keys in right-to-left text fields move the caret visually: Left towards the end of the
// text, Right towards its beginning.
//
// Installed once per window (AppWindow does) as an event filter on the window. It acts only
// when the focused item is an editable TextInput or TextEdit whose direction is right to left:
// the field's own `quorelRtl` property when it sets one, else the window's direction. Elsewhere
// the keys keep their standard meaning.
//
//   keys            unit        with Shift
//   Left/Right      character   extends the selection
//   Ctrl (Option on macOS) + Left/Right     word
//   Meta (Command on macOS) + Left/Right    line

#include <QObject>

#include <functional>

class QQuickItem;
class QQuickWindow;
class QKeyEvent;

namespace quorel {

class BidiArrowKeys : public QObject
{
  Q_OBJECT
public:
  enum class Unit
  {
    character,
    word,
    line
  };

  /// Filters the keys of `window`; `rightToLeft` tells the window's direction.
  BidiArrowKeys(QQuickWindow* window, std::function<bool()> rightToLeft);

  /// Moves the caret of `field` (a TextInput or TextEdit) one `unit` towards the end of the
  /// text (`forward`) or its beginning, extending the selection or collapsing it.
  static void move(QQuickItem* field, Unit unit, bool forward, bool extend);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool handle(QKeyEvent* event);

  QQuickWindow* window_;
  std::function<bool()> rightToLeft_;
};

} // namespace quorel
