#include "tags/TagBytes.h"
#include "tags/FileCallFault.h"
#include <zlib.h>
#include <algorithm>

namespace {

const unsigned char kUnsynchronised = 0x80;
const unsigned char kExtendedHeader = 0x40;  // in ID3v2.2 the same bit marks a compressed tag
const unsigned char kFooter = 0x10;
// Frame format flags of ID3v2.3 and of ID3v2.4.
const unsigned kV3Compressed = 0x0080, kV3Encrypted = 0x0040, kV3Grouped = 0x0020;
const unsigned kV4Grouped = 0x0040, kV4Compressed = 0x0008, kV4Encrypted = 0x0004;
const unsigned kV4Unsynchronised = 0x0002, kV4DataLength = 0x0001;

uint64_t BigEndian(const unsigned char* bytes, int count, int bitsPerByte)
{
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << bitsPerByte | bytes[i];
    return value;
}

void PutBigEndian(unsigned char* at, uint64_t value, int count, int bitsPerByte)
{
    for (int i = count - 1; i >= 0; --i, value >>= bitsPerByte)
        at[i] = static_cast<unsigned char>(value & ((1u << bitsPerByte) - 1));
}

bool IsSynchsafe(const unsigned char* bytes, int count)
{
    return std::all_of(bytes, bytes + count, [](unsigned char b) { return b < 0x80; });
}

// Every 0xFF 0x00 pair stands for 0xFF alone.
Bytes Resynchronised(const unsigned char* begin, const unsigned char* end)
{
    Bytes out;
    out.reserve(end - begin);
    for (const unsigned char* p = begin; p < end; ++p) {
        out.push_back(*p);
        if (*p == 0xFF && p + 1 < end && p[1] == 0)
            ++p;
    }
    return out;
}

bool IsFrameIdChar(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

size_t FrameHeaderSize(int version)
{
    return version == 2 ? 6 : 10;
}

void Refuse(TagLayout& layout, const char* reason)
{
    if (layout.unkeepable.empty())
        layout.unkeepable = reason;
}

// Frame content as the text readers need it: ID3v2.4 undoes unsynchronisation and the data
// length indicator per frame; grouping adds a byte before the body.
void UnwrapContent(int version, bool tagUnsynchronised, RawFrame& frame, size_t headerSize)
{
    const unsigned char* body = frame.stored.data() + headerSize;
    const unsigned char* end = frame.stored.data() + frame.stored.size();
    if (version == 3) {
        frame.readable = !(frame.flags & (kV3Compressed | kV3Encrypted));
        if (frame.flags & kV3Grouped)
            body = std::min(body + 1, end);
        frame.content.assign(body, end);
    } else if (version == 4) {
        frame.readable = !(frame.flags & (kV4Compressed | kV4Encrypted));
        if (frame.flags & kV4Grouped)
            body = std::min(body + 1, end);
        if (frame.flags & kV4DataLength)
            body = std::min(body + 4, end);
        bool unsync = tagUnsynchronised || (frame.flags & kV4Unsynchronised);
        frame.content = unsync ? Resynchronised(body, end) : Bytes(body, end);
    } else {
        frame.content.assign(body, end);
    }
}

// How a walk over the frames ended.
enum class WalkEnd {
    kPadding,    // at zero padding or the end of the tag
    kNotAFrame,  // at bytes that do not start a frame
    kBadSize,    // at a frame whose size bytes are not synchsafe
    kPastTag,    // at a frame that runs past the end of the tag
};

// Where stepping over bytes that are no frame leads: to a frame, to the padding, or past the tag.
enum class StepEnd { kFrame, kPadding, kPastTag };

struct FrameWalk {
    std::vector<RawFrame> frames;
    size_t end = 0;  // where the frames end
    WalkEnd stop = WalkEnd::kPadding;
    StepEnd stepOver = StepEnd::kPadding;  // from `end`, where the walk stops at bytes that are no frame
    std::string problem;  // why the frames cannot be read this way; empty when they can
};

// An MPEG audio frame starts with eleven bits set.
bool HoldsAudioSync(const Bytes& body, size_t from)
{
    for (size_t i = from; i + 1 < body.size(); ++i)
        if (body[i] == 0xFF && (body[i + 1] & 0xE0) == 0xE0)
            return true;
    return false;
}

// Some readers step over bytes that are no frame by the size their header would give, and read on.
StepEnd StepOver(const Bytes& body, size_t pos, int version, int bitsPerSizeByte)
{
    const size_t headerSize = FrameHeaderSize(version);
    const int idLength = version == 2 ? 3 : 4;
    const int sizeBytes = version == 2 ? 3 : 4;
    uint64_t at = pos;
    while (at + headerSize <= body.size() && body[at] != 0) {
        const unsigned char* header = body.data() + at;
        if (at != pos && std::all_of(header, header + idLength, IsFrameIdChar))
            return StepEnd::kFrame;
        at += headerSize + BigEndian(header + idLength, sizeBytes, bitsPerSizeByte);
    }
    return at <= body.size() ? StepEnd::kPadding : StepEnd::kPastTag;
}

// What the walk leaves unread may be zero padding, or bytes after the last frame that are no frame
// (left over by another program), which other readers pass over too and a save replaces with
// padding; but never the audio, which a tag that declares too large a size runs into, nor bytes
// that other readers step over to read a frame after them.
std::string UnreadProblem(const Bytes& body, const FrameWalk& walk)
{
    const char* const intoAudio = "its tag declares a size that runs into other data, perhaps the audio";
    const char* const notAFrame = "its tag holds data that is not a frame";
    switch (walk.stop) {
    case WalkEnd::kPadding:
        return std::all_of(body.begin() + walk.end, body.end(), [](unsigned char b) { return b == 0; }) ? "" : intoAudio;
    case WalkEnd::kNotAFrame:
        return HoldsAudioSync(body, walk.end) ? intoAudio : walk.stepOver == StepEnd::kFrame ? notAFrame : "";
    case WalkEnd::kBadSize:
        return notAFrame;
    default:
        return "a frame of its tag runs past the end of the tag";
    }
}

// The frames from `start` up to the padding or to bytes that are no frame, their sizes read with
// `bitsPerSizeByte`.
FrameWalk WalkFrames(const Bytes& body, size_t start, int version, bool tagUnsynchronised, int bitsPerSizeByte)
{
    const size_t headerSize = FrameHeaderSize(version);
    const int idLength = version == 2 ? 3 : 4;
    const int sizeBytes = version == 2 ? 3 : 4;
    FrameWalk walk;
    size_t pos = start;
    while (pos < body.size() && body[pos] != 0) {
        const unsigned char* header = body.data() + pos;
        if (pos + headerSize > body.size() || !std::all_of(header, header + idLength, IsFrameIdChar)) {
            walk.stop = WalkEnd::kNotAFrame;
            break;
        }
        if (bitsPerSizeByte == 7 && !IsSynchsafe(header + idLength, sizeBytes)) {
            walk.stop = WalkEnd::kBadSize;
            break;
        }
        const uint64_t size = BigEndian(header + idLength, sizeBytes, bitsPerSizeByte);
        if (size > body.size() - pos - headerSize) {
            walk.stop = WalkEnd::kPastTag;
            break;
        }
        RawFrame frame;
        frame.id.assign(header, header + idLength);
        frame.flags = version == 2 ? 0 : static_cast<unsigned>(BigEndian(header + 8, 2, 8));
        frame.stored.assign(header, header + headerSize + size);
        UnwrapContent(version, tagUnsynchronised, frame, headerSize);
        walk.frames.push_back(std::move(frame));
        pos += headerSize + size;
    }
    walk.end = std::min(pos, body.size());
    if (walk.stop == WalkEnd::kNotAFrame)
        walk.stepOver = StepOver(body, walk.end, version, bitsPerSizeByte);
    walk.problem = UnreadProblem(body, walk);
    return walk;
}

// How well a walk accounts for the tag: up to the padding, or to bytes left over after the last
// frame that step onto the padding (2); to bytes that step past the end of the tag, such as the rest
// of a frame the walk read too short (1); not at all (0).
int Completeness(const FrameWalk& walk)
{
    return !walk.problem.empty() ? 0 : walk.stepOver == StepEnd::kPastTag ? 1 : 2;
}

// Some programs wrote ID3v2.4 frame sizes as the plain numbers of ID3v2.3. The plain reading is taken
// only where the synchsafe one cannot be right: where the plain walk reads more frames, or as many
// and accounts better for the rest (a size byte with its top bit set stops the synchsafe walk). A
// plain size that reads one frame over others that walk the synchsafe way reads fewer frames, and
// loses; bytes left over after the last frame keep the synchsafe reading, never merged into a frame.
// The kept frames get synchsafe sizes, as a save writes them.
FrameWalk WalkV4FramesEitherWay(const Bytes& body, size_t start, bool tagUnsynchronised)
{
    FrameWalk synchsafe = WalkFrames(body, start, 4, tagUnsynchronised, 7);
    if (synchsafe.problem.empty() && synchsafe.stop == WalkEnd::kPadding)
        return synchsafe;
    FrameWalk plain = WalkFrames(body, start, 4, tagUnsynchronised, 8);
    if (!Completeness(plain) || std::make_pair(plain.frames.size(), Completeness(plain)) <=
                                    std::make_pair(synchsafe.frames.size(), Completeness(synchsafe)))
        return synchsafe;
    for (RawFrame& frame : plain.frames)
        PutBigEndian(frame.stored.data() + 4, frame.stored.size() - FrameHeaderSize(4), 4, 7);
    return plain;
}

FrameWalk ReadFrames(const Bytes& body, size_t start, int version, bool tagUnsynchronised)
{
    return version == 4 ? WalkV4FramesEitherWay(body, start, tagUnsynchronised)
                        : WalkFrames(body, start, version, tagUnsynchronised, 8);
}

// Anything the walk cannot account for makes the tag unkeepable.
void ParseFrames(const Bytes& body, size_t start, bool tagUnsynchronised, TagLayout& layout)
{
    FrameWalk walk = ReadFrames(body, start, layout.version, tagUnsynchronised);
    layout.frames = std::move(walk.frames);
    if (!walk.problem.empty())
        Refuse(layout, walk.problem.c_str());
}

// The extended header of ID3v2.3: its size (6 or 10, the size field not counted), two flag bytes,
// the padding size and, when the first flag bit says so, a CRC-32 of the frames.
const unsigned kV3ExtendedCrc = 0x8000;
const size_t kV3PaddingSizeAt = 6, kV3CrcAt = 10;

bool V3ExtendedHeaderIsReadable(const Bytes& extended)
{
    if (extended.size() < 6)
        return false;
    const bool crc = BigEndian(extended.data() + 4, 2, 8) & kV3ExtendedCrc;
    return extended.size() == (crc ? 14u : 10u);
}

// The extended header of ID3v2.4: its size, one flag byte, then for each flag set, in order, a
// length byte and that many bytes: "tag is an update" (none), a CRC-32 in 5 synchsafe bytes, the
// tag's restrictions (one byte). Returns false for anything else, which a save could not keep.
const unsigned char kV4Update = 0x40, kV4Crc = 0x20, kV4Restrictions = 0x10;

bool WalkV4ExtendedHeader(const Bytes& extended, size_t* crcAt, size_t* restrictionsAt = nullptr)
{
    if (extended.size() < 6 || extended[4] != 1 || (extended[5] & ~(kV4Update | kV4Crc | kV4Restrictions)))
        return false;
    size_t pos = 6;
    const std::pair<unsigned char, size_t> parts[] = {{kV4Update, 0}, {kV4Crc, 5}, {kV4Restrictions, 1}};
    for (const auto& [flag, length] : parts) {
        if (!(extended[5] & flag))
            continue;
        if (pos >= extended.size() || extended[pos] != length || extended.size() - pos - 1 < length)
            return false;
        if (flag == kV4Crc && crcAt)
            *crcAt = pos + 1;
        if (flag == kV4Restrictions && restrictionsAt)
            *restrictionsAt = pos + 1;
        pos += 1 + length;
    }
    return pos == extended.size();
}

// The size the extended header declares, at most the body's; 0 when it has no size to read.
size_t DeclaredExtendedHeaderSize(const Bytes& body, int version)
{
    if (body.size() < 6 || (version == 4 && !IsSynchsafe(body.data(), 4)))
        return 0;
    const uint64_t declared = version == 3 ? BigEndian(body.data(), 4, 8) + 4 : BigEndian(body.data(), 4, 7);
    return static_cast<size_t>(std::min<uint64_t>(declared, body.size()));
}

bool ExtendedHeaderIsReadable(const Bytes& extended, int version)
{
    return version == 3 ? V3ExtendedHeaderIsReadable(extended) : WalkV4ExtendedHeader(extended, nullptr);
}

bool FramesFollowDirectly(const Bytes& body, const TagLayout& layout)
{
    const FrameWalk walk = ReadFrames(body, 0, layout.version, layout.flags & kUnsynchronised);
    return walk.problem.empty() && !walk.frames.empty();
}

// Where the frames start; an extended header a save could not keep makes the tag unkeepable. Where
// the header's flag announces one but frames follow the header directly, the flag is a mistake: the
// tag is read without it, and saved without it.
size_t ParseExtendedHeader(const Bytes& body, TagLayout& layout)
{
    const size_t size = DeclaredExtendedHeaderSize(body, layout.version);
    layout.extendedHeader.assign(body.begin(), body.begin() + size);
    if (size >= 6 && ExtendedHeaderIsReadable(layout.extendedHeader, layout.version))
        return size;
    if (FramesFollowDirectly(body, layout)) {
        layout.extendedHeader.clear();
        layout.flags &= ~kExtendedHeader;
        return 0;
    }
    Refuse(layout, "its tag has an extended header that cannot be read");
    return size ? size : body.size();
}

void ParseV2(const Bytes& head, uint64_t fileSize, TagLayout& layout)
{
    const uint64_t declared = DeclaredTagSize(head.data(), head.size());
    if (!declared)
        return;
    layout.version = head[3];
    layout.flags = head[5];
    layout.tagSize = declared;
    const unsigned char flags = head[5];
    if (declared > fileSize) {
        Refuse(layout, "its tag claims to be longer than the whole file");
        layout.tagSize = fileSize;
    }
    const size_t available = static_cast<size_t>(std::min<uint64_t>(layout.tagSize, head.size()));
    const size_t bodyEnd = available - (flags & kFooter && layout.version == 4 && available >= 20 ? 10 : 0);
    const bool unsync = flags & kUnsynchronised;
    const unsigned char* begin = head.data() + kV2HeaderSize;
    const unsigned char* end = head.data() + std::max(bodyEnd, kV2HeaderSize);
    Bytes body = unsync && layout.version < 4 ? Resynchronised(begin, end) : Bytes(begin, end);
    size_t start = 0;
    if (flags & kExtendedHeader) {
        if (layout.version == 2) {
            Refuse(layout, "its tag is compressed as a whole");
            return;
        }
        start = ParseExtendedHeader(body, layout);
    }
    ParseFrames(body, start, unsync, layout);
}

} // namespace

uint64_t DeclaredTagSize(const unsigned char* header, size_t length)
{
    if (length < kV2HeaderSize || !std::equal(header, header + 3, "ID3") || header[3] < 2 || header[3] > 4 ||
        header[4] == 0xFF || !IsSynchsafe(header + 6, 4))
        return 0;
    const bool footer = header[3] == 4 && (header[5] & kFooter);
    return kV2HeaderSize + BigEndian(header + 6, 4, 7) + (footer ? 10 : 0);
}

TagLayout ParseTagLayout(const Bytes& head, uint64_t fileSize, const Bytes& tail)
{
    TagLayout layout;
    layout.fileSize = fileSize;
    ParseV2(head, fileSize, layout);
    if (tail.size() == kV1Size && std::equal(tail.begin(), tail.begin() + 3, "TAG") &&
        fileSize >= layout.tagSize + kV1Size) {
        layout.hasV1 = true;
        layout.v1 = tail;
    }
    return layout;
}

bool ReadAt(HANDLE file, uint64_t offset, unsigned char* buffer, size_t length)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD read = 0;
    if (FileCallFails() || !::ReadFile(file, buffer, static_cast<DWORD>(length), &read, &at))
        return false;
    if (read != length)
        ::SetLastError(ERROR_HANDLE_EOF);
    return read == length;
}

