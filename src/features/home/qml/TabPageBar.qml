import Quorel.Kit
import Quorel.Features.Home

// The page bar with Back over a tab's content (contacts, the narrow settings list) or a
// placeholder that fills the window, loaded from this file only when it shows. Back goes back
// along the trail unless its owner says otherwise.
PageBar {
    objectName: "pageBack"

    /// The home screen whose own Back this bar runs; none: Back goes back along the trail.
    property HomeModel view: null

    onBack: view ? view.back() : Nav.appBack()
}
