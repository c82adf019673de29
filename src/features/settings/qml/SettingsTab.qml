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
        onOpenPanel: (file, properties) => Nav.pushPanel(tab, file, { properties: properties })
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

        objectName: "settingsTitleBar"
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
            // The sections as the kit's ListSection draws them, their rows drawn one item each.
            Repeater {
                model: list.sections

                Column {
                    id: section

                    required property string sectionId
                    required property string caption
                    required property var entries
                    required property int size

                    objectName: "section-" + sectionId
                    x: 14
                    width: parent.width - 28
                    bottomPadding: 16

                    ListHeader {
                        visible: section.caption !== ""
                        width: parent.width
                        title: section.caption
                    }
                    Item {
                        width: parent.width
                        height: rows.height

                        // One soft shadow under the card in a light theme.
                        Rectangle {
                            visible: !Theme.dark
                            anchors.fill: card
                            anchors.margins: -1
                            anchors.topMargin: 1
                            anchors.bottomMargin: -3
                            radius: card.radius + 1
                            color: Qt.rgba(0, 0, 0, 0.04)
                        }
                        Rectangle {
                            id: card

                            anchors.fill: parent
                            radius: 16
                            color: Theme.dark ? Qt.tint(Theme.tokens.background, Qt.rgba(1, 1, 1, 0.06))
                                              : Theme.tokens.background
                        }
                        Column {
                            id: rows

                            width: parent.width

                            Repeater {
                                model: section.entries

                                SettingsRow {
                                    required property var modelData
                                    required property int index

                                    objectName: "settings-" + modelData.id
                                    width: rows.width
                                    title: modelData.title
                                    subtitle: modelData.subtitle
                                    icon: modelData.icon
                                    chevron: modelData.chevron
                                    trailingIcon: modelData.trailingIcon
                                    danger: modelData.danger
                                    selected: modelData.opensPage && modelData.id === list.selectedKey
                                    first: index === 0
                                    last: index === section.size - 1
                                    Accessible.role: Accessible.Button
                                    Accessible.name: title
                                    Accessible.onPressAction: tapped()
                                    onTapped: list.tap(modelData.id)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
