/*
 * Supplies the do-nothing NowPlaying as the default for a scope.
 */
#include "audio/now_playing.h"

namespace quorel {

const Provider<NowPlaying> nowPlayingProvider{[](Scope&) { return std::make_unique<NowPlaying>(); },
                                              "nowPlaying"};

} // namespace quorel
