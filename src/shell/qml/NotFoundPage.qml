import QtQuick
import Quorel.Ui
import Quorel.Kit

// An address of no route.
Rectangle {
    objectName: "notFoundPage"
    color: Theme.tokens.background

    EmptyState {
        anchors.centerIn: parent
        icon: "link_off"
        message: S.t("Page not found", "صفحه پیدا نشد")
        action: Component {
            KitButton {
                text: S.t("Go home", "رفتن به خانه")
                onClicked: Nav.appGo("/")
            }
        }
    }
}
