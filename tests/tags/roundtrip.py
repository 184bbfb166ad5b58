#!/usr/bin/python3
"""Files tagged the way other programs tag them, shown, saved unchanged and edited by the real dialog
under Wine (RoundTrip in tags_tests), then read back by an independent reader, mutagen.

Usage: roundtrip.py <tags_tests.exe>. Each case says what the six fields must show and which field
it edits; after the unchanged save the file must be byte for byte as it was; after the edit every
frame but the edited one must be as it was, the edited one must read back the new text, the ID3v1
tag must carry it, and the audio must be untouched. Loaded again, the file shows the edit; a second
edit of the same field is checked the same way. A second independent reader, TagLib through
kid3-cli, reads the fields of the ID3v2.4 files before and after. Cases the save cannot keep whole
must be refused with a message and left as they were.
"""
import io
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

from mutagen.id3 import (APIC, COMM, ID3, PRIV, ParseID3v1, TALB, TCOM, TCON, TDRC, TIT2, TPE1, TPE2, TPE3, TRCK, TXXX, TYER,
                         USLT)

AUDIO = (b"\xff\xfb\x90\x64" + bytes(413)) * 6
LEGACY = "cp1252"  # ID3v1 texts: the system's legacy code page, Wine's default for the tests' locale
V2_FIELD = {"title": "TIT2", "artist": "TPE1", "album": "TALB", "year": "TYER", "comment": "COMM::eng", "genre": "TCON"}
V1_FIELD = {"title": (3, 30), "artist": (33, 30), "album": (63, 30), "year": (93, 4), "comment": (97, 28)}
SHOWN_AT = {"title": 0, "artist": 1, "album": 2, "year": 3, "genre": 4, "comment": 5}
KID3_FIELD = {"title": "Title", "artist": "Artist", "album": "Album", "year": "Date", "comment": "Comment",
              "genre": "Genre"}
GENRES = {"Rock": 17, "Electronic": 52, "None": 255}


def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def v1_tag(title="", artist="", album="", year="", comment="", genre=255):
    def field(text, width):
        return text.encode(LEGACY)[:width].ljust(width, b"\0")
    return b"TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) + field(comment, 30) + bytes([genre])


def mutagen_file(path, frames, version=3, v1=b""):
    with open(path, "wb") as f:
        f.write(AUDIO)
    tags = ID3()
    for frame in frames:
        tags.add(frame)
    tags.save(path, v2_version=version, v1=0, padding=lambda info: 0 if version == 3 else 100)
    with open(path, "ab") as f:
        f.write(v1)


def kid3_file(path, version, fields):
    """A file tagged by TagLib through kid3-cli, in the ID3v2 version asked for and its usual encoding."""
    with open(path, "wb") as f:
        f.write(AUDIO)
    home = os.path.join(os.path.dirname(path), "kid3-home")
    os.makedirs(home, exist_ok=True)
    settings = {3: ("ID3v2_3_0", "TE_ISO8859_1"), 4: ("ID3v2_4_0", "TE_UTF8")}[version]
    commands = [f"config Tag.id3v2Version {settings[0]}", f"config Tag.textEncoding {settings[1]}"]
    commands += [f"set {name} '{value}' 2" for name, value in fields]
    subprocess.run(["kid3-cli"] + [arg for c in commands for arg in ("-c", c)] + [path],
                   env=dict(os.environ, HOME=home), check=True, capture_output=True)


def raw_file(path, tag, v1=b""):
    with open(path, "wb") as f:
        f.write(tag + AUDIO + v1)


def v22_tag(frames):
    body = b"".join(fid + struct.pack(">I", len(data))[1:] + data for fid, data in frames)
    return b"ID3\x02\x00\x00" + syncsafe(len(body)) + body


def unsynchronised_v23(frames):
    body = b"".join(fid + struct.pack(">I", len(data)) + b"\0\0" + data for fid, data in frames)
    body = body.replace(b"\xff", b"\xff\x00")
    return b"ID3\x03\x00\x80" + syncsafe(len(body)) + body


def unsynchronised(data):
    return data.replace(b"\xff", b"\xff\x00")


def frame24(fid, data, unsync=False, data_length=False, compressed=False, by_tag=False):
    """An ID3v2.4 frame with the per-frame flags asked for (compression implies the data length);
    `by_tag` unsynchronises it without its own flag, as the tag's flag asks of every frame."""
    flags, body = 0, data
    if compressed:
        flags, body = flags | 0x0008, zlib.compress(data)
    if unsync or by_tag:
        flags, body = flags | (0 if by_tag else 0x0002), unsynchronised(body)
    if data_length or compressed:
        flags, body = flags | 0x0001, syncsafe(len(data)) + body
    return fid + syncsafe(len(body)) + struct.pack(">H", flags) + body


def frame23(fid, data, compressed=False):
    if compressed:
        return fid + struct.pack(">IH", len(zlib.compress(data)) + 4, 0x0080) + struct.pack(">I", len(data)) + zlib.compress(data)
    return fid + struct.pack(">IH", len(data), 0) + data


