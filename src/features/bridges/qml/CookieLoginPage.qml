import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Bridges

// A bridge's web sign-in: the network's own sign-in page in a web view of its own profile (one
// per account and network) under the page bar. The model watches the page and closes this one
// with the values the login step asks for once it has every required one; Back closes it with
// nothing. A step without a sign-in address says it cannot open.
//
//   Nav.push(row, Qt.resolvedUrl("CookieLoginPage.qml"), { properties: { title: name,
//            network: "instagram", part: step.cookies, fields: step.fields } })
Rectangle {
    id: page

    property string title
    property string network
    property var part: ({})
    property var fields: []
    readonly property CookieLoginModel model: loginModel

    objectName: "cookieLoginPage"
    color: Theme.tokens.background

    CookieLoginModel {
        id: loginModel

        network: page.network
        part: page.part
        fields: page.fields
        onFinished: values => Nav.close(page, values)
    }

    PageBar {
        id: bar

        width: parent.width
        title: page.title
        onBack: {
            loginModel.leave();
            Nav.close(page);
        }
    }

    // The web view is made with its profile already set, then loads the sign-in address.
    Loader {
        id: web

        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: loginModel.canOpen
        Component.onCompleted: {
            if (loginModel.canOpen)
                web.setSource("SignInWebView.qml", {
                    model: loginModel,
                    profile: loginModel.profile()
                });
        }
        onLoaded: (web.item as SignInWebView).start(loginModel.url)
    }

    EmptyState {
        objectName: "cookieLoginCannotOpen"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !loginModel.canOpen
        icon: "link_off"
        message: S.t("This sign-in page cannot be opened.", "این صفحهٔ ورود باز نمی‌شود.")
    }
}
