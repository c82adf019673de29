import Quorel.Ui.Kit

// The page bar with Back over a tab's content (contacts, the narrow settings list), loaded from
// this file only when such a tab shows.
PageBar {
    onBack: Nav.appBack()
}
