import QtQuick

// The sticker panel's grid: its cells report the sticker picked.
GridView {
    signal picked(double id, string url, string mime, string emoji)
}
