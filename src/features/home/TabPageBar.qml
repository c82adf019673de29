import Quorel.Ui.Kit

// The page bar with Back over a tab's content (contacts, the narrow settings list) or a
// placeholder that fills the window, loaded from this file only when it shows. Back goes back
// along the trail unless its owner says otherwise.
PageBar {
    objectName: "pageBack"

    /// What Back does.
    property var backAction: () => Nav.appBack()

    onBack: backAction()
}
