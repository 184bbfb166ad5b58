// The record of what the fields edit: what counts as a change, what a save writes, what Undo and Esc
// put back, and what the caption and the question say.
#include "tags/EditSession.h"
#include "tags/GenreList.h"
#include <gtest/gtest.h>

namespace {

// Positions in ShownTag::texts as SongTag fills them: the title first, the year fourth and the
// comment fifth.
const int kTitle = 0, kYear = 3, kComment = 4;

// A loaded tag with every text set and genre 17, so any other typed text or picked genre differs
// from it.
ShownTag SongTag()
{
    ShownTag tag;
    tag.texts = {"Song", "Artist", "Album", "1999", "Comment"};
    tag.genre = 17;
    return tag;
}

TEST(EditSession, WithoutAFileNothingIsChangedAndTheCaptionIsTheProgramsName)
{
    // With nothing loaded, Type still hands back the typed text, but none of it counts as a change
    // or goes into Edit().
    TagEditSession session;
    EXPECT_FALSE(session.HasFile());
    EXPECT_EQ(session.Type(kTitle, "Typed"), "Typed");
    EXPECT_FALSE(session.IsChanged());
    EXPECT_FALSE(session.Edit().Any());
    EXPECT_EQ(session.Caption("Corvella"), "Corvella");
    session.RestoreAll();
    EXPECT_EQ(session.Text(kTitle), "");
    EXPECT_EQ(session.GenreEntry(), kGenreNone);
}

TEST(EditSession, AChangeIsWhatDiffersFromTheLoadedTagAndIsAllASaveWrites)
{
    TagEditSession session;
    // The caption takes only the file name, without its folder, followed by " - " and the name
    // passed in.
    session.Load("Z:\\music\\01 - Song.mp3", SongTag());
    EXPECT_EQ(session.Caption("Corvella"), "01 - Song.mp3 - Corvella");
    EXPECT_EQ(session.Text(kComment), "Comment");
    EXPECT_EQ(session.GenreEntry(), 17);

    session.Type(kTitle, "Song (Remix)");
    session.PickGenre(3);
    EXPECT_TRUE(session.IsChanged(kTitle));
    EXPECT_FALSE(session.IsChanged(kComment));
    // A leading asterisk in the caption marks changes not yet saved.
    EXPECT_EQ(session.Caption("Corvella"), "*01 - Song.mp3 - Corvella");
    EXPECT_EQ(session.SaveQuestion(), "Save the changes to 01 - Song.mp3?");
    // Edit holds a value only for changed fields: the title and genre are set, while the untouched
    // comment stays empty.
    const TagEdit edit = session.Edit();
    EXPECT_EQ(edit.texts[kTitle], std::optional<std::string>("Song (Remix)"));
    EXPECT_FALSE(edit.texts[kComment]);
    EXPECT_EQ(edit.genreEntry, std::optional<int>(3));

    // Typed back as it was, a field is no longer changed.
    session.Type(kTitle, "Song");
    // Both the title and the genre must match the loaded tag again before the whole session reads
    // as unchanged.
    session.PickGenre(17);
    EXPECT_FALSE(session.IsChanged());
}

TEST(EditSession, ASaveMakesTheSavedTagWhatUndoAndEscPutBack)
{
    TagEditSession session;
    session.Load("Z:\\music\\01 - Song.mp3", SongTag());
    session.Type(kTitle, "Saved title");
    ShownTag saved = SongTag();
    saved.texts[kTitle] = "Saved title";
    // The tag passed to Saved becomes the new baseline that changes are measured against and that
    // Restore returns to.
    session.Saved("Z:\\music\\01 - Song.mp3", saved);
    EXPECT_FALSE(session.IsChanged());
    EXPECT_EQ(session.SavedNotice(), "Saved 01 - Song.mp3.");

    session.Type(kTitle, "Edited again");
    session.Type(kComment, "Edited comment");
    // Restore puts back one field and leaves the comment's edit alone; RestoreAll then puts back
    // every field.
    session.Restore(kTitle);
    EXPECT_EQ(session.Text(kTitle), "Saved title");
    EXPECT_EQ(session.Text(kComment), "Edited comment");
    session.RestoreAll();
    EXPECT_EQ(session.Text(kComment), "Comment");
    EXPECT_FALSE(session.IsChanged());
}

// A genre number outside the list shows no entry; leaving the box so is no change.
TEST(EditSession, AGenreOutsideTheListIsUnchangedUntilAnEntryIsPicked)
{
    ShownTag tag = SongTag();
    tag.genre = 120;
    TagEditSession session;
    session.Load("a.mp3", tag);
    // Entry -1 means no entry is shown. Picking kGenreNone afterwards still counts as a change.
    EXPECT_EQ(session.GenreEntry(), -1);
    EXPECT_FALSE(session.IsChanged());
    session.PickGenre(kGenreNone);
    EXPECT_EQ(session.Edit().genreEntry, std::optional<int>(kGenreNone));
}

TEST(EditSession, AYearTakesDigitsOnlyOfAnyScriptAsAsciiButAStoredFormStaysUntilEdited)
{
    ShownTag tag = SongTag();
    tag.texts[kYear] = "c. 1970";
    TagEditSession session;
    session.Load("a.mp3", tag);
    // The cases run in order on one session. The first is typed exactly as stored and is kept
    // whole; after that, only digits are taken, converted to ASCII.
    const struct {
        const char* typed;
        const char* taken;
    } cases[] = {
        {"c. 1970", "c. 1970"},                          // as stored, left alone
        {"c. 197", "197"},                               // edited: its digits
        {"19x4", "194"},
        {"\u0662\u0660\u0662\u0664", "2024"},            // Arabic-Indic digits
        {"\u0967\u096F\u096F\u096F", "1999"},            // Devanagari digits
        {"\uFF12\uFF10\uFF10\uFF11", "2001"},            // full-width digits
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(session.Type(kYear, c.typed), c.taken) << c.typed;
    // The last case left the year empty, so typing these digits changes it again, and Edit reports
    // the ASCII form "2024".
    session.Type(kYear, "\u0662\u0660\u0662\u0664");
    EXPECT_EQ(session.Edit().texts[kYear], std::optional<std::string>("2024"));
}

} // namespace
