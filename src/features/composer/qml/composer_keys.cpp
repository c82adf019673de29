/*
 * Sends typing to the composer's field by way of an event filter on the window the item currently
 * sits in. itemChange moves the filter along when the item changes window, and the destructor
 * takes it off. A key press that passes the guards is offered to typeHere, along with where the
 * focus is and whether the chat is on top. If typeHere accepts it, the field takes the focus and
 * the event ends here.
 */
#include "features/composer/qml/composer_keys.h"

#include "base/qml_scope.h"
#include "kit/navigator.h"

#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace quorel {

namespace {

/// Whether `item` is a text field or inside one.
bool inTextField(QQuickItem* item)
{
  for (QQuickItem* i = item; i; i = i->parentItem())
    if (i->inherits("QQuickTextInput") || i->inherits("QQuickTextEdit"))
      return true;
  return false;
}

} // namespace

ComposerKeys::ComposerKeys(QQuickItem* parent)
    : QQuickItem(parent)
{}

ComposerKeys::~ComposerKeys()
{
  listenTo(nullptr);
}

void ComposerKeys::setComposer(ComposerState* composer)
{
  if (composer == composer_)
    return;
  composer_ = composer;
  emit changed();
}

void ComposerKeys::setField(QQuickItem* field)
{
  if (field == field_)
    return;
  field_ = field;
  emit changed();
}

void ComposerKeys::itemChange(ItemChange change, const ItemChangeData& value)
{
  if (change == ItemSceneChange)
    listenTo(value.window);
  QQuickItem::itemChange(change, value);
}

void ComposerKeys::listenTo(QQuickWindow* window)
{
  if (window_)
    window_->removeEventFilter(this);
  window_ = window;
  if (window_)
    window_->installEventFilter(this);
}

bool ComposerKeys::chatOnTop() const
{
  const QQmlEngine* engine = qmlEngine(this);
  Scope* scope = engine ? maybeScopeOf(engine) : nullptr;
  // With no engine or no scope there is no navigator to ask, so the chat counts as on top.
  if (!scope)
    return true;
  const NavRoute* top = scope->read(rootNavigatorProvider).top();
  // Pages the router placed hold the chat itself; anything else was opened over it.
  return !top || (!top->floating() && top->fromRouter());
}

bool ComposerKeys::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() != QEvent::KeyPress || watched != window_ || !composer_ || !field_ ||
      !isVisible() || !field_->isVisible())
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Keys that produce no text, such as Shift alone, go on to the focused item untouched.
  if (key->text().isEmpty())
    return false;
  QQuickItem* focus = window_->activeFocusItem();
  const bool fieldFocused = focus && (focus == field_ || field_->isAncestorOf(focus));
  // inTextField is asked only when the composer's field lacks the focus, so that field never
  // counts as a foreign text input.
  if (!composer_->typeHere(key->text(), int(key->modifiers()), fieldFocused,
                           !fieldFocused && inTextField(focus), chatOnTop()))
    return false;
  field_->forceActiveFocus();
  return true;
}

} // namespace quorel
