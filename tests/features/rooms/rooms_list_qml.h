#pragma once

namespace quorel::test {

/// The chats list as the window's first page, in the window's language and width.
inline constexpr char kRoomsListOnNavigator[] =
    "import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n"
    "import Quorel.Features.Rooms\n"
    "Rectangle { color: Theme.tokens.background\n"
    "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n"
    "  Binding { target: Nav; property: \"windowWidth\"; value: width }\n"
    "  NavigatorHost { anchors.fill: parent\n"
    "    initialPage: Component { RoomsList { objectName: \"roomsList\" } } }\n"
    "}";

} // namespace quorel::test
