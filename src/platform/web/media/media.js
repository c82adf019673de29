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

  // Changes that come together go out as one snapshot.
  function changed(id) {
    const entry = rooms.get(id);
    if (!entry || entry.queued)
      return;
    entry.queued = true;
    setTimeout(() => snapshot(id), 0);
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

  async function disconnectRoom(id, request) {
    const entry = rooms.get(id);
    rooms.delete(id);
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
      bridge.disconnectRoom.connect(disconnectRoom);
      post({t: 'ready', library: lib && typeof lib.version === 'string' ? lib.version : ''});
    });
  }

  if (typeof qt === 'object' && qt.webChannelTransport)
    start();
  else
    window.addEventListener('load', start);
})();