def tag24(frames, flags=0, extended=None, padding=64, restrictions=0x05):
    """A whole ID3v2.4 tag; a footer (flag 0x10) leaves no padding, as the format wants. The extended
    header holds tag restrictions, and with extended="crc" a CRC-32 of the frames and padding too."""
    tail = b"".join(frames) + (b"" if flags & 0x10 else bytes(padding))
    ext = b""
    if extended == "crc":
        crc = zlib.crc32(tail)
        ext = syncsafe(14) + b"\x01\x30\x05" + bytes((crc >> s) & 0x7F for s in (28, 21, 14, 7, 0)) + b"\x01\x05"
    elif extended:
        ext = syncsafe(8) + b"\x01\x10\x01" + bytes([restrictions])
    body = ext + tail
    header = b"ID3\x04\x00" + bytes([flags | (0x40 if ext else 0)]) + syncsafe(len(body))
    return header + body + (b"3DI" + header[3:] if flags & 0x10 else b"")


def raw23(*frames):
    body = b"".join(frames)
    return b"ID3\x03\x00\x00" + syncsafe(len(body)) + body


def tag23_extended(frames, padding=40, crc=False):
    body = b"".join(frames)
    if crc:
        extended = struct.pack(">IHII", 10, 0x8000, padding, zlib.crc32(body))
    else:
        extended = struct.pack(">IHI", 6, 0, padding)
    whole = extended + body + bytes(padding)
    return b"ID3\x03\x00\x40" + syncsafe(len(whole)) + whole


def text24(fid, *values, encoding=3):
    codec = {0: "latin-1", 1: "utf-16", 3: "utf-8"}[encoding]
    term = b"\0\0" if encoding == 1 else b"\0"
    return fid, bytes([encoding]) + term.join(v.encode(codec) for v in values)


def comm(lang, desc, text, encoding=0):
    codec = {0: "latin-1", 1: "utf-16", 2: "utf-16-be", 3: "utf-8"}[encoding]
    term = b"\0\0" if encoding in (1, 2) else b"\0"
    desc_bytes = desc if isinstance(desc, bytes) else desc.encode(codec)
    return b"COMM", bytes([encoding]) + lang + desc_bytes + term + text.encode(codec)


FULL = [TIT2(encoding=0, text="Song"), TPE1(encoding=0, text="Band"), TALB(encoding=0, text="Record"),
        TYER(encoding=0, text="1999"), TCON(encoding=0, text="(17)"),
        COMM(encoding=0, lang="eng", desc="", text="Fine")]
FULL_SHOWN = ["Song", "Band", "Record", "1999", "Rock", "Fine"]


class Case:
    """A file made by `make(path)`, the six fields it must show, the one-field edit {field: value}, and
    whether the save must refuse it. `expect` gives the text the edited frame must then hold for a
    value; `key_after` names the edited frame after the save where the save renames it; `extra`
    checks (original, saved) bytes further; `box` is the text of a message every save shows."""

    def __init__(self, name, make, shown, edit, refused=False, expect=None, key_after=None, extra=None, box=None,
                 misread=()):
        self.name, self.make, self.shown, self.edit, self.refused = name, make, shown, edit, refused
        self.misread = misread  # frames mutagen misreads in the original: `extra` checks them instead
        self.expect, self.key_after, self.extra = expect or (lambda value: value), key_after, extra
        self.box = box  # the text of a box every save shows


def second_edit(edit):
    """Another value for the same field, for the save after the reload."""
    (field, value), = edit.items()
    if field == "genre":
        return {field: "Rock" if value != "Rock" else "Electronic"}
    if field == "year":
        return {field: str(int(value) + 1)}
    return {field: value[:20] + "2"}


def ext_header_kept(original, saved):
    """The extended header is still there with its own flags and data, its padding size and CRC-32
    right for the new tag."""
    version, body_end = saved[3], 10 + sum(b << (7 * (3 - i)) for i, b in enumerate(saved[6:10]))
    if not saved[5] & 0x40:
        return ["the extended header was dropped"]
    body = saved[10:body_end]
    if version == 3:
        size, flags, padding = struct.unpack(">IHI", body[:10])
        size += 4
        frames_end = size
        while frames_end + 10 <= len(body) and body[frames_end] != 0:
            frames_end += 10 + struct.unpack(">I", body[frames_end + 4:frames_end + 8])[0]
        problems = [] if len(body) - frames_end == padding else [f"the padding size {padding} is wrong"]
        if flags & 0x8000 and struct.unpack(">I", body[10:14])[0] != zlib.crc32(body[size:frames_end]):
            problems.append("the CRC-32 is wrong")
        return problems + ([] if body[:6] == original[10:16] else ["the extended header changed"])
    size = sum(b << (7 * (3 - i)) for i, b in enumerate(body[:4]))
    problems = [] if body[4:6] == original[14:16] else ["the extended header's flags changed"]
    if body[5] & 0x20:
        at = 7 if not body[5] & 0x40 else 8
        crc = sum(b << (7 * (4 - i)) for i, b in enumerate(body[at:at + 5]))
        if crc != zlib.crc32(body[size:]):
            problems.append("the CRC-32 is wrong")
    if body[size - 1] != original[10 + size - 1]:
        problems.append("the restrictions changed")
    return problems


def v1_bytes_kept(*fields):
    """The ID3v1 bytes of these untouched fields are exactly as they were (the comment's 30 with them)."""
    places = {"title": slice(3, 33), "artist": slice(33, 63), "album": slice(63, 93), "comment": slice(97, 127)}

    def check(original, saved):
        return [f"ID3v1 {field} became {saved[-128:][places[field]]!r}" for field in fields
                if original[-128:][places[field]] != saved[-128:][places[field]]]
    return check


def v2_texts(**texts):
    """The new ID3v2 tag holds these texts, as mutagen reads them."""
    def check(_, saved):
        tags = ID3(fileobj=io.BytesIO(saved), load_v1=False)
        return [f"{fid} reads {tags.get(fid)!r}, expected {text!r}" for fid, text in texts.items()
                if tags.get(fid) is None or str(tags.get(fid)) != text]
    return check