bool WriteAt(HANDLE file, uint64_t offset, const unsigned char* data, size_t length)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD written = 0;
    if (FileCallFails() || !::WriteFile(file, data, static_cast<DWORD>(length), &written, &at))
        return false;
    if (written != length)
        ::SetLastError(ERROR_DISK_FULL);
    return written == length;
}

bool ReadTagLayout(HANDLE file, TagLayout& layout)
{
    LARGE_INTEGER size;
    if (FileCallFails() || !::GetFileSizeEx(file, &size))
        return false;
    const uint64_t fileSize = static_cast<uint64_t>(size.QuadPart);
    Bytes head(static_cast<size_t>(std::min<uint64_t>(fileSize, kV2HeaderSize)));
    if (!ReadAt(file, 0, head.data(), head.size()))
        return false;
    // The declared size is a 28-bit number, so the head is never more than 256 MiB, and never more
    // than the file holds.
    const uint64_t declared = std::min(DeclaredTagSize(head.data(), head.size()), fileSize);
    if (declared > head.size()) {
        head.resize(static_cast<size_t>(declared));
        if (!ReadAt(file, kV2HeaderSize, head.data() + kV2HeaderSize, head.size() - kV2HeaderSize))
            return false;
    }
    Bytes tail(static_cast<size_t>(std::min<uint64_t>(fileSize, kV1Size)));
    if (!ReadAt(file, fileSize - tail.size(), tail.data(), tail.size()))
        return false;
    layout = ParseTagLayout(head, fileSize, tail);
    return true;
}

