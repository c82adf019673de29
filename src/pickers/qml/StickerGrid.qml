import QtQuick

// The sticker panel's grid: its cells report the sticker picked.
GridView {
    signal picked(string url, string mime, string emoji)
}
