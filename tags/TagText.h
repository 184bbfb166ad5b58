#pragma once
// Texts of ID3v2 frames: decoded by their own encoding byte and shown in the system's ANSI code
// page; changed texts written in an encoding that keeps every character.
#include "tags/TagBytes.h"
#include <string>
#include <vector>

// A text frame's body is an encoding byte, then one or more texts. Shown, several are joined by "/".
std::wstring TextFrameText(const Bytes& body);
std::wstring FirstTextOfFrame(const Bytes& body);
std::vector<std::wstring> TextFrameValues(const Bytes& body);

struct CommentText {
    std::string language;
    std::wstring description;
    std::wstring text;
};
// False when the body is too short to be a comment.
bool ParseComment(const Bytes& body, CommentText& comment);

std::string ToAnsi(const std::wstring& text);
std::wstring FromAnsi(const std::string& text);

// Bodies of new frames for a tag of the given version. Plain ASCII is written as ISO-8859-1;
// anything else as UTF-8 in ID3v2.4 and as UTF-16 with a byte order mark before it. Several values
// are separated by terminators (ID3v2.4 only has them).
Bytes TextFrameBody(int version, const std::vector<std::wstring>& values);
Bytes CommentBody(int version, const std::string& language, const std::wstring& text);

// The genre number a genre text stands for: "(17)", "17", "(17)Rock" and the names of the list
// ("Rock", "Hip-Hop", "R&B", "Rock & Roll") give 17 and so on; an empty text gives 255 (no genre);
// a name outside the list gives -1.
int GenreNumberOfText(const std::wstring& text);