def v1_reads(genre=None, **texts):
    """The new ID3v1 tag holds these texts (and genre number)."""
    places = {"title": slice(3, 33), "artist": slice(33, 63), "album": slice(63, 93), "comment": slice(97, 125)}

    def check(_, saved):
        v1 = saved[-128:]
        problems = [f"ID3v1 {field} reads {v1[places[field]]!r}" for field, text in texts.items()
                    if v1[places[field]].rstrip(b"\0") != text.encode(LEGACY)]
        return problems + ([f"ID3v1 genre {v1[127]}"] if genre is not None and v1[127] != genre else [])
    return check


def v24_walk(saved):
    """The frames of a saved ID3v2.4 tag, walked with synchsafe sizes: (id, flags, body), or None when the
    walk does not land on the padding."""
    size, at, found = sum(b << (7 * (3 - i)) for i, b in enumerate(saved[6:10])) + 10, 10, []
    if saved[5] & 0x40:
        at += sum(b << (7 * (3 - i)) for i, b in enumerate(saved[10:14]))
    while at + 10 <= size and saved[at] != 0:
        if any(b & 0x80 for b in saved[at + 4:at + 8]):
            return None
        length = sum(b << (7 * (3 - i)) for i, b in enumerate(saved[at + 4:at + 8]))
        found.append((saved[at:at + 4], saved[at + 8:at + 10], saved[at + 10:at + 10 + length]))
        at += 10 + length
    return found if at <= size and not any(saved[at:size]) else None


def plain_sizes_made_synchsafe(kept):
    """Every frame size of the saved tag is synchsafe, and the frames not edited keep their bodies."""
    def check(_, saved):
        walked = v24_walk(saved)
        if walked is None:
            return ["the saved tag is not a valid ID3v2.4 tag"]
        bodies = {fid: body for fid, _, body in walked}
        return [f"{fid} became {bodies.get(fid, b'')[:20]!r}" for fid, body in kept.items() if bodies.get(fid) != body]
    return check


def header_flags(flags):
    def check(_, saved):
        return [] if saved[5] == flags else [f"header flags {saved[5]:#x}"]
    return check


def one_comment_per_language_and_description(_, saved):
    walked = v24_walk(saved) if saved[3] == 4 else None
    pairs = []
    at, size = 10, sum(b << (7 * (3 - i)) for i, b in enumerate(saved[6:10])) + 10
    while walked is None and at + 10 <= size and saved[at] != 0:  # ID3v2.3: plain sizes
        length = struct.unpack(">I", saved[at + 4:at + 8])[0]
        if saved[at:at + 4] == b"COMM":
            body = saved[at + 10:at + 10 + length]
            pairs.append((body[1:4], body[4:body.index(b"\0", 4)]))
        at += 10 + length
    return [f"two comments {pair}" for pair in set(pairs) if pairs.count(pair) > 1]


SIZE_RESTRICTIONS = {0x00: (128, 1 << 20), 0x40: (64, 128 << 10), 0x80: (32, 40 << 10), 0xC0: (32, 4 << 10)}


def restriction_byte(expected, in_place=False):
    """The restrictions byte reads `expected`, and the tag keeps within the frames and bytes it allows
    (and, `in_place`, keeps its size)."""
    def check(original, saved):
        size = tag_end(saved)
        most_frames, largest = SIZE_RESTRICTIONS[saved[17] & 0xC0]
        problems = [] if saved[17] == expected else [f"restrictions byte {saved[17]:#x}"]
        problems += [f"the tag is {size} bytes"] if size > largest else []
        problems += [f"the tag holds {len(v24_walk(saved) or [])} frames"] if len(v24_walk(saved) or []) > most_frames else []
        return problems + ([f"the tag grew from {tag_end(original)} bytes"] if in_place and size != tag_end(original) else [])
    return check


def no_v1_track(_, saved):
    """mutagen reads no track number in the ID3v1 tag."""
    track = ParseID3v1(saved[-128:]).get("TRCK")
    return [f"ID3v1 track {track}"] if track else []


def plain_frame24(fid, data):
    return fid + struct.pack(">IH", len(data), 0) + data


def mutagen24(frames):
    return lambda p: mutagen_file(p, frames, version=4)


def raw24(frames, **tag):
    return lambda p: raw_file(p, tag24(frames, **tag), v1_tag("Old v1", "Old artist", genre=17))


PICTURE = b"\x89PNG\r\n\x1a\n" + bytes(range(256)) + b"\xff\xe0\xff\xfb\xff"
V24_FRAMES = [frame24(*text24(b"TIT2", "Título")), frame24(*text24(b"TPE1", "Artist")),
              frame24(*text24(b"TCON", "17")), frame24(*comm(b"eng", "", "Nota"))]
V24_SHOWN = ["Título", "Artist", "", "", "Rock", "Nota"]


