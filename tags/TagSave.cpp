#include "tags/TagSave.h"
#include "tags/Mp3File.h"
#include "winlib/FilePath.h"
#include <windows.h>
#include <winternl.h>
#include <zlib.h>
#include <cstddef>

namespace {

const size_t kCopyChunk = 1 << 20;

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    HANDLE Get() const { return handle_; }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    void Close()
    {
        if (IsOpen())
            ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

// Nobody else may write to the file while it is saved; deleting stays allowed, for the moment the
// new file takes its place.
HANDLE OpenForSaving(const std::string& path)
{
    return ::CreateFileW(FileSystemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

uint64_t FileSize(HANDLE file)
{
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(file, &size) ? static_cast<uint64_t>(size.QuadPart) : UINT64_MAX;
}

bool SetFileSize(HANDLE file, uint64_t size)
{
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
}

bool HoldsBytes(HANDLE file, uint64_t offset, const Bytes& expected)
{
    Bytes found(expected.size());
    return ReadAt(file, offset, found.data(), found.size()) && found == expected;
}

// Copies a range of one file into another (or only reads it, without `to`), adding up its checksum.
bool CopyRange(HANDLE from, uint64_t begin, uint64_t end, HANDLE to, uint64_t toOffset, uLong& checksum)
{
    Bytes chunk(kCopyChunk);
    checksum = crc32(0, nullptr, 0);
    for (uint64_t at = begin; at < end; at += chunk.size()) {
        const size_t length = static_cast<size_t>(std::min<uint64_t>(chunk.size(), end - at));
        if (!ReadAt(from, at, chunk.data(), length))
            return false;
        if (to != INVALID_HANDLE_VALUE && !WriteAt(to, toOffset + (at - begin), chunk.data(), length))
            return false;
        checksum = crc32(checksum, chunk.data(), static_cast<uInt>(length));
    }
    return true;
}

uint64_t AudioLength(const SavePlan& plan)
{
    return plan.audioEnd - plan.audioBegin;
}

// The file holds the new head, the new ID3v1 tag after the audio, and nothing more; given a checksum,
// also the audio that was copied.
bool HoldsNewFile(HANDLE file, const SavePlan& plan, const uLong* copiedAudio)
{
    const uint64_t audioEnd = plan.head.size() + AudioLength(plan);
    uLong found = 0;
    return FileSize(file) == audioEnd + plan.v1.size() && HoldsBytes(file, 0, plan.head) &&
           HoldsBytes(file, audioEnd, plan.v1) &&
           (!copiedAudio ||
            (CopyRange(file, plan.head.size(), audioEnd, INVALID_HANDLE_VALUE, 0, found) && found == *copiedAudio));
}

bool WriteNewTags(HANDLE file, const SavePlan& plan)
{
    return WriteAt(file, 0, plan.head.data(), plan.head.size()) &&
           WriteAt(file, plan.audioEnd, plan.v1.data(), plan.v1.size()) &&
           SetFileSize(file, plan.audioEnd + plan.v1.size()) && ::FlushFileBuffers(file);
}

// The new tag fills the old one's room exactly, so the audio stays where it is, unwritten. Should a
// write fail or read back wrong, the old bytes go back.
bool RewriteInPlace(HANDLE file, const TagLayout& layout, const SavePlan& plan)
{
    Bytes oldHead(plan.head.size());
    if (!ReadAt(file, 0, oldHead.data(), oldHead.size()))
        return false;
    if (WriteNewTags(file, plan) && HoldsNewFile(file, plan, nullptr))
        return true;
    WriteAt(file, 0, oldHead.data(), oldHead.size());
    if (layout.hasV1)
        WriteAt(file, layout.AudioEnd(), layout.v1.data(), layout.v1.size());
    SetFileSize(file, layout.fileSize);
    ::FlushFileBuffers(file);
    return false;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

bool HasFreeSpace(const std::string& path, uint64_t needed)
{
    ULARGE_INTEGER available{};
    return ::GetDiskFreeSpaceExW(FileSystemPath(FolderOf(path)).c_str(), &available, nullptr, nullptr) && available.QuadPart >= needed;
}

std::string CopyPathOf(const std::string& path)
{
    return path + "." + std::to_string(::GetCurrentProcessId()) + ".corvella-save";
}

// The copy carries the old file's attributes and creation time.
bool TakeOverFileInfo(HANDLE original, HANDLE copy)
{
    FILE_BASIC_INFO info{};
    if (!::GetFileInformationByHandleEx(original, FileBasicInfo, &info, sizeof info))
        return false;
    info.LastAccessTime.QuadPart = info.LastWriteTime.QuadPart = info.ChangeTime.QuadPart = 0;  // 0: unchanged
    return ::SetFileInformationByHandle(copy, FileBasicInfo, &info, sizeof info);
}

// Written, flushed to the disk and read back whole before it may take the old file's place.
bool WriteCopy(HANDLE original, HANDLE copy, const SavePlan& plan)
{
    uLong audioChecksum = 0;
    const uint64_t audioAt = plan.head.size();
    return WriteAt(copy, 0, plan.head.data(), plan.head.size()) &&
           CopyRange(original, plan.audioBegin, plan.audioEnd, copy, audioAt, audioChecksum) &&
           WriteAt(copy, audioAt + AudioLength(plan), plan.v1.data(), plan.v1.size()) && ::FlushFileBuffers(copy) &&
           HoldsNewFile(copy, plan, &audioChecksum);
}

enum class Placed { Yes, No, LinksUnsupported };

// The full path in the form that names the file as it is: a file listed by its short name keeps its
// long one when the copy takes its place.
std::wstring FullLongPathOf(const std::string& path)
{
    const std::wstring full = FileSystemPath(path);
    const DWORD size = ::GetLongPathNameW(full.c_str(), nullptr, 0);
    std::wstring longForm(size, L'\0');
    const DWORD length = size ? ::GetLongPathNameW(full.c_str(), &longForm[0], size) : 0;
    if (!length || length >= size)
        return full;
    longForm.resize(length);
    return longForm;
}

// The system's own name of a full path: "\??\C:\..." or "\??\UNC\server\...".
std::wstring NtPathOf(const std::wstring& fullPath)
{
    if (fullPath.compare(0, 4, L"\\\\?\\") == 0)
        return L"\\??\\" + fullPath.substr(4);
    if (fullPath.compare(0, 2, L"\\\\") == 0)
        return L"\\??\\UNC\\" + fullPath.substr(2);
    return L"\\??\\" + fullPath;
}

// Gives the copy the file's name as a second hard link, replacing the old file in one step.
Placed LinkInPlaceOf(HANDLE copy, const std::string& path)
{
    const std::wstring target = NtPathOf(FullLongPathOf(path));
    const size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(offsetof(FILE_LINK_INFORMATION, FileName) + nameBytes);
    auto* link = reinterpret_cast<FILE_LINK_INFORMATION*>(buffer.data());
    link->ReplaceIfExists = TRUE;
    link->RootDirectory = nullptr;
    link->FileNameLength = static_cast<ULONG>(nameBytes);
    memcpy(link->FileName, target.data(), nameBytes);
    IO_STATUS_BLOCK io{};
    NTSTATUS status = NtSetInformationFile(copy, &io, link, static_cast<ULONG>(buffer.size()),
                                           static_cast<FILE_INFORMATION_CLASS>(FileLinkInformation));
    if (NT_SUCCESS(status))
        return Placed::Yes;
    const NTSTATUS kNotSupported = static_cast<NTSTATUS>(0xC00000BB), kInvalidRequest = static_cast<NTSTATUS>(0xC0000010),
                   kNotImplemented = static_cast<NTSTATUS>(0xC0000002);
    bool unsupported = status == kNotSupported || status == kInvalidRequest || status == kNotImplemented;
    return unsupported ? Placed::LinksUnsupported : Placed::No;
}

// The copy deletes itself at its last close, whenever that comes; as a second name of the file it
// stays as the file.
Placed RewriteThroughLinkedCopy(FileHandle& original, const std::string& path, const SavePlan& plan)
{
    const std::string copyPath = CopyPathOf(path);
    FileHandle copy(::CreateFileW(FileSystemPath(copyPath).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                  FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!copy.IsOpen() || !WriteCopy(original.Get(), copy.Get(), plan) || !TakeOverFileInfo(original.Get(), copy.Get()))
        return Placed::No;
    original.Close();
    return LinkInPlaceOf(copy.Get(), path);
}

Placed RewriteThroughRenamedCopy(FileHandle& original, const std::string& path, const SavePlan& plan)
{
    const std::string copyPath = CopyPathOf(path);
    FileHandle copy(::CreateFileW(FileSystemPath(copyPath).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!copy.IsOpen())
        return Placed::No;
    bool written = WriteCopy(original.Get(), copy.Get(), plan) && TakeOverFileInfo(original.Get(), copy.Get());
    copy.Close();
    original.Close();
    if (written && ::MoveFileExW(FileSystemPath(copyPath).c_str(), FullLongPathOf(path).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Placed::Yes;
    ::DeleteFileW(FileSystemPath(copyPath).c_str());
    return Placed::No;
}

// The copy was read back whole before it took the file's place; the path must now lead to it.
bool FileAtPathIsTheCopy(const std::string& path, const SavePlan& plan)
{
    FileHandle file(::CreateFileW(FileSystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.IsOpen() && HoldsNewFile(file.Get(), plan, nullptr);
}

Placed RewriteThroughCopy(FileHandle& original, const std::string& path, const SavePlan& plan, ReplaceMethod method)
{
    if (!HasFreeSpace(path, plan.head.size() + AudioLength(plan) + plan.v1.size()))
        return Placed::No;
    Placed placed = method == ReplaceMethod::Rename ? RewriteThroughRenamedCopy(original, path, plan)
                                                    : RewriteThroughLinkedCopy(original, path, plan);
    if (placed == Placed::Yes && !FileAtPathIsTheCopy(path, plan))
        return Placed::No;
    return placed;
}

SaveOutcome Outcome(SaveOutcome::Kind kind, const SavePlan& plan)
{
    SaveOutcome outcome;
    outcome.kind = kind;
    outcome.refusal = plan.refusal;
    outcome.result = plan.result;
    return outcome;
}

} // namespace

SaveOutcome SaveTagEdit(const std::string& path, const ShownTag& shown, const TagEdit& edit, ReplaceMethod method)
{
    if (IsFolder(path))
        return Outcome(SaveOutcome::NotMp3, SavePlan{});
    FileHandle original(OpenForSaving(path));
    TagLayout layout;
    if (!original.IsOpen() || !ReadTagLayout(original.Get(), layout))
        return SaveOutcome{};
    if (!IsMp3File(path, original.Get(), layout))
        return Outcome(SaveOutcome::NotMp3, SavePlan{});
    const SavePlan plan = PlanSave(layout, shown, edit);
    if (!plan.refusal.empty())
        return Outcome(SaveOutcome::Refused, plan);
    if (plan.head.size() == layout.tagSize)
        return Outcome(RewriteInPlace(original.Get(), layout, plan) ? SaveOutcome::Saved : SaveOutcome::Failed, plan);
    Placed placed = RewriteThroughCopy(original, path, plan, method);
    if (placed == Placed::LinksUnsupported)
        return SaveTagEdit(path, shown, edit, ReplaceMethod::Rename);
    return Outcome(placed == Placed::Yes ? SaveOutcome::Saved : SaveOutcome::Failed, plan);
}
