#pragma once
// Texts of ID3v2 frames: decoded by their own encoding byte, changed texts written in an encoding
// that keeps every character; and the texts of an ID3v1 tag, in the system's legacy code page.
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

// The code page of ID3v1 texts: the system locale's ANSI code page, as Windows taggers have always
// written them, never UTF-8 (which no ID3v1 reader expects), whatever the system runs its programs in.
UINT LegacyCodePage();
// An ID3v1 field's bytes, shown as UTF-8.
std::string LegacyToUtf8(UINT codePage, const std::string& legacy);
// A text for an ID3v1 field of `room` bytes: each character the code page lacks becomes "?", and a
// text too long ends before the first character that does not fit whole.
std::string Utf8ToLegacy(UINT codePage, const std::string& utf8, size_t room);

// Bodies of new frames for a tag of the given version. Plain ASCII is written as ISO-8859-1;
// anything else as UTF-8 in ID3v2.4 and as UTF-16 with a byte order mark before it. Several values
// are separated by terminators (ID3v2.4 only has them).
Bytes TextFrameBody(int version, const std::vector<std::wstring>& values);
Bytes CommentBody(int version, const std::string& language, const std::wstring& text);

// The genre number a genre text stands for: "(17)", "17", "(17)Rock" and the names of the list
// ("Rock", "Hip-Hop", "R&B", "Rock & Roll") give 17 and so on; an empty text gives 255 (no genre);
// a name outside the list gives -1.
int GenreNumberOfText(const std::wstring& text);
