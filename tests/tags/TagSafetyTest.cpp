// Files the save must never harm: malformed tags, tags it cannot keep whole, and failures of the
// disk and the file system half-way through a save.
#include "res/resource.h"
#include "support/Id3Reader.h"
#include "support/Ui.h"
#include "tags/TagDialogTest.h"
#include "tags/FileCallFault.h"
#include "tags/TagSave.h"
#include "tags/TagText.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using namespace id3reader;
using fixture::Bytes;
namespace fs = std::filesystem;

class TagSafety : public TagDialogTest {
protected:
    // Loads the row, saves without a change, then saves a new title; returns the boxes of that save.
    std::vector<ui::MessageBoxSeen> LoadAndSaveATitle(int row, const std::string& title)
    {
        SelectRow(row);
        const std::string path = dlg_.m_fileList.GetItemText(row, 0).Str();
        const Bytes before = fixture::ReadFile(path);
        Command(ID_FILE_SAVE);
        EXPECT_EQ(fixture::ReadFile(path), before) << "an unchanged save wrote into the file";
        Type(IDC_TITLE, title.c_str());
        ui::MessageBoxAnswerer boxes;
        Command(ID_FILE_SAVE);
        Command(ID_ACTION_UNDO);  // a save refused leaves the edits, which the next row would ask about
        return boxes.Seen();
    }

};

size_t DeclaredV2End(const Bytes& file)
{
    if (file.size() < 10 || file[0] != 'I' || file[1] != 'D' || file[2] != '3')
        return 0;
    return 10 + (size_t(file[6]) << 21 | size_t(file[7]) << 14 | size_t(file[8]) << 7 | file[9]);
}

// Saved means saved whole: the new title in the ID3v1 tag and every audio byte where it was.
void ExpectSavedWithTitle(const Bytes& before, const Bytes& after, size_t oldAudioBegin, const std::string& title)
{
    EXPECT_EQ(ReadV1(after).title, title);
    const size_t oldAudioEnd = before.size() - (ReadV1(before).present ? 128 : 0);
    const Bytes audio(before.begin() + oldAudioBegin, before.begin() + oldAudioEnd);
    const size_t newAudioBegin = DeclaredV2End(after);
    ASSERT_EQ(after.size(), newAudioBegin + audio.size() + 128);
    EXPECT_TRUE(std::equal(audio.begin(), audio.end(), after.begin() + newAudioBegin));
}

fixture::Bytes Synchsafe(size_t value)
{
    return {static_cast<unsigned char>(value >> 21 & 0x7F), static_cast<unsigned char>(value >> 14 & 0x7F),
            static_cast<unsigned char>(value >> 7 & 0x7F), static_cast<unsigned char>(value & 0x7F)};
}

