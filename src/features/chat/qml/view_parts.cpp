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

/// The function that makes the Accessible attached object of an item, found once from an item
/// that has one (the attached type has no public header).
QQmlAttachedPropertiesFunc accessibleAttached(QQmlEngine* engine)
{
  static QQmlAttachedPropertiesFunc found = nullptr;
  static bool looked = false;
  if (looked || !engine)
    return found;
  looked = true;
  QQmlComponent probe(engine);
  probe.setData("import QtQuick\nItem { Accessible.role: Accessible.StaticText }", QUrl());
  const std::unique_ptr<QObject> item(probe.create());
  if (!item)
    return found;
  for (QObject* child : item->children())
    if (child->metaObject()->className() == QByteArrayLiteral("QQuickAccessibleAttached"))
      found = qmlAttachedPropertiesFunction(item.get(), child->metaObject());
  return found;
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
  if (!item) {
    if (object)
      component->completeCreate();
    delete object;
    return nullptr;
  }
  if (!properties.isEmpty())
    component->setInitialProperties(item, properties);
  item->setParent(owner);
  item->setParentItem(parent);
  component->completeCreate();
  return item;
}

void setAccessibleText(QQuickItem* item, QAccessible::Role role, const QString& name)
{
  const QQmlAttachedPropertiesFunc attached = accessibleAttached(qmlEngine(item));
  QObject* accessible = attached ? qmlAttachedPropertiesObject(item, attached, true) : nullptr;
  if (!accessible)
    return;
  accessible->setProperty("role", QVariant::fromValue(role));
  accessible->setProperty("name", name);
}

} // namespace quorel
