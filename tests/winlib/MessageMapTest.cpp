// How a message travels: the message map of the window's object, reflection of notifications to
// the control that sent them, default processing, and exceptions stopped at the window procedure.
#include "support/Ui.h"
#include "winlib/Wnd.h"
#include <algorithm>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

// kCommand plays a menu or accelerator id, kChildId is the child's id and the start of the
// EN_CHANGE range, and kThrow is a private message whose handler throws.
const UINT kCommand = 100;
const UINT kChildId = 5;
const UINT kThrow = WM_APP + 1;

// A control that handles NM_CLICK itself when its parent reflects it back.
class CClickableChild : public CWnd {
public:
    int reflectedClicks = 0;

protected:
    // The result 7 lets the test see that the reflected handler's value became the parent's return
    // value.
    void OnReflectedClick(NMHDR*, LRESULT* pResult)
    {
        ++reflectedClicks;
        *pResult = 7;
    }
    DECLARE_MESSAGE_MAP()
};

// Only NM_CLICK is reflected; other codes go on to the parent's map, as NM_DBLCLK does in the
// reflection test.
BEGIN_MESSAGE_MAP(CClickableChild, CWnd)
    ON_NOTIFY_REFLECT(NM_CLICK, OnReflectedClick)
END_MESSAGE_MAP()

class CRecordingParent : public CWnd {
public:
    std::vector<std::string> calls;
    bool destroyed = false;

protected:
    void OnHundred() { calls.push_back("command"); }
    void OnChildChange() { calls.push_back("change"); }
    void OnRangeChange(UINT id) { calls.push_back("change " + std::to_string(id)); }
    void OnChildClick(NMHDR*, LRESULT*) { calls.push_back("click"); }
    void OnChildDoubleClick(NMHDR*, LRESULT*) { calls.push_back("dblclk"); }
    LRESULT OnThrow(WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }
    // Only records the destruction: parent_ is a member of the fixture, so it must not delete
    // itself.
    void PostNcDestroy() override { destroyed = true; }
    DECLARE_MESSAGE_MAP()
};

// The range covers ids 6 to 8 with both ends included, so id 9 (kChildId + 4) reaches no handler.
BEGIN_MESSAGE_MAP(CRecordingParent, CWnd)
    ON_COMMAND(kCommand, OnHundred)
    ON_CONTROL(EN_CHANGE, kChildId, OnChildChange)
    ON_CONTROL_RANGE(EN_CHANGE, kChildId + 1, kChildId + 3, OnRangeChange)
    ON_NOTIFY(NM_CLICK, kChildId, OnChildClick)
    ON_NOTIFY(NM_DBLCLK, kChildId, OnChildDoubleClick)
    ON_MESSAGE(kThrow, OnThrow)
END_MESSAGE_MAP()

class MessageMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Plain STATIC windows are made first and then subclassed, so each message passes through
        // the object's map before the class's own procedure.
        HWND parent = ::CreateWindowExW(0, L"STATIC", L"parent", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        HWND child = ::CreateWindowExW(0, L"STATIC", L"child", WS_CHILD, 0, 0, 50, 20, parent,
                                       reinterpret_cast<HMENU>(kChildId), nullptr, nullptr);
        ASSERT_TRUE(parent_.SubclassWindow(parent));
        ASSERT_TRUE(child_.SubclassWindow(child));
    }
    // Destroying the parent also destroys its child, so one call cleans up both objects' windows.
    void TearDown() override { parent_.DestroyWindow(); }

    // Builds the header the child would send (hwndFrom, idFrom, code) and sends it to the parent
    // as WM_NOTIFY.
    LRESULT Notify(UINT code)
    {
        NMHDR hdr{child_.m_hWnd, kChildId, code};
        return parent_.SendMessage(WM_NOTIFY, kChildId, reinterpret_cast<LPARAM>(&hdr));
    }

    CRecordingParent parent_;
    CClickableChild child_;
};

TEST_F(MessageMap, CommandsFromMenusAndButtonsReachTheHandlerButOtherControlCodesDoNot)
{
    // Three calls reach OnHundred: code 0 (menu) and 1 (accelerator) without a control, and
    // BN_CLICKED from one; EN_CHANGE from a control and another id do not.
    parent_.SendMessage(WM_COMMAND, MAKEWPARAM(kCommand, 0), 0);                                        // menu
    parent_.SendMessage(WM_COMMAND, MAKEWPARAM(kCommand, 1), 0);                                        // accelerator
    parent_.SendMessage(WM_COMMAND, MAKEWPARAM(kCommand, BN_CLICKED), reinterpret_cast<LPARAM>(child_.m_hWnd));
    parent_.SendMessage(WM_COMMAND, MAKEWPARAM(kCommand, EN_CHANGE), reinterpret_cast<LPARAM>(child_.m_hWnd));
    parent_.SendMessage(WM_COMMAND, MAKEWPARAM(kCommand + 1, 0), 0);
    EXPECT_EQ(parent_.calls, (std::vector<std::string>{"command", "command", "command"}));
}

