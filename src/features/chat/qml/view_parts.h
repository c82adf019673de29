#pragma once

// What a message row's C++ items need of QML: the views they make as parts of themselves (a
// file's component compiled once per engine, made in the item's context with its properties
// set before it completes), and for an item made in C++ what QML gives with attached objects:
// its accessible role and name, and its layout's mirroring.
//
//   QQuickItem* box = makeViewPart(this, QUrl(u"qrc:/Quorel/Features/Chat/SelectBox.qml"_s),
//                                  row, {{u"trailing"_s, true}});
//   setAccessibleText(bubble, QAccessible::StaticText, bubble->spokenText());

#include <QAccessible>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class QQmlComponent;
class QQmlEngine;
class QQuickItem;

namespace quorel {

/// The component of `file` in `engine`, compiled on first use and kept as long as the engine;
/// null (the errors logged once) when it does not compile.
QQmlComponent* viewPartComponent(QQmlEngine* engine, const QUrl& file);

/// A view of `file` made in `owner`'s context as a child item of `parent` (and child object of
/// `owner`, which deletes it), `properties` set before it completes; null without a context or
/// when it cannot be made.
QQuickItem* makeViewPart(QQuickItem* owner, const QUrl& file, QQuickItem* parent,
                         const QVariantMap& properties = {});

/// Gives `item` (one of `engine`'s items) the accessible `role` and `name`, as
/// `Accessible.role` and `Accessible.name` in QML would.
void setAccessibleText(QQuickItem* item, QAccessible::Role role, const QString& name);

/// Mirrors the layout of `item` and the items below it, or not, as `LayoutMirroring.enabled`
/// with `LayoutMirroring.childrenInherit` in QML would.
void setLayoutMirroring(QQuickItem* item, bool enabled);

} // namespace quorel
