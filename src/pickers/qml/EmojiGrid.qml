import QtQuick

// The emoji picker's grid: its cells report through these signals.
GridView {
    signal chosen(string emoji)
    signal tonesAsked(Item cell, string emoji, var tones)
}
