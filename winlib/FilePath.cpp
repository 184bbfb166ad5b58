#include "winlib/FilePath.h"
#include "winlib/String.h"

namespace {
// Some calls on folders (the free-space query among them) stop twelve characters short of MAX_PATH.
const size_t kLongestPlainPath = MAX_PATH - 13;

bool HasPrefix(const std::wstring& text, const wchar_t* prefix)
{
    return text.compare(0, wcslen(prefix), prefix) == 0;
}

// "\\?\" turns off the system's clean-up of a path, so "..", "." and "/" are resolved first.
std::wstring FullPath(const std::wstring& path)
{
    DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    DWORD length = size ? ::GetFullPathNameW(path.c_str(), size, &full[0], nullptr) : 0;
    if (!length || length >= size)
        return path;
    full.resize(length);
    return full;
}
}

std::wstring FileSystemPath(const std::string& utf8Path)
{
    const std::wstring path = ToWide(utf8Path);
    if (HasPrefix(path, L"\\\\?\\"))
        return path;
    const std::wstring full = FullPath(path);
    if (full.size() <= kLongestPlainPath)
        return full;
    if (HasPrefix(full, L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::wstring ShortFileSystemPath(const std::string& utf8Path)
{
    const std::wstring path = ToWide(utf8Path);
    if (path.size() <= kLongestPlainPath)
        return path;
    const std::wstring longForm = FileSystemPath(utf8Path);
    DWORD size = ::GetShortPathNameW(longForm.c_str(), nullptr, 0);
    std::wstring shortForm(size, L'\0');
    DWORD length = size ? ::GetShortPathNameW(longForm.c_str(), &shortForm[0], size) : 0;
    if (!length || length >= size)
        return path;
    shortForm.resize(length);
    // The short form keeps the prefix, which MCI and the like do not understand.
    if (HasPrefix(shortForm, L"\\\\?\\UNC\\"))
        return L"\\\\" + shortForm.substr(8);
    if (HasPrefix(shortForm, L"\\\\?\\"))
        return shortForm.substr(4);
    return shortForm;
}