def cases():
    yield Case("utf16", lambda p: mutagen_file(p, [
        TIT2(encoding=1, text="Beyoncé"), TPE1(encoding=1, text="Sigur Rós"),
        TALB(encoding=1, text="Ágætis byrjun Ŝ"), TYER(encoding=1, text="1999"), TCON(encoding=1, text="Rock"),
        COMM(encoding=1, lang="eng", desc="", text="Schön")]),
        ["Beyoncé", "Sigur Rós", "Ágætis byrjun Ŝ", "1999", "Rock", "Schön"], {"title": "Déjà vu"})
    # Every script is shown and written as typed: UTF-16 in ID3v2.3, UTF-8 in ID3v2.4.
    yield Case("scripts-v23", lambda p: mutagen_file(p, [
        TIT2(encoding=1, text="戦場のメリークリスマス"), TPE1(encoding=1, text="Τα παιδιά του Πειραιά"),
        TALB(encoding=1, text="أنا لحبيبي"), COMM(encoding=1, lang="eng", desc="", text="Song 🎵 with emoji")]),
        ["戦場のメリークリスマス", "Τα παιδιά του Πειραιά", "أنا لحبيبي", "", "None", "Song 🎵 with emoji"],
        {"title": "Звезда по имени Солнце"})
    yield Case("scripts-v24", lambda p: mutagen_file(p, [
        TIT2(encoding=3, text="Cafe\u0301 del Mar"), TPE1(encoding=3, text="坂本龍一")], version=4),
        ["Cafe\u0301 del Mar", "坂本龍一", "", "", "None", ""], {"artist": "Кино 🎸"})
    yield Case("latin1", lambda p: mutagen_file(p, [TIT2(encoding=0, text="Café")]),
               ["Café", "", "", "", "None", ""], {"artist": "Plain"})
    for text, shown in [("Rock", "Rock"), ("Hip-Hop", "HipHop"), ("(17)", "Rock"), ("(17)Rock", "Rock"),
                        ("R&B", "RnB"), ("(120)", "")]:
        name = "genre-" + "".join(c for c in text if c.isalnum())
        yield Case(name, lambda p, t=text: mutagen_file(p, [TIT2(encoding=0, text="G"), TCON(encoding=0, text=t)]),
                   ["G", "", "", "", shown, ""], {"year": "2020"})
    # Digits of another script are no genre number.
    yield Case("genre-other-digits", lambda p: mutagen_file(p, [TIT2(encoding=0, text="G"), TCON(encoding=1, text="(١٧)")]),
               ["G", "", "", "", "", ""], {"year": "2020"})
    yield Case("genre-picked-none", lambda p: mutagen_file(p, [TCON(encoding=0, text="(17)")]),
               ["", "", "", "", "Rock", ""], {"genre": "None"})
    # Thousands of bracketed groups: read in one pass, shown as no genre of the list.
    yield Case("genre-megabyte", lambda p: mutagen_file(p, [TIT2(encoding=0, text="Long"),
                                                            TCON(encoding=0, text="(RX)" * 262144)]),
               ["Long", "", "", "", "", ""], {"title": "Short"})
    yield Case("other-artists", lambda p: mutagen_file(p, [
        TPE1(encoding=0, text="Lead"), TPE2(encoding=0, text="Album Artist"), TPE3(encoding=0, text="Conductor"),
        TCOM(encoding=0, text="Composer")]), ["", "Lead", "", "", "None", ""], {"artist": "New lead"})
    yield Case("comments", lambda p: mutagen_file(p, [
        COMM(encoding=0, lang="deu", desc="", text="Main"),
        COMM(encoding=0, lang="eng", desc="iTunNORM", text=" 00000A2B 00000B3C"),
        COMM(encoding=1, lang="eng", desc="Note", text="Überall")]),
        ["", "", "", "", "None", "Main"], {"comment": "Neu"})
    yield Case("v1-only", lambda p: raw_file(p, b"", v1_tag("V1 title", "V1 artist", "", "1980", "", 17)),
               ["V1 title", "V1 artist", "", "1980", "Rock", ""], {"album": "Added"})
    # Old Windows tools wrote the code page's characters (’ – €) into ID3v1.
    yield Case("v1-code-page", lambda p: raw_file(p, b"", v1_tag("Don’t Stop", "Café – €uro", "", "1977", "’quoted’", 80)),
               ["Don’t Stop", "Café – €uro", "", "1977", "None", "’quoted’"], {"album": "Added"},
               extra=lambda o, s: v1_bytes_kept("title", "artist", "comment")(o, s) + v2_texts(
                   TIT2="Don’t Stop", TPE1="Café – €uro", **{"COMM::eng": "’quoted’"}, TCON="Folk")(o, s))
    yield Case("v1.0-long-comment", lambda p: raw_file(p, b"", v1_tag("T", comment="A comment of thirty characters")),
               ["T", "", "", "", "None", "A comment of thirty characters"], {"title": "New"},
               extra=v1_bytes_kept("comment"), box="Please enter no more than 28 characters.")
    # A longer comment goes into the ID3v1 tag as its first 28 bytes: the last two bytes stay free of text,
    # which readers would take for a track number.
    long_comment = "Recorded live at the Royal Albert Hall, London"
    yield Case("long-comment-no-v1", lambda p: mutagen_file(p, [TIT2(encoding=0, text="Live"),
                                                                COMM(encoding=0, lang="eng", desc="", text=long_comment)]),
               ["Live", "", "", "", "None", long_comment], {"title": "Live again"},
               extra=lambda o, s: no_v1_track(o, s) + v1_reads(comment=long_comment[:28])(o, s),
               box="Please enter no more than 28 characters.")
    # A save makes the ID3v1 tag say what the fields show.
    yield Case("v1-v2-disagree", lambda p: mutagen_file(p, [TIT2(encoding=0, text="V2 title"), TPE1(encoding=0, text="V2 artist")],
                                                        v1=v1_tag("V1 title", "V1 artist", "V1 album", "1901", "V1 note", 17)),
               ["V2 title", "V2 artist", "", "", "None", ""], {"year": "2020"},
               extra=v1_reads(title="V2 title", artist="V2 artist", album="", comment="", genre=255))
    yield Case("v22-picture", lambda p: raw_file(p, v22_tag([(b"TT2", b"\0Old"), (b"TP1", b"\0Artist"),
                                                              (b"PIC", b"\0PNG\x03\0" + b"\x89PNG" + bytes(40))])),
               ["Old", "Artist", "", "", "None", ""], {"title": "New"})
    yield Case("unsynchronised", lambda p: raw_file(p, unsynchronised_v23([
        (b"TIT2", b"\0Unsync"), (b"APIC", b"\0image/png\0\x03\0\xff\xe0\xff\xfb" + bytes(20))])),
        ["Unsync", "", "", "", "None", ""], {"title": "Synced"})
    yield Case("picture-txxx-lyrics-track", lambda p: mutagen_file(p, FULL + [
        APIC(encoding=0, mime="image/jpeg", type=3, desc="", data=b"\xff\xd8\xff" + bytes(100)),
        TXXX(encoding=1, desc="MusicBrainz Album Id", text="7a1c"), USLT(encoding=1, lang="eng", desc="", text="Lyrics"),
        TRCK(encoding=0, text="3/12")]), FULL_SHOWN, {"title": "Other"})
    for field, value in [("title", "Título"), ("artist", "Artist"), ("album", "Album"), ("year", "2024"),
                         ("comment", "Comment ü"), ("genre", "Electronic")]:
        yield Case("field-" + field, lambda p: mutagen_file(p, FULL), FULL_SHOWN, {field: value})
    yield Case("v23-extended-header", lambda p: raw_file(p, tag23_extended(
        [frame23(b"TIT2", b"\0Ext"), frame23(b"TPE1", b"\0Artist")])), ["Ext", "Artist", "", "", "None", ""],
        {"title": "A longer title than before"}, extra=ext_header_kept)
    yield Case("v23-extended-header-crc", lambda p: raw_file(p, tag23_extended(
        [frame23(b"TIT2", b"\0Ext"), frame23(b"APIC", b"\0image/png\0\x03\0" + PICTURE)], crc=True)),
        ["Ext", "", "", "", "None", ""], {"album": "New album"}, extra=ext_header_kept)
    yield Case("v23-two-languages", lambda p: mutagen_file(p, [
        TIT2(encoding=0, text="Two"), COMM(encoding=0, lang="eng", desc="", text="English"),
        COMM(encoding=1, lang="deu", desc="", text="Deutsch")]), ["Two", "", "", "", "None", "Deutsch"],
        {"comment": "Geändert"})
    # A comment whose language is no language code gets "eng"; a UTF-16BE description that is only
    # U+FEFF is a description, so that comment is not the field.
    yield Case("comment-odd-language", lambda p: raw_file(p, raw23(frame23(*comm(b"\0\0\0", "", "Lang")))),
               ["", "", "", "", "None", "Lang"], {"comment": "Language"}, key_after="COMM::eng")
    yield Case("comment-bom-description", lambda p: raw_file(p, raw23(
        frame23(*comm(b"eng", "", "Mine")), frame23(*comm(b"eng", b"\xfe\xff", "Theirs", encoding=2)))),
        ["", "", "", "", "None", "Mine"], {"comment": "Ours"})

    # ID3v2.4, as taggers of today write it, and every part of the format a save has to keep.
    yield Case("v24-utf8", mutagen24([
        TIT2(encoding=3, text="Nuevo"), TPE1(encoding=3, text="Señor"), TALB(encoding=3, text="Álbum"),
        TDRC(encoding=3, text="2001-05-06"), TRCK(encoding=3, text="3/12"), TCON(encoding=3, text="Rock"),
        COMM(encoding=3, lang="eng", desc="", text="Hola"), USLT(encoding=3, lang="eng", desc="", text="La la"),
        APIC(encoding=3, mime="image/png", type=3, desc="", data=PICTURE)]),
        ["Nuevo", "Señor", "Álbum", "2001", "Rock", "Hola"], {"title": "Cambiado ñ"})
    yield Case("v24-latin1", mutagen24([TIT2(encoding=0, text="Café"), TPE1(encoding=0, text="Band")]),
               ["Café", "Band", "", "", "None", ""], {"artist": "Motörhead"})
    yield Case("v24-utf16", mutagen24([TIT2(encoding=1, text="Ünïcode"), TALB(encoding=1, text="Älbum")]),
               ["Ünïcode", "", "Älbum", "", "None", ""], {"album": "Plain album"})
    yield Case("v24-outside-code-page", mutagen24([TIT2(encoding=3, text="Ŝtono Ελλάδα"), TPE1(encoding=3, text="Åsa")]),
               ["Ŝtono Ελλάδα", "Åsa", "", "", "None", ""], {"comment": "Kept title"})
    yield Case("v24-several-values", mutagen24([TIT2(encoding=3, text="Duet"), TPE1(encoding=3, text=["Artist A", "Artist B"]),
                                                TCON(encoding=3, text=["Rock", "Pop"])]),
               ["Duet", "Artist A/Artist B", "", "", "Rock", ""], {"title": "Duo"})
    yield Case("v24-several-values-edited", mutagen24([TPE1(encoding=3, text=["Artist A", "Artist B"])]),
               ["", "Artist A/Artist B", "", "", "None", ""], {"artist": "Artist A/Artist C"})
    yield Case("v24-recording-time", mutagen24([TIT2(encoding=3, text="Dated"), TDRC(encoding=3, text="2004-05-06")]),
               ["Dated", "", "", "2004", "None", ""], {"year": "2001"}, expect=lambda value: value + "-05-06")
    yield Case("v24-picture-lyrics-private", mutagen24([
        TIT2(encoding=3, text="Extras"), APIC(encoding=3, mime="image/jpeg", type=3, desc="Front", data=PICTURE),
        USLT(encoding=3, lang="eng", desc="", text="Words\nmore words"), PRIV(owner="example.com", data=b"\x00\xff\x10"),
        TXXX(encoding=3, desc="Label", text="Mine")]), ["Extras", "", "", "", "None", ""], {"genre": "Electronic"})
    yield Case("v24-frame-unsync-data-length", raw24([
        frame24(*text24(b"TIT2", "Flagged"), data_length=True), frame24(*text24(b"TPE1", "Þ ÿ", encoding=0), unsync=True),
        frame24(b"APIC", b"\0image/png\0\x03\0" + PICTURE, unsync=True, data_length=True)]),
        ["Flagged", "Þ ÿ", "", "", "None", ""], {"title": "Unflagged"})
    yield Case("v24-tag-unsync", raw24([frame24(*text24(b"TIT2", "Whole"), by_tag=True),
                                        frame24(*text24(b"TPE1", "ÿÿ", encoding=0), by_tag=True),
                                        frame24(b"APIC", b"\0image/png\0\x03\0" + PICTURE, by_tag=True)], flags=0x80),
               ["Whole", "ÿÿ", "", "", "None", ""], {"artist": "ÿes"})
    yield Case("v24-footer", raw24(V24_FRAMES, flags=0x10), V24_SHOWN, {"title": "Footer kept"})
    yield Case("v24-extended-header", raw24(V24_FRAMES, extended="restrictions"), V24_SHOWN, {"album": "Restricted"},
               extra=ext_header_kept)
    yield Case("v24-extended-header-crc", raw24(V24_FRAMES, extended="crc"), V24_SHOWN, {"title": "Checked"},
               extra=ext_header_kept)
    yield Case("v24-compressed-other-frame", raw24(V24_FRAMES + [
        frame24(b"TXXX", b"\x03Packed\0" + b"squeezed " * 40, compressed=True),
        frame24(b"APIC", b"\0image/png\0\x03\0" + PICTURE, compressed=True)]), V24_SHOWN, {"year": "1990"})
    yield Case("v24-two-languages", raw24([
        frame24(*text24(b"TIT2", "Zwei")), frame24(*comm(b"deu", "", "Hallo Welt", encoding=3)),
        frame24(*comm(b"eng", "", "Hello world", encoding=3)), frame24(*comm(b"eng", "Note", "Other", encoding=3))]),
        ["Zwei", "", "", "", "None", "Hello world"], {"comment": "Changed"})
    # Tagged by another program: TagLib, through kid3-cli.
    kid3_fields = [("title", "Kid Title"), ("artist", "Ärtist"), ("album", "Album"), ("date", "2004-05-06"),
                   ("tracknumber", "3"), ("comment", "Kommentar"), ("genre", "Rock")]
    yield Case("kid3-v23", lambda p: kid3_file(p, 3, kid3_fields),
               ["Kid Title", "Ärtist", "Album", "2004", "Rock", "Kommentar"], {"title": "Kid title edited"})
    yield Case("kid3-v24", lambda p: kid3_file(p, 4, kid3_fields),
               ["Kid Title", "Ärtist", "Album", "2004", "Rock", "Kommentar"], {"year": "2001"},
               expect=lambda value: value + "-05-06")
    # ID3v2.4 frames whose sizes are plain numbers, as ID3v2.3 writes them: the picture's size bytes
    # 00 00 8C EA cannot be synchsafe.
    wcom = plain_frame24(b"WCOM", b"http://shop.example/" + b"a" * 93)
    plain_comm = plain_frame24(*comm(b"eng", "", "Bought here"))
    plain_apic = plain_frame24(b"APIC", b"\0image/jpeg\0\x03\0" + b"\xff\xd8" + bytes(36074 - 16))
    yield Case("v24-plain-frame-sizes", lambda p: raw_file(p, b"ID3\x04\x00\x00" + syncsafe(len(wcom + plain_comm + plain_apic) + 64)
                                                           + wcom + plain_comm + plain_apic + bytes(64)),
               ["", "", "", "", "None", "Bought here"], {"title": "Bought"},
               extra=plain_sizes_made_synchsafe({b"WCOM": wcom[10:], b"COMM": plain_comm[10:], b"APIC": plain_apic[10:]}),
               misread=("APIC",))
    # Frames with right synchsafe sizes, then three bytes that are no frame, then padding: read the
    # synchsafe way although the plain way lands too, where its comment (size bytes 00 00 01 1B) would
    # swallow the album and the artist. The save writes padding in place of the left-over bytes.
    long_comm = frame24(*comm(b"eng", "", "Comment " * 18 + "end..."))
    album, artist = frame24(*text24(b"TALB", "Album")), frame24(*text24(b"TPE1", "Artist"))
    left_over = frame24(*text24(b"TIT2", "Title")) + long_comm + album + artist + b"xyz" + bytes(200)
    yield Case("v24-left-over-bytes", lambda p: raw_file(p, b"ID3\x04\x00\x00" + syncsafe(len(left_over)) + left_over),
               ["Title", "Artist", "Album", "", "None", "Comment " * 18 + "end..."], {"title": "Edited"},
               extra=plain_sizes_made_synchsafe({b"COMM": long_comm[10:], b"TALB": album[10:], b"TPE1": artist[10:]}),
               box="Please enter no more than 28 characters.")
    # The header says an extended header follows, but a frame does: the flag is a mistake.
    flagged = frame24(*text24(b"TIT2", "Flagged")) + frame24(*text24(b"TPE1", "Artist")) + bytes(32)
    yield Case("v24-false-extended-header-flag", lambda p: raw_file(p, b"ID3\x04\x00\x40" + syncsafe(len(flagged)) + flagged),
               ["Flagged", "Artist", "", "", "None", ""], {"album": "Album"}, extra=header_flags(0))
    # A comment whose language bytes are no letters, shown; an English one without description stays.
    yield Case("comment-language-not-letters", lambda p: raw_file(p, b"ID3\x03\x00\x00" + syncsafe(200) + (
        frame23(*comm(b"eng", "", "English")) + frame23(*comm(b"\0\0\0", "", "Odd language"))).ljust(200, b"\0")),
        ["", "", "", "", "None", "Odd language"], {"comment": "New"}, key_after="COMM::XXX",
        extra=one_comment_per_language_and_description)
    # The year of a recording time shows and changes alone; any other first value shows whole and is
    # replaced as typed; further values stay.
    yield Case("v24-year-not-a-date", raw24([frame24(*text24(b"TDRC", "01/05/2001"))]),
               ["", "", "", "01/05/2001", "None", ""], {"year": "2024"}, box="Please enter no more than 4 characters.")
    yield Case("v24-year-value-list", raw24([frame24(*text24(b"TDRC", "", "2001-05-06"))]),
               ["", "", "", "", "None", ""], {"year": "2024"}, expect=lambda value: value + "', '2001-05-06")
    # A tag restricted to 4 KB keeps within it when it grows; one whose edit cannot fit gets a looser one.
    yield Case("v24-size-restriction", raw24([frame24(*text24(b"TIT2", "Small"))], extended=True, restrictions=0xC0),
               ["Small", "", "", "", "None", ""], {"title": "A title that needs more room"},
               extra=restriction_byte(0xC0))
    big = frame24(b"PRIV", b"owner\0" + bytes(4040))
    yield Case("v24-size-restriction-outgrown", raw24([frame24(*text24(b"TIT2", "Small")), big], extended=True,
                                                      restrictions=0xC0, padding=0),
               ["Small", "", "", "", "None", ""], {"title": "A title that needs more room"},
               extra=restriction_byte(0x80))
    # A tag of 32 frames, the most its restriction allows, with room for one more: saved in place, it
    # gets the looser restriction of 64 frames.
    yield Case("v24-size-restriction-in-place", raw24([frame24(*text24(b"TIT2", "Full"))] + [
        frame24(*text24(b"TXXX", f"Note {i}", "x")) for i in range(31)], extended=True, restrictions=0x80, padding=200),
        ["Full", "", "", "", "None", ""], {"artist": "Added"}, extra=restriction_byte(0x40, in_place=True))
    # A title of more than 30 characters, the most its restriction allows, edited: the restriction
    # becomes the next looser one, 128 characters.
    yield Case("v24-text-restriction", raw24([frame24(*text24(b"TIT2", "A title that somebody else wrote long"))],
                                             extended=True, restrictions=0x18),
               ["A title that somebody else wrote long", "", "", "", "None", ""],
               {"title": "A title that somebody else wrote longer"}, extra=restriction_byte(0x10),
               box="Please enter no more than 30 characters.")
    # Broken beyond keeping: an extended header with a flag whose data nobody knows.
    odd = syncsafe(7) + b"\x01\x80\x00" + frame24(*text24(b"TIT2", "Odd"))
    yield Case("v24-unknown-extended-header", lambda p: raw_file(p, b"ID3\x04\x00\x40" + syncsafe(len(odd)) + odd),
               ["Odd", "", "", "", "None", ""], {"title": "Never"}, refused=True)


