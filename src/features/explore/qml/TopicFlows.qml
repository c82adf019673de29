pragma Singleton

import QtQuick
import Quorel.Kit
import Quorel.Features.Explore

// The topic flows from anywhere in a window, each answering through `.then`:
//
//   TopicFlows.pickTopic(row, current)   // a key, "" for "No topic", undefined when dismissed
//   TopicFlows.newCommunity(row)         // the community creation page; when it closes
//   TopicFlows.chooseInterests(row)      // the interests dialog, saved; when both are over
QtObject {
    function pickTopic(context: Item, current: string): NavReply {
        return Nav.showActions(context, Topics.pickOptions(current));
    }
    // The creation page of New chat over the whole window, as its own createRoom opens it.
    function newCommunity(context: Item): NavReply {
        return Nav.pushPanel(context, "qrc:/Quorel/Features/Newchat/CreateRoomPage.qml",
                             { height: 680, overApp: true, properties: { type: "community" } });
    }
    // The dialog starts from the interests as they are now (empty while they load); the keys
    // it answers replace them.
    function chooseInterests(context: Item): NavReply {
        const reply = Nav.showDialog(context, Qt.resolvedUrl("InterestsDialog.qml"),
                                     { properties: { initial: Topics.interests } });
        // The caller keeps `then` for itself.
        reply.done.connect(keys => {
            if (keys !== undefined && keys !== null)
                Topics.save(keys);
        });
        return reply;
    }
}
