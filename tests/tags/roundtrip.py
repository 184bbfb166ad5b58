#!/usr/bin/python3
"""Files tagged the way other programs tag them, shown, saved unchanged and edited by the real dialog
under Wine (RoundTrip in tags_tests), then read back by an independent reader, mutagen.

Usage: roundtrip.py <tags_tests.exe>. Each case says what the six fields must show and which field
it edits; after the unchanged save the file must be byte for byte as it was; after the edit every
frame but the edited one must be as it was, the edited one must read back the new text, the ID3v1
tag must carry it, and the audio must be untouched. Cases the save cannot keep whole must be refused
with a message and left as they were.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from mutagen.id3 import (APIC, COMM, ID3, TALB, TCOM, TCON, TDRC, TIT2, TPE1, TPE2, TPE3, TRCK, TXXX, TYER, USLT)

AUDIO = (b"\xff\xfb\x90\x64" + bytes(413)) * 6
ANSI = "cp1252"  # Wine's default code page for the tests' locale
V2_FIELD = {"title": "TIT2", "artist": "TPE1", "album": "TALB", "year": "TYER", "comment": "COMM::eng", "genre": "TCON"}
V1_FIELD = {"title": (3, 30), "artist": (33, 30), "album": (63, 30), "year": (93, 4), "comment": (97, 28)}
GENRES = {"Rock": 17, "Electronic": 52, "None": 255}


def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def v1_tag(title="", artist="", album="", year="", comment="", genre=255):
    def field(text, width):
        return text.encode("latin-1")[:width].ljust(width, b"\0")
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


FULL = [TIT2(encoding=0, text="Song"), TPE1(encoding=0, text="Band"), TALB(encoding=0, text="Record"),
        TYER(encoding=0, text="1999"), TCON(encoding=0, text="(17)"),
        COMM(encoding=0, lang="eng", desc="", text="Fine")]
FULL_SHOWN = ["Song", "Band", "Record", "1999", "Rock", "Fine"]


def cases():
    """(name, make(path), shown, edit {field: value} or None, refused)"""
    yield ("utf16", lambda p: mutagen_file(p, [
        TIT2(encoding=1, text="Beyoncé"), TPE1(encoding=1, text="Sigur Rós"),
        TALB(encoding=1, text="Ágætis byrjun Ŝ"), TYER(encoding=1, text="1999"), TCON(encoding=1, text="Rock"),
        COMM(encoding=1, lang="eng", desc="", text="Schön")]),
        ["Beyoncé", "Sigur Rós", "Ágætis byrjun ?", "1999", "Rock", "Schön"], {"title": "Déjà vu"}, False)
    yield ("latin1", lambda p: mutagen_file(p, [TIT2(encoding=0, text="Café")]),
           ["Café", "", "", "", "None", ""], {"artist": "Plain"}, False)
    for text, shown in [("Rock", "Rock"), ("Hip-Hop", "HipHop"), ("(17)", "Rock"), ("(17)Rock", "Rock"),
                        ("R&B", "RnB"), ("(120)", "")]:
        name = "genre-" + "".join(c for c in text if c.isalnum())
        yield (name, lambda p, t=text: mutagen_file(p, [TIT2(encoding=0, text="G"), TCON(encoding=0, text=t)]),
               ["G", "", "", "", shown, ""], {"year": "2020"}, False)
    yield ("genre-picked-none", lambda p: mutagen_file(p, [TCON(encoding=0, text="(17)")]),
           ["", "", "", "", "Rock", ""], {"genre": "None"}, False)
    yield ("v24", lambda p: mutagen_file(p, [
        TIT2(encoding=3, text="Nuevo"), TPE1(encoding=3, text="Señor"), TALB(encoding=3, text="Álbum"),
        TDRC(encoding=3, text="2001-05-06"), TRCK(encoding=3, text="3/12"), TCON(encoding=3, text="Rock"),
        COMM(encoding=3, lang="eng", desc="", text="Hola"), USLT(encoding=3, lang="eng", desc="", text="La la"),
        APIC(encoding=3, mime="image/png", type=3, desc="", data=b"\x89PNG" + bytes(64))], version=4),
        ["Nuevo", "Señor", "Álbum", "2001", "Rock", "Hola"], {"title": "Changed"}, True)
    yield ("other-artists", lambda p: mutagen_file(p, [
        TPE1(encoding=0, text="Lead"), TPE2(encoding=0, text="Album Artist"), TPE3(encoding=0, text="Conductor"),
        TCOM(encoding=0, text="Composer")]), ["", "Lead", "", "", "None", ""], {"artist": "New lead"}, False)
    yield ("comments", lambda p: mutagen_file(p, [
        COMM(encoding=0, lang="deu", desc="", text="Main"),
        COMM(encoding=0, lang="eng", desc="iTunNORM", text=" 00000A2B 00000B3C"),
        COMM(encoding=1, lang="eng", desc="Note", text="Überall")]),
        ["", "", "", "", "None", "Main"], {"comment": "Neu"}, False)
    yield ("v1-only", lambda p: raw_file(p, b"", v1_tag("V1 title", "V1 artist", "", "1980", "", 17)),
           ["V1 title", "V1 artist", "", "1980", "Rock", ""], {"album": "Added"}, False)
    yield ("v1-v2-disagree", lambda p: mutagen_file(p, [TIT2(encoding=0, text="V2 title")], v1=v1_tag("V1 title")),
           ["V2 title", "", "", "", "None", ""], {"artist": "Someone"}, False)
    yield ("v22-picture", lambda p: raw_file(p, v22_tag([(b"TT2", b"\0Old"), (b"TP1", b"\0Artist"),
                                                         (b"PIC", b"\0PNG\x03\0" + b"\x89PNG" + bytes(40))])),
           ["Old", "Artist", "", "", "None", ""], {"title": "New"}, False)
    yield ("unsynchronised", lambda p: raw_file(p, unsynchronised_v23([
        (b"TIT2", b"\0Unsync"), (b"APIC", b"\0image/png\0\x03\0\xff\xe0\xff\xfb" + bytes(20))])),
        ["Unsync", "", "", "", "None", ""], {"title": "Synced"}, False)
    yield ("picture-txxx-lyrics-track", lambda p: mutagen_file(p, FULL + [
        APIC(encoding=0, mime="image/jpeg", type=3, desc="", data=b"\xff\xd8\xff" + bytes(100)),
        TXXX(encoding=1, desc="MusicBrainz Album Id", text="7a1c"), USLT(encoding=1, lang="eng", desc="", text="Lyrics"),
        TRCK(encoding=0, text="3/12")]), FULL_SHOWN, {"title": "Other"}, False)
    for field, value in [("title", "Título"), ("artist", "Artist"), ("album", "Album"), ("year", "2024"),
                         ("comment", "Comment ü"), ("genre", "Electronic")]:
        yield ("field-" + field, lambda p: mutagen_file(p, FULL), FULL_SHOWN, {field: value}, False)


def tag_end(data):
    if data[:3] != b"ID3":
        return 0
    return 10 + sum(b << (7 * (3 - i)) for i, b in enumerate(data[6:10]))


def audio(data):
    end = len(data) - (128 if data[-128:-125] == b"TAG" else 0)
    return data[tag_end(data):end]


def frames(path):
    tags = ID3(path, translate=False, load_v1=False)  # mutagen names ID3v2.2 frames as ID3v2.3 ones
    return {key: repr(frame) for key, frame in tags.items()}


def edited_key(field, before):
    """The field's frame; the comment is the one without a description, in whatever language."""
    if field == "comment":
        return next((key for key in before if key.startswith("COMM::")), V2_FIELD[field])
    return V2_FIELD[field]