def tag_end(data):
    if data[:3] != b"ID3":
        return 0
    footer = 10 if data[3] == 4 and data[5] & 0x10 else 0
    return 10 + sum(b << (7 * (3 - i)) for i, b in enumerate(data[6:10])) + footer


def audio(data):
    end = len(data) - (128 if data[-128:-125] == b"TAG" else 0)
    return data[tag_end(data):end]


def frames(path):
    tags = ID3(path, translate=False, load_v1=False)  # mutagen names ID3v2.2 frames as ID3v2.3 ones
    return {key: repr(frame) for key, frame in tags.items()}


def kid3_fields(path):
    """What TagLib (through kid3-cli) reads of the ID3v2 tag: (name, value) in its order."""
    out = subprocess.run(["kid3-cli", "-c", "get", path], capture_output=True, text=True).stdout
    fields, in_v2 = [], False
    for line in out.splitlines():
        if line.startswith("Tag "):
            in_v2 = line.startswith("Tag 2:")
        elif in_v2 and line.startswith("  "):
            match = re.match(r"  (\S.*?)\s{2,}(.*)$", line)
            fields.append((match.group(1), match.group(2)) if match else (line.strip(), ""))
    return fields


def edited_key(field, before, version):
    """The field's frame; the comment is the last one without a description, in whatever language."""
    if field == "comment":
        return next((key for key in reversed(list(before)) if key.startswith("COMM::")), V2_FIELD[field])
    return "TDRC" if field == "year" and version == 4 else V2_FIELD[field]


