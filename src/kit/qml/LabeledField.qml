import QtQuick
import Quorel.Ui

// A caption over a field, both at the start edge.
//
//   LabeledField { label: S.t("Name", "نام"); TextField { ... } }
Column {
    id: labeled

    property string label
    /// Present the caption and the field as one node to assistive technology.
    property bool merge: false
    default property alias child: holder.data

    spacing: 6
    Accessible.role: merge ? Accessible.EditableText : Accessible.Grouping
    Accessible.name: label

    Text {
        width: parent.width
        text: labeled.label
        textFormat: Text.PlainText
        font: Theme.ts(14, 500)
        color: Theme.tokens.textHeading
        horizontalAlignment: Text.AlignLeft
        Accessible.ignored: labeled.merge
    }
    Item {
        id: holder

        width: parent.width
        height: childrenRect.height
        implicitHeight: childrenRect.height
    }
}
