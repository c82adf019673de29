import Quorel.Audio

// The home screen's now-playing bar. The layouts load it from this file only while something
// plays, so the player's controls are not made (nor compiled) before then.
NowPlayingBar {
    objectName: "nowPlaying"
    canOpen: true
}