def check(case, folder, failures):
    path = os.path.join(folder, case.name + ".mp3")
    original = open(os.path.join(folder, "originals", case.name + ".mp3"), "rb").read()
    problems = []

    def shown(extension):
        return open(path[:-4] + extension, "rb").read().decode("utf-8").split("\n")[:6]
    if shown(".shown") != case.shown:
        problems.append(f"shows {shown('.shown')}, expected {case.shown}")
    if open(path[:-4] + ".unchanged", "rb").read() != original:
        problems.append("an unchanged save changed the file")
    boxes = open(path[:-4] + ".boxes", "rb").read().decode("utf-8")
    final = open(path, "rb").read()
    if case.refused:
        if "did not save" not in boxes or case.name not in boxes or final != original:
            problems.append(f"not refused as it should be: boxes {boxes!r}")
    else:
        if [line for line in boxes.splitlines() if not case.box or case.box not in line]:
            problems.append(f"unexpected message: {boxes!r}")
        (field, value), = case.edit.items()
        reshown = list(case.shown)
        reshown[SHOWN_AT[field]] = value
        if shown(".reshown") != reshown:
            problems.append(f"shows {shown('.reshown')} once saved, expected {reshown}")
        edited = open(path[:-4] + ".edited", "rb").read()
        for saved, edit, which in [(edited, case.edit, "edit"), (final, second_edit(case.edit), "second edit")]:
            scratch = path[:-4] + "-" + which.replace(" ", "-")
            problems += [f"{which}: {p}" for p in edit_problems(case, scratch, original, saved, edit)]
    if problems:
        failures.append(case.name + ": " + "; ".join(problems))


