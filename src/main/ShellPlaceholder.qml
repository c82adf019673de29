import QtQuick
import Quorel.Ui
import Quorel.Ui.Kit

// A clearly marked stand-in for a screen that a later part of the application provides.
Rectangle {
    id: placeholder

    /// The screen's name, as its own part calls it.
    property string screen
    /// One line about what it was asked to show.
    property string detail

    color: Theme.tokens.background
    objectName: "placeholder:" + screen

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width, 420)
        icon: "construction"
        message: S.t("Placeholder: " + placeholder.screen,
                     "جای‌نگهدار: " + placeholder.screen)
                 + (placeholder.detail === "" ? "" : "\n" + placeholder.detail)
    }
}
