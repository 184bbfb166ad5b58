#pragma once
// Saving a tag edit into a file. Whatever happens half-way (a full disk, a failing write, the
// program killed, the power lost after the save reported success), the file at the path is either
// the old one byte for byte or the complete new one, and no other file is left in its folder.
#include "tags/TagEdit.h"
#include <string>

struct SaveOutcome {
    enum Kind {
        Saved,
        SavedUnchecked,  // the new file is in place, but reading it back to check it failed
        Refused,         // nothing was written: the tag could not be kept whole
        Failed,          // the file is as it was
        FailedNotPutBack, // a write failed, and so did putting the old bytes back
        NotMp3           // not an MP3 file: nothing was written
    } kind = Failed;
    std::string refusal;   // for Refused: why, in plain words
    ShownTag result;       // for Saved and SavedUnchecked: what the file now shows
    DWORD error = 0;       // the system's error of the file call that failed
    std::string leftCopy;  // a copy made for the save that could not be removed, for the user to delete
};

// How a grown file takes the old one's place. A hard link of a copy that the system deletes at
// its last close leaves nothing behind whenever the program stops; volumes without hard links
// (FAT, exFAT) get a copy renamed over the old file.
enum class ReplaceMethod { HardLinkOrRename, Rename };

// `shown` is what was loaded from the file; the edit holds only what the user changed since. Only an
// MP3 file is written (see IsMp3File): anything else is NotMp3, and left as it was.
SaveOutcome SaveTagEdit(const std::string& path, const ShownTag& shown, const TagEdit& edit,
                        ReplaceMethod method = ReplaceMethod::HardLinkOrRename);
