// Loading a file's tag into the six fields and writing the fields back as both tags.
#include "res/resource.h"
#include "support/Id3Reader.h"
#include "support/Ui.h"
#include "tags/TagDialogTest.h"
#include "tags/TagEdit.h"
#include "tags/TagText.h"
#include <gtest/gtest.h>
#include <filesystem>

namespace {

using namespace id3reader;
using fixture::Bytes;
using TagAccess = TagDialogTest;

const std::vector<std::string> kNothingShown{"", "", "", "", "None", ""};

TEST_F(TagAccess, SaveWritesBothTagsAroundTheUntouchedAudio)
{
    const std::string path = AddTaggedFile("song.mp3", FullTag("Old"));
    ClickRow(0);
    ASSERT_EQ(Shown(), FullTagShown("Old"));
    Type(IDC_TITLE, "New title");
    Type(IDC_ARTIST, "New artist");
    Type(IDC_ALBUM, "New album");
    Type(IDC_YEAR, "2024");
    Type(IDC_COMMENT, "New comment");
    PickGenre(52);

    ui::MessageBoxAnswerer boxes;
    Command(ID_TOOLBAR_SAVE);

    EXPECT_TRUE(boxes.Seen().empty());

    const fixture::Bytes file = fixture::ReadFile(path);
    const V2Tag v2 = ReadV2(file);
    EXPECT_EQ(v2.Text("TIT2"), "New title");
    EXPECT_EQ(v2.Text("TPE1"), "New artist");
    EXPECT_EQ(v2.Text("TALB"), "New album");
    EXPECT_EQ(v2.Text("TYER"), "2024");
    EXPECT_EQ(v2.Text("TCON"), "(52)");
    ASSERT_EQ(v2.Count("COMM"), 1);
    EXPECT_EQ(v2.Text("COMM"), "New comment");
    const V1Tag v1 = ReadV1(file);
    ASSERT_TRUE(v1.present);
    EXPECT_EQ(v1.title, "New title");
    EXPECT_EQ(v1.artist, "New artist");
    EXPECT_EQ(v1.album, "New album");
    EXPECT_EQ(v1.year, "2024");
    EXPECT_EQ(v1.comment, "New comment");
    EXPECT_EQ(v1.genre, 52);
    EXPECT_EQ(BetweenTags(file), Audio());

    ClickRow(0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"New title", "New artist", "New album", "2024", "Electronic", "New comment"}));
}

// The whole road: the file comes through the open-file dialog, a click shows its tag, the user
// types and saves, and the file holds both tags with the new texts around the same audio.
TEST_F(TagAccess, AddClickEditAndSaveEndToEnd)
{
    const std::string path = WriteTaggedFile("road.mp3", FullTag("Road"));

    AddThroughFileDialog(L"road.mp3");
    ASSERT_EQ(dlg_.m_fileList.GetItemCount(), 1);
    ClickRow(0);
    ASSERT_EQ(Shown(), FullTagShown("Road"));

    ui::TypeText(Item(IDC_TITLE), "A title typed in full, 30 chars and more");
    ui::TypeText(Item(IDC_YEAR), "20267");  // the year stops at four digits
    ui::MessageBoxAnswerer boxes;
    Command(ID_TOOLBAR_SAVE);
    EXPECT_TRUE(boxes.Seen().empty());

    const fixture::Bytes file = fixture::ReadFile(path);
    const V2Tag v2 = ReadV2(file);
    const V1Tag v1 = ReadV1(file);
    EXPECT_EQ(v2.Text("TIT2"), "A title typed in full, 30 chars and more");
    EXPECT_EQ(v2.Text("TYER"), "2026");
    EXPECT_EQ(v2.Text("TPE1"), "Road artist");
    EXPECT_EQ(v2.Text("COMM"), "Road comment");
    EXPECT_EQ(v1.title, "A title typed in full, 30 char");
    EXPECT_EQ(v1.year, "2026");
    EXPECT_EQ(v1.artist, "Road artist");
    EXPECT_EQ(v1.genre, 17);
    EXPECT_EQ(BetweenTags(file), Audio());
}

TEST_F(TagAccess, AFieldEmptiedBeforeSaveIsEmptiedInBothTags)
{
    const std::string path = AddTaggedFile("song.mp3", FullTag("Old"));
    ClickRow(0);
    Type(IDC_TITLE, "");
    Type(IDC_COMMENT, "");

    Command(ID_FILE_SAVE);

    const fixture::Bytes file = fixture::ReadFile(path);
    EXPECT_EQ(ReadV2(file).Count("TIT2"), 0);
    EXPECT_EQ(ReadV2(file).Count("COMM"), 0);
    EXPECT_EQ(ReadV1(file).title, "");
    EXPECT_EQ(ReadV1(file).comment, "");
    EXPECT_NE(ReadV1(file).artist, "");
    ClickRow(0);
    EXPECT_EQ(FieldText(IDC_TITLE), "");
    EXPECT_EQ(FieldText(IDC_COMMENT), "");
}

