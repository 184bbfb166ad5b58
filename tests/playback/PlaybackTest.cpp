// Play, Pause and Stop of the selected file through the real MCI window, with a real MP3 made by lame.
#include "res/resource.h"
#include "support/Id3Reader.h"
#include "support/MainDialogFixture.h"
#include "support/Ui.h"
#include "winlib/FilePath.h"
#include <vfw.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

class Playback : public MainDialogTest {
protected:
    // A copy of the tone, so that a test may save into it.
    std::string AddTone(const std::string& name)
    {
        std::string path = dir_.File(name);
        std::filesystem::copy_file(CORVELLA_TONE_MP3, path);
        dlg_.m_fileList.EnsureImageList();
        dlg_.m_fileList.AddFileRow(path.c_str());
        return path;
    }
    void Command(UINT id) { dlg_.SendMessage(WM_COMMAND, id, 0); }
    HWND Player() const { return dlg_.m_hPlayerWnd; }
    LONG Mode() const { return MCIWndGetMode(Player(), nullptr, 0); }
    LONG Position() const { return MCIWndGetPosition(Player()); }
    std::string PlayerFile() const
    {
        wchar_t name[MAX_PATH] = L"";
        MCIWndGetFileName(Player(), name, MAX_PATH);
        return FromWide(name).Str();
    }

    // Pumps messages while the device plays on its own, until the condition holds or time runs out.
    static bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            ui::PumpMessages();
            ::Sleep(20);
        }
        return true;
    }
    static void Wait(int milliseconds)
    {
        WaitFor([] { return false; }, milliseconds);
    }
};

TEST_F(Playback, PlayFromTheContextMenuPauseResumeAndStop)
{
    std::string path = AddTone("tone.mp3");
    SelectRow(0);
    CRect row = RowRect(0);
    {
        ui::MenuAnswerer menu(0);
        ui::RightClick(list_, CPoint(row.left + 10, row.top + 3));
    }
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(::GetParent(Player()), dlg_.m_hWnd);
    EXPECT_EQ(PlayerFile(), path);
    EXPECT_EQ(Mode(), MCI_MODE_PLAY);
    EXPECT_TRUE(WaitFor([&] { return Position() >= 200; })) << Position();

    Command(ID_PAUSE);
    EXPECT_TRUE(dlg_.m_bPaused);
    EXPECT_EQ(Mode(), MCI_MODE_PAUSE);
    LONG halted = Position();
    Wait(300);
    EXPECT_LT(Position() - halted, 50);

    Command(ID_PAUSE);
    EXPECT_FALSE(dlg_.m_bPaused);
    EXPECT_EQ(Mode(), MCI_MODE_PLAY);
    EXPECT_TRUE(WaitFor([&] { return Position() >= halted + 200; })) << Position();

    HWND player = Player();
    Command(ID_STOP);
    EXPECT_EQ(Player(), nullptr);
    EXPECT_FALSE(::IsWindow(player));

    // Pause with no player only turns the flag over.
    Command(ID_PAUSE);
    EXPECT_EQ(Player(), nullptr);
}

// A file named in another script plays under its own name; one whose path is longer than MCI opens
// plays by its short name.
TEST_F(Playback, FilesNamedInAnyScriptAndOfAnyLengthPlay)
{
    const std::wstring deep = MakeDeepFolder();
    const std::wstring paths[] = {dir_.File(L"\u5742\u672c\u9f8d\u4e00-\u30c6\u30b9\u30c8.mp3"),
                                  deep + L"\u041a\u0438\u043d\u043e.mp3"};
    for (const std::wstring& path : paths) {
        fixture::WriteFile(path, fixture::ReadFile(std::string(CORVELLA_TONE_MP3)));
        dlg_.m_fileList.DeleteAllItems();
        ui::DropFiles(list_, {path});
        ASSERT_EQ(dlg_.m_fileList.GetItemCount(), 1);
        SelectRow(0);
        Command(ID_PLAY);
        EXPECT_EQ(PlayerFile(), FromWide(path.size() < MAX_PATH ? path : ShortFileSystemPath(FromWide(path).Str())).Str());
        EXPECT_EQ(Mode(), MCI_MODE_PLAY);
        EXPECT_TRUE(WaitFor([&] { return Position() >= 200; })) << Position();
        Command(ID_STOP);
    }
}

// Without a selected row Play is greyed out and does nothing, on an empty list too.
TEST_F(Playback, PlayWithNoRowSelectedDoesNothing)
{
    ui::MessageBoxAnswerer boxes;
    Command(ID_PLAY);
    AddTone("tone.mp3");
    Command(ID_PLAY);
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(Player(), nullptr);
}

TEST_F(Playback, PlayWhileAnotherFilePlaysStartsTheNewOneFromItsBeginning)
{
    AddTone("first.mp3");
    std::string second = AddTone("second.mp3");
    SelectRow(0);
    Command(ID_PLAY);
    HWND first = Player();
    ASSERT_TRUE(WaitFor([&] { return Position() >= 600; })) << Position();

    SelectRow(1);
    Command(ID_PLAY);
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_EQ(PlayerFile(), second);
    EXPECT_EQ(Mode(), MCI_MODE_PLAY);
    EXPECT_LT(Position(), 400);
}

TEST_F(Playback, ClosingTheProgramEndsThePlayback)
{
    AddTone("tone.mp3");
    SelectRow(0);
    Command(ID_PLAY);
    HWND player = Player();
    ASSERT_TRUE(WaitFor([&] { return Position() > 100; }));
    Command(ID_FILE_EXIT);
    EXPECT_FALSE(::IsWindow(player));
}

// A user who previews a song and then fixes its tag: the save writes the tag and keeps the audio.
TEST_F(Playback, SavingTheFileThatPlaysStopsItsPlaybackAndWritesTheTag)
{
    std::string path = AddTone("tone.mp3");
    const fixture::Bytes audio = fixture::ReadFile(path);
    SelectRow(0);
    Command(ID_PLAY);
    ASSERT_TRUE(WaitFor([&] { return Mode() == MCI_MODE_PLAY && Position() > 100; }));

    ui::MessageBoxAnswerer boxes;
    ui::SetText(Item(IDC_TITLE), "Heard and fixed");
    Command(ID_FILE_SAVE);

    EXPECT_TRUE(boxes.Seen().empty()) << boxes.Seen()[0].text;
    EXPECT_EQ(Player(), nullptr);
    fixture::Bytes saved = fixture::ReadFile(path);
    EXPECT_EQ(id3reader::ReadV2(saved).Text("TIT2"), "Heard and fixed");
    EXPECT_EQ(id3reader::ReadV1(saved).title, "Heard and fixed");
    EXPECT_EQ(id3reader::BetweenTags(saved), audio);
}

// Saving another file leaves the playback alone.
TEST_F(Playback, SavingAnotherFileKeepsPlaying)
{
    AddTone("playing.mp3");
    AddTone("edited.mp3");
    SelectRow(0);
    Command(ID_PLAY);
    SelectRow(1);
    ui::SetText(Item(IDC_TITLE), "Other");
    Command(ID_FILE_SAVE);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Mode(), MCI_MODE_PLAY);
}

} // namespace
