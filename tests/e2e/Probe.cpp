// Reads what the running program shows, for end-to-end tests that drive it with real input from
// outside: the rows of its file list with their screen rectangles, the six fields, the toolbar
// buttons, the main window's frame, and every other visible window of the program (message boxes, the About box, help).
// Prints one "key<TAB>value..." line per fact. The list view and toolbar are asked through
// memory in the program's own process, as their messages carry pointers. Texts are read as UTF-16
// and printed as UTF-8.
#include <windows.h>
#include <commctrl.h>
#include <cstddef>
#include <cstdio>
#include <string>

namespace {

// Control IDs of the five text fields, printed in this order as "field" lines.
const int kFieldIds[] = {1004, 1005, 1008, 1009, 1007};  // title, artist, album, year, comments
const int kFileList = 1000, kGenre = 1006;

// Memory allocated inside the window's own process, because list view and toolbar messages write
// through pointers that must be valid there. One buffer is reused for every request.
class RemoteBuffer {
public:
    RemoteBuffer(HWND window, size_t size)
    {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(window, &pid);
        // Only memory rights are requested. The destructor frees the memory first, then closes
        // this handle.
        process_ = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        address_ = ::VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~RemoteBuffer()
    {
        ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        ::CloseHandle(process_);
    }
    void Write(const void* data, size_t size) { ::WriteProcessMemory(process_, address_, data, size, nullptr); }
    void Read(void* data, size_t size) const { ::ReadProcessMemory(process_, address_, data, size, nullptr); }
    LPARAM Address(size_t offset = 0) const { return reinterpret_cast<LPARAM>(static_cast<char*>(address_) + offset); }

private:
    HANDLE process_;
    void* address_;
};

std::string Utf8(const wchar_t* text)
{
    // The first call measures the length including the terminating null. The string is sized to
    // that length, filled, and then cut by one so the null is not part of the result.
    std::string utf8(::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(utf8.size() - 1);
    return utf8;
}

std::string Text(HWND window)
{
    // Texts longer than 1023 characters are cut.
    wchar_t text[1024] = L"";
    ::SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return Utf8(text);
}

std::string ClassName(HWND window)
{
    wchar_t cls[64] = L"";
    ::GetClassNameW(window, cls, 64);
    return Utf8(cls);
}

// Converts the window-relative rectangle to screen coordinates, then prints key, name, left, top,
// right and bottom separated by tabs.
void PrintRect(const char* key, const std::string& name, HWND window, RECT rect)
{
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    std::printf("%s\t%s\t%ld\t%ld\t%ld\t%ld\n", key, name.c_str(), rect.left, rect.top, rect.right, rect.bottom);
}

// One buffer in the program: the item, its text, its rectangle.
struct RemoteRow {
    LVITEMW item;
    wchar_t text[1024];
    RECT rect;
};

// For each row, one write sets up the request, two messages fill in the text and the rectangle
// inside the program, and one read brings everything back.
void PrintRows(HWND list)
{
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    RemoteBuffer remote(list, sizeof(RemoteRow));
    for (int row = 0; row < count; ++row) {
        RemoteRow local{};
        local.item.cchTextMax = 1024;
        // The text pointer is an address in the program's process, inside the same buffer, so the
        // list view writes the text where the later Read picks it up.
        local.item.pszText = reinterpret_cast<wchar_t*>(remote.Address(offsetof(RemoteRow, text)));
        // LVM_GETITEMRECT takes the kind of rectangle in its left member. LVIR_BOUNDS asks for the
        // whole row.
        local.rect.left = LVIR_BOUNDS;
        remote.Write(&local, sizeof local);
        ::SendMessageW(list, LVM_GETITEMTEXTW, row, remote.Address(offsetof(RemoteRow, item)));
        ::SendMessageW(list, LVM_GETITEMRECT, row, remote.Address(offsetof(RemoteRow, rect)));
        remote.Read(&local, sizeof local);
        // Selected rows get the key "row*".
        const bool selected = ::SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_SELECTED) != 0;
        PrintRect(selected ? "row*" : "row", Utf8(local.text), list, local.rect);
    }
}

void PrintToolbar(HWND toolbar)
{
    const int count = static_cast<int>(::SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    // TB_GETITEMRECT writes one RECT through its pointer, so a buffer of that size is enough.
    RemoteBuffer remote(toolbar, sizeof(RECT));
    for (int i = 0; i < count; ++i) {
        RECT rect{};
        ::SendMessageW(toolbar, TB_GETITEMRECT, i, remote.Address());
        remote.Read(&rect, sizeof rect);
        // Buttons are named by their index, not by command or label.
        PrintRect("button", std::to_string(i), toolbar, rect);
    }
}

void PrintMainWindow(HWND dialog)
{
    RECT frame;
    ::GetWindowRect(dialog, &frame);
    // The empty second field keeps the same column layout as the other rectangle lines.
    std::printf("frame\t\t%ld\t%ld\t%ld\t%ld\n", frame.left, frame.top, frame.right, frame.bottom);
    HWND list = ::GetDlgItem(dialog, kFileList);
    RECT client;
    ::GetClientRect(list, &client);
    PrintRect("list", "", list, client);
    // The header is taken to be the list's child with control ID 0.
    HWND header = ::GetDlgItem(list, 0);
    ::GetClientRect(header, &client);
    PrintRect("header", "", header, client);
    PrintRows(list);
    for (int id : kFieldIds) {
        ::GetClientRect(::GetDlgItem(dialog, id), &client);
        PrintRect("field", Text(::GetDlgItem(dialog, id)), ::GetDlgItem(dialog, id), client);
    }
    std::printf("genre\t%s\n", Text(::GetDlgItem(dialog, kGenre)).c_str());
    // Button lines are printed only when the dialog has a toolbar child.
    if (HWND toolbar = ::FindWindowExW(dialog, nullptr, TOOLBARCLASSNAMEW, nullptr))
        PrintToolbar(toolbar);
    // Reports whether the dialog has a child of the media-player window class.
    std::printf("player\t%s\n", ::FindWindowExW(dialog, nullptr, L"MCIWndClass", nullptr) ? "open" : "none");
}

BOOL CALLBACK PrintChild(HWND child, LPARAM)
{
    const std::string cls = ClassName(child);
    // Only visible static and button children are printed, appended to the window's own line.
    if (::IsWindowVisible(child) && (!lstrcmpiA(cls.c_str(), "Static") || !lstrcmpiA(cls.c_str(), "Button")))
        std::printf("\t%s", Text(child).c_str());
    return TRUE;
}

// The caption is "Corvella", or the loaded file's name before " - Corvella".
bool IsMainWindow(HWND window)
{
    const std::string caption = Text(window);
    const std::string program = "Corvella";
    // A window counts as the main window only if it has a file list control and a caption ending
    // in the program's name.
    return ::GetDlgItem(window, kFileList) && caption.size() >= program.size() &&
           caption.compare(caption.size() - program.size(), program.size(), program) == 0;
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM program)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    // Windows of other processes and hidden windows are skipped, and TRUE keeps the enumeration
    // going.
    if (!::IsWindowVisible(window) || pid != static_cast<DWORD>(program))
        return TRUE;
    // Each visible top-level window gets one line with its caption, its class and whether it has
    // an owner.
    std::printf("window\t%s\t%s\t%s", Text(window).c_str(), ClassName(window).c_str(), ::GetWindow(window, GW_OWNER) ? "owned" : "unowned");
    ::EnumChildWindows(window, PrintChild, 0);
    std::printf("\n");
    if (IsMainWindow(window))
        PrintMainWindow(window);
    return TRUE;
}

} // namespace

int main()
{
    HWND main = nullptr;
    // Walks the top-level windows until one passes IsMainWindow.
    while ((main = ::FindWindowExW(nullptr, main, nullptr, nullptr)))
        if (IsMainWindow(main))
            break;
    if (!main) {
        // This line and the exit code 1 tell the caller that no main window was found.
        std::printf("no-program\n");
        return 1;
    }
    // The process is taken from the main window, so every window listed belongs to that program.
    DWORD pid = 0;
    ::GetWindowThreadProcessId(main, &pid);
    ::EnumWindows(PrintWindow, static_cast<LPARAM>(pid));
    return 0;
}
