/*
 * Builds MP3 test data and reads and writes whole files through Win32 calls, and gives each test a
 * temporary folder of its own. Mp3Frames repeats a fixed frame header at the start of each
 * zero-filled frame. The wide WriteFile and ReadFile open the file through OpenFile, a handle
 * owner, and throw std::runtime_error when the open, the size query or the transfer fails or moves
 * fewer bytes than asked. The narrow overloads convert with ToWide and forward. TempDir clears and
 * creates a process-unique folder, and RemoveTree deletes it with everything in it on destruction.
 */
#include "support/Mp3Fixture.h"
#include "winlib/FilePath.h"
#include "winlib/String.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

namespace fixture {

namespace {

const unsigned char kFrameHeader[] = {0xFF, 0xFB, 0x90, 0x64};
const size_t kFrameSize = 417;

std::filesystem::path UniqueTempPath()
{
    // The counter grows with each call, so two folders made by process 1234 are
    // corvella-test-1234-1 and corvella-test-1234-2.
    static int created = 0;
    const std::string name = "corvella-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++created);
    return std::filesystem::temp_directory_path() / name;
}

} // namespace

Bytes Mp3Frames(int frames)
{
    // Mp3Frames(2) gives 834 zero bytes with the header copied at offsets 0 and 417; zero frames
    // give an empty vector.
    Bytes bytes(frames * kFrameSize, 0);
    // The size is a whole number of frames, so every header copy fits inside the buffer.
    for (size_t frame = 0; frame < bytes.size(); frame += kFrameSize)
        std::copy(std::begin(kFrameHeader), std::end(kFrameHeader), bytes.begin() + frame);
    return bytes;
}

Bytes WriteMp3Frames(const std::string& path, int frames)
{
    Bytes bytes = Mp3Frames(frames);
    WriteFile(path, bytes);
    return bytes;
}

namespace {

// Construction does not throw; callers compare Get() with INVALID_HANDLE_VALUE before using the
// handle.
class OpenFile {
public:
    // Sharing read, write and delete lets the file be opened here while other handles to it are
    // open.
    OpenFile(const std::wstring& path, DWORD access, DWORD disposition)
        : handle_(::CreateFileW(FileSystemPath(FromWide(path).Str()).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~OpenFile() { ::CloseHandle(handle_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// Also under paths longer than std::filesystem takes.
void RemoveTree(const std::wstring& path)
{
    const std::wstring root = FileSystemPath(FromWide(path).Str());
    WIN32_FIND_DATAW found{};
    // When the folder does not exist the search fails, the loop does not run, and nothing is
    // deleted.
    HANDLE search = ::FindFirstFileW((root + L"\\*").c_str(), &found);
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = ::FindNextFileW(search, &found)) {
        const std::wstring name = found.cFileName;
        // Skipping the self and parent entries keeps the recursion inside the tree.
        if (name == L"." || name == L"..")
            continue;
        // Subfolders are emptied first, because RemoveDirectoryW at the end removes only an empty
        // folder.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            RemoveTree(path + L"\\" + name);
        else
            ::DeleteFileW((root + L"\\" + name).c_str());
    }
    ::FindClose(search);
    ::RemoveDirectoryW(root.c_str());
}

} // namespace

void WriteFile(const std::string& path, const Bytes& bytes)
{
    WriteFile(ToWide(path), bytes);
}

void WriteFile(const std::wstring& path, const Bytes& bytes)
{
    // CREATE_ALWAYS truncates an existing file or creates a new one.
    OpenFile file(path, GENERIC_WRITE, CREATE_ALWAYS);
    DWORD written = 0;
    // A short write counts as a failure, just as a failed open does.
    if (file.Get() == INVALID_HANDLE_VALUE ||
        !::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size())
        throw std::runtime_error("cannot write " + std::filesystem::path(path).u8string());
}

Bytes ReadFile(const std::string& path)
{
    return ReadFile(ToWide(path));
}

Bytes ReadFile(const std::wstring& path)
{
    OpenFile file(path, GENERIC_READ, OPEN_EXISTING);
    LARGE_INTEGER size{};
    if (file.Get() == INVALID_HANDLE_VALUE || !::GetFileSizeEx(file.Get(), &size))
        throw std::runtime_error("cannot read " + std::filesystem::path(path).u8string());
    // The buffer is sized from the file's size at open time, and a read that returns fewer bytes
    // throws.
    Bytes bytes(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size())
        throw std::runtime_error("cannot read " + std::filesystem::path(path).u8string());
    return bytes;
}

TempDir::TempDir() : path_(UniqueTempPath())
{
    // A crashed earlier run under a reused process id may have left the folder behind.
    RemoveTree(path_.wstring());
    // create_directories also makes any missing parent folders.
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir()
{
    RemoveTree(path_.wstring());
}

std::string TempDir::File(const std::string& name) const
{
    // The narrow name is widened before joining, and the joined path is narrowed again with
    // FromWide.
    return FromWide((path_ / ToWide(name)).wstring()).Str();
}

std::wstring TempDir::File(const std::wstring& name) const
{
    return (path_ / name).wstring();
}

} // namespace fixture
