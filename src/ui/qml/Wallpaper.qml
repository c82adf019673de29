import Quorel.Ui

// The chat background for the user's wallpaper choice ("none", "aurora", "ocean", "mint",
// "dusk", "graphite"): a diagonal gradient, or the set's background for any other name.
//
//   Wallpaper { anchors.fill: parent; name: preferences.wallpaper }
DiagonalGradient {
    property string name: "none"

    colors: Surfaces.wallpaper(name, Theme.tokens)
}
