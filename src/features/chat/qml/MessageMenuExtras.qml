import QtQuick

// The pieces of the message menu that the window's navigator makes far from the chat page: the
// quick reactions over the entries. The page's file binds its components to itself, and the
// navigator cannot make those, so they are declared here.
//
//   MessageMenuExtras { id: extras }
//   Nav.showActions(view, entries, { at: point, header: extras.header })
QtObject {
    readonly property Component header: Component {
        QuickReactions {}
    }
}
