// Field exchange: text limits on the way to the controls, the length check on the way back.
#include "res/resource.h"
#include "support/Ui.h"
#include "winlib/Dialog.h"
#include "winlib/WinApp.h"
#include <gtest/gtest.h>

namespace {

// The main window's template with two of its fields bound.
class CTwoFieldDlg : public CDialog {
public:
    // Borrows the main window's template, so IDC_TITLE and IDC_YEAR are its controls; only these
    // two are bound here.
    CTwoFieldDlg() : CDialog(IDD_CORVELLA_DIALOG) {}
    CString m_strTitle;
    CString m_strYear;

protected:
    // Each DDV_MaxChars follows its own DDX_Text, so a failing title check ends the exchange
    // before the year is read, which leaves m_strYear empty in the over-limit test.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_TITLE, m_strTitle);
        DDV_MaxChars(pDX, m_strTitle, 30);
        DDX_Text(pDX, IDC_YEAR, m_strYear);
        DDV_MaxChars(pDX, m_strYear, 4);
    }
};

class DataExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg_.Create());
        // Pointing the application's main window at the dialog here and clearing it in TearDown,
        // before DestroyWindow, keeps the pointer from outliving the window.
        AfxGetApp()->m_pMainWnd = &dlg_;
    }
    void TearDown() override
    {
        AfxGetApp()->m_pMainWnd = nullptr;
        dlg_.DestroyWindow();
    }
    HWND Field(int id) { return dlg_.GetDlgItem(id); }
    int Limit(int id) { return static_cast<int>(::SendMessageW(Field(id), EM_GETLIMITTEXT, 0, 0)); }

    CTwoFieldDlg dlg_;
};

TEST_F(DataExchange, ShowingFieldsSetsTheirTextsAndLimits)
{
    dlg_.m_strTitle = "A title";
    dlg_.m_strYear = "1999";
    ASSERT_TRUE(dlg_.UpdateData(FALSE));
    EXPECT_EQ(ui::WindowText(Field(IDC_TITLE)), "A title");
    EXPECT_EQ(ui::WindowText(Field(IDC_YEAR)), "1999");
    EXPECT_EQ(Limit(IDC_TITLE), 30);
    EXPECT_EQ(Limit(IDC_YEAR), 4);
}

// Limits count characters (UTF-16 units, as the edit control does), not bytes of UTF-8.
TEST_F(DataExchange, TakingFieldsWithinTheirLimitsSucceedsInAnyScript)
{
    // Fifteen pairs of Cyrillic letters are 30 UTF-16 units but 60 UTF-8 bytes, so a byte count
    // would reject a title that the limit of 30 allows.
    std::string cyrillic;
    for (int i = 0; i < 15; ++i)
        cyrillic += "\u0416\u043b";
    // The third title is 28 letters and one emoji, a surrogate pair: 30 UTF-16 units, right at the
    // limit.
    for (const std::string& title : {std::string(30, 't'), cyrillic, std::string(28, 'e') + "\U0001F600"}) {
        ui::SetText(Field(IDC_TITLE), title);
        // Four Arabic-Indic digits are four units, within the year's limit of 4; the exchange
        // itself hands them back as typed.
        ui::SetText(Field(IDC_YEAR), "\u0662\u0660\u0660\u0661");
        ui::MessageBoxAnswerer boxes;
        EXPECT_TRUE(dlg_.UpdateData(TRUE)) << title;
        EXPECT_EQ(dlg_.m_strTitle.Str(), title);
        EXPECT_EQ(dlg_.m_strYear.Str(), "\u0662\u0660\u0660\u0661");
        EXPECT_TRUE(boxes.Seen().empty());
    }
}

TEST_F(DataExchange, ATextOverItsLimitFailsAndStopsTheExchangeAtThatField)
{
    // The program may put a longer text into a field; the limit only stops typing.
    const std::string longTitle(40, 'x');
    ui::SetText(Field(IDC_TITLE), longTitle.c_str());
    ui::SetText(Field(IDC_YEAR), "2001");
    ASSERT_EQ(ui::WindowText(Field(IDC_TITLE)), longTitle);

    ui::MessageBoxAnswerer boxes;
    EXPECT_FALSE(dlg_.UpdateData(TRUE));

    ASSERT_EQ(boxes.Seen().size(), 1u);
    const ui::MessageBoxSeen& box = boxes.Seen()[0];
    EXPECT_EQ(box.text, "Please enter no more than 30 characters.");
    EXPECT_EQ(box.caption, "winlib_tests");
    EXPECT_EQ(box.owner, dlg_.m_hWnd);
    EXPECT_TRUE(box.warningIcon);
    // The title was stored before its check failed, so it holds the 40 characters; the year was
    // never reached, and focus goes to the failing field.
    EXPECT_EQ(dlg_.m_strTitle, longTitle.c_str());
    EXPECT_EQ(dlg_.m_strYear, "");
    EXPECT_EQ(::GetFocus(), Field(IDC_TITLE));
}

TEST_F(DataExchange, TypingStopsAtTheLimitOfCharacters)
{
    ASSERT_TRUE(dlg_.UpdateData(FALSE));
    ::SetFocus(Field(IDC_YEAR));
    // Six digits are typed, but the limit of 4 set by UpdateData(FALSE) makes the edit control
    // keep only the first four.
    for (wchar_t c : std::wstring(L"\u0661\u0669\u0669\u0669\u0660\u0661"))
        ::SendMessageW(Field(IDC_YEAR), WM_CHAR, c, 1);
    EXPECT_EQ(ui::WindowText(Field(IDC_YEAR)), "\u0661\u0669\u0669\u0669");
}

} // namespace
