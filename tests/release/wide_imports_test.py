#!/usr/bin/env python3
"""The built program takes and gives every text through the wide (UTF-16) entry points of Windows.

Reads the program's import table with objdump and fails on every imported 8-bit ("...A") function of
the system, and on the C runtime's 8-bit file-name functions, outside the few below that the system
libraries linked in call with no text of the program's at all.
Usage: wide_imports_test.py <objdump> <corvella.exe>
"""
import re
import subprocess
import sys

# Each with why it stays: none of them is ever handed a user's text or a file name.
ALLOWED = {
    "GetStartupInfoA": "the C runtime's start-up reads the start-up flags; the window title in it is not used",
    "CreateEventA": "the threads library makes unnamed events (the name is NULL)",
    "CreateSemaphoreA": "the threads library makes unnamed semaphores (the name is NULL)",
    "OutputDebugStringA": "the threads library's fixed debug texts",
    "FormatMessageA": "the C++ library's text for a system error number, which the program never shows",
    "fopen": "the C++ library's file object holds both opens; the program only calls the wide one",
    "GetModuleHandleA": "the 32-bit compiler's start-up code looks for its runtime library by a fixed name",
    "LoadLibraryA": "the 32-bit compiler's start-up code loads its runtime library by a fixed name",
}

# The C runtime's functions that take a file name in the ANSI code page.
CRT_NARROW_NAMES = {"fopen", "freopen", "_open", "_sopen", "remove", "rename", "_unlink", "_stat", "_stat64",
                    "_access", "_mkdir", "_rmdir", "_findfirst", "_findfirst64", "_fullpath", "_chdir", "_getcwd"}


def imported_functions(objdump, program):
    listing = subprocess.run([objdump, "-p", program], check=True, capture_output=True, text=True).stdout
    functions, dll = [], None
    for line in listing.splitlines():
        named = re.match(r"\s*DLL Name: (\S+)", line)
        if named:
            dll = named.group(1)
            continue
        entry = re.match(r"\s*[0-9a-f]+\s+\d+\s+(\w+)\s*$", line)
        if dll and entry:
            functions.append((dll, entry.group(1)))
    return functions


def narrow(dll, function):
    if dll.lower() == "msvcrt.dll":
        return function in CRT_NARROW_NAMES
    return function.endswith("A")


def main():
    objdump, program = sys.argv[1:3]
    functions = imported_functions(objdump, program)
    if not functions:
        print("no imports read from", program)
        return 1
    found = sorted({f for dll, f in functions if narrow(dll, f)})
    unexpected = [f for f in found if f not in ALLOWED]
    for f in found:
        print(("allowed: " + f + " (" + ALLOWED[f] + ")") if f in ALLOWED else ("8-bit import: " + f))
    print(len(functions), "imports,", len(unexpected), "8-bit ones not allowed")
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main())
