#!/usr/bin/python3
"""Takes the README's screenshots from the real program under Wine: the main window with files of an
album's folder and a tag shown, at its starting size (the paths shortened in the middle) and made
larger by its corner, and the About box. Run by scripts/screenshots.sh, which builds and prepares Wine."""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import e2e_test as e2e  # noqa: E402  the same driver as the end-to-end test
from mutagen.id3 import ID3, TALB, TCON, TIT2, TPE1, TYER, COMM  # noqa: E402

SONGS = [("01 Harbour Lights.mp3", "Harbour Lights"), ("02 Night Ferry.mp3", "Night Ferry"),
         ("03 Salt and Cedar.mp3", "Salt and Cedar")]


def window_id(title):
    out = subprocess.run(["xdotool", "search", "--name", f"^{title}$"], capture_output=True, text=True).stdout
    return out.split()[0]


def main():
    exe, probe, docs = (os.path.abspath(a) for a in sys.argv[1:4])
    folder = os.path.join(tempfile.mkdtemp(prefix="corvella-shots-"), "Music", "Marisol Ekström", "Coastline")
    os.makedirs(folder)
    for name, title in SONGS:
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(e2e.AUDIO)
        tags = ID3()
        for frame in (TIT2(encoding=1, text=title), TPE1(encoding=1, text="Marisol Ekström"),
                      TALB(encoding=1, text="Coastline"), TYER(encoding=0, text="2024"),
                      TCON(encoding=0, text="(26)"), COMM(encoding=0, lang="eng", desc="", text="Remastered")):
            tags.add(frame)
        tags.save(path, v2_version=3)
    program = e2e.Program(exe, probe, folder, None)
    try:
        state = program.wait("the main window", lambda s: s["buttons"])
        e2e.click(state["buttons"][2])
        program.wait("the open-file dialog", lambda s: "Add Files to Edit" in program.window_titles(s))
        e2e.xdo("type", "--delay", "20", " ".join(f'"{name}"' for name, _ in SONGS))
        e2e.xdo("key", "Return")
        state = program.wait("the rows", lambda s: len(s["rows"]) == len(SONGS))
        e2e.click(state["rows"][1][1])
        program.wait("the tag", lambda s: s["fields"][0][0] == "Night Ferry")
        e2e.xdo("mousemove", 900, 900)
        time.sleep(1)
        subprocess.run(["import", "-window", window_id("(.* - )?Corvella"), os.path.join(docs, "screenshot.png")], check=True)
        frame = program.state()["frame"]
        e2e.xdo("mousemove", frame[2] - 3, frame[3] - 3, "mousedown", 1)
        for step in range(1, 6):
            e2e.xdo("mousemove", frame[2] - 3 + 320 * step // 5, frame[3] - 3 + 120 * step // 5)
        e2e.xdo("mouseup", 1)
        program.wait("the larger window", lambda s: s["frame"][2] - s["frame"][0] == frame[2] - frame[0] + 320)
        e2e.xdo("mousemove", 1200, 1000)
        time.sleep(1)
        subprocess.run(["import", "-window", window_id("(.* - )?Corvella"), os.path.join(docs, "screenshot-larger.png")],
                       check=True)
        e2e.click(program.state()["buttons"][8])
        program.wait("the About box", lambda s: "About Corvella" in program.window_titles(s))
        time.sleep(1)
        subprocess.run(["import", "-window", window_id("About Corvella"), os.path.join(docs, "about.png")], check=True)
    finally:
        program.stop()


if __name__ == "__main__":
    main()
