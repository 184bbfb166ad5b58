#pragma once
// The five text fields of a tag: their edit control and the longest text that can be typed. The year
// is the four digits of an ID3 year; the other texts are as long as the ID3v2 tag holds them (the
// ID3v1 tag takes as much of them as fits).
#include "tags/TagEdit.h"

struct TagField {
    int control;
    int longestTyped;  // 0: no limit of the program's own
};

// In the order of the tag's fields: Title, Artist, Album, Year, Comments.
const int kTagFieldCount = kTextFieldCount;
extern const TagField kTagFields[kTagFieldCount];
