import QtQuick
import Quorel.Ui

// The sign-in screen of /login: one step at a time. It never navigates: a successful sign-in
// changes the session and the router leaves /login. The address and number steps keep what was
// typed while hidden; the code and username steps start afresh each time.
Item {
    id: screen

    readonly property alias flow: model

    LoginFlowModel {
        id: model
    }

    ServerStep {
        anchors.fill: parent
        visible: model.step === LoginFlowModel.Server
        flow: model
    }
    PhoneStep {
        anchors.fill: parent
        visible: model.step === LoginFlowModel.Phone
        flow: model
    }
    Loader {
        anchors.fill: parent
        active: model.step === LoginFlowModel.Code || model.step === LoginFlowModel.Totp
        sourceComponent: CodeStep {
            flow: model
        }
    }
    Loader {
        anchors.fill: parent
        active: model.step === LoginFlowModel.Username
        sourceComponent: CredentialsStep {
            flow: model
        }
    }
}
