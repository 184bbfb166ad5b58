#pragma once
// Which files a tag may be written into: MP3 files only. A list may hold any item dropped on it
// (a text, a picture, a folder); writing a tag into one of those would damage it.
#include "tags/TagBytes.h"
#include <string>

bool IsFolder(const std::string& path);

// An MP3 file has an ID3v2 or an ID3v1 tag, or its audio (after any ID3v2 tag) starts with an MPEG
// audio frame, or its name ends in ".mp3" in any case. `layout` is the open file's.
bool IsMp3File(const std::string& path, HANDLE file, const TagLayout& layout);
