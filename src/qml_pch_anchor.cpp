// Anchors the precompiled header that every QML module shares.
