pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// The settings list: the title bar (Back when `back`), the user's card and the sections of
// rows. A row opens its page on the nearest navigator (the list column's own when wide, the
// window's when narrow); so does a request another screen made (settingsOpenProvider). Signed
// out, it shows nothing.
Rectangle {
    id: tab

    /// The title bar has Back, which runs `leave`.
    property bool back: false
    readonly property SettingsTabModel model: list
    signal leave

    objectName: "settingsTab"
    implicitWidth: 360
    implicitHeight: 640
    color: list.signedIn ? Theme.tokens.background : "transparent"

    SettingsTabModel {
        id: list

        wide: Theme.isWide(tab.Window.width)
        window: tab.Window.window
        onOpenPage: (file, properties) => Nav.push(tab, file, { properties: properties })
        onSignOutAsked: {
            Nav.confirm(tab, S.t("You will be signed out of this application", "از این برنامه خارج می\u200cشوید"), {
                confirmText: S.t("Sign out", "خروج از حساب"),
                danger: true
            }).then(yes => {
                if (yes && list)
                    list.signOut()
            })
        }
    }

    TabTitleBar {
        id: bar

        visible: list.signedIn
        width: parent.width
        title: S.t("Settings", "تنظیمات")
        hasBack: tab.back
        onBack: tab.leave()
    }
    Flickable {
        visible: list.signedIn
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.y + column.implicitHeight + 100
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column

            y: 8
            width: parent.width

            UserCard {
                objectName: "userCard"
                name: list.name
                phone: list.phone
                username: list.username
                avatarUrl: list.avatarUrl
                onTapped: list.go("profile")
            }
            Repeater {
                model: list.sections

                ListSection {
                    id: section

                    required property string sectionId
                    required property string caption
                    required property var entries

                    objectName: "section-" + sectionId
                    header: caption

                    Repeater {
                        model: section.entries

                        ListItem {
                            id: entry

                            required property var modelData

                            objectName: "settings-" + modelData.id
                            title: modelData.title
                            icon: modelData.icon
                            chevron: modelData.chevron
                            color: modelData.danger ? Theme.tokens.danger : "transparent"
                            selected: modelData.opensPage && modelData.id === list.selectedKey
                            onTapped: list.tap(modelData.id)

                            trailing: [
                                Repeater {
                                    model: entry.modelData.trailingIcon !== "" ? 1 : 0

                                    Icon {
                                        name: entry.modelData.trailingIcon
                                        variant: "round"
                                        size: 18
                                        color: Theme.tokens.textSecondary
                                    }
                                }
                            ]
                        }
                    }
                }
            }
        }
    }
}
