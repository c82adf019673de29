import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Explore

// The interests dialog of "My topics": the chooser with `initial`, closed with the chosen keys
// by Continue and with nothing by Cancel (TopicFlows.chooseInterests saves the keys).
Rectangle {
    id: dialog

    property var initial: []
    readonly property alias chooser: chooser

    objectName: "interests"
    implicitWidth: Math.min(440, Math.max(0, Nav.windowWidth - 40))
    implicitHeight: chooser.implicitHeight
    color: Theme.theme.dialogBackground
    radius: Theme.theme.dialogRadius
    border.width: Theme.theme.dialogSide.width
    border.color: Theme.theme.dialogSide.color
    Accessible.role: Accessible.Dialog
    Accessible.name: S.t("What are you into?", "به چه موضوع‌هایی علاقه دارید؟")

    InterestsChooser {
        id: chooser

        width: parent.width
        initial: dialog.initial
        inCard: false
        onAnswered: keys => Nav.close(dialog, keys === null ? undefined : keys)
    }
}
