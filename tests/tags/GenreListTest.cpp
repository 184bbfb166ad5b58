// The genre box: its 81 entries, and genre numbers shown from a tag and written back by Save.
#include "res/resource.h"
#include "support/Id3Reader.h"
#include "tags/GenreList.h"
#include "tags/TagDialogTest.h"
#include <gtest/gtest.h>

namespace {

using GenreList = TagDialogTest;

TEST_F(GenreList, HoldsTheEightyGenresThenNoneAndShowsBluesAtStart)
{
    ASSERT_EQ(dlg_.m_genreCombo.GetCount(), 81);
    const std::pair<int, const char*> samples[] = {
        {0, "Blues"}, {14, "RnB"}, {17, "Rock"}, {46, "InstrumentalPop"}, {60, "Top40"},
        {67, "Psychadelic"}, {78, "RocknRoll"}, {79, "HardRock"}, {80, "None"},
    };
    for (const auto& [entry, text] : samples) {
        wchar_t shown[64] = L"";
        dlg_.m_genreCombo.SendMessage(CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(shown));
        EXPECT_EQ(FromWide(shown).Str(), text) << "entry " << entry;
    }
    EXPECT_EQ(GenreShown(), "Blues");
}

TEST(GenreToIndex, NoGenreShowsNoneAndEveryOtherNumberItsOwnEntry)
{
    EXPECT_EQ(GenreToIndex(255), 80);
    for (int number : {0, 17, 79, 80, 120, 254})
        EXPECT_EQ(GenreToIndex(number), number);
}

// Save writes the shown entry's number; a number past "None" selects nothing and is kept as it was.
// Other programs store the genre as a number in brackets, a bare number or a name; an unchanged
// save leaves it as it is, whatever the box shows.
TEST_F(GenreList, ShowsTheTagsGenreAndAnUnchangedSaveKeepsIt)
{
    const struct {
        const char* contentType;  // nullptr: no genre frame
        const char* shown;
    } cases[] = {
        {"(17)", "Rock"}, {"17", "Rock"}, {"(17)Rock", "Rock"}, {"Rock", "Rock"}, {"Hip-Hop", "HipHop"},
        {"R&B", "RnB"}, {"Rock & Roll", "RocknRoll"}, {"(80)", "None"}, {"(120)", ""}, {"Indie Folk", ""},
        {nullptr, "None"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentType ? c.contentType : "no genre");
        std::vector<fixture::Bytes> frames{id3reader::TextFrame("TIT2", "Song")};
        if (c.contentType)
            frames.push_back(id3reader::TextFrame("TCON", c.contentType));
        const int row = dlg_.m_fileList.GetItemCount();
        const std::string path = AddTaggedFile("genre" + std::to_string(row) + ".mp3", id3reader::V2TagOf(frames));
        const fixture::Bytes before = fixture::ReadFile(path);
        SelectRow(row);
        EXPECT_EQ(GenreShown(), c.shown);

        Command(ID_FILE_SAVE);

        EXPECT_EQ(fixture::ReadFile(path), before);
    }
}

// A picked genre is written as its number; "None" removes the genre, never writing a number that
// other programs show as a genre.
TEST_F(GenreList, APickedGenreIsWrittenAndNoneRemovesIt)
{
    const std::string path = AddTaggedFile("genre.mp3", id3reader::V2TagOf({id3reader::TextFrame("TCON", "Rock")}));
    for (int entry : {52, kGenreNone}) {
        SCOPED_TRACE(entry);
        SelectRow(0);
        PickGenre(entry);
        Command(ID_FILE_SAVE);

        const fixture::Bytes file = fixture::ReadFile(path);
        EXPECT_EQ(id3reader::ReadV2(file).Count("TCON"), entry == kGenreNone ? 0 : 1);
        EXPECT_EQ(id3reader::ReadV2(file).Text("TCON"), entry == kGenreNone ? "" : "(52)");
        EXPECT_EQ(id3reader::ReadV1(file).genre, entry == kGenreNone ? 255 : 52);
        ClickRow(0);
        EXPECT_EQ(dlg_.m_genreCombo.GetCurSel(), entry);
    }
}

} // namespace
