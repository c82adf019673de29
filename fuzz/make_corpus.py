#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora (fuzz/corpus/<target>/) from the tests' own fixtures.

Run it again after changing a fixture here; crash inputs found later are added beside these
files by hand (named crash-<what>) and are not touched by this script.
"""
import io
import json
import os
import struct
import tarfile

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def message(seq, **fields):
    m = {"room_id": 7, "seq": seq, "author_id": 2, "author_name": "Sara", "kind": "text",
         "body": f"message {seq}", "client_msg_id": f"srv-7-{seq}",
         "created_at": f"2024-03-01T10:0{seq % 10}:00.000Z", "reactions": [], "attachments": [],
         "mentions": []}
    m.update(fields)
    return m


room = {"id": 7, "type": "group", "name": "Room 7", "role": "member", "last_read_seq": 0,
        "last_seq": 3, "last_message": message(3)}
direct = {"id": 8, "type": "direct", "name": "Sara", "role": "member", "last_read_seq": 0,
          "peer_id": 2, "peer_avatar": "/files/a.png", "secret": {"state": "active", "b": 1, "a": 2}}

# ---- JSON readers ----
write("ordered_json", "object", '{"type":"story","id":5,"style":{"bg":"#000"},"n":1.50,"e":1e3}')
write("ordered_json", "escapes", '["a\\"b\\\\c\\n","\\u00e9\\ud83d\\ude00",null,true,-0,9007199254740993]')
write("ordered_json", "indented", '{\n    "b": [\n        1,\n        2\n    ],\n    "a": {}\n}\n')
write("json_document", "list", compact([message(i) for i in range(1, 4)]))
write("json_document", "broken", '[{"a":1},{"b":2},{"c":]')

# ---- server records ----
write("server_records", "room", compact(room))
write("server_records", "direct", compact(direct))
write("server_records", "message", compact(message(4, meta={"tg_text": "x", "b": 1, "a": 2},
                                                   attachments=[{"id": 1, "type": "image", "url": "/f/1"}])))
write("server_records", "system", compact(message(5, kind="system", meta={"event": "joined", "user": 3})))
write("server_records", "list", compact([room, message(1)]))
write("room_bytes", "room", compact(room))
write("room_bytes", "direct", json.dumps(dict(direct, peer_name="Sara \"S\"\n\u00e9\U0001F600",
                                             secret=None, extra={"a": [1, {"b": "]}"}]}),
                                        indent=1))
write("room_bytes", "list", compact([room, dict(room, id=9, unread=2.0, name="n\u0000"),
                                     dict(room, id=10, last_message=message(4, kind="poll"))]))

# ---- realtime frames: one frame per line, for room 7 (synced to 3 in the target) ----
def evt(seq, type_, data):
    return compact({"t": "evt", "room": 7, "seq": seq, "type": type_, "data": data})


write("realtime_frames", "new-messages", "\n".join([
    evt(4, "message.new", message(4)), evt(5, "message.new", message(5, body="**hi** @sara"))]))
write("realtime_frames", "updates", "\n".join([
    evt(4, "message.updated", message(2, body="edited")),
    evt(5, "room.updated", {"name": "Renamed"}),
    evt(6, "member.joined", {"user_id": 5}),
    evt(7, "member.role", {"user_id": 5, "role": "admin"})]))
write("realtime_frames", "gap-and-old", "\n".join([evt(3, "message.new", message(3)),
                                                   evt(9, "message.new", message(9))]))
write("realtime_frames", "other-frames", "\n".join(compact(f) for f in [
    {"t": "typing", "room": 7, "user": 2, "name": "x"},
    {"t": "read", "user": 2, "room": 7, "seq": 2},
    {"t": "presence", "user": 5, "online": True},
    {"t": "uevt", "type": "rooms.changed", "data": {}},
    {"t": "uevt", "type": "star", "data": {"room_id": 7, "seq": 2, "starred": True}},
    {"t": "profile", "data": {"id": 1, "display_name": "Me"}},
    {"t": "poll", "poll": 44}, {"t": "call", "room": 7, "from": 2, "kind": "ring"},
    {"t": "explore.activity", "data": {"room_id": 3}}, {"t": "somethingnew"}]))
write("realtime_frames", "deleted", evt(4, "room.deleted", {}))

# ---- message text (body, then a zero byte and the entity list) ----
write("message_text", "markup", "**bold** ~~strike~~ _italic_ `code` __under__ ||spoiler|| "
      "[the docs](https://x.io/a?b=1) https://x.io/a. @sara #tag")
write("message_text", "fence", "before\n```python\ndef f():\n    return 1\n```\nafter @علی #برچسب")
write("message_text", "entities", "hi @Sara and @bob\0" + compact([
    {"type": "mention", "offset": 3, "length": 5}, {"type": "mention", "offset": 13, "length": 4},
    {"type": "bold", "offset": 0, "length": 5}, {"type": "pre", "offset": 6, "length": 3,
                                                  "language": "c"}]))
write("message_text", "links", "x.io/a and ftp://y.io\0" + compact([
    {"type": "url", "offset": 0, "length": 6}, {"type": "text_link", "offset": 11, "length": 10,
                                                "url": "https://y.io"},
    {"type": "blockquote", "offset": 0, "length": 21}]))

# ---- code highlighting (first byte picks a language) ----
write("code_highlight", "python", b"\x00python\ndef f(x):\n    '''doc'''\n    return x # note\n")
write("code_highlight", "markup", b"\x05<a href=\"x\"><!-- c --><b>t</b></a>")
write("code_highlight", "c", b"\x03int main() { /* c */ return \"s\\\"\" [0]; } // end")
write("code_highlight", "sql", b"\x07SELECT * FROM t -- c\nWHERE a = 'x';")

# ---- links ----
for name, link in [("resolve", "quorel://resolve?domain=newsbot&apply=1&start=a+b&text=x%20y"),
                   ("join", "quorel://join?invite=abc123"),
                   ("site", "https://quorel.app/+Xy12ab"),
                   ("post", "https://quorel.app/newsroom/Zq9"),
                   ("mailto", "mailto:a@b.io"),
                   ("javascript", "javascript:alert(1)")]:
    write("links", name, link)

# ---- public ids (a path, a line break, a reply) ----
write("public_ids", "room", "/rooms/7/messages\n" + compact(
    {"id": 7, "pid": "Ab12cd34", "username": "newsroom", "type": "channel",
     "owner": {"id": 2, "pid": "Sara0001", "username": "sara"}}))
write("public_ids", "post", "/posts/Zq9\n" + compact(
    [{"room_id": 9, "seq": 4, "code": "Zq9", "page": "news"}, {"product_id": 3, "code": "P1"}]))
write("public_ids", "body", "/rooms/7/members\n" + compact({"user_id": 2, "room_id": 7,
                                                            "user_ids": [2, 3]}))

# ---- router (first byte: 1 signed in, 3 signed in and needing setup) ----
for name, flags, location in [("home", 1, "/"), ("room", 1, "/chat/7?jump=4"),
                              ("pid", 1, "/chat/Ab12cd34"), ("name", 1, "/@sara"),
                              ("post", 1, "/news/Zq9"), ("signed-out", 0, "/chat/7"),
                              ("setup", 3, "/settings"), ("explore", 1, "/explore/room/9?tab=posts"),
                              ("tag", 1, "/tag/a%2Fb"), ("ad", 1, "/a/ABCD2345/blue-bike"),
                              ("profile", 1, "/profile/2?tab=media&review=1"),
                              ("topic", 1, "/communities/explore?topic=a%26b")]:
    write("router", name, bytes([flags]) + location.encode())

# ---- ID3 tags ----
def synchsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def frame(version, fid, body):
    size = synchsafe(len(body)) if version == 4 else struct.pack(">I", len(body))
    return fid.encode() + size + b"\0\0" + body


def tag(version, frames):
    return b"ID3" + bytes([version, 0, 0]) + synchsafe(len(frames)) + frames


png = b"\x89PNG\r\n\x1a\n" + b"\0" * 8
apic = lambda kind: b"\0image/png\0" + bytes([kind]) + b"cover\0" + png
write("id3", "v23-two-pictures", tag(3, frame(3, "TIT2", b"\0title") + frame(3, "APIC", apic(0))
                                      + frame(3, "APIC", apic(3))))
write("id3", "v24", tag(4, frame(4, "APIC", apic(3))))
write("id3", "v22", b"ID3\x02\0\0" + synchsafe(6 + 5 + len(png)) + b"PIC" +
      struct.pack(">I", 5 + len(png))[1:] + b"\0PNG\x03\0" + png)

# ---- update files: release archives (uncompressed tar, the first line read as a version) ----
def archive(entries):
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode="w", format=tarfile.USTAR_FORMAT) as tar:
        for name, kind, value in entries:
            info = tarfile.TarInfo(name)
            info.mtime = 0
            if kind == "dir":
                info.type = tarfile.DIRTYPE
                tar.addfile(info)
            elif kind == "link":
                info.type = tarfile.SYMTYPE
                info.linkname = value
                tar.addfile(info)
            else:
                info.size = len(value)
                info.mode = 0o755
                tar.addfile(info, io.BytesIO(value))
    # The end of the archive is its two zero blocks; the padding to a whole record is left out.
    data = out.getvalue().rstrip(b"\0")
    return data + b"\0" * (-len(data) % 512 + 1024)


write("update_files", "release", archive([("quorel", "dir", None), ("quorel/quorel.install", "file", b""),
                                          ("quorel/bin/quorel", "file", b"#!/bin/sh\n"),
                                          ("quorel/lib", "link", "bin")]))
write("update_files", "escaping-link", archive([("a", "link", "../outside"), ("a/x", "file", b"x")]))
write("update_files", "link-chain", archive([("b", "link", "c"), ("c", "link", "b"),
                                             ("d", "link", "b/../../x")]))
write("update_files", "version", "26.8.0\n")
write("update_files", "marker", compact({"version": "26.8.0", "path": "/tmp/u/q.tar.gz",
                                         "sha256": "ab", "tries": 1}))

# ---- release notes ----
write("release_notes", "full", "# Changelog\nintro\n\n## [26.8.0] - 2026-08-01\n### Added\n"
      "- New **thing** with `code` and [a link](https://x.io)\n  continued\n### Fixed\n- A fix\n"
      "## [26.7.0]\n- Untitled item\n")
write("release_notes", "odd", "## [1.0.0] - 2026-13-01\n### Changed\n  stray\n- a  \r\n"
      "## 2.0.0\n- hidden\n## [۱.۰.۰]\n- a\n## [1.0.0]\n- b\n")

# ---- local-socket lines (first byte: the size of the pieces) ----
write("local_lines", "hello-and-play", b"\x03" + compact({"reply": "/run/user/1/quorel/room-1.sock"}).encode()
      + b"\r\n" + compact({"play": {"id": "t1", "url": "https://x.io/a.ogg"}, "queue": []}).encode() + b"\n")
write("local_lines", "now", b"\x10" + compact({"now": {"id": "t1", "playing": True, "position": 1200}}).encode()
      + b"\rlast")
write("local_lines", "long-and-broken", b"\x01" + b"x" * 80 + b"\nok\n\xff\xfe\nafter\n")

# ---- preferences files ----
write("preferences", "values", compact({"theme": "dark", "font_scale": 1.1, "sort_by": "recent",
                                        "send_key": "enter", "notifications": True,
                                        "last_place": {"path": "/chat/7", "at": 1}}))
write("preferences", "damaged", '{"theme": "dark", "font_scale": ')
write("preferences", "not-an-object", '[1, 2, 3]')
