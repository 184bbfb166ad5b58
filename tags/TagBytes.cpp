#include "tags/TagBytes.h"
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

// Walks the frames up to the padding; anything the walk cannot account for makes the tag unkeepable.
void ParseFrames(const Bytes& body, size_t start, bool tagUnsynchronised, TagLayout& layout)
{
    const size_t headerSize = FrameHeaderSize(layout.version);
    const int idLength = layout.version == 2 ? 3 : 4;
    size_t pos = start;
    while (pos + headerSize <= body.size() && body[pos] != 0) {
        const unsigned char* header = body.data() + pos;
        if (!std::all_of(header, header + idLength, IsFrameIdChar)) {
            Refuse(layout, "its tag holds data that is not a frame");
            return;
        }
        uint64_t size = layout.version == 2   ? BigEndian(header + 3, 3, 8)
                        : layout.version == 3 ? BigEndian(header + 4, 4, 8)
                                              : BigEndian(header + 4, 4, 7);
        if (size > body.size() - pos - headerSize) {
            Refuse(layout, "a frame of its tag runs past the end of the tag");
            return;
        }
        RawFrame frame;
        frame.id.assign(header, header + idLength);
        frame.flags = layout.version == 2 ? 0 : static_cast<unsigned>(BigEndian(header + 8, 2, 8));
        frame.stored.assign(header, header + headerSize + size);
        UnwrapContent(layout.version, tagUnsynchronised, frame, headerSize);
        layout.frames.push_back(std::move(frame));
        pos += headerSize + size;
    }
    if (std::any_of(body.begin() + std::min(pos, body.size()), body.end(), [](unsigned char b) { return b != 0; }))
        Refuse(layout, "its tag declares a size that runs into other data, perhaps the audio");
}

// Where the frames start: an extended header is skipped for reading, but a save could not keep it.
size_t FramesStart(const Bytes& body, const TagLayout& layout)
{
    if (body.size() < 4)
        return 0;
    size_t extended = layout.version == 3 ? static_cast<size_t>(BigEndian(body.data(), 4, 8)) + 4
                                          : static_cast<size_t>(BigEndian(body.data(), 4, 7));
    return std::min(extended, body.size());
}

void ParseV2(const Bytes& head, uint64_t fileSize, TagLayout& layout)
{
    const uint64_t declared = DeclaredTagSize(head.data(), head.size());
    if (!declared)
        return;
    layout.version = head[3];
    layout.tagSize = declared;
    const unsigned char flags = head[5];
    if (layout.version == 4)
        Refuse(layout, "it has an ID3v2.4 tag, which Corvella shows but cannot write");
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
        Refuse(layout, "its tag has an extended header");
        start = FramesStart(body, layout);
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
    return ::ReadFile(file, buffer, static_cast<DWORD>(length), &read, &at) && read == length;
}

bool WriteAt(HANDLE file, uint64_t offset, const unsigned char* data, size_t length)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD written = 0;
    return ::WriteFile(file, data, static_cast<DWORD>(length), &written, &at) && written == length;
}

bool ReadTagLayout(HANDLE file, TagLayout& layout)
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file, &size))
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

Bytes StoredFrame(int version, const std::string& id, const Bytes& body)
{
    Bytes stored(id.begin(), id.end());
    const int sizeBytes = version == 2 ? 3 : 4;
    for (int shift = 8 * (sizeBytes - 1); shift >= 0; shift -= 8)
        stored.push_back(static_cast<unsigned char>(body.size() >> shift));
    if (version != 2)
        stored.insert(stored.end(), {0, 0});
    stored.insert(stored.end(), body.begin(), body.end());
    return stored;
}

Bytes AssembleTag(int version, const std::vector<Bytes>& storedFrames, size_t size)
{
    Bytes tag{'I', 'D', '3', static_cast<unsigned char>(version), 0, 0, 0, 0, 0, 0};
    for (const Bytes& frame : storedFrames)
        tag.insert(tag.end(), frame.begin(), frame.end());
    tag.resize(std::max(size, tag.size()), 0);
    const size_t bodySize = tag.size() - kV2HeaderSize;
    for (int i = 0; i < 4; ++i)
        tag[6 + i] = static_cast<unsigned char>(bodySize >> (7 * (3 - i)) & 0x7F);
    return tag;
}