Bytes TagHeader(size_t declared)
{
    Bytes header{'I', 'D', '3', 3, 0, 0};
    for (unsigned char b : Synchsafe(declared))
        header.push_back(b);
    return header;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The frames of the edited field give way in one pass over the tag, however many there are: the new
// frame stands where the last of them stood, and every other frame follows in its order, unchanged.
TEST(SavePlan, ManyFramesOfTheEditedFieldGiveWayToOne)
{
    const size_t kEach = 20000;
    std::vector<Bytes> frames(kEach, TextFrame("TIT2", ""));
    for (size_t i = 0; i < kEach; ++i)
        frames.push_back(TextFrame("TPE2", std::to_string(i)));
    const Bytes tag = V2TagOf(frames);
    const TagLayout layout = ParseTagLayout(tag, tag.size() + 4170, {});
    ASSERT_TRUE(layout.unkeepable.empty()) << layout.unkeepable;
    TagEdit edit;
    edit.texts[0] = "One title";

    const SavePlan plan = PlanSave(layout, ReadShownTag(layout), edit);

    ASSERT_TRUE(plan.refusal.empty()) << plan.refusal;
    const TagLayout saved = ParseTagLayout(plan.head, plan.head.size(), {});
    ASSERT_EQ(saved.frames.size(), kEach + 1);
    EXPECT_EQ(saved.frames[0].id, "TIT2");
    EXPECT_EQ(ReadShownTag(saved).texts[0], "One title");
    size_t kept = 0;
    for (size_t i = 0; i < kEach; ++i)
        kept += saved.frames[i + 1].stored == layout.frames[kEach + i].stored;
    EXPECT_EQ(kept, kEach);
}

// An ID3v2 frame of `version`, its size stored synchsafe or, `plain`, as the plain number.
Bytes FrameOf(int version, const std::string& id, const Bytes& body, bool plain = false)
{
    Bytes frame(id.begin(), id.end());
    const Bytes size = version == 4 && !plain ? Synchsafe(body.size())
                                              : Bytes{0, static_cast<unsigned char>(body.size() >> 16),
                                                      static_cast<unsigned char>(body.size() >> 8),
                                                      static_cast<unsigned char>(body.size())};
    frame.insert(frame.end(), size.begin(), size.end());
    frame.insert(frame.end(), {0, 0});
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

Bytes TextBody(size_t length)
{
    Bytes body(length, 'c');
    body[0] = 0;
    return body;
}

// Frames are read the way that accounts for them: ID3v2.4 sizes as synchsafe numbers unless the plain
// way reads more frames, or as many where the synchsafe way stops in the middle of a frame; bytes
// after the last frame that are no frame are passed over, as other readers pass over them, unless
// they are the audio or a frame follows them.
TEST(TagReader, FramesAreReadTheWayThatAccountsForThemAndLeftOverBytesPassedOver)
{
    const Bytes leftOver{'x', 'y', 'z'}, audioStart{0xFF, 0xFB, 0x90, 0x64};
    const struct {
        const char* what;
        int version;
        Bytes frames;
        std::vector<size_t> bodySizes;  // of the frames read; none when the tag is refused
    } cases[] = {
        {"a comment of 155 bytes (00 00 01 1B), album, artist and left-over bytes", 4,
         Concat({FrameOf(4, "COMM", TextBody(155)), FrameOf(4, "TALB", TextBody(6)), FrameOf(4, "TPE1", TextBody(7)), leftOver}),
         {155, 6, 7}},
        {"a comment of 155 bytes last, then left-over bytes", 4,
         Concat({FrameOf(4, "TIT2", TextBody(6)), FrameOf(4, "COMM", TextBody(155)), leftOver}), {6, 155}},
        {"a plain size without its top bit set", 4, FrameOf(4, "COMM", TextBody(283), true), {283}},
        {"plain sizes and left-over bytes", 4,
         Concat({FrameOf(4, "TIT2", TextBody(6), true), FrameOf(4, "COMM", TextBody(283), true),
                 FrameOf(4, "TALB", TextBody(6), true), leftOver}),
         {6, 283, 6}},
        {"a plain size byte with its top bit set (00 00 00 9B)", 4,
         Concat({FrameOf(4, "TIT2", TextBody(6), true), FrameOf(4, "COMM", TextBody(155), true),
                 FrameOf(4, "TALB", TextBody(118), true)}),
         {6, 155, 118}},
        {"ID3v2.3 frames and left-over bytes", 3, Concat({FrameOf(3, "TIT2", TextBody(6)), leftOver}), {6}},
        {"left-over bytes that are the audio", 4, Concat({FrameOf(4, "TIT2", TextBody(6)), audioStart}), {}},
        {"a frame of an odd name, which other readers step over", 3,
         Concat({FrameOf(3, "TIT2", TextBody(6)), FrameOf(3, "TCP ", TextBody(2)), FrameOf(3, "TALB", TextBody(6))}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes tag = Concat({TagHeader(c.frames.size() + 300), c.frames, Bytes(300, 0)});
        tag[3] = static_cast<unsigned char>(c.version);

        const TagLayout layout = ParseTagLayout(tag, tag.size() + 417, {});

        EXPECT_EQ(layout.unkeepable.empty(), !c.bodySizes.empty()) << layout.unkeepable;
        if (c.bodySizes.empty())
            continue;
        std::vector<size_t> read;
        for (const RawFrame& frame : layout.frames)
            read.push_back(frame.stored.size() - 10);
        EXPECT_EQ(read, c.bodySizes);
    }
}

// Regression files of the tag library and tags our own reader must not rewrite: the dialog loads
// each and saves it; the program stays up, and the file is either correctly saved or, with a box
// naming it, left byte for byte as it was.
TEST_F(TagSafety, MalformedTagsAreShownAndEitherSavedWholeOrLeftAlone)
{
    const Bytes title = TextFrame("TIT2", "Kept");
    const Bytes audio = fixture::Mp3Frames(kAudioFrames);
    std::vector<std::pair<std::string, Bytes>> files = {
        {"tag-longer-than-file.mp3", Concat({TagHeader(1 << 20), title})},
        {"frame-past-its-tag.mp3", Concat({TagHeader(20), Bytes{'T', 'I', 'T', '2', 0, 0, 0, 90, 0, 0, 0, 'x'}, Bytes(8, 0), audio})},
        {"tag-runs-into-audio.mp3", Concat({TagHeader(title.size() + 417), title, audio})},
        {"garbage-after-id3.mp3", Concat({Bytes{'I', 'D', '3', 0xFF, 0xFF, 0xFF, 0x80, 0x80, 0x80, 0x80}, audio})},
        {"v24-tag.mp3", Concat({Bytes{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 15, 'T', 'I', 'T', '2', 0, 0, 0, 5, 0, 0, 3, 'a', 'b', 'c', 'd'}, audio})},
    };
    for (const auto& entry : fs::directory_iterator(CORVELLA_MALFORMED_FIXTURES))
        if (entry.path().extension() == ".mp3")
            files.emplace_back(entry.path().filename().string(), fixture::ReadFile(entry.path().string()));

    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const std::string path = dir_.File(name);
        fixture::WriteFile(path, bytes);
        AddRow(path);
        const auto boxes = LoadAndSaveATitle(dlg_.m_fileList.GetItemCount() - 1, "Fixed title");

        const Bytes after = fixture::ReadFile(path);
        if (boxes.empty()) {
            const size_t declared = DeclaredV2End(bytes);
            ExpectSavedWithTitle(bytes, after, declared <= bytes.size() ? declared : 0, "Fixed title");
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].text.find(path), std::string::npos) << boxes[0].text;
            EXPECT_EQ(after, bytes);
        }
        // Nothing but the files themselves may be left in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_.File("")), {}), dlg_.m_fileList.GetItemCount());
    }
}

void FillDisk(const fs::path& folder)
{
    fixture::WriteFile((folder / "filler").string(), Bytes(static_cast<size_t>(fs::space(folder).available), 0));
}

// A full disk, a folder that vanished: the save says so, and the file,
// where it still exists, is byte for byte as it was, with nothing new beside it. A title that fits
// the tag's room is written in place; a longer one makes the tag grow, through a copy.
TEST_F(TagSafety, FaultsDuringASaveAreReportedAndLeaveTheFileAsItWas)
{
    const char* fullDisk = std::getenv("CORVELLA_FULL_DISK");  // a small disk the test script mounts
    const struct Fault {
        const char* name;
        bool inPlaceToo;
        std::function<fs::path(int row)> folderOf;
        std::function<void(const fs::path& file)> strike;
    } faults[] = {
        {"the file's folder vanished", true, [&](int row) { return fs::path(dir_.File("gone" + std::to_string(row))); },
         [](const fs::path& file) { fs::remove_all(file.parent_path()); }},
        {"the disk is full", true, [&](int row) { return (fs::path(std::string("Z:") + fullDisk) / std::to_string(row)).make_preferred(); },
         [](const fs::path& file) { FillDisk(file.parent_path()); }},
    };
    // A whole number of disk blocks, so that even the ID3v1 tag appended in place needs a new one.
    Bytes original = Concat({FullTag("Fault"), Audio()});
    original.resize((original.size() / 4096 + 1) * 4096);
    for (const Fault& fault : faults) {
        if (fault.name == std::string("the disk is full") && !fullDisk) {
            std::printf("[ SKIPPED  ] %s: no small disk mounted (CORVELLA_FULL_DISK)\n", fault.name);
            continue;
        }
        for (const std::string title : {"Short", "A title that outgrows the room"}) {
            if (title == "Short" && !fault.inPlaceToo)
                continue;
            SCOPED_TRACE(std::string(fault.name) + ", title " + title);
            const int row = dlg_.m_fileList.GetItemCount();
            const fs::path file = fault.folderOf(row) / "song.mp3";
            fs::remove_all(file.parent_path());
            fs::create_directories(file.parent_path());
            fixture::WriteFile(file.string(), original);
            AddRow(file.string());
            SelectRow(row);
            fault.strike(file);
            Type(IDC_TITLE, title.c_str());
            ui::MessageBoxAnswerer boxes;
            Command(ID_FILE_SAVE);

            Command(ID_ACTION_UNDO);  // the edits a failed save leaves would be asked about by the next row
            ASSERT_EQ(boxes.Seen().size(), 1u);
            EXPECT_NE(boxes.Seen()[0].text.find("was not saved"), std::string::npos) << boxes.Seen()[0].text;
            if (!fs::exists(file.parent_path()))
                continue;
            EXPECT_EQ(fixture::ReadFile(file.string()), original);
            // Beside the file only what the fault itself put there.
            for (const auto& entry : fs::directory_iterator(file.parent_path())) {
                const std::string name = entry.path().filename().string();
                EXPECT_TRUE(name == "song.mp3" || name == "filler" || entry.is_directory()) << name;
            }
            fs::remove_all(file.parent_path());
        }
    }
}

} // namespace

