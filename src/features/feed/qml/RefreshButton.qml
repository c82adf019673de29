import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Feed

// The page bar's refresh button: every list listening to `refresh` goes to its top and loads
// again.
//
//   RefreshButton { refresh: pageRefresh }
HeaderIcon {
    id: button

    property ListRefresh refresh: null

    objectName: "posts-refresh"
    icon: "refresh"
    tooltip: S.t("Refresh", "تازه‌سازی")
    onPressed: if (button.refresh) button.refresh.refresh()
}
