/*
 * Attaches the contacts sync to the window's scope once QML has completed the layer, and leaves it
 * unattached when no scope is found.
 */
#include "features/contacts/qml/contacts_sync_layer.h"

#include "base/qml_scope.h"

#include <QQmlEngine>

namespace quorel {

ContactsSyncLayer::ContactsSyncLayer(QObject* parent)
    : QObject(parent)
{}

void ContactsSyncLayer::componentComplete()
{
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    sync_.attach(*scope);
}

} // namespace quorel
