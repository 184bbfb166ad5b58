#pragma once
// Driving real windows from a test: pumping the queue the way the dialog's loop does, clicks and keys
// as the system delivers them, answering modal boxes, and recording what a window is sent.
#include "winlib/Geometry.h"
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace ui {

// Dispatches everything queued for this thread, offering each message to its windows first.
void PumpMessages();

// A key press on a window: WM_KEYDOWN, WM_CHAR where the key has one, WM_KEYUP; then pumps.
void PressKey(HWND hWnd, UINT vk);
// Holds a key (Ctrl, Shift...) down in the thread's keyboard state while it lives, as the key
// translation and the dialog manager read it; key 0 holds none.
class ScopedKeyDown {
public:
    explicit ScopedKeyDown(UINT vk);
    ~ScopedKeyDown();
    ScopedKeyDown(const ScopedKeyDown&) = delete;
    ScopedKeyDown& operator=(const ScopedKeyDown&) = delete;

private:
    UINT vk_;
};
// A letter typed with Alt held, as the dialog manager gets a label's shortcut (WM_SYSCHAR).
void PressAltKey(HWND hWnd, wchar_t letter);
// Replaces a field's text the way a user does: selects it all, then types, character by character.
void TypeText(HWND hWnd, const std::string& text);
// A left click at a point in the window's client coordinates, with the cursor moved there first.
void Click(HWND hWnd, CPoint client);
// A right click: button down and up; the control then asks for its context menu itself.
void RightClick(HWND hWnd, CPoint client);
// A left click on the centre of a header control's item, after the hit test the system sends first.
void ClickHeaderItem(HWND header, int item);

// Drops the paths on the window as the shell does: WM_DROPFILES with a DROPFILES block in global
// memory, posted, then pumped. The receiver releases the block. Narrow paths are in the ANSI code page;
// wide ones make a block of wide paths (fWide), as the shell's own drops are.
void DropFiles(HWND hWnd, const std::vector<std::string>& paths, CPoint client = CPoint(5, 5));
void DropFiles(HWND hWnd, const std::vector<std::wstring>& paths, CPoint client = CPoint(5, 5));

CPoint ClientToScreen(HWND hWnd, CPoint client);
std::string WindowText(HWND hWnd);
// Sets a window's text from UTF-8, as typing or pasting it would leave it.
void SetText(HWND hWnd, const std::string& utf8);

// What a message box showed.
struct MessageBoxSeen {
    std::string caption;
    std::string text;
    HWND owner = nullptr;
    bool hasYesNo = false;
    bool hasOk = false;
    bool questionIcon = false;
    bool warningIcon = false;
};

// Answers every modal box of a kind that appears while it exists (message boxes, file dialogs,
// popup menus) with a handler run inside that box's own message loop. Boxes are looked for every 30 ms.
class ModalAnswerer {
public:
    using Handler = std::function<void(HWND box)>;
    enum Kind { MessageBox, FileDialog, PopupMenu };
    ModalAnswerer(Kind kind, Handler handler);
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    static BOOL CALLBACK OfferWindow(HWND hWnd, LPARAM lParam);
    bool Accepts(HWND hWnd) const;
    Kind kind_;
    Handler handler_;
    UINT_PTR timer_;
    std::vector<HWND> answered_;
};

// Answers every message box with the given button and records what each one showed.
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(int button = IDOK);
    const std::vector<MessageBoxSeen>& Seen() const { return seen_; }

private:
    std::vector<MessageBoxSeen> seen_;
    ModalAnswerer answerer_;
};

MessageBoxSeen ReadMessageBox(HWND box);

// Chooses the item at a position of every popup menu that appears while it exists; -1 cancels.
class MenuAnswerer {
public:
    explicit MenuAnswerer(int position);
    int MenusSeen() const { return menus_; }

private:
    int menus_ = 0;
    ModalAnswerer answerer_;
};

// Records the messages sent to one window (SendMessage, from any code on this thread).
class SentMessageRecorder {
public:
    explicit SentMessageRecorder(HWND hWnd);
    ~SentMessageRecorder();
    SentMessageRecorder(const SentMessageRecorder&) = delete;
    SentMessageRecorder& operator=(const SentMessageRecorder&) = delete;

    // The ids of the WM_COMMAND messages from menus (no control) this window was sent, in order.
    std::vector<UINT> MenuCommands() const;
    // The ids of the WM_COMMAND messages from the control this window was sent, in order.
    std::vector<UINT> CommandsFrom(HWND control) const;
    // How many times the window was sent the message.
    int Count(UINT message) const;

private:
    static LRESULT CALLBACK OnCallWndProc(int code, WPARAM wParam, LPARAM lParam);
    HWND hWnd_;
    HHOOK hook_;
    std::vector<CWPSTRUCT> messages_;
};

} // namespace ui