def edit_problems(case, scratch, original, final, edit):
    problems = []
    (field, value), = edit.items()
    before_path, after_path = scratch + "-before.mp3", scratch + ".mp3"
    with open(before_path, "wb") as f:
        f.write(original)
    with open(after_path, "wb") as f:
        f.write(final)
    before = frames(before_path) if original[:3] == b"ID3" else {}
    after = frames(after_path)
    version = original[3] if original[:3] == b"ID3" else 3
    key = edited_key(field, before, version)
    key_after = case.key_after or key
    for other in set(before) | set(after):
        if other not in (key, key_after) and not other.startswith(case.misread or ("\n",)) and original[:3] == b"ID3" \
                and before.get(other) != after.get(other):
            problems.append(f"frame {other} changed: {before.get(other)} -> {after.get(other)}")
    if field == "genre":
        expected = None if value == "None" else f"{GENRES[value]}" if version == 4 else f"({GENRES[value]})"
    else:
        expected = case.expect(value)
    found = after.get(key_after)
    if (expected is None) != (found is None) or (expected is not None and f"'{expected}'" not in found):
        problems.append(f"{key_after} reads {found}, expected {expected!r}")
    if version == 4:
        problems += kid3_problems(before_path, after_path, field, value, case.expect)
    v1 = final[-128:]
    if v1[:3] != b"TAG":
        problems.append("no ID3v1 tag")
    elif field == "genre":
        if v1[127] != GENRES[value]:
            problems.append(f"ID3v1 genre {v1[127]}")
    else:
        offset, width = V1_FIELD[field]
        # A character the code page lacks is one "?".
        if v1[offset:offset + width].rstrip(b"\0") != value.encode(LEGACY, errors="replace")[:width]:
            problems.append(f"ID3v1 {field} reads {v1[offset:offset + width]!r}")
    if audio(final) != audio(original):
        problems.append("the audio changed")
    if case.extra:
        problems += case.extra(original, final)
    return problems


