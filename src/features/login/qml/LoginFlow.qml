import QtQuick
import Quorel.Features.Login

// The sign-in screen of /login: one step at a time. It never navigates: a successful sign-in
// changes the session and the router leaves /login. The address and number steps keep what was
// typed while hidden; the code and username steps start afresh each time.
Item {
    id: screen

    readonly property alias flow: flowModel

    objectName: "loginFlow"

    LoginFlowModel {
        id: flowModel
    }

    ServerStep {
        anchors.fill: parent
        visible: flowModel.step === LoginFlowModel.Server
        flow: flowModel
    }
    PhoneStep {
        anchors.fill: parent
        visible: flowModel.step === LoginFlowModel.Phone
        flow: flowModel
    }
    Loader {
        anchors.fill: parent
        active: flowModel.step === LoginFlowModel.Code || flowModel.step === LoginFlowModel.Totp
        sourceComponent: codeStep

        readonly property LoginFlowModel flow: flowModel
    }
    Loader {
        anchors.fill: parent
        active: flowModel.step === LoginFlowModel.Username
        sourceComponent: credentialsStep

        readonly property LoginFlowModel flow: flowModel
    }
    Component {
        id: codeStep

        CodeStep {
            readonly property var slot: parent

            flow: slot.flow
        }
    }
    Component {
        id: credentialsStep

        CredentialsStep {
            readonly property var slot: parent

            flow: slot.flow
        }
    }
}
