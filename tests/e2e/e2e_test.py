#!/usr/bin/python3
"""The main flows of the running program, driven with real mouse and keyboard input (xdotool) on the
virtual display, the way a user works: add files through the open-file dialog, click a row, type a
title, save with the toolbar, Undo, a file named and titled in other scripts with a title typed in
another, sort by the heading, drag a row, play and stop from the context
menu, Remove and New List with their questions, rows dropped in a longer list (the dragged row is
selected again after a drop, after auto-scroll or a lost mouse capture), Enter saving and Esc putting
a field back, the question before another row drops unsaved edits, the window made larger by its
corner, the About box and Help Contents.

Usage: e2e_test.py <corvella.exe> <e2e_probe.exe>. Needs DISPLAY and the Wine prefix of the test
script. What the program shows is read by e2e_probe.exe; files are read back with mutagen. A failing
step leaves a screenshot named after it in e2e-failures/ beside corvella.exe.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from mutagen.id3 import ID3, TIT2

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_RUN = os.path.join(HERE, "..", "..", "scripts", "wine-run.sh")
AUDIO = (b"\xff\xfb\x90\x64" + bytes(413)) * 20
TITLES = {"c.mp3": "Charlie", "a.mp3": "Alpha", "b.mp3": "Bravo"}
SCRIPT_NAME, SCRIPT_TITLE = "scripts.mp3", "戦場のメリークリスマス"
TYPED_TITLE = "Кино 🎸 Ελλάδα"
# More rows than the list shows, for the drops.
TITLES.update({f"d{i:02d}.mp3": f"Drop {i}" for i in range(1, 21)})


class Failed(Exception):
    pass


class Program:
    def __init__(self, exe, probe, folder, shots):
        self.probe_exe, self.folder, self.shots = probe, folder, shots
        subprocess.run([WINE_RUN, "reg", "delete",
                        r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\ComDlg32\LastVisitedMRU", "/f"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.process = subprocess.Popen([WINE_RUN, exe], cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def state(self):
        # Through a file: Wine's own helper processes inherit a pipe and would keep it open.
        with tempfile.TemporaryFile() as out:
            subprocess.run([WINE_RUN, self.probe_exe], stdout=out, stderr=subprocess.DEVNULL)
            out.seek(0)
            out = out.read().decode("utf-8")
        state = {"rows": [], "fields": [], "buttons": [], "windows": [], "selected": None, "selection": []}
        for line in out.splitlines():
            key, *values = line.split("\t")
            if key in ("row", "row*"):
                state["rows"].append((os.path.basename(values[0].replace("\\", "/")), box(values[1:])))
                if key == "row*":
                    state["selected"] = len(state["rows"]) - 1
                    state["selection"].append(state["selected"])
            elif key == "field":
                state["fields"].append((values[0], box(values[1:])))
            elif key == "button":
                state["buttons"].append(box(values[1:]))
            elif key == "window":
                state["windows"].append(values)
            elif key in ("list", "header", "frame"):
                state[key] = box(values[1:])
            elif key in ("genre", "player"):
                state[key] = values[0]
        return state

    def wait(self, what, test, seconds=20):
        deadline = time.time() + seconds
        while time.time() < deadline:
            state = self.state()
            if test(state):
                return state
            time.sleep(0.3)
        raise Failed(what)

    def window_titles(self, state):
        return [window[0] for window in state["windows"]]

    def stop(self):
        subprocess.run(["wineserver", "-k"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.process.wait(timeout=30)


def box(values):
    left, top, right, bottom = (int(v) for v in values)
    return left, top, right, bottom


def centre(rect):
    return (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2


def xdo(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True)
    time.sleep(0.2)


def click(rect, button=1):
    x, y = centre(rect)
    xdo("mousemove", x, y, "click", button)


def row_names(state):
    return [name for name, _ in state["rows"]]


def dropped(names, row, target):
    """The order after the row was dropped on the target: it lands just after it."""
    rest = names[:row] + names[row + 1:]
    at = rest.index(names[target]) + 1
    return rest[:at] + [names[row]] + rest[at:]


def title_in_file(path):
    return str(ID3(path).get("TIT2", ""))


def flows(program, folder):
    """(name, step) in order; each step raises Failed with what it saw."""
    p = program
    save_button, add_button, remove_button, new_button, about_button = 6, 2, 4, 0, 8

    def add_files(names):
        state = p.wait("the main window", lambda s: s["buttons"])
        click(state["buttons"][add_button])
        p.wait("the open-file dialog", lambda s: "Add Files to Edit" in p.window_titles(s))
        xdo("type", "--delay", "20", " ".join(f'"{name}"' for name in names))
        xdo("key", "Return")
        p.wait(f"{len(names)} rows", lambda s: len(s["rows"]) == len(names))

    def add_through_dialog():
        add_files(["c.mp3", "a.mp3", "b.mp3"])

    def click_type_and_save():
        state = p.state()
        rect = dict(state["rows"])["a.mp3"]
        click(rect)
        state = p.wait("Alpha shown", lambda s: s["fields"] and s["fields"][0][0] == "Alpha")
        click(state["fields"][0][1])
        xdo("key", "End", "shift+Home")
        xdo("type", "--delay", "20", "Typed by hand")
        state = p.wait("the typed title", lambda s: s["fields"][0][0] == "Typed by hand")
        click(state["buttons"][save_button])
        deadline = time.time() + 10
        while title_in_file(os.path.join(folder, "a.mp3")) != "Typed by hand":
            if time.time() > deadline:
                raise Failed("a.mp3 holds " + title_in_file(os.path.join(folder, "a.mp3")))
            time.sleep(0.3)

    def undo_then_save_changes_nothing():
        state = p.state()
        before = open(os.path.join(folder, "a.mp3"), "rb").read()
        click(state["fields"][0][1])
        xdo("key", "End")
        xdo("type", "--delay", "20", " and more")
        p.wait("the longer title", lambda s: s["fields"][0][0].endswith("and more"))
        xdo("key", "alt+a")
        xdo("key", "u")
        state = p.wait("Undo's title", lambda s: s["fields"][0][0] == "Typed by hand")
        click(state["buttons"][save_button])
        time.sleep(1)
        if open(os.path.join(folder, "a.mp3"), "rb").read() != before:
            raise Failed("a save after Undo changed the file")

    def other_scripts_by_keyboard():
        add_files([SCRIPT_NAME])
        state = p.state()
        if row_names(state) != [SCRIPT_NAME]:
            raise Failed(f"the row reads {row_names(state)}")
        click(state["rows"][0][1])
        state = p.wait("the Japanese title", lambda s: s["fields"] and s["fields"][0][0] == SCRIPT_TITLE)
        # xdotool types a character outside the keyboard's layout by mapping a spare key to it; Wine
        # may see the first such keys before it has the new mapping and drop them: typed again then.
        for attempt in range(3):
            click(state["fields"][0][1])
            xdo("key", "End", "shift+Home")
            xdo("type", "--delay", "40", TYPED_TITLE)
            try:
                state = p.wait("the typed title", lambda s: s["fields"][0][0] == TYPED_TITLE, seconds=5)
                break
            except Failed:
                if attempt == 2:
                    raise
        click(state["buttons"][save_button])
        path = os.path.join(folder, SCRIPT_NAME)
        deadline = time.time() + 10
        while title_in_file(path) != TYPED_TITLE:
            if time.time() > deadline:
                raise Failed(SCRIPT_NAME + " holds " + title_in_file(path))
            time.sleep(0.3)
        new_list_with_question()

    def typed_title(text):
        state = p.state()
        click(state["fields"][0][1])
        xdo("key", "End", "shift+Home")
        xdo("type", "--delay", "20", text)
        return p.wait("the typed title", lambda s: s["fields"][0][0] == text)

    def enter_saves_esc_restores():
        typed_title("Entered")
        xdo("key", "Return")
        path = os.path.join(folder, "a.mp3")
        deadline = time.time() + 10
        while title_in_file(path) != "Entered":
            if time.time() > deadline:
                raise Failed("after Enter a.mp3 holds " + title_in_file(path))
            time.sleep(0.3)
        p.wait("the caption without a star", lambda s: "a.mp3 - Corvella" in p.window_titles(s))
        typed_title("Not kept")
        p.wait("the caption with a star", lambda s: "*a.mp3 - Corvella" in p.window_titles(s))
        xdo("key", "Escape")
        p.wait("the title put back", lambda s: s["fields"][0][0] == "Entered")
        if p.process.poll() is not None:
            raise Failed("the program ended")

    def another_row_asks_first():
        typed_title("Dropped")
        click(dict(p.state()["rows"])["c.mp3"])
        question = "Save the changes to a.mp3?"
        p.wait("the question", lambda s: any(question in w[3:] for w in s["windows"] if w[1] == "#32770"))
        xdo("key", "n")
        p.wait("Charlie shown", lambda s: s["fields"][0][0] == "Charlie")
        if title_in_file(os.path.join(folder, "a.mp3")) != "Entered":
            raise Failed("a.mp3 holds " + title_in_file(os.path.join(folder, "a.mp3")))

    def sort_by_heading():
        state = p.state()
        click(state["header"])
        p.wait("rows sorted", lambda s: row_names(s) == sorted(row_names(s)))

    def drag_a_row():
        state = p.state()
        first, last = state["rows"][0], state["rows"][-1]
        x, y = centre(first[1])
        xdo("mousemove", x, y, "mousedown", 1)
        for step in range(1, 6):
            xdo("mousemove", x, y + (last[1][3] - y) * step // 5)
        xdo("mouseup", 1)
        p.wait("the first row moved down", lambda s: row_names(s)[0] != first[0])

    def play_and_stop():
        state = p.state()
        click(state["rows"][0][1])
        click(state["rows"][0][1], button=3)
        xdo("key", "p")
        p.wait("a player", lambda s: s.get("player") == "open")
        click(p.state()["rows"][0][1], button=3)
        xdo("key", "s")
        p.wait("no player", lambda s: s.get("player") == "none")

    def remove_with_question():
        state = p.state()
        click(state["rows"][0][1])
        click(state["buttons"][remove_button])
        p.wait("the question", lambda s: "Corvella" in [w[0] for w in s["windows"] if w[1] == "#32770"])
        xdo("key", "y")
        p.wait("two rows", lambda s: len(s["rows"]) == 2)

    def new_list_with_question():
        click(p.state()["buttons"][new_button])
        p.wait("the question", lambda s: "Corvella" in [w[0] for w in s["windows"] if w[1] == "#32770"])
        xdo("key", "y")
        p.wait("no rows", lambda s: not s["rows"])

    # Pressed on a row and moved to each y in turn with the button held.
    def press_and_move(row, ys):
        x, y = centre(p.state()["rows"][row][1])
        xdo("mousemove", x, y, "mousedown", 1)
        for to in ys:
            xdo("mousemove", x, to)

    def towards(row, target):
        state = p.state()
        y, to = centre(state["rows"][row][1])[1], centre(state["rows"][target][1])[1]
        return [y + (to - y) * step // 4 for step in range(1, 5)]

    # While the pointer shows a target, it is the one selected row; after the release the dropped
    # row is selected again.
    def release_on_target(row, expected_target):
        names = row_names(p.state())
        held = p.wait("the target shown as the selection", lambda s: s["selection"] and s["selection"][-1] != row)
        target = held["selected"]
        if held["selection"] != [target] or (expected_target is not None and target != expected_target):
            raise Failed(f"selected while dragging: {held['selection']}")
        xdo("mouseup", 1)
        state = p.wait("the row dropped", lambda s: row_names(s) == dropped(names, row, target))
        if [row_names(state)[i] for i in state["selection"]] != [names[row]]:
            raise Failed(f"row {row + 1} dropped on row {target + 1}: selected afterwards {state['selection']}")

    def drops_keep_the_dragged_row_selected():
        add_files([name for name in TITLES if name.startswith("d")])
        for row, target in [(0, 2), (3, 2), (1, 2), (1, 4)]:
            press_and_move(row, towards(row, target))
            release_on_target(row, target)

    def drop_after_auto_scroll():
        state = p.state()
        below, inside = state["list"][3] + 20, state["list"][3] - 10
        press_and_move(1, towards(1, 8) + [below])
        p.wait("the list scrolled", lambda s: s["rows"][0][1][1] < s["list"][1])
        xdo("mousemove", centre(state["rows"][1][1])[0], inside)
        release_on_target(1, None)

    def drag_that_loses_the_mouse():
        names = row_names(p.state())
        press_and_move(1, towards(1, 3))
        p.wait("the target shown", lambda s: s["selection"] == [3])
        xdo("key", "alt+f")  # the menu takes the mouse
        p.wait("the menu", lambda s: "#32768" in [w[1] for w in s["windows"]])
        p.wait("the dragged row selected again", lambda s: s["selection"] == [1])
        xdo("key", "Escape", "Escape")
        p.wait("the menu closed", lambda s: "#32768" not in [w[1] for w in s["windows"]])
        xdo("mouseup", 1)
        time.sleep(0.5)
        state = p.state()
        if row_names(state) != names or state["selection"] != [1]:
            raise Failed(f"after the release: order {row_names(state)}, selected {state['selection']}")

    def click_still_loads_a_row():
        state = p.state()
        middle = centre(state["list"])[1]
        row = next(i for i, (_, rect) in enumerate(state["rows"]) if rect[1] <= middle < rect[3])
        click(state["rows"][row][1])
        name = row_names(state)[row]
        p.wait(f"{name} selected and shown", lambda s: s["selection"] == [row] and s["fields"][0][0] == TITLES[name])

    # Wine's own sizing border (there is no window manager): the list takes two thirds of the width the
    # window gains and all of the height; its client area may gain its vertical scroll bar's width besides.
    def drag_the_corner():
        state = p.state()
        frame, before = state["frame"], state["list"]
        x, y = frame[2] - 3, frame[3] - 3
        xdo("mousemove", x, y, "mousedown", 1)
        for step in range(1, 6):
            xdo("mousemove", x + 240 * step // 5, y + 120 * step // 5)
        xdo("mouseup", 1)
        state = p.wait("the window larger", lambda s: s["frame"][2] - s["frame"][0] == frame[2] - frame[0] + 240)
        after = state["list"]
        grown = (after[2] - after[0]) - (before[2] - before[0]), (after[3] - after[1]) - (before[3] - before[1])
        if not (160 <= grown[0] <= 160 + 20 and grown[1] == 120):
            raise Failed(f"the list grew by {grown}")

    def about_box():
        click(p.state()["buttons"][about_button])
        p.wait("the About box", lambda s: "About Corvella" in p.window_titles(s))
        xdo("key", "Return")
        p.wait("the About box closed", lambda s: "About Corvella" not in p.window_titles(s))

    def help_contents():
        xdo("key", "alt+h")
        xdo("key", "c")
        p.wait("the help window", lambda s: "Corvella Help" in p.window_titles(s))

    return [("add through the open-file dialog", add_through_dialog),
            ("click a row, type a title, save", click_type_and_save),
            ("undo, then save changes nothing", undo_then_save_changes_nothing),
            ("Enter saves, Esc puts the field back", enter_saves_esc_restores),
            ("another row asks about the edits first", another_row_asks_first),
            ("sort by the heading", sort_by_heading),
            ("drag a row", drag_a_row),
            ("play and stop", play_and_stop),
            ("remove with its question", remove_with_question),
            ("new list with its question", new_list_with_question),
            ("other scripts, typed by hand", other_scripts_by_keyboard),
            ("drops keep the dragged row selected", drops_keep_the_dragged_row_selected),
            ("a drag that loses the mouse", drag_that_loses_the_mouse),
            ("a drop after auto-scroll", drop_after_auto_scroll),
            ("a click still loads a row", click_still_loads_a_row),
            ("drag the window's corner", drag_the_corner),
            ("the About box", about_box),
            ("help contents", help_contents)]


def main():
    exe, probe = (os.path.abspath(a) for a in sys.argv[1:3])
    shots = os.path.join(os.path.dirname(exe), "e2e-failures")
    shutil.rmtree(shots, ignore_errors=True)
    folder = tempfile.mkdtemp(prefix="corvella-e2e-")
    for name, title in list(TITLES.items()) + [(SCRIPT_NAME, SCRIPT_TITLE)]:
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(AUDIO)
        tags = ID3()
        tags.add(TIT2(encoding=1, text=title))
        tags.save(path, v2_version=3)
    program = Program(exe, probe, folder, shots)
    failures = 0
    try:
        for name, step in flows(program, folder):
            try:
                step()
                print("ok      ", name)
            except (Failed, subprocess.CalledProcessError, KeyError, IndexError) as error:
                failures += 1
                os.makedirs(shots, exist_ok=True)
                shot = os.path.join(shots, name.replace(" ", "-").replace(",", "") + ".png")
                subprocess.run(["import", "-window", "root", shot], capture_output=True)
                print("FAILED  ", name, "-", error, "- screenshot", shot)
                break  # later steps build on this one
    finally:
        program.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
