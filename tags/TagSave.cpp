#include "tags/TagSave.h"
#include "tags/FileCallFault.h"
#include "tags/Mp3File.h"
#include "winlib/FilePath.h"
#include <windows.h>
#include <winternl.h>
#include <zlib.h>
#include <cstddef>
#include <cwchar>
#include <set>

namespace {

const size_t kCopyChunk = 1 << 20;
// Names tried for a save's copy: a copy of an earlier save that could not be removed keeps its name.
const int kCopyNames = 100;
// The reason given when the bytes read back are not the bytes written.
const DWORD kReadBackDiffers = ERROR_CRC;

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

// What went wrong first. It is taken at once: the clean-up after a failure makes file calls of its
// own, which change the system's last error.
struct Failure {
    DWORD error = 0;
    std::string leftCopy;

    void Take()
    {
        if (!error)
            error = ::GetLastError() ? ::GetLastError() : ERROR_GEN_FAILURE;
    }
};

HANDLE OpenFile(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags)
{
    return FileCallFails() ? INVALID_HANDLE_VALUE
                           : ::CreateFileW(FileSystemPath(path).c_str(), access, share, nullptr, disposition, flags, nullptr);
}

// Nobody else may write to the file while it is saved; deleting stays allowed, for the moment the
// new file takes its place.
HANDLE OpenForSaving(const std::string& path)
{
    return OpenFile(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL);
}

bool FileSize(HANDLE file, uint64_t& size)
{
    LARGE_INTEGER found{};
    if (FileCallFails() || !::GetFileSizeEx(file, &found))
        return false;
    size = static_cast<uint64_t>(found.QuadPart);
    return true;
}

bool SetFileSize(HANDLE file, uint64_t size)
{
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(size);
    return !FileCallFails() && ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && !FileCallFails() &&
           ::SetEndOfFile(file);
}

bool Flush(HANDLE file)
{
    return !FileCallFails() && ::FlushFileBuffers(file);
}

bool ReadBackDiffers()
{
    ::SetLastError(kReadBackDiffers);
    return false;
}

bool HoldsBytes(HANDLE file, uint64_t offset, const Bytes& expected)
{
    Bytes found(expected.size());
    return ReadAt(file, offset, found.data(), found.size()) && (found == expected || ReadBackDiffers());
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
    uint64_t size = 0;
    if (!FileSize(file, size))
        return false;
    if (size != audioEnd + plan.v1.size())
        return ReadBackDiffers();
    if (!HoldsBytes(file, 0, plan.head) || !HoldsBytes(file, audioEnd, plan.v1))
        return false;
    uLong found = 0;
    return !copiedAudio || (CopyRange(file, plan.head.size(), audioEnd, INVALID_HANDLE_VALUE, 0, found) &&
                            (found == *copiedAudio || ReadBackDiffers()));
}

bool WriteNewTags(HANDLE file, const SavePlan& plan)
{
    return WriteAt(file, 0, plan.head.data(), plan.head.size()) &&
           WriteAt(file, plan.audioEnd, plan.v1.data(), plan.v1.size()) &&
           SetFileSize(file, plan.audioEnd + plan.v1.size());
}

// Every step is tried, whichever of them fails: the more of the old bytes are back, the better.
bool PutBack(HANDLE file, const TagLayout& layout, const Bytes& oldHead)
{
    bool back = WriteAt(file, 0, oldHead.data(), oldHead.size());
    if (layout.hasV1)
        back &= WriteAt(file, layout.AudioEnd(), layout.v1.data(), layout.v1.size());
    back &= SetFileSize(file, layout.fileSize);
    back &= Flush(file);
    return back;
}

// The new tag fills the old one's room exactly, so the audio stays where it is, unwritten. Should a
// write fail or read back wrong, the old bytes go back. Where even they cannot be written, the file
// is the new one only if every write went through.
SaveOutcome::Kind RewriteInPlace(HANDLE file, const TagLayout& layout, const SavePlan& plan, Failure& failure)
{
    Bytes oldHead(plan.head.size());
    if (!ReadAt(file, 0, oldHead.data(), oldHead.size())) {
        failure.Take();
        return SaveOutcome::Failed;
    }
    const bool written = WriteNewTags(file, plan);
    if (written && Flush(file) && HoldsNewFile(file, plan, nullptr))
        return SaveOutcome::Saved;
    failure.Take();
    if (PutBack(file, layout, oldHead))
        return SaveOutcome::Failed;
    return written && failure.error != kReadBackDiffers ? SaveOutcome::SavedUnchecked : SaveOutcome::FailedNotPutBack;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

bool HasFreeSpace(const std::string& path, uint64_t needed)
{
    ULARGE_INTEGER available{};
    if (FileCallFails() || !::GetDiskFreeSpaceExW(FileSystemPath(FolderOf(path)).c_str(), &available, nullptr, nullptr))
        return false;
    if (available.QuadPart >= needed)
        return true;
    ::SetLastError(ERROR_DISK_FULL);
    return false;
}

std::string CopyPathOf(const std::string& path, int number)
{
    return path + "." + std::to_string(::GetCurrentProcessId()) + "." + std::to_string(number) + ".corvella-save";
}

bool NameTaken(const std::string& path)
{
    return !FileCallFails() && ::GetFileAttributesW(FileSystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The copy gets a name of its own: one that something else already has is passed over.
HANDLE CreateCopy(const std::string& path, DWORD share, DWORD flags, std::string& copyPath)
{
    DWORD error = ERROR_FILE_EXISTS;
    for (int number = 1; number <= kCopyNames; ++number) {
        copyPath = CopyPathOf(path, number);
        HANDLE copy = OpenFile(copyPath, GENERIC_READ | GENERIC_WRITE | DELETE, share, CREATE_NEW, flags);
        if (copy != INVALID_HANDLE_VALUE)
            return copy;
        error = ::GetLastError();
        if (!NameTaken(copyPath))
            break;
    }
    ::SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// The copy carries the old file's attributes and creation time.
bool TakeOverFileInfo(HANDLE original, HANDLE copy)
{
    FILE_BASIC_INFO info{};
    if (FileCallFails() || !::GetFileInformationByHandleEx(original, FileBasicInfo, &info, sizeof info))
        return false;
    info.LastAccessTime.QuadPart = info.LastWriteTime.QuadPart = info.ChangeTime.QuadPart = 0;  // 0: unchanged
    return !FileCallFails() && ::SetFileInformationByHandle(copy, FileBasicInfo, &info, sizeof info);
}

// Written, flushed to the disk and read back whole before it may take the old file's place.
bool WriteCopy(HANDLE original, HANDLE copy, const SavePlan& plan)
{
    uLong audioChecksum = 0;
    const uint64_t audioAt = plan.head.size();
    return WriteAt(copy, 0, plan.head.data(), plan.head.size()) &&
           CopyRange(original, plan.audioBegin, plan.audioEnd, copy, audioAt, audioChecksum) &&
           WriteAt(copy, audioAt + AudioLength(plan), plan.v1.data(), plan.v1.size()) && Flush(copy) &&
           HoldsNewFile(copy, plan, &audioChecksum);
}

enum class Placed { Yes, Unchecked, No, LinksUnsupported };

// The full path in the form that names the file as it is: a file listed by its short name keeps its
// long one when the copy takes its place.
std::wstring FullLongPathOf(const std::string& path)
{
    const std::wstring full = FileSystemPath(path);
    const DWORD size = FileCallFails() ? 0 : ::GetLongPathNameW(full.c_str(), nullptr, 0);
    std::wstring longForm(size, L'\0');
    const DWORD length = size && !FileCallFails() ? ::GetLongPathNameW(full.c_str(), &longForm[0], size) : 0;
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
    if (!FileCallFails()) {
        IO_STATUS_BLOCK io{};
        NTSTATUS status = NtSetInformationFile(copy, &io, link, static_cast<ULONG>(buffer.size()),
                                               static_cast<FILE_INFORMATION_CLASS>(FileLinkInformation));
        if (NT_SUCCESS(status))
            return Placed::Yes;
        ::SetLastError(RtlNtStatusToDosError(status));
    }
    // A volume without hard links refuses the request as one it does not know.
    const DWORD error = ::GetLastError();
    return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION ? Placed::LinksUnsupported : Placed::No;
}

// The copy deletes itself at its last close, whenever that comes; as a second name of the file it
// stays as the file.
Placed RewriteThroughLinkedCopy(FileHandle& original, const std::string& path, const SavePlan& plan, Failure& failure)
{
    std::string copyPath;
    FileHandle copy(CreateCopy(path, FILE_SHARE_DELETE, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, copyPath));
    if (!copy.IsOpen() || !WriteCopy(original.Get(), copy.Get(), plan) || !TakeOverFileInfo(original.Get(), copy.Get())) {
        failure.Take();
        return Placed::No;
    }
    original.Close();
    const Placed placed = LinkInPlaceOf(copy.Get(), path);
    if (placed != Placed::Yes)
        failure.Take();
    return placed;
}

// A copy that cannot be removed stays, and the user is told its name.
Placed RewriteThroughRenamedCopy(FileHandle& original, const std::string& path, const SavePlan& plan, Failure& failure)
{
    std::string copyPath;
    FileHandle copy(CreateCopy(path, 0, FILE_ATTRIBUTE_NORMAL, copyPath));
    if (!copy.IsOpen()) {
        failure.Take();
        return Placed::No;
    }
    const bool written = WriteCopy(original.Get(), copy.Get(), plan) && TakeOverFileInfo(original.Get(), copy.Get());
    if (!written)
        failure.Take();
    copy.Close();
    original.Close();
    if (written && !FileCallFails() &&
        ::MoveFileExW(FileSystemPath(copyPath).c_str(), FullLongPathOf(path).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Placed::Yes;
    failure.Take();
    if (FileCallFails() || !::DeleteFileW(FileSystemPath(copyPath).c_str()))
        failure.leftCopy = copyPath;
    return Placed::No;
}

// The copy was read back whole before it took the file's place; the path must now lead to it.
bool FileAtPathIsTheCopy(const std::string& path, const SavePlan& plan)
{
    FileHandle file(OpenFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    return file.IsOpen() && HoldsNewFile(file.Get(), plan, nullptr);
}

// Volumes that refused this program a hard link although they seemed to have them, by serial number.
std::set<DWORD>& VolumesRefusingLinks()
{
    static std::set<DWORD> volumes;
    return volumes;
}

// Whether a hard link may put the copy in place, and the serial number of the file's volume. NTFS
// has links even where it does not say so (before Windows 7, and under Wine); FAT and exFAT have
// none. A volume that cannot be asked is tried.
bool VolumeHasHardLinks(const std::string& path, DWORD& serial)
{
    const std::wstring full = FileSystemPath(path);
    std::wstring root(full.size() + 1, L'\0');
    wchar_t fileSystem[MAX_PATH + 1] = L"";
    DWORD flags = 0;
    const bool known =
        !FileCallFails() && ::GetVolumePathNameW(full.c_str(), &root[0], static_cast<DWORD>(root.size())) &&
        !FileCallFails() &&
        ::GetVolumeInformationW(root.c_str(), nullptr, 0, &serial, nullptr, &flags, fileSystem, MAX_PATH + 1);
    const bool hasLinks = !known || (flags & FILE_SUPPORTS_HARD_LINKS) || wcscmp(fileSystem, L"NTFS") == 0;
    return hasLinks && !VolumesRefusingLinks().count(serial);
}

Placed RewriteThroughCopy(FileHandle& original, const std::string& path, const SavePlan& plan, ReplaceMethod method,
                          Failure& failure)
{
    if (!HasFreeSpace(path, plan.head.size() + AudioLength(plan) + plan.v1.size())) {
        failure.Take();
        return Placed::No;
    }
    DWORD volume = 0;
    const bool link = method == ReplaceMethod::HardLinkOrRename && VolumeHasHardLinks(path, volume);
    const Placed placed = link ? RewriteThroughLinkedCopy(original, path, plan, failure)
                               : RewriteThroughRenamedCopy(original, path, plan, failure);
    if (placed == Placed::LinksUnsupported)
        VolumesRefusingLinks().insert(volume);
    if (placed == Placed::Yes && !FileAtPathIsTheCopy(path, plan)) {
        failure.Take();
        return Placed::Unchecked;
    }
    return placed;
}

SaveOutcome Outcome(SaveOutcome::Kind kind, const SavePlan& plan, const Failure& failure)
{
    SaveOutcome outcome;
    outcome.kind = kind;
    outcome.refusal = plan.refusal;
    outcome.result = plan.result;
    outcome.error = failure.error;
    outcome.leftCopy = failure.leftCopy;
    return outcome;
}

} // namespace

SaveOutcome SaveTagEdit(const std::string& path, const ShownTag& shown, const TagEdit& edit, ReplaceMethod method)
{
    Failure failure;
    if (IsFolder(path))
        return Outcome(SaveOutcome::NotMp3, SavePlan{}, failure);
    FileHandle original(OpenForSaving(path));
    TagLayout layout;
    if (!original.IsOpen() || !ReadTagLayout(original.Get(), layout)) {
        failure.Take();
        return Outcome(SaveOutcome::Failed, SavePlan{}, failure);
    }
    if (!IsMp3File(path, original.Get(), layout))
        return Outcome(SaveOutcome::NotMp3, SavePlan{}, failure);
    const SavePlan plan = PlanSave(layout, shown, edit);
    if (!plan.refusal.empty())
        return Outcome(SaveOutcome::Refused, plan, failure);
    if (plan.head.size() == layout.tagSize)
        return Outcome(RewriteInPlace(original.Get(), layout, plan, failure), plan, failure);
    switch (RewriteThroughCopy(original, path, plan, method, failure)) {
    case Placed::Yes:
        return Outcome(SaveOutcome::Saved, plan, failure);
    case Placed::Unchecked:
        return Outcome(SaveOutcome::SavedUnchecked, plan, failure);
    case Placed::LinksUnsupported:  // the copy deleted itself; from now on this volume gets the rename way
        return SaveTagEdit(path, shown, edit, ReplaceMethod::Rename);
    default:
        return Outcome(SaveOutcome::Failed, plan, failure);
    }
}
