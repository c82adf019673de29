import QtQuick

// A person, bot or public room of the server in the result list.
ResultRow {
    id: result

    required property SearchRow entry

    height: implicitHeight
    title: entry.title
    avatarUrl: entry.avatarUrl
    verified: entry.verified
    business: entry.business
    subtitle: entry.subtitle
    subtitleLtr: entry.subtitleLtr
    roomType: entry.roomType
    isBot: entry.isBot
    actionLabel: entry.actionLabel
    actionBusy: entry.actionBusy
    onTapped: result.entry.activated(result.entry.index)
    onActionPressed: result.entry.actionPressed(result.entry.index)
}
