pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Pickers
import Quorel.Features.Chat

// Searching the messages of one room on the server. Top to bottom: the side panel's own header
// (with an `onClose` handler) or the page bar; the filter row (query field, the author and day
// chips, the author and date buttons); a thin bar while a search runs; the results, "Nothing
// found", or nothing. A tapped result hands its seq to `open`.
//
//   SearchPanel { room: 7; initial: "#news"; onOpen: seq => jump(seq); onClose: closeSide() }
Rectangle {
    id: panel

    property int room: 0
    property string initial
    readonly property alias model: search
    /// With an `onClose` handler the panel draws its own header with a close button.
    readonly property bool sideLook: Nav.hasHandler(panel, "close()")
    signal open(int seq)
    signal close

    objectName: "searchPanel"
    color: Theme.tokens.background

    function pickAuthor() {
        search.pickAuthor()
    }
    function pickRange() {
        const corner = dates.mapToItem(null, 0, dates.height)
        Nav.showActions(dates, search.rangeMenu(), { at: corner }).then(id => {
            if (id === undefined || !search)
                return
            if (id === "day")
                pickDay()
            else
                search.chooseRange(id)
        })
    }
    function pickDay() {
        Pickers.showDayPicker(dates, { initial: search.pickerStart, last: search.today() }).then(day => {
            if (day !== undefined && day !== null && search)
                search.chooseDay(day)
        })
    }

    SearchPanelModel {
        id: search

        room: panel.room
        initial: panel.initial
        onMembersLoaded: members => {
            Nav.showSheet(panel, Qt.resolvedUrl("AuthorSheet.qml"), {
                properties: { members: members },
                maxWidth: 480
            })
                .then(member => {
                    // Dismissed: nothing changes. "Anyone" answers an empty object.
                    if (member !== undefined && member !== null && search)
                        search.chooseAuthor(member)
                })
        }
    }

    // 1. The side panel's header, or the page bar.
    Item {
        id: sideHeader

        objectName: "searchHeader"
        visible: panel.sideLook
        width: parent.width
        height: visible ? 56 : 0

        Text {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: closeButton.left
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: S.t("Search", "جستجو")
            font: Theme.ts(17, 700)
            color: Theme.tokens.textHeading
        }
        HeaderIcon {
            id: closeButton

            objectName: "searchClose"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            icon: "close"
            onPressed: panel.close()
        }
        // The hairline on the last whole pixel row: half a pixel at a fractional place
        // is not drawn.
        Rectangle {
            y: parent.height - 1
            width: parent.width
            height: 0.5
            color: Theme.tokens.divider
        }
    }
    PageBar {
        id: bar

        anchors.top: sideHeader.bottom
        visible: !panel.sideLook
        width: parent.width
        height: visible ? implicitHeight : 0
        title: S.t("Search", "جستجو")
        close: NavScope.inPanel
    }

    // 2. The filter row.
    Item {
        id: filters

        anchors.top: bar.bottom
        width: parent.width
        height: 56

        Row {
            id: trailing

            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            FilterChip {
                objectName: "searchAuthorChip"
                anchors.verticalCenter: parent.verticalCenter
                visible: search.hasAuthor
                maxWidth: 120
                label: search.authorName
                onRemoved: search.clearAuthor()
            }
            FilterChip {
                objectName: "searchRangeChip"
                anchors.verticalCenter: parent.verticalCenter
                visible: search.hasRange
                maxWidth: 130
                label: search.rangeLabel
                onRemoved: search.clearRange()
            }
            HeaderIcon {
                objectName: "searchFrom"
                anchors.verticalCenter: parent.verticalCenter
                icon: "person_outline"
                tooltip: S.t("From", "فرستنده")
                onPressed: panel.pickAuthor()
            }
            HeaderIcon {
                id: dates

                objectName: "searchDates"
                anchors.verticalCenter: parent.verticalCenter
                icon: "calendar_today"
                tooltip: S.t("Date filter", "فیلتر تاریخ")
                onPressed: panel.pickRange()
            }
        }
        KitTextField {
            id: field

            objectName: "searchField"
            anchors.left: parent.left
            anchors.right: trailing.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 16
            rightPadding: 8
            placeholderText: S.t("Search in messages", "جستجو در پیام‌ها")
            background: null
            onTextEdited: search.typed(field.text)
            Component.onCompleted: field.text = panel.initial

            // The field takes the focus once the panel is on screen.
            Timer {
                interval: 0
                running: true
                onTriggered: field.forceActiveFocus()
            }
        }
        // The hairline on the last whole pixel row: half a pixel at a fractional place
        // is not drawn.
        Rectangle {
            y: parent.height - 1
            width: parent.width
            height: 0.5
            color: Theme.tokens.divider
        }
    }

    // 4. The result area; the results stay under the bar until a reply replaces them.
    Item {
        id: area

        anchors.top: filters.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        EmptyState {
            objectName: "searchNothing"
            anchors.fill: parent
            visible: search.nothingFound
            message: S.t("Nothing found", "چیزی پیدا نشد")
        }
        ListView {
            objectName: "searchResults"
            anchors.fill: parent
            clip: true
            visible: !search.blank && !search.nothingFound
            model: search.results

            delegate: Column {
                id: result

                required property int index
                required property var seq
                required property string author
                required property string body
                required property string time
                required property var attachments

                width: ListView.view.width

                ServerMessageTile {
                    objectName: "searchResult"
                    width: result.width
                    author: result.author
                    body: result.body
                    time: result.time
                    attachments: result.attachments
                    tappable: true
                    onTapped: panel.open(result.seq)
                }
                Rectangle {
                    width: parent.width
                    height: 0.5
                    color: Theme.tokens.divider
                }
            }
        }
    }

    // 3. A search under way: a thin running bar over the top of the result area.
    Item {
        id: progress

        objectName: "searchProgress"
        anchors.top: filters.bottom
        width: parent.width
        height: 2
        clip: true
        visible: search.busy

        Rectangle {
            anchors.fill: parent
            color: Theme.tokens.accent
            opacity: 0.2
        }
        Rectangle {
            id: runner

            width: parent.width * 0.35
            height: parent.height
            color: Theme.tokens.accent

            NumberAnimation on x {
                running: progress.visible
                loops: Animation.Infinite
                from: -runner.width
                to: progress.width
                duration: 1100
                easing.type: Easing.InOutQuad
            }
        }
    }
}