namespace {

struct Victim {
    PROCESS_INFORMATION process{};
    double secondsToStart = 0;
};

// Starts the save of `file` in a process of its own and returns once the save is about to begin.
Victim StartVictim(const fs::path& file)
{
    char self[MAX_PATH];
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string event = "CorvellaSaveStarting" + std::to_string(::GetCurrentProcessId());
    HANDLE starting = ::CreateEventA(nullptr, TRUE, FALSE, event.c_str());
    std::string command = "\"" + (fs::path(self).parent_path() / "save_victim.exe").string() + "\" \"" + file.string() +
                          "\" " + event;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    Victim victim;
    EXPECT_TRUE(::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &victim.process));
    EXPECT_EQ(::WaitForSingleObject(starting, 30000), WAIT_OBJECT_0);
    ::CloseHandle(starting);
    return victim;
}

void EndVictim(Victim& victim, bool kill)
{
    if (kill)
        ::TerminateProcess(victim.process.hProcess, 9);
    ::WaitForSingleObject(victim.process.hProcess, INFINITE);
    ::CloseHandle(victim.process.hProcess);
    ::CloseHandle(victim.process.hThread);
}

// The save is killed at evenly spread moments from its start to a little past its end: each time the
// file at the path is the old one or the complete new one, and nothing else is in the folder.
TEST_F(TagSafety, AKilledGrowingSaveLeavesTheOldFileOrTheNewOneAndNothingElse)
{
    const fs::path file = fs::path(dir_.File("kill")) / "large.mp3";
    fs::create_directories(file.parent_path());
    Bytes original = Concat({FullTag("Kill"), Audio()});
    original.resize(32 << 20);  // silence after the frames: the copy takes its time
    fixture::WriteFile(file.string(), original);

    Victim complete = StartVictim(file);
    const DWORD started = ::GetTickCount();
    EndVictim(complete, false);
    const DWORD saveMilliseconds = std::max<DWORD>(::GetTickCount() - started, 1);
    const Bytes saved = fixture::ReadFile(file.string());
    ASSERT_NE(saved, original);
    ASSERT_EQ(ReadV2(saved).Text("TIT2"), "A title that outgrows the room");

    const int kKills = 24;
    int old = 0, complete_new = 0, damaged = 0, strays = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        fixture::WriteFile(file.string(), original);
        Victim victim = StartVictim(file);
        ::Sleep(saveMilliseconds * kill * 5 / (4 * kKills));  // a few land after the end, as a check
        EndVictim(victim, true);
        const Bytes now = fs::exists(file) ? fixture::ReadFile(file.string()) : Bytes{};
        now == original ? ++old : now == saved ? ++complete_new : ++damaged;
        strays += static_cast<int>(std::distance(fs::directory_iterator(file.parent_path()), {})) - 1;
    }
    std::printf("killed a %u ms save %d times: old file %d, new file %d, damaged or missing %d, stray files %d\n",
                static_cast<unsigned>(saveMilliseconds), kKills, old, complete_new, damaged, strays);
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(strays, 0);
}

} // namespace