// Saving the empty fields of a file without an ID3v2 tag would wipe its ID3v1 values, so they are shown.
TEST_F(TagAccess, AFileWithOnlyAnId3v1TagShowsItAndGetsBothTagsOnSave)
{
    const std::string path = AddTaggedFile("v1.mp3", {}, V1TagOf("V1 title", "V1 artist", "", "1980", "", 17));
    const fixture::Bytes before = fixture::ReadFile(path);
    SelectRow(0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"V1 title", "V1 artist", "", "1980", "Rock", ""}));
    Command(ID_FILE_SAVE);
    EXPECT_EQ(fixture::ReadFile(path), before);

    Type(IDC_TITLE, "Typed");
    Command(ID_FILE_SAVE);

    const fixture::Bytes file = fixture::ReadFile(path);
    const V2Tag v2 = ReadV2(file);
    EXPECT_EQ(v2.Text("TIT2"), "Typed");
    EXPECT_EQ(v2.Text("TPE1"), "V1 artist");
    EXPECT_EQ(v2.Text("TYER"), "1980");
    EXPECT_EQ(v2.Text("TCON"), "(17)");
    EXPECT_EQ(v2.Count("TALB"), 0);
    const V1Tag v1 = ReadV1(file);
    EXPECT_EQ(v1.title, "Typed");
    EXPECT_EQ(v1.artist, "V1 artist");
    EXPECT_EQ(v1.genre, 17);
    // The old ID3v1 tag was replaced, not kept before the new one.
    EXPECT_EQ(BetweenTags(file), Audio());
}

// ID3v1 texts are in the system's legacy code page (1252 under Wine): read from it, written in it,
// characters it lacks written as "?", and the bytes of a field not changed kept as they are.
TEST_F(TagAccess, TheId3v1TagIsInTheLegacyCodePageWhateverTheFieldsHold)
{
    EXPECT_EQ(LegacyCodePage(), 1252u);
    const std::string path =
        AddTaggedFile("v1.mp3", {}, V1TagOf("Bj\xF6rk", "Sigur R\xF3s", "", "1999", "Caf\xE9 \x80", 255));
    SelectRow(0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Bj\u00f6rk", "Sigur R\u00f3s", "", "1999", "None",
                                                 "Caf\u00e9 \u20ac"}));

    Type(IDC_TITLE, "\u00c9t\u00e9 \u0417\u0432\u0435\u0437\u0434\u0430 \U0001F31E");
    Command(ID_FILE_SAVE);

    const fixture::Bytes file = fixture::ReadFile(path);
    EXPECT_EQ(ReadV2(file).Text("TIT2"), "\u00c9t\u00e9 \u0417\u0432\u0435\u0437\u0434\u0430 \U0001F31E");
    EXPECT_EQ(ReadV2(file).Text("TPE1"), "Sigur R\u00f3s");
    const V1Tag v1 = ReadV1(file);
    EXPECT_EQ(v1.title, "\xC9t\xE9 ?????? ?");
    EXPECT_EQ(v1.artist, "Sigur R\xF3s");
    EXPECT_EQ(v1.comment, "Caf\xE9 \x80");
}

// A text too long for its 30 bytes ends before the first character that does not fit whole: in a
// double-byte code page no character is cut in half.
TEST(LegacyText, ACutFieldNeverSplitsACharacter)
{
    const std::string kanji = "\u6f22";  // two bytes in code page 932
    std::string fifteen, sixteen;
    for (int i = 0; i < 15; ++i)
        fifteen += kanji;
    sixteen = fifteen + kanji;
    const struct {
        UINT codePage;
        std::string text;
        size_t room;
        std::string legacy;
    } cases[] = {
        {932, sixteen, 30, Utf8ToLegacy(932, fifteen, 100)},
        {932, "a" + fifteen, 30, "a" + Utf8ToLegacy(932, fifteen.substr(0, 14 * 3), 100)},
        {932, "\U0001F600" + kanji, 30, "?" + Utf8ToLegacy(932, kanji, 100)},
        {1252, std::string(31, 'x'), 30, std::string(30, 'x')},
        {1252, "na\u00efve \u0107", 30, "na\xEFve ?"},
    };
    for (const auto& c : cases) {
        const std::string legacy = Utf8ToLegacy(c.codePage, c.text, c.room);
        EXPECT_EQ(legacy, c.legacy) << c.text;
        EXPECT_LE(legacy.size(), c.room);
        EXPECT_EQ(LegacyToUtf8(c.codePage, legacy).find("\uFFFD"), std::string::npos) << "no half character";
    }
    EXPECT_EQ(Utf8ToLegacy(932, sixteen, 30).size(), 30u);
    EXPECT_EQ(Utf8ToLegacy(932, "a" + fifteen, 30).size(), 29u);
}

