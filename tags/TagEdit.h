#pragma once
// The six fields as the dialog shows them, read from a file's tags by our own reader, and the new
// tags a save writes: only the fields the user changed are touched, every other frame is kept as
// it was stored.
#include "tags/TagBytes.h"
#include <array>
#include <optional>
#include <string>

// Title, artist, album, year and comments, in the order of the dialog's field exchange.
const int kTextFieldCount = 5;

struct ShownTag {
    std::array<std::string, kTextFieldCount> texts;  // UTF-8
    int genre = 255;  // the genre number: 255 for none, -1 for a genre name outside the list
    bool operator==(const ShownTag& other) const { return texts == other.texts && genre == other.genre; }
    bool operator!=(const ShownTag& other) const { return !(*this == other); }
};

// The ID3v2 tag's fields; a file without one shows its ID3v1 tag.
ShownTag ReadShownTag(const TagLayout& layout);
// The same for a file. One that cannot be read shows nothing, and `unreadable` (where given) gets the
// system's reason; a folder shows nothing, with no reason: it is no file to read.
ShownTag ReadShownTagOfFile(const char* path, std::string* unreadable = nullptr);

// Why a file call failed, in words that follow a colon within a sentence: the system's own, the first
// letter small and no full stop, and plain words for the two errors met most often.
std::string FailureReason(DWORD error);

// What the user changed: the new texts, and the genre entry picked (kGenreNone removes the genre).
struct TagEdit {
    std::array<std::optional<std::string>, kTextFieldCount> texts;
    std::optional<int> genreEntry;
    bool Any() const;
};

struct SavePlan {
    std::string refusal;  // why nothing may be written, in plain words; empty when the plan stands
    Bytes head;           // the new ID3v2 tag, in place of the file's first `audioBegin` bytes
    uint64_t audioBegin = 0;
    uint64_t audioEnd = 0;
    Bytes v1;             // the new ID3v1 tag, in place of whatever followed the audio
    ShownTag result;      // what the file shows once saved
};

// `shown` is what the dialog loaded from this file; the plan is checked by reading it back.
SavePlan PlanSave(const TagLayout& layout, const ShownTag& shown, const TagEdit& edit);
