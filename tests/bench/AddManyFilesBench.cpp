// Prints how long adding 500 files takes, by a drop and through Add File, against the time of the
// shell's icon look-ups for the same files alone, measured in the same run.
#include "res/resource.h"
#include "support/MainDialogFixture.h"
#include "support/Ui.h"
#include <dlgs.h>
#include <shellapi.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

namespace {

const int kFiles = 500;
const int kRounds = 7;

using Clock = std::chrono::steady_clock;

struct Spent {
    double wall;
    double cpu;
};

double ProcessorMilliseconds()
{
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto ticks = [](FILETIME t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return (ticks(kernel) + ticks(user)) / 10000.0;
}

class Stopwatch {
public:
    Stopwatch() : wall_(Clock::now()), cpu_(ProcessorMilliseconds()) {}
    Spent Elapsed() const
    {
        return {std::chrono::duration<double, std::milli>(Clock::now() - wall_).count(), ProcessorMilliseconds() - cpu_};
    }

private:
    Clock::time_point wall_;
    double cpu_;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Spent Median(const std::vector<Spent>& spent)
{
    std::vector<double> wall, cpu;
    for (const Spent& s : spent) {
        wall.push_back(s.wall);
        cpu.push_back(s.cpu);
    }
    return {Median(wall), Median(cpu)};
}

// Each round's own ratio to the look-ups of that round: the machine's speed can change several times
// over between rounds, much less within one.
Spent MedianRatio(const std::vector<Spent>& spent, const std::vector<Spent>& shell)
{
    std::vector<Spent> ratios;
    for (size_t round = 0; round < spent.size(); ++round)
        ratios.push_back({spent[round].wall / shell[round].wall, spent[round].cpu / shell[round].cpu});
    return Median(ratios);
}

void Print(const char* what, const std::vector<Spent>& spent, const std::vector<Spent>& shell)
{
    Spent mine = Median(spent), base = Median(shell), ratio = MedianRatio(spent, shell);
    std::printf("  %-36s %8.0f  %5.2f x %8.0f  %5.2f x    %5.2f x %5.2f x\n", what, mine.wall, mine.wall / base.wall,
                mine.cpu, mine.cpu / base.cpu, ratio.wall, ratio.cpu);
}

class AddManyFiles : public MainDialogTest {
protected:
    void SetUp() override
    {
        MainDialogTest::SetUp();
        for (int i = 0; i < kFiles; ++i) {
            std::string name = "file" + std::to_string(i) + ".mp3";
            fixture::WriteMp3Frames(dir_.File(name), 2);
            paths_.push_back(dir_.File(name));
            typedNames_ += "\"" + name + "\" ";
        }
    }

    Spent IconLookUps() const
    {
        Stopwatch watch;
        for (const std::string& path : paths_) {
            SHFILEINFOW info{};
            ::SHGetFileInfoW(ToWide(path).c_str(), 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_SMALLICON);
            ::DestroyIcon(info.hIcon);
        }
        return watch.Elapsed();
    }

    Spent Drop()
    {
        Stopwatch watch;
        ui::DropFiles(list_, paths_);
        return RowsShown(watch);
    }

    // From the end of the file dialog to the end: its own checks of the 500 names are not counted.
    Spent AddFile()
    {
        ui::ModalAnswerer answer(ui::ModalAnswerer::FileDialog, [&](HWND box) {
            HWND name = ::GetDlgItem(box, cmb13) ? ::GetDlgItem(box, cmb13) : ::GetDlgItem(box, edt1);
            ui::SetText(name, typedNames_.c_str());
            s_fileDialog = box;
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        s_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &StartWhenTheFileDialogEnds, nullptr, ::GetCurrentThreadId());
        ::SetCurrentDirectoryA(dir_.File("").c_str());
        dlg_.SendMessage(WM_COMMAND, ID_FILE_ADD, 0);
        return RowsShown(*s_fileDialogEnded);
    }

private:
    // The hook goes as the dialog ends: it would slow every message sent while the rows go in.
    static LRESULT CALLBACK StartWhenTheFileDialogEnds(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && sent->hwnd == s_fileDialog && sent->message == WM_NCDESTROY) {
            ::UnhookWindowsHookEx(s_hook);
            s_fileDialogEnded.emplace();
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HHOOK s_hook = nullptr;
    static inline HWND s_fileDialog = nullptr;
    static inline std::optional<Stopwatch> s_fileDialogEnded;

    void EmptyTheList()
    {
        ui::MessageBoxAnswerer yes(IDYES);
        dlg_.SendMessage(WM_COMMAND, ID_FILE_NEWLIST, 0);
    }
    // Once the list is painted with its new rows; then it is emptied for the next round.
    Spent RowsShown(const Stopwatch& watch)
    {
        ::UpdateWindow(list_);
        ui::PumpMessages();
        Spent spent = watch.Elapsed();
        EXPECT_EQ(dlg_.m_fileList.GetItemCount(), kFiles);
        EmptyTheList();
        return spent;
    }

    std::vector<std::string> paths_;
    std::string typedNames_;
};

// The machine is shared: each figure is the median of several rounds, the three ways interleaved,
// both in wall-clock time and in the processor time of this process (which other load leaves alone,
// but which leaves out the work of Wine's server and the X server); the last two columns are the
// medians of each round's own ratios, wall and processor.
TEST_F(AddManyFiles, Figures)
{
    std::vector<Spent> shell, drop, addFile;
    for (int round = 0; round < kRounds; ++round) {
        shell.push_back(IconLookUps());
        drop.push_back(Drop());
        addFile.push_back(AddFile());
    }
    std::printf("500 files, median of %d rounds          wall ms   ratio   cpu ms   ratio   round ratios\n", kRounds);
    Print("the shell's icon look-ups alone", shell, shell);
    Print("dropped on the list", drop, shell);
    Print("through Add File, after its dialog", addFile, shell);
}

} // namespace
