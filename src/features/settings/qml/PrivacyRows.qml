pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// The "Privacy" section of the security page: who sees the number and the last activity, who
// may write, call or add the user and see their stories, each with what it is set to, and
// "Blocked users". A row pushes its page; when the page closes the values are read again.
ListSection {
    id: section

    objectName: "privacyRows"
    header: S.t("Privacy", "حریم خصوصی")

    PrivacyRowsModel {
        id: vm
    }

    Repeater {
        model: vm.rows

        delegate: ListItem {
            id: row

            required property var model

            objectName: "privacy-" + model.key
            title: model.title
            icon: model.icon
            chevron: true
            onTapped: Nav.push(row, model.file, { properties: model.properties }).then(() => vm.pageClosed())

            trailing: [
                Text {
                    objectName: "privacyValue"
                    visible: text !== ""
                    text: row.model.value
                    textFormat: Text.PlainText
                    font: Theme.ts(14)
                    color: Theme.tokens.textSecondary
                }
            ]
        }
    }
}
