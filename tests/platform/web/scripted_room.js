// A room of the test runs in place of the call library's Room (the call library's own tracks
// from the fake media devices, no media server): it connects at once, and the test scripts its
// participants and its events through window.scripted.
(function () {
  'use strict';
  const lib = LivekitClient;

  class Emitter {
    constructor() { this.handlers = new Map(); }
    on(name, fn) {
      if (!this.handlers.has(name))
        this.handlers.set(name, []);
      this.handlers.get(name).push(fn);
      return this;
    }
    emit(name, ...args) {
      for (const fn of this.handlers.get(name) || [])
        fn(...args);
    }
    removeAllListeners() { this.handlers.clear(); }
  }

  function publication(sid, kind, source, track, muted) {
    return {trackSid: sid, kind, source, track, isMuted: !!muted};
  }

  class Person {
    constructor(identity, name) {
      this.identity = identity;
      this.name = name;
      this.isSpeaking = false;
      this.audioLevel = 0;
      this.trackPublications = new Map();
    }
  }

  class Local extends Person {
    constructor(room) {
      super('me', 'Me');
      this.room = room;
    }
    async switchOn(sid, kind, source, make, on) {
      const old = this.trackPublications.get(sid);
      if (on && !old) {
        const track = await make();
        this.trackPublications.set(sid, publication(sid, kind, source, track, false));
      } else if (!on && old) {
        old.track.stop();
        this.trackPublications.delete(sid);
      }
      this.room.emit(on ? 'localTrackPublished' : 'localTrackUnpublished');
    }
    setMicrophoneEnabled(on) {
      return this.switchOn('TR_mic', 'audio', 'microphone', () => lib.createLocalAudioTrack(), on);
    }
    setCameraEnabled(on) {
      return this.switchOn('TR_cam', 'video', 'camera', () => lib.createLocalVideoTrack(), on);
    }
    // The screen through the engine's capture, as the library asks for it; what it was given.
    setScreenShareEnabled(on, capture, publish) {
      window.scripted.screenOptions = {capture, publish};
      return this.switchOn('TR_screen', 'video', 'screen_share', async () => {
        const tracks = await lib.createLocalScreenTracks(capture);
        return tracks.find(t => t.kind === 'video');
      }, on);
    }
  }

  class ScriptedRoom extends Emitter {
    constructor() {
      super();
      this.remoteParticipants = new Map();
      this.localParticipant = new Local(this);
      this.canPlaybackAudio = true;
      window.scripted.rooms.push(this);
    }
    async connect(url, token) {
      this.url = url;
      this.tokenSeen = token.length > 0;
      this.emit('signalConnected');
      this.emit('connectionStateChanged', 'connected');
    }
    async disconnect() {
      for (const pub of this.localParticipant.trackPublications.values())
        pub.track.stop();
      this.emit('disconnected', lib.DisconnectReason.CLIENT_INITIATED);
    }
    async startAudio() {
      this.canPlaybackAudio = window.scripted.playback;
      this.emit('audioPlaybackChanged', this.canPlaybackAudio);
    }
  }

  window.scripted = {
    rooms: [],
    playback: true,
    room() { return this.rooms[this.rooms.length - 1]; },
    // A person joins with the fake devices' camera (or screen, muted) as their track.
    async join(identity, options) {
      const room = this.room();
      const p = new Person(identity, options.name || identity);
      if (options.camera || options.screen) {
        const track = await lib.createLocalVideoTrack();
        const source = options.screen ? 'screen_share' : 'camera';
        p.trackPublications.set('TR_' + identity,
                                publication('TR_' + identity, 'video', source, track, options.muted));
      }
      room.remoteParticipants.set(identity, p);
      room.emit('participantConnected', p);
      return true;
    },
    speak(identity, level) {
      const room = this.room();
      const p = room.localParticipant.identity === identity
        ? room.localParticipant : room.remoteParticipants.get(identity);
      p.isSpeaking = level > 0;
      p.audioLevel = level;
      this.room().emit('activeSpeakersChanged', [p]);
    },
    drop(reason) {
      this.room().emit('disconnected', lib.DisconnectReason[reason]);
    },
  };
  quorelMedia.useRoomFactory(() => new ScriptedRoom());
})();
