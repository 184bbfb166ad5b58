#pragma once
// File names as the file system calls take them: UTF-8 inside the program, UTF-16 at the call, and
// the long form's prefix where a path is longer than those calls take without it.
#include <windows.h>
#include <string>

// The full path; one longer than the plain file calls take gets "\\?\" (or "\\?\UNC\" on a share),
// with which the wide ones take a path of any length.
std::wstring FileSystemPath(const std::string& utf8Path);
// The file's short (8.3) name for a call that takes no long path at all; the path itself while it is
// short, and when the volume keeps no short names.
std::wstring ShortFileSystemPath(const std::string& utf8Path);
