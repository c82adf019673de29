import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Home

// A marked stand-in for a screen still to come (the chats list,
// a chat, explore, apps, settings, ...). It names the screen in the user's language and says
// it is coming, so nobody takes it for the real one; it never shows the address, its
// arguments or the application's own keys. With `back`, a page bar with Back leads out of it
// (for a placeholder that fills the window); with `pushed` as well, it is a page of a navigator
// and its Back pops it (or closes the detail pane it is the first page of). With `titleOnly` it
// is the screen's title bar alone (a list column whose detail pane says what is coming).
Rectangle {
    id: placeholder

    /// The screen it stands for: an id of ScreenNames (features/home/screen_names.h).
    property string screen
    /// Shows a page bar with Back.
    property bool back: false
    /// The title bar alone, without the notice.
    property bool titleOnly: false
    /// A page pushed onto a navigator (a settings page still to come): Back pops it.
    property bool pushed: false
    /// The screen's name in the user's language.
    readonly property string title: {
        const name = ScreenNames.of(screen)
        return S.t(name.en, name.fa)
    }

    objectName: "placeholder:" + screen
    color: Theme.tokens.background

    // The page bar, made only when asked for.
    Loader {
        id: bar

        width: parent.width
        active: placeholder.back
        visible: active
        source: placeholder.pushed ? "qrc:/Quorel/Kit/PageBar.qml" : "TabPageBar.qml"
        onLoaded: item.title = Qt.binding(() => placeholder.title)
    }

    TabTitleBar {
        objectName: "placeholderTitleBar"
        visible: placeholder.titleOnly && !placeholder.back
        width: parent.width
        title: placeholder.title
    }

    Column {
        visible: !placeholder.titleOnly
        anchors.centerIn: parent
        anchors.verticalCenterOffset: bar.active ? bar.height / 2 : 0
        width: Math.min(parent.width - 48, 320)
        spacing: 8

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "construction"
            variant: "round"
            size: 40
            color: Theme.tokens.textHint
        }
        Text {
            objectName: "placeholderTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: placeholder.title
            font: Theme.ts(17, 700)
            color: Theme.tokens.textHeading
        }
        Text {
            objectName: "placeholderNotice"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: S.t("Coming soon: this screen is not ready yet",
                      "به‌زودی: این صفحه هنوز آماده نیست")
            font: Theme.ts(12.5)
            color: Theme.tokens.textSecondary
        }
    }
}
