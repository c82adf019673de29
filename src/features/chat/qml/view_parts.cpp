/*
 * Builds QML views from C++ and sets attached properties on items from C++. Two static caches
 * carry the work: components per engine and file, and attached-object functions per class name,
 * shared by all engines. makeViewPart() takes its component from the first; setAccessibleText()
 * and setLayoutMirroring() reach the second through attachedTo(). The caches have no lock, so the
 * calls belong on one thread.
 */
#include "features/chat/qml/view_parts.h"

#include <QHash>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqml.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// Each engine's compiled parts (null for a file that did not compile); an engine's entry goes
/// with it, its components being its children.
QHash<const QQmlEngine*, QHash<QUrl, QQmlComponent*>>& partComponents()
{
  static QHash<const QQmlEngine*, QHash<QUrl, QQmlComponent*>> components;
  return components;
}

/// The function that makes Qt Quick's attached object `type` (whose class is `className`) for
/// an item, found once from an item that has one, made from `probe` (those types have no
/// public header).
QQmlAttachedPropertiesFunc quickAttached(QQmlEngine* engine, const QByteArray& className,
                                         const QByteArray& probe)
{
  static QHash<QByteArray, QQmlAttachedPropertiesFunc> found;
  if (auto it = found.constFind(className); it != found.cend())
    return *it;
  if (!engine)
    return nullptr;
  QQmlAttachedPropertiesFunc function = nullptr;
  QQmlComponent component(engine);
  component.setData("import QtQuick\nItem { " + probe + " }", QUrl());
  // The attached object is a child of the item that uses it, so the probe's children are searched
  // by class name. The match's metaobject yields the function; the probe item is deleted on
  // return.
  const std::unique_ptr<QObject> item(component.create());
  if (item)
    for (QObject* child : item->children())
      if (child->metaObject()->className() == className)
        function = qmlAttachedPropertiesFunction(item.get(), child->metaObject());
  // A probe that found nothing is stored too and not tried again. A missing engine returned
  // earlier without an entry, so a later call can still succeed.
  found.insert(className, function);
  return function;
}

QObject* attachedTo(QQuickItem* item, const QByteArray& className, const QByteArray& probe)
{
  const QQmlAttachedPropertiesFunc attached = quickAttached(qmlEngine(item), className, probe);
  return attached ? qmlAttachedPropertiesObject(item, attached, true) : nullptr;
}

} // namespace

QQmlComponent* viewPartComponent(QQmlEngine* engine, const QUrl& file)
{
  if (!engine)
    return nullptr;
  auto& all = partComponents();
  auto perEngine = all.find(engine);
  if (perEngine == all.end()) {
    perEngine = all.insert(engine, {});
    // Removes only the map entry, as the engine deletes its child components itself. Without this
    // a new engine at the same address would find dangling pointers.
    QObject::connect(engine, &QObject::destroyed, [engine] { partComponents().remove(engine); });
  }
  auto it = perEngine->find(file);
  if (it != perEngine->end())
    return *it;
  auto* component = new QQmlComponent(engine, file, QQmlComponent::PreferSynchronous, engine);
  if (!component->isReady()) {
    qWarning("%s", qPrintable(component->errorString()));
    delete component;
    component = nullptr;
  }
  perEngine->insert(file, component);
  return component;
}

QQuickItem* makeViewPart(QQuickItem* owner, const QUrl& file, QQuickItem* parent,
                         const QVariantMap& properties)
{
  QQmlContext* context = qmlContext(owner);
  QQmlComponent* component = context ? viewPartComponent(context->engine(), file) : nullptr;
  if (!component)
    return nullptr;
  QObject* object = component->beginCreate(context);
  auto* item = qobject_cast<QQuickItem*>(object);
  // beginCreate() has to be matched by completeCreate(), so an object that is no item is completed
  // too before it is deleted.
  if (!item) {
    if (object)
      component->completeCreate();
    delete object;
    return nullptr;
  }
  if (!properties.isEmpty())
    component->setInitialProperties(item, properties);
  // Both parents are set before completion, so Component.onCompleted handlers already see the item
  // in its place.
  item->setParent(owner);
  item->setParentItem(parent);
  component->completeCreate();
  return item;
}

void setAccessibleText(QQuickItem* item, QAccessible::Role role, const QString& name)
{
  QObject* accessible = attachedTo(item, QByteArrayLiteral("QQuickAccessibleAttached"),
                                   QByteArrayLiteral("Accessible.role: Accessible.StaticText"));
  if (!accessible)
    return;
  accessible->setProperty("role", QVariant::fromValue(role));
  accessible->setProperty("name", name);
}

void setLayoutMirroring(QQuickItem* item, bool enabled)
{
  QObject* mirroring = attachedTo(item, QByteArrayLiteral("QQuickLayoutMirroringAttached"),
                                  QByteArrayLiteral("LayoutMirroring.enabled: false"));
  // Null when the probe found no such class, or when the function is not yet known and the item
  // has no engine; the layout then stays as it was.
  if (!mirroring)
    return;
  mirroring->setProperty("enabled", enabled);
  mirroring->setProperty("childrenInherit", true);
}

} // namespace quorel
