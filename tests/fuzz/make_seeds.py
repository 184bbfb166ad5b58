#!/usr/bin/env python3
"""Writes the small valid tags in seeds/ that scripts/fuzz.sh starts the fuzzer from (besides the
malformed fixtures). Run again only to change them: the files are kept in the repository."""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")
# One MPEG 1 Layer III frame header (128 kbit/s, 44.1 kHz) and a little silence after the tag.
AUDIO = b"\xff\xfb\x90\x64" + b"\x00" * 60


def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def tag(version, frames, flags=0, padding=16):
    body = b"".join(frames) + b"\x00" * padding
    return b"ID3" + bytes([version, 0, flags]) + syncsafe(len(body)) + body


def frame23(fid, data, flags=0):
    return fid.encode() + struct.pack(">IH", len(data), flags) + data


def frame24(fid, data, flags=0):
    return fid.encode() + syncsafe(len(data)) + struct.pack(">H", flags) + data


def frame22(fid, data):
    return fid.encode() + struct.pack(">I", len(data))[1:] + data


def text(s, enc=0):
    if enc == 1:
        return b"\x01" + b"\xff\xfe" + s.encode("utf-16-le")
    if enc == 2:
        return b"\x02" + s.encode("utf-16-be")
    if enc == 3:
        return b"\x03" + s.encode("utf-8")
    return b"\x00" + s.encode("latin-1")


def comment(desc, s, enc=0):
    if enc == 1:
        return (b"\x01eng" + b"\xff\xfe" + desc.encode("utf-16-le") + b"\x00\x00"
                + b"\xff\xfe" + s.encode("utf-16-le"))
    return b"\x00eng" + desc.encode("latin-1") + b"\x00" + s.encode("latin-1")


def v1(title="Title", artist="Artist", album="Album", year="1999", com="Comment", track=3, genre=17):
    def pad(s, n):
        return s.encode("latin-1")[:n].ljust(n, b"\x00")
    return (b"TAG" + pad(title, 30) + pad(artist, 30) + pad(album, 30) + pad(year, 4)
            + pad(com, 28) + b"\x00" + bytes([track, genre]))


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(HERE, exist_ok=True)
    write("v23-basic.mp3", tag(3, [
        frame23("TIT2", text("A title")), frame23("TPE1", text("An artist")),
        frame23("TALB", text("An album")), frame23("TYER", text("2001")),
        frame23("COMM", comment("", "A comment")), frame23("TCON", text("(17)Rock")),
        frame23("TRCK", text("3/12")),
    ]) + AUDIO + v1())
    write("v23-utf16.mp3", tag(3, [
        frame23("TIT2", text("Tïtle", 1)), frame23("TPE1", text("Ärtist", 1)),
        frame23("COMM", comment("Déscription", "Cömment", 1)),
        frame23("COMM", comment("", "Empty description", 1)),
    ]) + AUDIO)
    write("v24-encodings.mp3", tag(4, [
        frame24("TIT2", text("UTF-8 title ü", 3)), frame24("TPE1", text("UTF-16BE", 2)),
        frame24("TDRC", text("2004-05-06")), frame24("TCON", text("Jazz")),
    ]) + AUDIO)
    write("v22-basic.mp3", tag(2, [
        frame22("TT2", text("Two-two title")), frame22("TP1", text("Two-two artist")),
        frame22("COM", comment("", "v2.2 comment")), frame22("TCO", text("(8)")),
    ]) + AUDIO)
    compressed = zlib.compress(text("A compressed album title, long enough to deflate " * 3))
    write("v23-compressed-grouped.mp3", tag(3, [
        frame23("TALB", struct.pack(">I", len(text("A compressed album title, long enough to deflate " * 3)))
                + compressed, flags=0x0080),
        frame23("TIT2", b"\x07" + text("Grouped"), flags=0x0020),
    ]) + AUDIO)
    # Unsynchronised tag: every 0xFF is followed by a 0x00 inserted by the writer.
    frames = frame23("TIT2", text("Unsync \xff title")) + frame23("TPE1", text("\xffArtist"))
    body = frames.replace(b"\xff", b"\xff\x00") + b"\x00" * 8
    write("v23-unsync.mp3", b"ID3\x03\x00\x80" + syncsafe(len(body)) + body + AUDIO)
    # Extended header (ID3v2.3: size, flags, padding size).
    ext = struct.pack(">IHI", 6, 0, 0)
    body = ext + frame23("TIT2", text("Extended")) + b"\x00" * 4
    write("v23-extended.mp3", b"ID3\x03\x00\x40" + syncsafe(len(body)) + body + AUDIO)
    write("v1-only.mp3", AUDIO + v1(track=0))
    # A Xing header after the tag: frames, bytes, table of contents and scale all present.
    side_info = b"\x00" * 32
    xing = b"Xing" + struct.pack(">I", 0x0F) + struct.pack(">II", 1000, 417000) + bytes(range(100)) \
        + struct.pack(">I", 57)
    write("v23-xing.mp3", tag(3, [frame23("TIT2", text("Xing"))])
          + b"\xff\xfb\x90\x64" + side_info + xing + b"\x00" * 500)
    # ID3v2.2 compressed meta frame (CDM) holding a zlib-compressed frame.
    inner = frame22("TT2", text("Inside CDM"))
    cdm = b"z" + struct.pack(">I", len(inner)) + zlib.compress(inner)
    write("v22-cdm.mp3", tag(2, [frame22("CDM", cdm), frame22("TP1", text("Outside"))]) + AUDIO)
    # ID3v2.4 with a footer, per-frame unsynchronisation and data length indicator.
    data = text("\xff\xe0 four")
    body = frame24("TIT2", data.replace(b"\xff", b"\xff\x00"), flags=0x0003)
    body = body[:10] + syncsafe(len(data)) + body[10:]
    body = body[:4] + syncsafe(len(body) - 10) + body[8:]
    body += frame24("TXXX", b"\x03desc\x00value") + frame24("WXXX", b"\x00\x00http://x")
    write("v24-footer.mp3", b"ID3\x04\x00\x10" + syncsafe(len(body)) + body
          + b"3DI\x04\x00\x10" + syncsafe(len(body)) + AUDIO)


if __name__ == "__main__":
    main()