namespace {

// A 0x00 after every 0xFF: no false MPEG sync remains, and readers take every 0xFF 0x00 for 0xFF.
Bytes Unsynchronised(const Bytes& bytes)
{
    Bytes out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (unsigned char b : bytes) {
        out.push_back(b);
        if (b == 0xFF)
            out.push_back(0);
    }
    return out;
}

bool FramesUnsynchronised(const TagLayout& shape)
{
    return shape.version == 4 && (shape.flags & kUnsynchronised);
}

// ID3v2.3 counts the padding and sums the frames alone; ID3v2.4 sums everything after the extended
// header up to the footer, padding included.
void MakeExtendedHeaderRight(const TagLayout& shape, Bytes& tag, size_t framesEnd, size_t bodyEnd)
{
    const size_t begin = kV2HeaderSize + shape.extendedHeader.size();
    unsigned char* extended = tag.data() + kV2HeaderSize;
    if (shape.version == 3) {
        PutBigEndian(extended + kV3PaddingSizeAt, bodyEnd - framesEnd, 4, 8);
        if (shape.extendedHeader.size() == 14)
            PutBigEndian(extended + kV3CrcAt, crc32(0, tag.data() + begin, static_cast<uInt>(framesEnd - begin)), 4, 8);
        return;
    }
    size_t crcAt = 0;
    if (WalkV4ExtendedHeader(shape.extendedHeader, &crcAt) && crcAt)
        PutBigEndian(extended + crcAt, crc32(0, tag.data() + begin, static_cast<uInt>(bodyEnd - begin)), 5, 7);
}

// The tag-size restrictions of ID3v2.4, by the two top bits of the restrictions byte: the most frames
// and the most bytes a tag may have. A lower value is a looser restriction.
struct SizeRestriction {
    size_t frames, bytes;
};
const SizeRestriction kSizeRestrictions[4] = {{128, 1 << 20}, {64, 128 << 10}, {32, 40 << 10}, {32, 4 << 10}};

// Takes the restrictions out of an ID3v2.4 extended header: the flag, the length byte and the byte.
void DropRestrictions(Bytes& extended, size_t restrictionsAt)
{
    extended.erase(extended.begin() + restrictionsAt - 1, extended.begin() + restrictionsAt + 1);
    extended[5] &= ~kV4Restrictions;
    PutBigEndian(extended.data(), extended.size(), 4, 7);
}

// Where an ID3v2.4 extended header keeps its restrictions byte; 0 when it has none.
size_t RestrictionsAt(const TagLayout& shape)
{
    size_t at = 0;
    return shape.version == 4 && WalkV4ExtendedHeader(shape.extendedHeader, nullptr, &at) ? at : 0;
}

} // namespace

