// The media page's side of the bridge: the rooms of the application's calls, made with the call
// library, steered through the web channel's "quorelMedia" object and reported back to it as
// one JSON text per message:
//
//   {"t": "ready", "library": "<version>" | ""}
//   {"t": "reply", "request": n, "ok": true, "canPlay": bool}
//   {"t": "reply", "request": n, "ok": false, "error": {"kind", "class", "reason"}}
//   {"t": "snapshot", "room": n, "local": person | null, "remote": [person...], "canPlay": bool}
//   {"t": "event", "room": n, "event": "disconnected", "reason": "<name>"}
//   {"t": "event", "room": n, "event": "playback", "playing": bool}
//   {"t": "event", "room": n, "event": "participantConnected"}
//
// The page also draws a room's tiles where the application places its view (showTiles: one
// layout {"columns", "rtl", "tiles": [{identity, name, initial, local, speaking, level, muted,
// video}]} at a time, the latest winning; an empty list clears the grid).
//
// A person is {"identity", "name", "speaking", "level", "tracks": [{"sid", "kind", "source",
// "muted", "subscribed"}]}. An error names its kind ("signal" before the signalling connection
// was up, "media" after it, "other" for anything but the library's connection errors), the
// error's class and its reason, never its message (it may carry the address with the token).
(function () {
  'use strict';

  const key = location.hash.slice(1);
  const origin = location.origin;
  const lib = typeof LivekitClient === 'object' ? LivekitClient : null;
  if (lib)
    lib.setLogLevel('silent');

  let bridge = null;
  // The application's rooms by their id: {room, connected, signalled, queued}.
  const rooms = new Map();
  // How rooms are made: with the library's default room options.
  let makeRoom = () => new lib.Room();

  // Everything the room announces that changes what a snapshot holds.
  const changes = lib ? [
    lib.RoomEvent.ParticipantConnected, lib.RoomEvent.ParticipantDisconnected,
    lib.RoomEvent.TrackPublished, lib.RoomEvent.TrackUnpublished,
    lib.RoomEvent.TrackSubscribed, lib.RoomEvent.TrackUnsubscribed,
    lib.RoomEvent.TrackMuted, lib.RoomEvent.TrackUnmuted,
    lib.RoomEvent.LocalTrackPublished, lib.RoomEvent.LocalTrackUnpublished,
    lib.RoomEvent.ActiveSpeakersChanged, lib.RoomEvent.ParticipantNameChanged,
    lib.RoomEvent.ConnectionStateChanged, lib.RoomEvent.AudioPlaybackStatusChanged,
  ] : [];

  function post(message) {
    if (bridge)
      bridge.post(origin, key, message);
  }

  function failure(error, signalled) {
    const connection = lib && error instanceof lib.ConnectionError;
    const cancelled = connection && error.reason === lib.ConnectionErrorReason.Cancelled;
    return {
      kind: connection && !cancelled ? (signalled ? 'media' : 'signal') : 'other',
      class: (error && error.name) ? String(error.name) : 'Error',
      reason: (error && typeof error.reasonName === 'string') ? error.reasonName : '',
    };
  }

  function reply(request, outcome) {
    post(Object.assign({t: 'reply', request}, outcome));
  }

  function person(p) {
    const tracks = [];
    for (const pub of p.trackPublications.values()) {
      tracks.push({
        sid: String(pub.trackSid || ''),
        kind: String(pub.kind || ''),
        source: String(pub.source || ''),
        muted: !!pub.isMuted,
        subscribed: !!pub.track,
      });
    }
    return {
      identity: String(p.identity || ''),
      name: String(p.name || ''),
      speaking: !!p.isSpeaking,
      level: Number(p.audioLevel) || 0,
      tracks,
    };
  }

  function snapshot(id) {
    const entry = rooms.get(id);
    if (!entry)
      return;
    entry.queued = false;
    const room = entry.room;
    const remote = [];
    for (const p of room.remoteParticipants.values())
      remote.push(person(p));
    post({
      t: 'snapshot',
      room: id,
      local: entry.connected && room.localParticipant ? person(room.localParticipant) : null,
      remote,
      canPlay: !!room.canPlaybackAudio,
    });
  }

  // Changes that come together (in one task of the page) go out as one snapshot, as soon as
  // that task is done.
  function changed(id) {
    const entry = rooms.get(id);
    if (!entry || entry.queued)
      return;
    entry.queued = true;
    queueMicrotask(() => snapshot(id));
  }

  // Remote sound plays through elements of the page; video is drawn elsewhere.
  function subscribed(track) {
    if (track && track.kind === 'audio')
      document.body.appendChild(track.attach());
  }

  function unsubscribed(track) {
    if (track && track.kind === 'audio')
      track.detach().forEach(element => element.remove());
  }

  function listen(id, entry) {
    const room = entry.room;
    for (const name of changes)
      room.on(name, () => changed(id));
    room.on(lib.RoomEvent.SignalConnected, () => { entry.signalled = true; });
    room.on(lib.RoomEvent.TrackSubscribed, subscribed);
    room.on(lib.RoomEvent.TrackUnsubscribed, unsubscribed);
    room.on(lib.RoomEvent.Disconnected, reason => {
      entry.connected = false;
      const name = lib.DisconnectReason[reason];
      post({t: 'event', room: id, event: 'disconnected',
            reason: typeof name === 'string' ? name : String(reason === undefined ? '' : reason)});
    });
    room.on(lib.RoomEvent.AudioPlaybackStatusChanged, playing => {
      post({t: 'event', room: id, event: 'playback', playing: !!playing});
    });
    room.on(lib.RoomEvent.ParticipantConnected, () => {
      post({t: 'event', room: id, event: 'participantConnected'});
    });
  }

  async function connectRoom(id, request, url, token) {
    if (!lib) {
      reply(request, {ok: false, error: {kind: 'other', class: 'NoLibrary', reason: ''}});
      return;
    }
    let entry = rooms.get(id);
    if (!entry) {
      let room;
      try {
        room = makeRoom();
      } catch (e) {
        reply(request, {ok: false, error: failure(e, false)});
        return;
      }
      entry = {room, connected: false, signalled: false, queued: false};
      rooms.set(id, entry);
      listen(id, entry);
    }
    try {
      await entry.room.connect(url, token);
      entry.connected = true;
      reply(request, {ok: true, canPlay: !!entry.room.canPlaybackAudio});
      changed(id);
    } catch (e) {
      reply(request, {ok: false, error: failure(e, entry.signalled)});
    }
  }

  async function act(id, request, work) {
    const entry = rooms.get(id);
    if (!entry) {
      reply(request, {ok: false, error: {kind: 'other', class: 'NoRoom', reason: ''}});
      return;
    }
    try {
      await work(entry.room);
      reply(request, {ok: true, canPlay: !!entry.room.canPlaybackAudio});
    } catch (e) {
      reply(request, {ok: false, error: failure(e, true)});
    }
    changed(id);
  }

  // Screen sharing as a desktop without a source picker: the library asks the engine for the
  // screen (granted to this page's origin only), at most 1920 x 1080 and 15 frames a second,
  // sent at most at 2.5 Mbit/s, never with the screen's sound.
  const screenCapture = {audio: false, resolution: {width: 1920, height: 1080, frameRate: 15}};
  const screenPublish = {screenShareEncoding: {maxBitrate: 2500000, maxFramerate: 15}};

  // ---- the tiles ----

  const green = '74, 222, 128';
  // The drawn tiles by identity: {element, video, avatar, initial, mark, name, sid}.
  const tiles = new Map();
  let grid = null;
  let drawnRoom = 0;

  function gridElement() {
    if (!grid) {
      grid = document.createElement('div');
      grid.id = 'grid';
      grid.style.cssText = 'position:absolute;left:0;top:0;right:0;bottom:0;overflow-y:auto;' +
          'box-sizing:border-box;padding:8px;display:grid;gap:8px;align-content:start;';
      document.body.appendChild(grid);
    }
    return grid;
  }

  function mutedMark() {
    const ns = 'http://www.w3.org/2000/svg';
    const svg = document.createElementNS(ns, 'svg');
    svg.setAttribute('viewBox', '0 0 24 24');
    svg.setAttribute('width', '14');
    svg.setAttribute('height', '14');
    svg.style.cssText = 'flex:none;margin-inline-end:4px;';
    for (const d of ['M12 14a3 3 0 0 0 3-3V5a3 3 0 0 0-6 0v6a3 3 0 0 0 3 3z',
                     'M19 11a7 7 0 0 1-14 0M12 18v3', 'M4 4l16 16']) {
      const path = document.createElementNS(ns, 'path');
      path.setAttribute('d', d);
      path.setAttribute('fill', 'none');
      path.setAttribute('stroke', 'white');
      path.setAttribute('stroke-width', '2');
      path.setAttribute('stroke-linecap', 'round');
      svg.appendChild(path);
    }
    return svg;
  }

  function makeTile() {
    const element = document.createElement('div');
    element.className = 'tile';
    // 1.6 times as wide as high: the height follows the width through the padding.
    element.style.cssText = 'position:relative;height:0;padding-bottom:62.5%;' +
        'box-sizing:border-box;border-radius:12px;border:2.5px solid transparent;' +
        'transition:border-color 160ms,box-shadow 160ms;';
    const inner = document.createElement('div');
    inner.style.cssText = 'position:absolute;left:0;top:0;right:0;bottom:0;' +
        'border-radius:10px;background:#232832;overflow:hidden;display:flex;' +
        'align-items:center;justify-content:center;';
    const video = document.createElement('video');
    video.autoplay = true;
    video.muted = true;
    video.playsInline = true;
    video.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;' +
        'object-fit:contain;display:none;';
    const avatar = document.createElement('div');
    avatar.style.cssText = 'width:68px;height:68px;border-radius:34px;background:#3b4452;' +
        'display:flex;align-items:center;justify-content:center;color:white;' +
        'font:26px sans-serif;transition:transform 160ms;';
    const label = document.createElement('div');
    label.style.cssText = 'position:absolute;inset-inline-start:8px;bottom:6px;display:flex;' +
        'align-items:center;max-width:calc(100% - 16px);color:white;font:12px sans-serif;';
    const mark = mutedMark();
    const name = document.createElement('span');
    name.style.cssText = 'white-space:nowrap;overflow:hidden;text-overflow:ellipsis;' +
        'text-shadow:0 0 3px rgba(0,0,0,0.8);';
    label.append(mark, name);
    inner.append(video, avatar, label);
    element.appendChild(inner);
    return {element, video, avatar, mark, name, sid: '', track: null, speaking: null,
            level: 0, muted: null};
  }

  function participantOf(room, tile) {
    if (!room)
      return null;
    if (tile.local)
      return room.localParticipant || null;
    return room.remoteParticipants.get(tile.identity) || null;
  }

  function trackOf(participant, sid) {
    if (!participant || !sid)
      return null;
    const pub = participant.trackPublications.get(sid);
    return pub && pub.track ? pub.track : null;
  }

  function showVideo(drawn, track) {
    if (drawn.track === track)
      return;
    if (drawn.track)
      drawn.track.detach(drawn.video);
    drawn.track = track;
    if (track)
      track.attach(drawn.video);
    drawn.video.style.display = track ? 'block' : 'none';
    drawn.avatar.style.display = track ? 'none' : 'flex';
  }

  function clearTiles() {
    for (const drawn of tiles.values())
      showVideo(drawn, null);
    tiles.clear();
    if (grid)
      grid.replaceChildren();
  }

  function showTiles(id, layout) {
    const entry = rooms.get(id);
    const list = layout && Array.isArray(layout.tiles) ? layout.tiles : [];
    if (id !== drawnRoom) {
      clearTiles();
      drawnRoom = id;
    }
    const area = gridElement();
    const columns = Math.max(1, Math.floor(Number(layout && layout.columns)) || 1);
    area.style.gridTemplateColumns = 'repeat(' + columns + ', minmax(0, 1fr))';
    area.dir = layout && layout.rtl ? 'rtl' : 'ltr';
    const keep = new Set();
    let previous = null;
    for (const tile of list) {
      const identity = String(tile.identity);
      if (keep.has(identity))
        continue;
      keep.add(identity);
      let drawn = tiles.get(identity);
      if (!drawn) {
        drawn = makeTile();
        tiles.set(identity, drawn);
      }
      const next = previous ? previous.element.nextSibling : area.firstChild;
      if (next !== drawn.element)
        area.insertBefore(drawn.element, next);
      previous = drawn;
      const level = Math.min(1, Math.max(0, Number(tile.level) || 0));
      const speaking = !!tile.speaking;
      // Only what changed is written: levels change many times a second.
      if (drawn.speaking !== speaking || (speaking && drawn.level !== level)) {
        drawn.element.style.borderColor = speaking ? 'rgb(' + green + ')' : 'transparent';
        drawn.element.style.boxShadow = speaking
            ? '0 0 ' + (8 + 18 * level) + 'px ' + (1 + 4 * level) + 'px rgba(' + green + ', 0.55)'
            : 'none';
        drawn.avatar.style.transform = 'scale(' + (speaking ? 1.04 + 0.12 * level : 1) + ')';
        drawn.name.style.fontWeight = speaking ? 'bold' : 'normal';
        drawn.speaking = speaking;
        drawn.level = speaking ? level : 0;
      }
      const initial = String(tile.initial || '');
      if (drawn.avatar.textContent !== initial)
        drawn.avatar.textContent = initial;
      const name = String(tile.name || '');
      if (drawn.name.textContent !== name)
        drawn.name.textContent = name;
      const muted = !!tile.muted;
      if (drawn.muted !== muted) {
        drawn.mark.style.display = muted ? 'block' : 'none';
        drawn.muted = muted;
      }
      const sid = String(tile.video || '');
      if (drawn.element.dataset.video !== sid)
        drawn.element.dataset.video = sid;
      showVideo(drawn, trackOf(participantOf(entry && entry.room, tile), sid));
    }
    for (const [identity, drawn] of tiles) {
      if (keep.has(identity))
        continue;
      showVideo(drawn, null);
      drawn.element.remove();
      tiles.delete(identity);
    }
    if (typeof window.quorelMedia.onDrawn === 'function')
      window.quorelMedia.onDrawn();
  }

  async function disconnectRoom(id, request) {
    const entry = rooms.get(id);
    rooms.delete(id);
    if (id === drawnRoom)
      clearTiles();
    if (entry) {
      try {
        await entry.room.disconnect();
      } catch (e) {
        // Disconnecting ends the room whatever it says.
      }
      entry.room.removeAllListeners();
    }
    reply(request, {ok: true});
  }

  // What the page offers to scripts run in it: the application's tests make their rooms here.
  window.quorelMedia = {
    useRoomFactory(factory) { makeRoom = factory; },
    post,
    // The tiles drawn: [{identity, video (the sid shown), playing (a track is attached),
    // border, level}]; `onDrawn`, when a script sets it, runs after each layout is drawn.
    drawn() {
      const out = [];
      for (const [identity, drawn] of tiles)
        out.push({identity, video: drawn.element.dataset.video || '', playing: !!drawn.track,
                  border: drawn.element.style.borderColor, level: drawn.level || 0});
      return out;
    },
  };

  function start() {
    new QWebChannel(qt.webChannelTransport, channel => {
      bridge = channel.objects.quorelMedia;
      window.quorelMedia.channel = channel;
      bridge.connectRoom.connect(connectRoom);
      bridge.startAudio.connect((id, request) => act(id, request, room => room.startAudio()));
      bridge.setMicrophone.connect((id, request, on) =>
        act(id, request, room => room.localParticipant.setMicrophoneEnabled(on)));
      bridge.setCamera.connect((id, request, on) =>
        act(id, request, room => room.localParticipant.setCameraEnabled(on)));
      bridge.setScreenShare.connect((id, request, on) =>
        act(id, request, room => room.localParticipant.setScreenShareEnabled(
            on, screenCapture, screenPublish)));
      bridge.showTiles.connect(showTiles);
      bridge.disconnectRoom.connect(disconnectRoom);
      if (window.quorelPhone)
        window.quorelPhone.attach(bridge);
      post({t: 'ready', library: lib && typeof lib.version === 'string' ? lib.version : ''});
    });
  }

  if (typeof qt === 'object' && qt.webChannelTransport)
    start();
  else
    window.addEventListener('load', start);
})();
