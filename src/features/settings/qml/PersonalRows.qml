pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// Stands in for the personal-detail rows until they land: the birth date (typed as
// YYYY-MM-DD) and the gender (Female, Male, tapped again: none), each change handed to the
// page's model. Off until the details came.
Column {
    id: rows

    property ProfilePageModel model

    width: parent ? parent.width : implicitWidth

    ListItem {
        objectName: "personal-birthdate"
        width: parent.width
        title: S.t("Birth date", "تاریخ تولد")
        subtitle: rows.model.birthDate !== "" ? rows.model.birthDate : S.t("Optional", "اختیاری")
        icon: "cake"
        disabled: !rows.model.personalLoaded
        opacity: disabled ? 0.5 : 1
        onTapped: Nav.promptText(rows, S.t("Birth date", "تاریخ تولد"), {
            hint: "YYYY-MM-DD",
            initial: rows.model.birthDate,
            leftToRight: true,
            submitOnEnter: true
        }).then(text => {
            if (text !== undefined)
                rows.model.setPersonalText("birth_date", text.trim());
        })
    }
    ListItem {
        objectName: "personal-gender"
        width: parent.width
        title: S.t("Gender", "جنسیت")
        subtitle: rows.model.gender === "" ? S.t("Optional", "اختیاری") : ""
        icon: "person"
        disabled: !rows.model.personalLoaded
        opacity: disabled ? 0.5 : 1

        trailing: [
            Row {
                spacing: 6

                Repeater {
                    model: [{ value: "female", en: "Female", fa: "خانم" }, { value: "male", en: "Male", fa: "آقا" }]

                    Rectangle {
                        id: chip

                        required property var modelData
                        readonly property bool chosen: rows.model.gender === modelData.value

                        objectName: "personal-" + modelData.value
                        width: chipText.implicitWidth + 24
                        height: 30
                        radius: 15
                        color: chosen ? Theme.tokens.accent : "transparent"
                        border.width: chosen ? 0 : 1
                        border.color: Theme.tokens.separator

                        Text {
                            id: chipText

                            anchors.centerIn: parent
                            text: S.t(chip.modelData.en, chip.modelData.fa)
                            textFormat: Text.PlainText
                            font: Theme.ts(13, 500)
                            color: chip.chosen ? "white" : Theme.tokens.text
                        }
                        MouseArea {
                            anchors.fill: parent
                            enabled: rows.model.personalLoaded
                            onClicked: rows.model.setPersonalText("gender", chip.chosen ? "" : chip.modelData.value)
                        }
                    }
                }
            }
        ]
    }
}
