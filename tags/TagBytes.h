#pragma once
// Our own reading of a file's tags, byte for byte: where the ID3v2 tag ends and the audio begins,
// the frames of that tag as they are stored, and the ID3v1 tag at the end. Saving keeps every frame
// the user did not change exactly as read here.
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

struct RawFrame {
    std::string id;      // "TIT2"; "TT2" in an ID3v2.2 tag
    unsigned flags = 0;  // the two flag bytes of ID3v2.3 and v2.4; ID3v2.2 has none
    Bytes stored;        // header and body as stored (the tag's unsynchronisation undone)
    Bytes content;       // the body with frame-level unsynchronisation and data length undone
    bool readable = true;  // false for a compressed or encrypted frame
};

struct TagLayout {
    int version = 0;        // major version of the ID3v2 tag (2, 3 or 4); 0 when the file has none
    unsigned char flags = 0;  // the header's flags byte
    Bytes extendedHeader;   // as stored (the tag's unsynchronisation undone); empty when there is none
    uint64_t tagSize = 0;   // bytes from the start of the file to the audio: header, frames, padding, footer
    std::vector<RawFrame> frames;
    uint64_t fileSize = 0;
    bool hasV1 = false;     // the file ends in a 128-byte ID3v1 tag
    Bytes v1;
    // Why a save could not keep this tag whole, in plain words; empty when it can.
    std::string unkeepable;

    uint64_t AudioEnd() const { return fileSize - (hasV1 ? v1.size() : 0); }
};

const size_t kV2HeaderSize = 10;
const size_t kV1Size = 128;

// The size the tag header declares, header included, or 0 when the bytes do not start an ID3v2 tag.
uint64_t DeclaredTagSize(const unsigned char* header, size_t length);

// `head` holds the file's first bytes, at least the declared tag where the file has it; `tail` its
// last kV1Size bytes (or fewer for a short file).
TagLayout ParseTagLayout(const Bytes& head, uint64_t fileSize, const Bytes& tail);

// Reads the tag region and the last bytes of an open file; never more than the file holds.
bool ReadTagLayout(HANDLE file, TagLayout& layout);

// An ID3v2.4 tag may end in a footer, and then has no padding.
bool HasFooter(const TagLayout& shape);

// A new frame's header and body for a tag like `shape`; in an ID3v2.4 tag that is unsynchronised as a
// whole the frame is unsynchronised too, and says so.
Bytes StoredFrame(const TagLayout& shape, const std::string& id, const Bytes& body);

// The bytes a tag like `shape` needs for these frames: header, extended header, frames and footer.
size_t TagSizeFor(const TagLayout& shape, const std::vector<Bytes>& storedFrames);

// The tag-size restriction an ID3v2.4 extended header may declare, made to hold a tag of `tagSize`
// bytes with `frameCount` frames: the tightest no tighter than the tag's own, or none where none holds.
void LoosenSizeRestriction(TagLayout& shape, size_t frameCount, size_t tagSize);

// The text-size restriction an ID3v2.4 extended header may declare, made to hold a text of
// `longestText` characters: the tightest no tighter than the tag's own, or none.
void LoosenTextRestriction(TagLayout& shape, size_t longestText);

// The size of a tag like `shape` that grows to hold these frames: what they need and `padding` more
// for later edits, within the tag-size restriction, which is loosened where the frames alone break it.
size_t GrownTagSize(TagLayout& shape, const std::vector<Bytes>& storedFrames, size_t padding);

// A whole ID3v2 tag with these frames in the version of `shape`, keeping its extended header (with
// its checksum and padding size made right for the new frames) and its footer; padded with zeros to
// `size` bytes when that is more than it needs and the tag has no footer, which forbids padding.
// An ID3v2.4 tag keeps the flag that its frames are unsynchronised; in older versions the flag
// covers the whole tag, whose bytes are written without it.
Bytes AssembleTag(const TagLayout& shape, const std::vector<Bytes>& storedFrames, size_t size);

// Exact-size reads and writes at a file offset, false on any shortfall.
bool ReadAt(HANDLE file, uint64_t offset, unsigned char* buffer, size_t length);
bool WriteAt(HANDLE file, uint64_t offset, const unsigned char* data, size_t length);
