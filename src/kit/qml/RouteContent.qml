import QtQuick
import Quorel.Kit

// Builds a route's content (a Component or a file) into itself with the route's properties,
// and keeps a kept page's properties current. `item` is the content.
Item {
    id: holder

    property NavRoute route
    /// Size the content to this holder (pages, panels) instead of its own size (dialogs).
    property bool fill: true
    property Item item: null

    implicitWidth: item ? item.implicitWidth : 0
    implicitHeight: item ? item.implicitHeight : 0

    function build() {
        const content = route.content;
        const properties = route.properties;
        let component = content;
        if (typeof content === "string" || content instanceof Object && content.toString().startsWith("qrc:"))
            component = Qt.createComponent(content);
        if (!component || typeof component.createObject !== "function")
            return;
        if (component.status === Component.Error) {
            console.warn(component.errorString());
            return;
        }
        item = component.createObject(holder, properties);
        if (item && fill)
            item.anchors.fill = holder;
    }

    Connections {
        target: holder.route
        function onPropertiesChanged() {
            if (!holder.item)
                return;
            const properties = holder.route.properties;
            for (const name in properties)
                holder.item[name] = properties[name];
        }
    }

    Component.onCompleted: build()
}