void LoosenSizeRestriction(TagLayout& shape, size_t frameCount, size_t tagSize)
{
    const size_t restrictionsAt = RestrictionsAt(shape);
    if (!restrictionsAt)
        return;
    unsigned char& restrictions = shape.extendedHeader[restrictionsAt];
    for (int level = restrictions >> 6; level >= 0; --level)
        if (frameCount <= kSizeRestrictions[level].frames && tagSize <= kSizeRestrictions[level].bytes) {
            restrictions = static_cast<unsigned char>((restrictions & 0x3F) | level << 6);
            return;
        }
    DropRestrictions(shape.extendedHeader, restrictionsAt);
}

// The text-size restrictions of ID3v2.4, by bits 4 and 3 of the restrictions byte: the most
// characters of any text; 0 is none.
const unsigned char kTextSizeBits = 0x18;
const size_t kTextRestrictions[4] = {0, 1024, 128, 30};

void LoosenTextRestriction(TagLayout& shape, size_t longestText)
{
    const size_t restrictionsAt = RestrictionsAt(shape);
    if (!restrictionsAt)
        return;
    unsigned char& restrictions = shape.extendedHeader[restrictionsAt];
    int level = (restrictions & kTextSizeBits) >> 3;
    while (level && longestText > kTextRestrictions[level])
        --level;
    restrictions = static_cast<unsigned char>((restrictions & ~kTextSizeBits) | level << 3);
}