def kid3_problems(before_path, after_path, field, value, expect):
    """TagLib reads every other field as before, and the edited one with its new text."""
    name = KID3_FIELD[field]
    before, after = kid3_fields(before_path), kid3_fields(after_path)
    problems = []
    if [f for f in before if f[0] != name] != [f for f in after if f[0] != name]:
        problems.append(f"kid3-cli reads {after}, before {before}")
    wanted = None if value == "None" else value if field == "genre" else expect(value)
    wanted = wanted.replace("', '", "|") if wanted else wanted  # several values, as kid3-cli joins them
    if wanted is not None and (name, wanted) not in after:
        problems.append(f"kid3-cli reads {[f for f in after if f[0] == name]}, expected {wanted!r}")
    return problems


def main():
    tests_exe = os.path.abspath(sys.argv[1])
    wine_run = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "wine-run.sh")
    folder = tempfile.mkdtemp(prefix="corvella-roundtrip-")
    try:
        os.mkdir(os.path.join(folder, "originals"))
        all_cases = list(cases())
        for case in all_cases:
            path = os.path.join(folder, case.name + ".mp3")
            case.make(path)
            shutil.copy(path, os.path.join(folder, "originals"))
            for extension, edit in [(".edit", case.edit), (".edit2", second_edit(case.edit))]:
                with open(path[:-4] + extension, "w", encoding="utf-8") as f:
                    f.writelines(f"{field}={value}\n" for field, value in edit.items())
        env = dict(os.environ, CORVELLA_ROUNDTRIP_DIR="Z:" + folder.replace("/", "\\"))
        run = subprocess.run([wine_run, tests_exe, "--gtest_filter=RoundTrip.*"], env=env, capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            return 1
        failures = []
        for case in all_cases:
            check(case, folder, failures)
        for failure in failures:
            print("FAILED", failure)
        print(f"{len(all_cases) - len(failures)} of {len(all_cases)} files round-tripped as expected")
        return 1 if failures else 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
