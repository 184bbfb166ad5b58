/*
 * Imitates a user by posting the messages the system would send and then pumping this thread's
 * queue, so each effect has happened before the helper returns. Modal boxes are handled by a
 * thread timer. While a box's own modal loop runs, the timer callback lists the thread's top-level
 * windows and offers each new matching one to the registered ModalAnswerers. MessageBoxAnswerer
 * and MenuAnswerer wrap those answerers. SentMessageRecorder installs a WH_CALLWNDPROC hook on the
 * thread and keeps copies of the messages sent to one window. It reaches the hook through a global
 * pointer, so the latest recorder constructed is the one that records.
 */
#include "support/Ui.h"
#include "winlib/Wnd.h"
#include <algorithm>
#include <commctrl.h>
#include <dlgs.h>
#include <shlobj.h>

namespace ui {

void PumpMessages()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // When the root window's pre-translate walk reports the message handled, it is not
        // translated or dispatched, as in the dialog's own loop.
        if (CWnd::WalkPreTranslateTree(::GetAncestor(msg.hwnd, GA_ROOT), &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void PressKey(HWND hWnd, UINT vk)
{
    // The lParam holds a repeat count of 1 in its low bits and the scan code in bits 16 to 23.
    // Key-up also sets bits 30 and 31, the previous-state and transition flags. The pump's
    // TranslateMessage makes the WM_CHAR from the posted key-down.
    UINT scan = ::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    ::PostMessageW(hWnd, WM_KEYDOWN, vk, 1 | (scan << 16));
    ::PostMessageW(hWnd, WM_KEYUP, vk, 1 | (scan << 16) | (3u << 30));
    PumpMessages();
}

namespace {
void SetKeyDown(UINT vk, bool down)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The array is read first so that other keys keep their state; only the high bit marks this
    // key as down.
    keys[vk] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}
}

ScopedKeyDown::ScopedKeyDown(UINT vk) : vk_(vk)
{
    if (vk_)
        SetKeyDown(vk_, true);
}

ScopedKeyDown::~ScopedKeyDown()
{
    if (vk_)
        SetKeyDown(vk_, false);
}

void PressAltKey(HWND hWnd, wchar_t letter)
{
    ScopedKeyDown alt(VK_MENU);
    ::PostMessageW(hWnd, WM_SYSCHAR, letter, 1 | (1 << 29));
    PumpMessages();
}

void TypeText(HWND hWnd, const std::string& text)
{
    ::SetFocus(hWnd);
    ::SendMessageW(hWnd, EM_SETSEL, 0, -1);
    // Each UTF-16 unit is posted on its own, so a character outside the Basic Multilingual Plane
    // arrives as two WM_CHAR surrogates.
    for (wchar_t unit : ToWide(text))
        ::PostMessageW(hWnd, WM_CHAR, unit, 1);
    PumpMessages();
}

namespace {
template <typename Char>
void DropPaths(HWND hWnd, const std::vector<std::basic_string<Char>>& paths, CPoint client)
{
    std::basic_string<Char> names;
    for (const std::basic_string<Char>& path : paths)
        names += path + Char(0);
    // The list is double-null-terminated: {"a", "b"} becomes "a\0b\0\0".
    names += Char(0);
    // GMEM_ZEROINIT leaves the other DROPFILES fields zero. pFiles is the offset from the block's
    // start to the list, which begins right after the header.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size() * sizeof(Char));
    DROPFILES* drop = static_cast<DROPFILES*>(::GlobalLock(block));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = client;
    drop->fWide = sizeof(Char) == sizeof(wchar_t);
    std::copy(names.begin(), names.end(), reinterpret_cast<Char*>(drop + 1));
    ::GlobalUnlock(block);
    ::PostMessageW(hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
    PumpMessages();
}
}

void DropFiles(HWND hWnd, const std::vector<std::string>& paths, CPoint client)
{
    DropPaths(hWnd, paths, client);
}

void DropFiles(HWND hWnd, const std::vector<std::wstring>& paths, CPoint client)
{
    DropPaths(hWnd, paths, client);
}

CPoint ClientToScreen(HWND hWnd, CPoint client)
{
    ::ClientToScreen(hWnd, &client);
    return client;
}

namespace {
void ClickWith(HWND hWnd, CPoint client, UINT down, UINT up, WPARAM buttonFlag)
{
    // The cursor is moved so that code reading its position agrees with the posted coordinates.
    CPoint screen = ClientToScreen(hWnd, client);
    ::SetCursorPos(screen.x, screen.y);
    ::PostMessageW(hWnd, down, buttonFlag, MAKELPARAM(client.x, client.y));
    ::PostMessageW(hWnd, up, 0, MAKELPARAM(client.x, client.y));
    PumpMessages();
}
}

void Click(HWND hWnd, CPoint client)
{
    ClickWith(hWnd, client, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
}

void RightClick(HWND hWnd, CPoint client)
{
    ClickWith(hWnd, client, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
}

void ClickHeaderItem(HWND header, int item)
{
    CRect rect;
    ::SendMessageW(header, HDM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&rect));
    // A rectangle from (0,0) to (100,20) gives the centre (50,10).
    const CPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    // WM_NCHITTEST takes screen coordinates, unlike the click itself.
    const CPoint screen = ClientToScreen(header, centre);
    ::SendMessageW(header, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    Click(header, centre);
}

std::string WindowText(HWND hWnd)
{
    return GetWindowTextString(hWnd).Str();
}

void SetText(HWND hWnd, const std::string& utf8)
{
    ::SetWindowTextW(hWnd, ToWide(utf8).c_str());
}

namespace {
// These are the live answerers the timer walks: a constructor adds itself here and the destructor
// removes it.
std::vector<ModalAnswerer*> g_answerers;

bool IconIs(HWND box, LPCWSTR systemIcon)
{
    HWND icon = ::GetDlgItem(box, 1088);
    HICON shown = reinterpret_cast<HICON>(::SendMessageW(icon, STM_GETICON, 0, 0));
    // LoadIconW with no instance returns the shared system icon handle, so the two handles can be
    // compared directly.
    return icon && shown == ::LoadIconW(nullptr, systemIcon);
}

std::string ClassName(HWND hWnd)
{
    char cls[64] = "";
    ::GetClassNameA(hWnd, cls, sizeof(cls));
    return cls;
}
}

ModalAnswerer::ModalAnswerer(Kind kind, Handler handler) : kind_(kind), handler_(std::move(handler))
{
    g_answerers.push_back(this);
    // The timer has no window, so its callback runs from whichever loop pumps this thread,
    // including a box's modal loop.
    timer_ = ::SetTimer(nullptr, 0, 30, &ModalAnswerer::OnTimer);
}

ModalAnswerer::~ModalAnswerer()
{
    ::KillTimer(nullptr, timer_);
    g_answerers.erase(std::find(g_answerers.begin(), g_answerers.end(), this));
}

// A box is a visible top-level window of this thread that no object of ours owns.
bool ModalAnswerer::Accepts(HWND hWnd) const
{
    if (!::IsWindowVisible(hWnd) || CWnd::FromHandlePermanent(hWnd))
        return false;
    // Each box is answered once, since it may stay visible for several 30 ms ticks after it has
    // been answered.
    if (std::find(answered_.begin(), answered_.end(), hWnd) != answered_.end())
        return false;
    std::string cls = ClassName(hWnd);
    switch (kind_) {
    // #32768 is the system class of popup menus and #32770 that of dialog boxes. cmb1, the
    // file-type combo box of the file dialog template, tells a file dialog apart from a message
    // box.
    case PopupMenu: return cls == "#32768";
    case MessageBox: return cls == "#32770" && ::GetDlgItem(hWnd, 0xFFFF);
    case FileDialog: return cls == "#32770" && ::GetDlgItem(hWnd, cmb1);
    }
    return false;
}

BOOL CALLBACK ModalAnswerer::OfferWindow(HWND hWnd, LPARAM lParam)
{
    ModalAnswerer* answerer = reinterpret_cast<ModalAnswerer*>(lParam);
    if (!answerer->Accepts(hWnd))
        return TRUE;
    answerer->answered_.push_back(hWnd);
    answerer->handler_(hWnd);
    // Returning FALSE stops the enumeration, so an answerer handles at most one box per tick.
    return FALSE;
}

void CALLBACK ModalAnswerer::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    // The list is copied because a handler may create or destroy answerers, which would change the
    // global while it is being walked.
    std::vector<ModalAnswerer*> answerers = g_answerers;
    for (ModalAnswerer* answerer : answerers)
        ::EnumThreadWindows(::GetCurrentThreadId(), &ModalAnswerer::OfferWindow, reinterpret_cast<LPARAM>(answerer));
}

MessageBoxSeen ReadMessageBox(HWND box)
{
    MessageBoxSeen seen;
    seen.caption = WindowText(box);
    seen.text = WindowText(::GetDlgItem(box, 0xFFFF));
    seen.owner = ::GetWindow(box, GW_OWNER);
    seen.hasYesNo = ::GetDlgItem(box, IDYES) && ::GetDlgItem(box, IDNO);
    seen.hasOk = ::GetDlgItem(box, IDOK) != nullptr;
    seen.questionIcon = IconIs(box, IDI_QUESTION);
    seen.warningIcon = IconIs(box, IDI_WARNING);
    return seen;
}

// seen_ is declared before answerer_, so it exists before the answerer registers and is destroyed
// only after the answerer unregisters. The button is posted so that the box closes in its own loop
// once the handler has returned.
MessageBoxAnswerer::MessageBoxAnswerer(int button)
    : answerer_(ModalAnswerer::MessageBox, [this, button](HWND box) {
          seen_.push_back(ReadMessageBox(box));
          ::PostMessageW(box, WM_COMMAND, button, 0);
      })
{
}

// The menu loop reads keys from the thread's queue, whichever window they are posted to.
MenuAnswerer::MenuAnswerer(int position)
    : answerer_(ModalAnswerer::PopupMenu,
          [this, position](HWND menu) {
              // Cancelled menus are counted too.
              ++menus_;
              if (position < 0) {
                  ::EndMenu();
                  return;
              }
              // Position plus one Down presses are needed because the first press selects item 0;
              // position 2 posts three Down presses and then Enter.
              for (int i = 0; i <= position; ++i)
                  ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
              ::PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
          })
{
}

namespace {
SentMessageRecorder* g_recorder = nullptr;
}

SentMessageRecorder::SentMessageRecorder(HWND hWnd)
    : hWnd_(hWnd), hook_(::SetWindowsHookExW(WH_CALLWNDPROC, &OnCallWndProc, nullptr, ::GetCurrentThreadId()))
{
    // A second recorder replaces the first, and either destructor clears the pointer.
    g_recorder = this;
}

SentMessageRecorder::~SentMessageRecorder()
{
    ::UnhookWindowsHookEx(hook_);
    g_recorder = nullptr;
}

LRESULT CALLBACK SentMessageRecorder::OnCallWndProc(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && g_recorder && sent->hwnd == g_recorder->hWnd_)
        g_recorder->messages_.push_back(*sent);
    // The message always goes on to the next hook, so recording never changes what the window
    // receives.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

std::vector<UINT> SentMessageRecorder::MenuCommands() const
{
    // WM_COMMAND from a menu has no control handle in lParam, hence the nullptr.
    return CommandsFrom(nullptr);
}

std::vector<UINT> SentMessageRecorder::CommandsFrom(HWND control) const
{
    std::vector<UINT> ids;
    for (const CWPSTRUCT& sent : messages_)
        if (sent.message == WM_COMMAND && reinterpret_cast<HWND>(sent.lParam) == control)
            ids.push_back(LOWORD(sent.wParam));
    return ids;
}

int SentMessageRecorder::Count(UINT message) const
{
    return static_cast<int>(std::count_if(messages_.begin(), messages_.end(),
                                          [message](const CWPSTRUCT& sent) { return sent.message == message; }));
}

} // namespace ui
