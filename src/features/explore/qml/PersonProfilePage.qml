import QtQuick
import QtQuick.Controls.Basic
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Feed
import Quorel.Features.Explore

// A person's public profile: the header, the highlights' stand-in and, with a personal channel,
// its posts in tabs; a bot's id shows the user info page instead. Keyed by the person
// ("profile-<id>", the own tab "my-profile-<id>").
//
//   PersonProfilePage { userId: 46; tab: "media" }
//   PersonProfilePage { userId: me; ownTab: true }
Rectangle {
    id: page

    property real userId: 0
    property bool ownTab: false
    property bool review: false
    property bool apply: false
    property string tab
    readonly property alias model: person
    /// Back of its own: not in the wide layout's detail pane, not the own tab.
    readonly property bool ownBack: !page.ownTab && !NavScope.inDetailPane

    function editNote() {
        Nav.promptText(page, S.t("Note", "یادداشت"), {
            hint: S.t("Only you can see this note", "فقط شما این یادداشت را می\u200cبینید"),
            maxLines: 5,
            initial: person.note
        }).then(text => { if (text !== undefined && person) person.saveNote(text) })
    }
    function openMenu(at) {
        Nav.showActions(page, person.menu, { at: at }).then(id => {
            if (!person)
                return
            if (id === "copyLink")
                person.copyLink()
            else if (id === "share")
                person.share()
            else if (id === "note")
                page.editNote()
        })
    }

    objectName: "personProfilePage"
    color: Theme.tokens.background

    PersonProfileModel {
        id: person

        userId: page.userId
        ownTab: page.ownTab
        review: page.review
        apply: page.apply
        tab: page.tab
    }
    ListRefresh {
        id: pageRefresh
    }

    // A bot: its info page, as soon as the map says so.
    Loader {
        anchors.fill: parent
        active: person.bot
        source: active ? "qrc:/Quorel/Features/RoomInfo/UserInfoPage.qml" : ""
        onLoaded: item.userId = Qt.binding(() => page.userId)
    }

    ReadableWidth {
        anchors.fill: parent
        visible: !person.bot

        Item {
            anchors.fill: parent

            Component {
                id: barActions

                Row {
                    HeaderIcon {
                        objectName: "profile-settings"
                        visible: person.mine // qmllint disable unqualified
                        icon: "menu"
                        tooltip: S.t("Settings", "تنظیمات")
                        onPressed: Nav.appGo("/settings")
                    }
                    RefreshButton {
                        refresh: pageRefresh // qmllint disable unqualified
                    }
                    HeaderIcon {
                        id: more

                        objectName: "person-menu"
                        icon: "more_vert"
                        tooltip: S.t("More", "بیشتر")
                        onPressed: page.openMenu(more.mapToItem(null, more.width / 2, more.height)) // qmllint disable unqualified
                    }
                }
            }
            PageBar {
                id: backBar

                visible: page.ownBack
                width: parent.width
                title: person.waiting ? "" : person.title
                // A page pushed on a navigator pops; otherwise one address back.
                onBack: if (!Nav.pop(page)) person.back()
                actions: [
                    Loader {
                        active: !person.waiting
                        sourceComponent: barActions
                    }
                ]
            }
            PageBar {
                id: plainBar

                visible: !page.ownBack
                width: parent.width
                title: person.waiting ? "" : person.title
                actions: [
                    Loader {
                        active: !person.waiting
                        sourceComponent: barActions
                    }
                ]
            }
            Item {
                id: body

                anchors.top: page.ownBack ? backBar.bottom : plainBar.bottom
                anchors.bottom: parent.bottom
                width: parent.width

                BusyIndicator {
                    objectName: "profileWaiting"
                    anchors.centerIn: parent
                    visible: person.waiting
                    running: visible
                }
                Component {
                    id: headerView

                    ProfileHeader {
                        width: parent ? parent.width : 0
                        person: page.model // qmllint disable unqualified
                        onEditNote: page.editNote() // qmllint disable unqualified
                    }
                }
                // With a personal channel: its posts in tabs under the header.
                Loader {
                    anchors.fill: parent
                    active: !person.waiting && person.roomId !== 0
                    sourceComponent: RoomPostsScroll {
                        objectName: "profile-" + person.roomId // qmllint disable unqualified
                        roomId: person.roomId // qmllint disable unqualified
                        showReplies: true
                        initialTab: page.tab // qmllint disable unqualified
                        header: headerView // qmllint disable unqualified
                        refresh: pageRefresh // qmllint disable unqualified
                        onPull: person.reload() // qmllint disable unqualified
                    }
                }
                // Without one: the header and, once something came, "Nothing to see here yet".
                Flickable {
                    id: plain

                    anchors.fill: parent
                    visible: !person.waiting && person.roomId === 0
                    contentHeight: Math.max(height + 1, plainColumn.height)
                    boundsBehavior: Flickable.DragOverBounds
                    clip: true
                    onDragEnded: if (contentY < -64) person.reload()

                    Column {
                        id: plainColumn

                        width: plain.width

                        Loader {
                            width: parent.width
                            active: plain.visible
                            sourceComponent: headerView
                        }
                        Text {
                            objectName: "profileNothingYet"
                            visible: person.nothingYet
                            width: parent.width
                            padding: 40
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: S.t("Nothing to see here yet", "هنوز چیزی برای دیدن نیست")
                            textFormat: Text.PlainText
                            color: Theme.tokens.textSecondary
                            font: Theme.ts(14.5)
                        }
                    }
                }
            }
        }
    }
}
