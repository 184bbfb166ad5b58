// Prints how long the main flows take and how much memory the program holds afterwards:
// adding 500 files, loading a tag by selecting its row, and saving a tag; and what a save of a
// 10 MB file costs, in place and through a copy, against a plain copy of the file.
#include "res/resource.h"
#include "support/Id3Reader.h"
#include "support/MainDialogFixture.h"
#include "support/Ui.h"
#include "tags/TagSave.h"
#include <psapi.h>
#include <chrono>
#include <cstdio>

namespace {

class MainFlows : public MainDialogTest {
protected:
    template <typename Action>
    static double MillisecondsPer(int times, Action action)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < times; ++i)
            action(i);
        std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        return spent.count() / times;
    }

    static double WorkingSetMiB()
    {
        PROCESS_MEMORY_COUNTERS counters{};
        ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
        return counters.WorkingSetSize / (1024.0 * 1024.0);
    }
};

TEST_F(MainFlows, Figures)
{
    const std::string path = AddFiles(1)[0];
    double add = MillisecondsPer(499, [&](int) { dlg_.m_fileList.AddFileRow(path.c_str()); });
    double load = MillisecondsPer(200, [&](int i) { SelectRow(i % 500); });
    double save = MillisecondsPer(50, [&](int i) {
        ui::SetText(Item(IDC_TITLE), ("Title " + std::to_string(i)).c_str());
        dlg_.SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    });
    std::printf("add a file row:        %8.3f ms\n", add);
    std::printf("load a tag (select):   %8.3f ms\n", load);
    std::printf("save a tag (both):     %8.3f ms\n", save);
    std::printf("working set, 500 rows: %8.1f MiB\n", WorkingSetMiB());
}

// 500 rows in scattered order, the one that sorts last selected, sorted by real clicks on the heading;
// once timed, once with the tag loads counted (the count's hook slows every message down).
TEST_F(MainFlows, SortFigures)
{
    const std::string path = AddFiles(1)[0];
    for (int i = 1; i < 500; ++i) {
        dlg_.m_fileList.AddFileRow(path.c_str());
        dlg_.m_fileList.SetItemText(i, 0, (path + std::to_string(1000 + (i * 7919) % 500)).c_str());
    }
    dlg_.m_fileList.SetItemText(0, 0, (path + "9999").c_str());
    SelectRow(0);
    const auto clickHeading = [&](int) { ui::ClickHeaderItem(dlg_.m_fileList.m_headerCtrl, 0); };
    for (const char* direction : {"ascending ", "descending", "ascending ", "descending"}) {
        std::printf("sort 500 rows, %s: %8.3f ms\n", direction, MillisecondsPer(1, clickHeading));
    }
    for (const char* direction : {"ascending ", "descending"}) {
        ui::SentMessageRecorder title(Item(IDC_TITLE));
        clickHeading(0);
        // A load writes the title field twice: emptied, then filled.
        std::printf("tag loads by a sort, %s: %d\n", direction, title.Count(WM_SETTEXT) / 2);
    }
}

// A 10 MB file with a small tag of each version without padding: the first save of a longer title
// makes the tag grow through a copy, the later ones fit the room it then has.
TEST_F(MainFlows, SaveFigures)
{
    const std::string path = dir_.File("ten.mp3"), copy = dir_.File("copy.mp3");
    const fixture::Bytes audio = fixture::Mp3Frames(10 * 1024 * 1024 / 417);
    const auto saveTitle = [&](const std::string& title) {
        TagEdit edit;
        edit.texts[0] = title;
        return SaveTagEdit(path, ReadShownTagOfFile(path.c_str()), edit).kind == SaveOutcome::Saved;
    };
    const int kRounds = 10;
    for (unsigned char version : {3, 4}) {
        fixture::Bytes original = id3reader::V2TagOf({id3reader::TextFrame("TIT2", "T")});
        original[3] = version;  // a frame this short has the same bytes in both versions
        original.insert(original.end(), audio.begin(), audio.end());
        double growing = 0;
        for (int i = 0; i < kRounds; ++i) {
            fixture::WriteFile(path, original);
            growing += MillisecondsPer(1, [&](int) { EXPECT_TRUE(saveTitle("A longer title")); });
        }
        double fits = MillisecondsPer(kRounds, [&](int i) { EXPECT_TRUE(saveTitle("Title " + std::to_string(i))); });
        std::printf("save, ID3v2.%d tag fits (10 MB file):  %8.3f ms\n", version, fits);
        std::printf("save, ID3v2.%d tag grows (10 MB file): %8.3f ms\n", version, growing / kRounds);
    }
    double plainCopy = MillisecondsPer(kRounds, [&](int) { ::CopyFileA(path.c_str(), copy.c_str(), FALSE); });
    std::printf("plain copy of the file:              %8.3f ms\n", plainCopy);
}

// A tag of 80,000 empty titles followed by 80,000 other small frames (1.6 MB): the save of a title
// replaces them all with one.
TEST_F(MainFlows, SaveOfATagOfManyFrames)
{
    const std::string path = dir_.File("many.mp3");
    std::vector<fixture::Bytes> frames(80000, id3reader::TextFrame("TIT2", ""));
    frames.resize(160000, id3reader::TextFrame("TPE2", "Other"));
    fixture::Bytes file = id3reader::V2TagOf(frames);
    const fixture::Bytes audio = fixture::Mp3Frames(100);
    file.insert(file.end(), audio.begin(), audio.end());
    fixture::WriteFile(path, file);
    TagEdit edit;
    edit.texts[0] = "One title";
    const double ms = MillisecondsPer(1, [&](int) {
        EXPECT_EQ(SaveTagEdit(path, ReadShownTagOfFile(path.c_str()), edit).kind, SaveOutcome::Saved);
    });
    std::printf("save of a title over 80,000 of its frames (1.6 MB tag): %8.3f ms\n", ms);
}

} // namespace