size_t GrownTagSize(TagLayout& shape, const std::vector<Bytes>& storedFrames, size_t padding)
{
    LoosenSizeRestriction(shape, storedFrames.size(), TagSizeFor(shape, storedFrames));
    const size_t needed = TagSizeFor(shape, storedFrames);
    const size_t restrictionsAt = RestrictionsAt(shape);
    return restrictionsAt ? std::min(needed + padding, kSizeRestrictions[shape.extendedHeader[restrictionsAt] >> 6].bytes)
                          : needed + padding;
}

bool HasFooter(const TagLayout& shape)
{
    return shape.version == 4 && (shape.flags & kFooter);
}

Bytes StoredFrame(const TagLayout& shape, const std::string& id, const Bytes& body)
{
    const bool unsync = FramesUnsynchronised(shape);
    const Bytes stored = unsync ? Unsynchronised(body) : body;
    Bytes frame(id.begin(), id.end());
    const int sizeBytes = shape.version == 2 ? 3 : 4;
    frame.resize(frame.size() + sizeBytes);
    PutBigEndian(frame.data() + id.size(), stored.size(), sizeBytes, shape.version == 4 ? 7 : 8);
    if (shape.version != 2)
        frame.insert(frame.end(), {0, static_cast<unsigned char>(unsync ? kV4Unsynchronised : 0)});
    frame.insert(frame.end(), stored.begin(), stored.end());
    return frame;
}

