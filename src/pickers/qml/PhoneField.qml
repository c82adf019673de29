import QtQuick
import Quorel.Ui
import Quorel.Pickers
import Quorel.Kit

// The mobile number input: the country button (flag and dialling code) and the national
// number, always left to right. It takes Latin, Persian and Arabic-Indic digits, keeps Latin
// ones, and reports the complete international number, or "" while it is incomplete.
//
//   PhoneField {
//       countries: signIn.countries          // [{code, dial, name, digits}], the first chosen
//       onReported: value => signIn.phone = value
//       onSubmitted: signIn.requestCode()
//   }
Rectangle {
    id: field

    property alias countries: phone.countries
    property bool autofocus: false
    readonly property alias value: phone.value

    signal reported(string value)
    signal submitted

    implicitWidth: 320
    implicitHeight: Math.max(countryButton.implicitHeight, number.implicitHeight + 32)
    radius: 14
    // The input fill of the kit's fields: on the neutral fill the hint would be too faint.
    color: Theme.theme.inputFill
    border.width: 1
    border.color: Theme.tokens.separator
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    PhoneFieldModel {
        id: phone

        onReported: value => field.reported(value)
    }

    function pickCountry() {
        Nav.showSheet(field, Qt.resolvedUrl("CountrySheet.qml"), {
            properties: { countries: phone.countries, chosen: phone.countryIndex }
        }).then(index => {
            if (index !== undefined && index !== null)
                phone.chooseCountry(index);
            // Typing and Enter go on in the number once the sheet is gone.
            number.forceActiveFocus();
        });
    }

    Row {
        anchors.fill: parent

        Item {
            id: countryButton

            objectName: "country-button"
            implicitWidth: countryRow.implicitWidth + 28
            implicitHeight: countryRow.implicitHeight + 28
            width: implicitWidth
            height: parent.height
            Accessible.role: Accessible.Button
            Accessible.name: S.t("Country", "کشور")
            Accessible.onPressAction: field.pickCountry()

            Rectangle {
                anchors.fill: parent
                anchors.margins: 1
                radius: field.radius - 1
                color: Theme.tokens.hover
                visible: countryArea.pressed || countryArea.containsMouse

                // Only the left corners are round.
                Rectangle {
                    anchors.right: parent.right
                    width: parent.radius
                    height: parent.height
                    color: parent.color
                }
            }

            Row {
                id: countryRow

                anchors.centerIn: parent
                spacing: 0

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: phone.flag
                    textFormat: Text.PlainText
                    font.family: "Noto Color Emoji"
                    font.pixelSize: 22
                }

                Item {
                    width: 8
                    height: 1
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "+" + phone.dial
                    textFormat: Text.PlainText
                    font: Theme.ts(17, 500)
                    color: Theme.tokens.textHeading
                }

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "expand_more"
                    size: 18
                    color: Theme.tokens.textSecondary
                }
            }

            MouseArea {
                id: countryArea

                anchors.fill: parent
                hoverEnabled: true
                onClicked: field.pickCountry()
            }
        }

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 28
            color: Theme.tokens.separator
        }

        Item {
            width: parent.width - countryButton.width - 1
            height: parent.height

            TextInput {
                id: number

                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                anchors.topMargin: 16
                anchors.bottomMargin: 16
                verticalAlignment: TextInput.AlignVCenter
                horizontalAlignment: TextInput.AlignLeft
                font.family: Theme.ts(18, 500).family
                font.pointSize: Theme.ts(18, 500).pointSize
                font.letterSpacing: 1
                color: Theme.tokens.textHeading
                inputMethodHints: Qt.ImhDialableCharactersOnly
                selectByMouse: true
                clip: true
                focus: field.autofocus
                Accessible.name: hint.text
                onTextEdited: {
                    const at = cursorPosition;
                    const before = text.length;
                    const kept = phone.edit(text);
                    if (kept !== text) {
                        text = kept;
                        cursorPosition = Math.max(0, Math.min(kept.length, at - (before - kept.length)));
                    }
                }
                onAccepted: field.submitted()

                Text {
                    id: hint

                    anchors.fill: parent
                    visible: number.text.length === 0
                    text: "912 345 6789"
                    textFormat: Text.PlainText
                    font: Theme.ts(18)
                    color: Theme.tokens.textHint
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