// The comment a save writes into the ID3v1 tag is at most 28 bytes, then a zero and the track number
// (the old one, or none): a longer comment's bytes 29 and 30 would read as a track. A comment the user
// left alone keeps its bytes where they already say the whole comment.
TEST(SavePlan, TheId3v1CommentWrittenLeavesItsLastTwoBytesToTheTrack)
{
    const std::string longComment = "Recorded live at the Royal Albert Hall, London";
    const std::string thirty = "A comment of thirty characters";
    const auto withTrack = [](Bytes v1, unsigned char track) {
        v1[125] = 0;
        v1[126] = track;
        return v1;
    };
    const struct {
        const char* what;
        std::string v2Comment;
        Bytes v1;
        std::string v1Comment;  // the comment's bytes up to the first zero
        int track;
    } cases[] = {
        {"no ID3v1 tag", longComment, {}, longComment.substr(0, 28), 0},
        {"an ID3v1.1 tag", longComment, withTrack(V1TagOf("T", "", "", "", "Old", 255), 5), longComment.substr(0, 28), 5},
        {"30 bytes of the comment written before", longComment, V1TagOf("T", "", "", "", longComment, 255),
         longComment.substr(0, 28), 0},
        {"its 28 bytes", longComment, V1TagOf("T", "", "", "", longComment.substr(0, 28), 255), longComment.substr(0, 28), 0},
        {"the whole comment in 30 bytes", thirty, V1TagOf("T", "", "", "", thirty, 255), thirty, thirty[29]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes tag = V2TagOf({TextFrame("TIT2", "T"), CommentFrame("", c.v2Comment)});
        const Bytes tail = c.v1.empty() ? fixture::Mp3Frames(1) : c.v1;
        const TagLayout layout = ParseTagLayout(tag, tag.size() + 417 + c.v1.size(), Bytes(tail.end() - 128, tail.end()));
        TagEdit edit;
        edit.texts[0] = "New title";

        const SavePlan plan = PlanSave(layout, ReadShownTag(layout), edit);

        ASSERT_TRUE(plan.refusal.empty()) << plan.refusal;
        const std::string comment(plan.v1.begin() + 97, plan.v1.begin() + 127);
        EXPECT_EQ(std::string(comment.c_str()), c.v1Comment);
        EXPECT_EQ(plan.v1[126], c.track);
    }
}

// Comments with a description belong to other programs (normalisation data, notes); the field is the
// comment without one, and of several such the later.
TEST_F(TagAccess, TheCommentShownIsTheLastWithoutADescription)
{
    AddTaggedFile("comments.mp3", V2TagOf({CommentFrame("", "First"), CommentFrame("", "Second"),
                                            CommentFrame("iTunNORM", " 00000A2B 00000B3C")}));
    SelectRow(0);
    EXPECT_EQ(FieldText(IDC_COMMENT), "Second");
}

// The field is the last comment without a description; the others, in other languages, stay whether
// it is changed or emptied, and an emptied field stays empty when the file is loaded again.
TEST_F(TagAccess, CommentsInOtherLanguagesStayWhenTheShownOneIsEditedOrEmptied)
{
    const std::string path = AddTaggedFile("languages.mp3", V2TagOf({CommentFrame("", "Hallo", "deu"),
                                                                     CommentFrame("", "Hello", "eng")}));
    for (const char* text : {"Changed", ""}) {
        SCOPED_TRACE(text);
        SelectRow(0);
        Type(IDC_COMMENT, text);
        Command(ID_FILE_SAVE);

        const V2Tag v2 = ReadV2(fixture::ReadFile(path));
        ASSERT_EQ(v2.Count("COMM"), 2);
        EXPECT_EQ(v2.frames[0].language, "deu");
        EXPECT_EQ(v2.frames[0].text, "Hallo");
        EXPECT_EQ(v2.frames[1].language, "eng");
        EXPECT_EQ(v2.frames[1].text, text);
        dlg_.m_fileList.SetItemState(0, 0, LVIS_SELECTED);
        SelectRow(0);
        EXPECT_EQ(FieldText(IDC_COMMENT), text);
    }
}

TEST_F(TagAccess, ASecondFileReplacesEveryField)
{
    AddTaggedFile("full.mp3", FullTag("Full"));
    AddTaggedFile("title.mp3", V2TagOf({TextFrame("TIT2", "Only a title")}));
    SelectRow(0);
    ASSERT_EQ(Shown(), FullTagShown("Full"));

    SelectRow(1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Only a title", "", "", "", "None", ""}));
}

TEST_F(TagAccess, FilesWithoutATagToReadShowEmptyFields)
{
    AddTaggedFile("full.mp3", FullTag("Full"));
    const std::string empty = dir_.File("empty.mp3");
    fixture::WriteFile(empty, {});
    const std::string text = dir_.File("notes.mp3");
    fixture::WriteFile(text, {'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't', '\r', '\n'});
    const std::string folder = dir_.File("folder.mp3");
    std::filesystem::create_directory(folder);
    const std::string vanished = dir_.File("vanished.mp3");
    fixture::WriteMp3Frames(vanished, 2);
    for (const std::string& path : {empty, text, folder, vanished})
        AddRow(path);
    std::filesystem::remove(vanished);

    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(dlg_.m_fileList.GetItemText(row, 0).Str());
        SelectRow(0);
        ASSERT_EQ(Shown(), FullTagShown("Full"));
        SelectRow(row);
        EXPECT_EQ(Shown(), kNothingShown);
    }
}

// A tag goes only into an MP3: a file with a tag, one whose audio starts with an MPEG frame, or one
// named ".mp3". Anything else on the list is left byte for byte, and Save says why; the edit stays.
TEST_F(TagAccess, OnlyMp3FilesGetATag)
{
    const fixture::Bytes text = {'m', 'i', 'l', 'k', '\r', '\n', 'b', 'r', 'e', 'a', 'd', '\r', '\n'};
    // A picture of one transparent pixel: signature, header, data and end.
    const fixture::Bytes png = {
        0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
        0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0, 0x1F, 0x15, 0xC4, 0x89,
        0, 0, 0, 10, 'I', 'D', 'A', 'T', 0x78, 0x9C, 0x63, 0, 1, 0, 0, 5, 0, 1, 0x0D, 0x0A, 0x2D, 0xB4,
        0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    const auto then = [](fixture::Bytes head, const fixture::Bytes& rest) {
        head.insert(head.end(), rest.begin(), rest.end());
        return head;
    };
    const fixture::Bytes frames = Audio();
    fixture::Bytes reservedRate = frames;
    reservedRate[2] |= 0x0C;
    const struct {
        const char* name;
        fixture::Bytes bytes;  // none for a folder
        bool mp3;
    } items[] = {
        {"notes.txt", text, false},
        {"cover.png", png, false},
        {"Pictures", {}, false},
        {"folder.mp3", {}, false},
        {"frames at a reserved sample rate.dat", reservedRate, false},
        {"SILENCE BEFORE ITS FRAMES.MP3", then(fixture::Bytes(1000, 0), frames), true},
        {"frames.dat", frames, true},
        {"tagged.txt", then(V2TagOf({TextFrame("TPE1", "Artist")}), text), true},
        {"v1.bin", then(text, V1TagOf("", "Artist", "", "", "", 0)), true},
    };
    std::vector<std::wstring> paths;
    for (const auto& item : items) {
        paths.push_back(ToWide(dir_.File(item.name)));
        if (item.bytes.empty())
            std::filesystem::create_directory(paths.back());
        else
            fixture::WriteFile(paths.back(), item.bytes);
    }
    ui::DropFiles(list_, paths);
    ASSERT_EQ(dlg_.m_fileList.GetItemCount(), static_cast<int>(std::size(items)));

    for (int row = 0; row < static_cast<int>(std::size(items)); ++row) {
        const std::string path = dir_.File(items[row].name);
        SCOPED_TRACE(path);
        SelectRow(row);
        if (!items[row].mp3) {
            EXPECT_EQ(Shown(), kNothingShown);
        }
        Type(IDC_TITLE, "Typed");
        ui::MessageBoxAnswerer boxes;
        Command(ID_FILE_SAVE);

        if (items[row].bytes.empty()) {
            EXPECT_TRUE(std::filesystem::is_empty(path));
        } else {
            const fixture::Bytes file = fixture::ReadFile(path);
            EXPECT_EQ(file == items[row].bytes, !items[row].mp3);
            EXPECT_EQ(ReadV2(file).Text("TIT2"), items[row].mp3 ? "Typed" : "");
        }
        if (items[row].mp3) {
            EXPECT_TRUE(boxes.Seen().empty());
        } else {
            ASSERT_EQ(boxes.Seen().size(), 1u);
            EXPECT_EQ(boxes.Seen()[0].text, path + " is not an MP3 file; its tag was not saved.");
            EXPECT_EQ(FieldText(IDC_TITLE), "Typed");
            Command(ID_ACTION_UNDO);  // the edit that could not be saved is dropped by choice
        }
    }
}

} // namespace
