#pragma once
// Texts of ID3v2 frames: decoded by their own encoding byte and shown in the system's ANSI code
// page; changed texts written in an encoding that keeps every character.
#include "tags/TagBytes.h"
#include <string>

// The first text of a text frame's body (encoding byte, then one or more texts).
std::wstring TextFrameText(const Bytes& body);

struct CommentText {
    std::string language;
    std::wstring description;
    std::wstring text;
};
// False when the body is too short to be a comment.
bool ParseComment(const Bytes& body, CommentText& comment);

std::string ToAnsi(const std::wstring& text);
std::wstring FromAnsi(const std::string& text);

// Plain ASCII stays ISO-8859-1; anything else is written as UTF-16 with a byte order mark.
Bytes TextFrameBody(const std::string& ansiText);
Bytes CommentBody(const std::string& language, const std::string& ansiText);

// The genre number a genre text stands for: "(17)", "17", "(17)Rock" and the names of the list
// ("Rock", "Hip-Hop", "R&B", "Rock & Roll") give 17 and so on; an empty text gives 255 (no genre);
// a name outside the list gives -1.
int GenreNumberOfText(const std::wstring& text);
