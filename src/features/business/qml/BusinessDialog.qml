import QtQuick
import Quorel.Ui

// The dialog form of a business sheet on wide windows: at most 420 wide, corners of 20, on the
// sheet background, its content scrolling when taller than the window allows. The content is
// built inside with `contentProperties` and closes the dialog with Nav.close as it would a
// sheet.
//
//   (Business.businessSheet opens it; narrow windows get a bottom sheet of the content instead.)
Rectangle {
    id: dialog

    property var content
    property var contentProperties: ({})
    readonly property Item contentItem: loader.item as Item

    implicitWidth: 420
    implicitHeight: loader.implicitHeight
    radius: 20
    color: Theme.theme.sheetBackground
    clip: true
    Accessible.role: Accessible.Dialog

    Flickable {
        anchors.fill: parent
        contentHeight: loader.height
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        Loader {
            id: loader

            width: parent.width
            // The content's own height: a Loader's implicit height follows its item's.
            height: implicitHeight
            // A Component gets its properties once made; a file is made with them.
            onLoaded: {
                if (!sourceComponent)
                    return;
                for (const name in dialog.contentProperties)
                    item[name] = dialog.contentProperties[name];
            }
        }
    }

    Component.onCompleted: {
        if (content && typeof content.createObject === "function")
            loader.sourceComponent = content;
        else
            loader.setSource(content, contentProperties);
    }
}
