pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Explore

// "All communities": the communities of a topic; another topic changes the address, the page
// stays and its list loads for the new topic.
//
//   BrowseCommunities { section: vm }
Rectangle {
    id: page

    property ExploreSectionModel section: null

    objectName: "browse-communities"
    color: Theme.tokens.background

    PageBar {
        id: bar

        width: parent.width
        title: S.t("All communities", "همه‌ی انجمن‌ها")
        onBack: page.section.pageBack()
    }
    TopicRoomsView {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        topic: page.section ? page.section.topic : ""
        onPicked: key => page.section.pickBrowseTopic(key)
    }
}
