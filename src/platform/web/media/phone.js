// The media page's desk phones: SIP user agents made with the SIP library (JsSIP, bundled as
// the global JsSIP), steered through the web channel's "quorelMedia" object (its `phone`
// signal, one command object per call) and reported back to it as JSON objects:
//
//   {"t": "phone", "agent": n, "kind": "registration", "state": "registered" | "unregistered" |
//    "failed" | "none"}
//   {"t": "phone", "agent": n, "kind": "transport", "state": "connecting" | "connected" |
//    "disconnected"}
//   {"t": "phone", "agent": n, "kind": "call", "call": {"id", "incoming", "user", "name"},
//    "event": "newCall" | "connecting" | "progress" | "accepted" | "confirmed" | "ended" |
//    "failed" | "hold" | "unhold" | "muted" | "unmuted" | "transferRequest" | "remoteStream",
//    "stream": {"id", "local"}}
//
// Commands: {"op": "start", "ws_url", "uri", "authorization_user", "password", "display_name",
// "user_agent", "register", "dtmf", "ice_servers": [{"urls"}]}, {"op": "stop"}, {"op": "call",
// "target"}, {"op": "answer" | "terminate" | "dtmf" | "hold" | "mute", "call", ...}. Calls are
// audio only; the other party's audio plays in an element of the page. The library's own
// logging is off, and nothing here logs: the password is in the start command only.
(function () {
  'use strict';

  const lib = typeof JsSIP === 'object' ? JsSIP : null;
  if (lib && lib.debug)
    lib.debug.disable();

  // The agents by their id: {ua, dtmf, ice, sessions: Map(call id -> {session, audio})}.
  const agents = new Map();
  let bridge = null;

  function post(agent, message) {
    if (bridge)
      window.quorelMedia.post(Object.assign({t: 'phone', agent}, message));
  }

  function callOf(session) {
    const remote = session.remote_identity;
    return {
      id: String(session.id || ''),
      incoming: session.direction === 'incoming',
      user: remote && remote.uri && remote.uri.user ? String(remote.uri.user) : '',
      name: remote && remote.display_name ? String(remote.display_name) : '',
    };
  }

  function report(agent, session, event, extra) {
    post(agent, Object.assign({kind: 'call', call: callOf(session), event}, extra || {}));
  }

  function playRemote(agent, entry, session, connection) {
    if (!connection || entry.heard)
      return;
    entry.heard = true;
    connection.addEventListener('track', e => {
      const stream = e.streams && e.streams[0];
      if (!stream || e.track.kind !== 'audio')
        return;
      if (!entry.audio) {
        entry.audio = document.createElement('audio');
        entry.audio.autoplay = true;
        document.body.appendChild(entry.audio);
      }
      if (entry.audio.srcObject !== stream) {
        entry.audio.srcObject = stream;
        report(agent, session, 'remoteStream', {stream: {id: String(stream.id), local: false}});
      }
    });
  }

  function forget(id, session) {
    const agent = agents.get(id);
    if (!agent)
      return;
    const entry = agent.sessions.get(session.id);
    if (entry && entry.audio) {
      entry.audio.srcObject = null;
      entry.audio.remove();
    }
    agent.sessions.delete(session.id);
  }

  const sessionEvents = {
    connecting: 'connecting', progress: 'progress', accepted: 'accepted',
    confirmed: 'confirmed', hold: 'hold', unhold: 'unhold', muted: 'muted',
    unmuted: 'unmuted', refer: 'transferRequest',
  };

  function onSession(id, agent, data) {
    const session = data.session;
    const entry = {session, audio: null, heard: false};
    agent.sessions.set(session.id, entry);
    for (const [name, event] of Object.entries(sessionEvents))
      session.on(name, () => report(id, session, event));
    session.on('ended', () => { report(id, session, 'ended'); forget(id, session); });
    session.on('failed', () => { report(id, session, 'failed'); forget(id, session); });
    session.on('peerconnection', e => playRemote(id, entry, session, e.peerconnection));
    playRemote(id, entry, session, session.connection);
    report(id, session, 'newCall');
  }

  function start(id, command) {
    stop(id);
    if (!lib) {
      post(id, {kind: 'registration', state: 'failed'});
      return;
    }
    let ua;
    try {
      const socket = new lib.WebSocketInterface(String(command.ws_url));
      ua = new lib.UA({
        sockets: [socket],
        uri: String(command.uri),
        authorization_user: String(command.authorization_user),
        password: typeof command.password === 'string' ? command.password : undefined,
        display_name: String(command.display_name),
        user_agent: String(command.user_agent),
        register: !!command.register,
      });
    } catch (e) {
      post(id, {kind: 'registration', state: 'failed'});
      return;
    }
    const agent = {
      ua,
      dtmf: command.dtmf === 'RFC2833' ? 'RFC2833' : 'INFO',
      ice: Array.isArray(command.ice_servers) ? command.ice_servers : [],
      sessions: new Map(),
    };
    agents.set(id, agent);
    ua.on('connecting', () => post(id, {kind: 'transport', state: 'connecting'}));
    ua.on('connected', () => post(id, {kind: 'transport', state: 'connected'}));
    ua.on('disconnected', () => post(id, {kind: 'transport', state: 'disconnected'}));
    ua.on('registered', () => post(id, {kind: 'registration', state: 'registered'}));
    ua.on('unregistered', () => post(id, {kind: 'registration', state: 'unregistered'}));
    ua.on('registrationFailed', () => post(id, {kind: 'registration', state: 'failed'}));
    ua.on('newRTCSession', data => onSession(id, agent, data));
    // Messages, notifications and re-invitations of the other side need nothing of ours.
    ua.on('newMessage', () => {});
    ua.on('newOptions', () => {});
    ua.start();
  }

  function stop(id) {
    const agent = agents.get(id);
    if (!agent)
      return;
    agents.delete(id);
    for (const entry of agent.sessions.values()) {
      if (entry.audio) {
        entry.audio.srcObject = null;
        entry.audio.remove();
      }
    }
    try { agent.ua.stop(); } catch (e) { /* it is going anyway */ }
  }

  function media(agent) {
    return {
      mediaConstraints: {audio: true, video: false},
      pcConfig: {iceServers: agent.ice.map(server => ({urls: String(server.urls)}))},
    };
  }

  // Each command acts on its agent's call; one that no longer exists, or that the library
  // refuses in its state, changes nothing.
  function onCommand(id, command) {
    if (!command || typeof command.op !== 'string')
      return;
    if (command.op === 'start')
      return start(id, command);
    if (command.op === 'stop')
      return stop(id);
    const agent = agents.get(id);
    if (!agent)
      return;
    try {
      if (command.op === 'call') {
        agent.ua.call(String(command.target), media(agent));
        return;
      }
      const entry = agent.sessions.get(String(command.call));
      if (!entry)
        return;
      const session = entry.session;
      switch (command.op) {
      case 'answer':
        session.answer(media(agent));
        break;
      case 'terminate':
        session.terminate({status_code: Number(command.status) || 603});
        break;
      case 'dtmf':
        session.sendDTMF(String(command.tones), {transportType: agent.dtmf});
        break;
      case 'hold':
        if (command.on) session.hold(); else session.unhold();
        break;
      case 'mute':
        if (command.on) session.mute({audio: true}); else session.unmute({audio: true});
        break;
      }
    } catch (e) {
      // A command the library refuses in the call's state is dropped.
    }
  }

  window.quorelPhone = {
    // Connects the page's phones to the bridge (media.js calls it once its channel is up).
    attach(channelBridge) {
      bridge = channelBridge;
      bridge.phone.connect(onCommand);
    },
    // For tests: the bytes of audio received and sent on the agent's calls so far.
    async bytes(id) {
      const agent = agents.get(id);
      const out = {received: 0, sent: 0};
      if (!agent)
        return out;
      for (const entry of agent.sessions.values()) {
        const connection = entry.session.connection;
        if (!connection)
          continue;
        const stats = await connection.getStats();
        stats.forEach(s => {
          if (s.type === 'inbound-rtp' && s.kind === 'audio')
            out.received += s.bytesReceived || 0;
          if (s.type === 'outbound-rtp' && s.kind === 'audio')
            out.sent += s.bytesSent || 0;
        });
      }
      return out;
    },
  };
})();
