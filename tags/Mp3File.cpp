#include "tags/Mp3File.h"
#include "winlib/FilePath.h"
#include <cctype>

namespace {

const size_t kFrameHeaderSize = 4;

// Eleven bits of frame sync, then a version, layer, bitrate and sample rate that are not reserved:
// no text starts like this, nor a common picture or document format.
bool IsMpegFrameHeader(const unsigned char* header)
{
    const unsigned version = header[1] >> 3 & 3, layer = header[1] >> 1 & 3;
    const unsigned bitrate = header[2] >> 4, sampleRate = header[2] >> 2 & 3;
    return header[0] == 0xFF && (header[1] & 0xE0) == 0xE0 && version != 1 && layer != 0 && bitrate != 0 &&
           bitrate != 15 && sampleRate != 3;
}

bool AudioStartsWithMpegFrame(HANDLE file, const TagLayout& layout)
{
    unsigned char header[kFrameHeaderSize];
    return layout.fileSize >= layout.tagSize + kFrameHeaderSize && ReadAt(file, layout.tagSize, header, sizeof header) &&
           IsMpegFrameHeader(header);
}

bool HasMp3Name(const std::string& path)
{
    std::string ending = path.size() >= 4 ? path.substr(path.size() - 4) : path;
    for (char& c : ending)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return ending == ".mp3";
}

} // namespace

bool IsFolder(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(FileSystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsMp3File(const std::string& path, HANDLE file, const TagLayout& layout)
{
    return layout.version != 0 || layout.hasV1 || HasMp3Name(path) || AudioStartsWithMpegFrame(file, layout);
}