namespace {

// Both ways of putting a grown file in place (a hard link, and on file systems without links a
// rename) leave the complete new file with the old one's attributes, and nothing beside it.
// Either way the file keeps its name, in whatever script.
TEST_F(TagSafety, AGrownFileTakesTheOldOnesPlaceWithItsAttributes)
{
    for (ReplaceMethod method : {ReplaceMethod::HardLinkOrRename, ReplaceMethod::Rename}) {
        for (const std::wstring name : {L"song.mp3", L"\u6B4C-\u30C6\u30B9\u30C8.mp3"}) {
            SCOPED_TRACE(method == ReplaceMethod::Rename ? "rename" : "hard link");
            const fs::path folder = fs::path(dir_.File(method == ReplaceMethod::Rename ? "rename" : "link"));
            fs::create_directories(folder);
            const fs::path file = folder / name;
            const Bytes original = Concat({FullTag("Old"), Audio()});
            fixture::WriteFile(file.wstring(), original);
            const std::string path = FromWide(file.wstring()).Str();
            ::SetFileAttributesW(file.wstring().c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
            TagEdit edit;
            edit.texts[0] = "A title that outgrows the room";

            const SaveOutcome outcome = SaveTagEdit(path, ReadShownTagOfFile(path.c_str()), edit, method);

            ASSERT_EQ(outcome.kind, SaveOutcome::Saved);
            const Bytes saved = fixture::ReadFile(file.wstring());
            EXPECT_EQ(ReadV2(saved).Text("TIT2"), "A title that outgrows the room");
            EXPECT_EQ(ReadV2(saved).Text("TPE1"), "Old artist");
            EXPECT_EQ(BetweenTags(saved), Audio());
            EXPECT_TRUE(::GetFileAttributesW(file.wstring().c_str()) & FILE_ATTRIBUTE_HIDDEN);
            std::vector<std::wstring> names;
            for (const auto& entry : fs::directory_iterator(folder))
                names.push_back(entry.path().filename().wstring());
            EXPECT_EQ(names, std::vector<std::wstring>{name});
            fs::remove(file);
        }
    }
}

} // namespace

namespace {

std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each file call of a save fails in turn, alone and then with every call after it (a disk that is
// gone): the file is the old one byte for byte with a failure, or the complete new one, saved or
// saved without the check; beside it at most the copy the outcome names for the user to delete; and
// the next save succeeds, that copy still there. Only an in-place save whose old bytes cannot be
// written back either may leave part of the new tag, and says so.
TEST_F(TagSafety, EachFileCallOfASaveFailingInTurnLeavesTheOldFileOrTheNewOne)
{
    const struct Way {
        const char* name;
        const char* title;
        ReplaceMethod method;
    } ways[] = {
        {"in place", "New", ReplaceMethod::HardLinkOrRename},
        {"hard link", "A title that outgrows the room", ReplaceMethod::HardLinkOrRename},
        {"rename", "A title that outgrows the room", ReplaceMethod::Rename},
    };
    const Bytes original = Concat({FullTag("Old"), Audio()});
    for (const Way& way : ways) {
        const fs::path folder = dir_.File(way.name);
        fs::create_directories(folder);
        const std::string path = (folder / "song.mp3").string();
        fixture::WriteFile(path, original);
        const ShownTag shown = ReadShownTagOfFile(path.c_str());
        TagEdit edit;
        edit.texts[0] = way.title;
        g_fileCallFault = {};
        ASSERT_EQ(SaveTagEdit(path, shown, edit, way.method).kind, SaveOutcome::Saved) << way.name;
        const unsigned calls = g_fileCallFault.calls;
        const Bytes saved = fixture::ReadFile(path);
        // In place only the ID3v1 tag is added.
        ASSERT_EQ(saved.size() == original.size() + 128, way.name == std::string("in place"));

        for (bool andLater : {false, true}) {
            for (unsigned failAt = 1; failAt <= calls; ++failAt) {
                SCOPED_TRACE(std::string(way.name) + ": call " + std::to_string(failAt) + " of " +
                             std::to_string(calls) + (andLater ? " and every later one" : "") + " fails");
                fixture::WriteFile(path, original);
                g_fileCallFault = {};
                g_fileCallFault.failAt = failAt;
                g_fileCallFault.andLater = andLater;
                const SaveOutcome outcome = SaveTagEdit(path, shown, edit, way.method);
                g_fileCallFault = {};

                const Bytes now = fixture::ReadFile(path);
                const bool mayHoldPart = andLater && outcome.kind == SaveOutcome::FailedNotPutBack;
                if (now == saved)
                    EXPECT_TRUE(outcome.kind == SaveOutcome::Saved || outcome.kind == SaveOutcome::SavedUnchecked ||
                                mayHoldPart)
                        << outcome.kind;
                else
                    EXPECT_TRUE((now == original && outcome.kind == SaveOutcome::Failed) || mayHoldPart)
                        << "kind " << outcome.kind << ", " << now.size() << " bytes";
                EXPECT_EQ(outcome.error != 0, outcome.kind != SaveOutcome::Saved);
                std::vector<std::string> expected{"song.mp3"};
                if (!outcome.leftCopy.empty())
                    expected.push_back(fs::path(outcome.leftCopy).filename().string());
                EXPECT_EQ(NamesIn(folder), expected);

                // As the dialog saves next: what it loaded follows the file once the new one is in place.
                const bool onDisk = outcome.kind == SaveOutcome::Saved || outcome.kind == SaveOutcome::SavedUnchecked;
                TagEdit next = edit;
                next.texts[1] = "Next artist";
                EXPECT_EQ(SaveTagEdit(path, onDisk ? outcome.result : shown, next, way.method).kind, SaveOutcome::Saved);
                EXPECT_EQ(ReadV2(fixture::ReadFile(path)).Text("TPE1"), "Next artist");
                if (!outcome.leftCopy.empty())
                    fs::remove(outcome.leftCopy);
            }
        }
    }
}

// Copies of earlier saves that could not be removed, and anything else under a copy's name, block no
// later save and are left alone.
TEST_F(TagSafety, ThingsUnderTheCopysNamesBlockNoSave)
{
    for (ReplaceMethod method : {ReplaceMethod::HardLinkOrRename, ReplaceMethod::Rename}) {
        const fs::path folder = dir_.File(method == ReplaceMethod::Rename ? "stale-rename" : "stale-link");
        fs::create_directories(folder);
        const std::string path = (folder / "song.mp3").string();
        fixture::WriteFile(path, Concat({FullTag("Old"), Audio()}));
        const std::string pid = std::to_string(::GetCurrentProcessId());
        fs::create_directory(path + "." + pid + ".1.corvella-save");
        fixture::WriteFile(path + "." + pid + ".2.corvella-save", Bytes{'o', 'l', 'd'});
        fixture::WriteFile(path + "." + pid + ".corvella-save", Bytes{'o', 'l', 'd'});
        const std::vector<std::string> before = NamesIn(folder);
        TagEdit edit;
        edit.texts[0] = "A title that outgrows the room";

        EXPECT_EQ(SaveTagEdit(path, ReadShownTagOfFile(path.c_str()), edit, method).kind, SaveOutcome::Saved);

        EXPECT_EQ(ReadV2(fixture::ReadFile(path)).Text("TIT2"), "A title that outgrows the room");
        EXPECT_EQ(NamesIn(folder), before);
        EXPECT_EQ(fixture::ReadFile(path + "." + pid + ".2.corvella-save"), (Bytes{'o', 'l', 'd'}));
    }
}

// What the dialog says when a save fails half-way, and what the next Save writes: a grown file in
// place whose check cannot read it back was saved, so the old title typed again is a change to write;
// an in-place save whose old bytes cannot go back says the file may hold part of the new tag, and
// Save again writes the whole edit.
TEST_F(TagSafety, ASaveThatFailsHalfWaySaysWhatTheFileHolds)
{
    const struct Case {
        const char* title;
        unsigned callsBeforeTheEnd;  // which call fails, counted back from the save's last
        bool andLater;
        const char* says;
        const char* nextTitle;
    } cases[] = {
        {"A title that outgrows the room", 0, false, "The tag was saved to %, but the file could not be read back to check it: ",
         "Old"},
        // The write of the ID3v1 tag; then the size, the flush and the check's three calls.
        {"New", 6, true, "The tag was not saved to the file %: ", "New"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The same save of a twin file, without a fault, counts the calls.
        const int row = dlg_.m_fileList.GetItemCount();
        const std::string twin = WriteTaggedFile(std::to_string(row) + "-twin.mp3", FullTag("Old"));
        const std::string path = WriteTaggedFile(std::to_string(row) + "-song.mp3", FullTag("Old"));
        AddRow(twin);
        AddRow(path);
        unsigned calls = 0;
        ui::MessageBoxAnswerer boxes;
        for (int twinOrFile : {0, 1}) {
            SelectRow(row + twinOrFile);
            Type(IDC_TITLE, c.title);
            g_fileCallFault = {};
            g_fileCallFault.failAt = twinOrFile ? calls - c.callsBeforeTheEnd : 0;
            g_fileCallFault.andLater = c.andLater;
            Command(ID_FILE_SAVE);
            calls = g_fileCallFault.calls;
            g_fileCallFault = {};
        }
        ASSERT_EQ(boxes.Seen().size(), 1u);
        std::string prefix = c.says;
        prefix.replace(prefix.find('%'), 1, path);
        const std::string& text = boxes.Seen()[0].text;
        EXPECT_EQ(text.substr(0, prefix.size()), prefix);
        ASSERT_GT(text.size(), prefix.size() + 1);
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(text[prefix.size()]))) << text;
        EXPECT_EQ(text.find("could not be put back") != std::string::npos, c.andLater) << text;
        EXPECT_EQ(ReadV2(fixture::ReadFile(path)).Text("TIT2"), c.title);

        Type(IDC_TITLE, c.nextTitle);
        Command(ID_FILE_SAVE);
        EXPECT_EQ(boxes.Seen().size(), 1u);
        const Bytes next = fixture::ReadFile(path);
        EXPECT_EQ(ReadV2(next).Text("TIT2"), c.nextTitle);
        EXPECT_EQ(ReadV1(next).title, c.nextTitle);
    }
}

DWORD VolumeSerialOf(const std::wstring& root)
{
    DWORD serial = 0;
    ::GetVolumeInformationW(root.c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0);
    return serial;
}

// A volume that refuses a hard link, as one without them does, still gets the save, by the rename
// way; that first time the file is copied twice, from then on once, straight by the rename way. The
// folder is on a volume of its own (Z:), so that the other tests' saves keep their hard links.
TEST_F(TagSafety, AVolumeThatRefusedAHardLinkGetsTheRenameWayAtOnce)
{
    ASSERT_NE(VolumeSerialOf(L"Z:\\"), VolumeSerialOf(fs::path(dir_.File("")).root_path().wstring()));
    const fs::path folder = "Z:\\tmp\\corvella-no-links-" + std::to_string(::GetCurrentProcessId());
    fs::create_directories(folder);
    const std::string path = (folder / "song.mp3").string();
    const Bytes original = Concat({FullTag("Old"), Audio()});
    TagEdit edit;
    edit.texts[0] = "A title that outgrows the room";
    // The calls of a save whose Nth call is refused as a request the volume does not know.
    const auto callsOfASave = [&](unsigned refusedCall) {
        fixture::WriteFile(path, original);
        const ShownTag shown = ReadShownTagOfFile(path.c_str());
        g_fileCallFault = {};
        g_fileCallFault.failAt = refusedCall;
        g_fileCallFault.error = ERROR_NOT_SUPPORTED;
        const SaveOutcome outcome = SaveTagEdit(path, shown, edit);
        const unsigned calls = g_fileCallFault.calls;
        g_fileCallFault = {};
        EXPECT_TRUE(outcome.kind == SaveOutcome::Failed ? fixture::ReadFile(path) == original
                                                        : ReadV2(fixture::ReadFile(path)).Text("TIT2") == edit.texts[0]);
        return std::make_pair(outcome.kind, calls);
    };
    const unsigned onceCopied = callsOfASave(0).second;
    unsigned link = 1;
    while (link < onceCopied && callsOfASave(link).second <= onceCopied)
        ++link;
    ASSERT_LT(link, onceCopied) << "no call refused as a hard link is";
    EXPECT_LE(callsOfASave(link).second, onceCopied);
    EXPECT_EQ(callsOfASave(0), std::make_pair(SaveOutcome::Saved, onceCopied));
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"song.mp3"});
    fs::remove_all(folder);
}

} // namespace