def check(case, folder, failures):
    name, _, shown, edit, refused = case
    path = os.path.join(folder, name + ".mp3")
    original = open(os.path.join(folder, "originals", name + ".mp3"), "rb").read()
    problems = []
    got = open(path[:-4] + ".shown", "rb").read().decode(ANSI).split("\n")[:6]
    if got != shown:
        problems.append(f"shows {got}, expected {shown}")
    if open(path[:-4] + ".unchanged", "rb").read() != original:
        problems.append("an unchanged save changed the file")
    boxes = open(path[:-4] + ".boxes", "rb").read().decode(ANSI)
    final = open(path, "rb").read()
    if refused:
        if "did not save" not in boxes or name not in boxes or final != original:
            problems.append(f"not refused as it should be: boxes {boxes!r}")
    else:
        if boxes:
            problems.append(f"unexpected message: {boxes!r}")
        problems += edit_problems(path, original, final, edit)
    if problems:
        failures.append(name + ": " + "; ".join(problems))


def edit_problems(path, original, final, edit):
    problems = []
    (field, value), = edit.items()
    before_path = path + ".before"
    with open(before_path, "wb") as f:
        f.write(original)
    before = frames(before_path) if original[:3] == b"ID3" else {}
    after = frames(path)
    key = edited_key(field, before)
    for other in set(before) | set(after):
        if other != key and original[:3] == b"ID3" and before.get(other) != after.get(other):
            problems.append(f"frame {other} changed: {before.get(other)} -> {after.get(other)}")
    expected = None if value == "None" else f"({GENRES[value]})" if field == "genre" else value
    found = after.get(key)
    if (expected is None) != (found is None) or (expected is not None and f"'{expected}'" not in found):
        problems.append(f"{key} reads {found}, expected {expected!r}")
    v1 = final[-128:]
    if v1[:3] != b"TAG":
        problems.append("no ID3v1 tag")
    elif field == "genre":
        if v1[127] != GENRES[value]:
            problems.append(f"ID3v1 genre {v1[127]}")
    else:
        offset, width = V1_FIELD[field]
        if v1[offset:offset + width].rstrip(b"\0").decode("latin-1") != value[:width]:
            problems.append(f"ID3v1 {field} reads {v1[offset:offset + width]!r}")
    if audio(final) != audio(original):
        problems.append("the audio changed")
    return problems


def main():
    tests_exe = os.path.abspath(sys.argv[1])
    wine_run = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "wine-run.sh")
    folder = tempfile.mkdtemp(prefix="corvella-roundtrip-")
    try:
        os.mkdir(os.path.join(folder, "originals"))
        all_cases = list(cases())
        for name, make, _, edit, _ in all_cases:
            path = os.path.join(folder, name + ".mp3")
            make(path)
            shutil.copy(path, os.path.join(folder, "originals"))
            with open(path[:-4] + ".edit", "w", encoding="utf-8") as f:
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