TEST_F(MessageMap, ControlNotificationsReachTheHandlerOfTheirIdAndCode)
{
    const LPARAM control = reinterpret_cast<LPARAM>(child_.m_hWnd);
    // Ids 5, 6, 8 and 9: 5 hits ON_CONTROL, 6 and 8 the range, and 9 nothing.
    for (UINT id : {kChildId, kChildId + 1, kChildId + 3, kChildId + 4})
        parent_.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), control);
    parent_.SendMessage(WM_COMMAND, MAKEWPARAM(kChildId, EN_UPDATE), control);
    // With lParam 0 the message is a command, not a control's notification, so ON_CONTROL does not
    // take it.
    parent_.SendMessage(WM_COMMAND, MAKEWPARAM(kChildId, EN_CHANGE), 0);  // no control: a menu's id
    EXPECT_EQ(parent_.calls, (std::vector<std::string>{"change", "change 6", "change 8"}));
}

TEST_F(MessageMap, TheControlThatSentANotificationHandlesItFirst)
{
    // The child takes the click and returns 7, and the parent's own NM_CLICK entry is never
    // reached.
    EXPECT_EQ(Notify(NM_CLICK), 7);
    EXPECT_EQ(child_.reflectedClicks, 1);
    EXPECT_TRUE(parent_.calls.empty());

    // A code the child does not take goes on to the parent's own map.
    EXPECT_EQ(Notify(NM_DBLCLK), 0);
    EXPECT_EQ(parent_.calls, (std::vector<std::string>{"dblclk"}));
}

TEST_F(MessageMap, UnmappedMessagesGetTheControlsOwnProcessing)
{
    // The parent's map has no WM_SETTEXT entry, so the STATIC class's own procedure stores the
    // text.
    ui::SetText(parent_, "changed");
    EXPECT_EQ(ui::WindowText(parent_), "changed");
}

TEST_F(MessageMap, AnExceptionStopsAtTheWindowProcedure)
{
    // The exception does not leave SendMessage: the call returns 0 and the window goes on handling
    // messages.
    EXPECT_EQ(parent_.SendMessage(kThrow), 0);
    ui::SetText(parent_, "still working");
    EXPECT_EQ(ui::WindowText(parent_), "still working");
}

TEST_F(MessageMap, DestroyingTheWindowReleasesTheObjects)
{
    HWND parent = parent_.m_hWnd;
    HWND child = child_.m_hWnd;
    parent_.DestroyWindow();
    EXPECT_TRUE(parent_.destroyed);
    EXPECT_EQ(parent_.m_hWnd, nullptr);
    EXPECT_EQ(child_.m_hWnd, nullptr);
    // Once the windows are gone, neither handle maps back to an object.
    EXPECT_EQ(CWnd::FromHandlePermanent(parent), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(child), nullptr);
}

// A window object that deletes itself once its window is gone, as an in-place editor does. Its memory
// is kept and filled on deletion, so that a later write to it shows.
const UINT kDestroyYourself = WM_APP + 2;
// Storage handed out by the class's operator new, so the bytes can be inspected after deletion; it
// holds one object at a time.
alignas(std::max_align_t) unsigned char g_selfDeletingMemory[256];

class CSelfDeleting : public CWnd {
public:
    static void* operator new(size_t) { return g_selfDeletingMemory; }
    // Instead of freeing, deletion fills the object's bytes with 0xDD, so any later write into the
    // object leaves a different byte behind.
    static void operator delete(void* memory) { std::fill_n(static_cast<unsigned char*>(memory), sizeof(CSelfDeleting), 0xDD); }

protected:
    LRESULT OnDestroyYourself(WPARAM, LPARAM)
    {
        DestroyWindow();
        return 0;
    }
    // delete this runs inside DestroyWindow, while OnDestroyYourself is still on the stack; the
    // test expects nothing to touch the object once the message returns.
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};
static_assert(sizeof(CSelfDeleting) <= sizeof(g_selfDeletingMemory));

BEGIN_MESSAGE_MAP(CSelfDeleting, CWnd)
    ON_MESSAGE(kDestroyYourself, OnDestroyYourself)
END_MESSAGE_MAP()

TEST(SelfDeletingWindow, IsNotWrittenToAfterItDeletedItselfWhileHandlingAMessage)
{
    HWND hWnd = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    // The object is owned by its window from here and deletes itself, so the test never deletes
    // it.
    ASSERT_TRUE((new CSelfDeleting)->SubclassWindow(hWnd));
    ::SendMessageW(hWnd, kDestroyYourself, 0, 0);
    EXPECT_FALSE(::IsWindow(hWnd));
    const unsigned char* begin = g_selfDeletingMemory;
    const unsigned char* end = begin + sizeof(CSelfDeleting);
    // Every byte still 0xDD shows no write reached the object after it was deleted.
    EXPECT_TRUE(std::all_of(begin, end, [](unsigned char byte) { return byte == 0xDD; }));
}

} // namespace
