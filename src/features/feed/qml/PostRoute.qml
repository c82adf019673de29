import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Feed

// A post's address: the post a card handed over shows at once, another is loaded first (a
// spinner, signed out as well; "Nothing to see here yet" when it cannot be had), then its page.
//
//   PostRoute { roomId: 12; seq: 340; onBack: Nav.appBack() }
Rectangle {
    id: route

    property int roomId: 0
    property int seq: 0
    /// The page bar's Back.
    signal back

    objectName: "postRoute"
    color: Theme.tokens.background

    PostRouteModel {
        id: routeModel

        roomId: route.roomId
        seq: route.seq
    }
    PageBar {
        id: bar

        visible: !routeModel.hasPost
        width: parent.width
        title: ""
        onBack: route.back()
    }
    BusyIndicator {
        objectName: "post-route-spinner"
        anchors.centerIn: parent
        visible: !routeModel.hasPost && !routeModel.failed
        running: visible
    }
    Text {
        objectName: "post-route-failed"
        visible: routeModel.failed
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: S.t("Nothing to see here yet", "هنوز چیزی برای دیدن نیست")
        textFormat: Text.PlainText
        color: Theme.tokens.textSecondary
        font: Theme.ts(15)
    }
    Loader {
        anchors.fill: parent
        active: routeModel.hasPost
        sourceComponent: Component {
            // qmllint disable unqualified
            PostPage {
                post: routeModel.post
                onBack: route.back()
            }
            // qmllint enable unqualified
        }
    }
}