size_t TagSizeFor(const TagLayout& shape, const std::vector<Bytes>& storedFrames)
{
    size_t size = kV2HeaderSize + shape.extendedHeader.size() + (HasFooter(shape) ? kV2HeaderSize : 0);
    for (const Bytes& frame : storedFrames)
        size += frame.size();
    return size;
}

Bytes AssembleTag(const TagLayout& shape, const std::vector<Bytes>& storedFrames, size_t size)
{
    const bool footer = HasFooter(shape);
    const unsigned char flags = shape.version == 4 ? shape.flags : shape.flags & ~kUnsynchronised;
    Bytes tag;
    tag.reserve(std::max(size, TagSizeFor(shape, storedFrames)));
    tag.insert(tag.end(), {'I', 'D', '3', static_cast<unsigned char>(shape.version), 0, flags, 0, 0, 0, 0});
    tag.insert(tag.end(), shape.extendedHeader.begin(), shape.extendedHeader.end());
    for (const Bytes& frame : storedFrames)
        tag.insert(tag.end(), frame.begin(), frame.end());
    const size_t framesEnd = tag.size();
    if (!footer)
        tag.resize(std::max(size, tag.size()), 0);
    const size_t bodyEnd = tag.size();
    PutBigEndian(tag.data() + 6, bodyEnd - kV2HeaderSize, 4, 7);
    if (!shape.extendedHeader.empty())
        MakeExtendedHeaderRight(shape, tag, framesEnd, bodyEnd);
    if (footer) {
        Bytes copyOfHeader(tag.begin(), tag.begin() + kV2HeaderSize);
        std::copy_n("3DI", 3, copyOfHeader.begin());
        tag.insert(tag.end(), copyOfHeader.begin(), copyOfHeader.end());
    }
    return tag;
}
