#include "tags/TagEdit.h"
#include "tags/GenreList.h"
#include "tags/Mp3File.h"
#include "tags/TagText.h"
#include "winlib/FilePath.h"
#include "winlib/String.h"
#include <algorithm>
#include <cctype>

namespace {

const int kGenreField = kTextFieldCount;
const int kYearField = 3, kCommentField = 4;
// Room for later edits in place when a tag has to grow.
const size_t kPadding = 2048;

// The frame of each field in ID3v2.2, v2.3 and v2.4; the genre last.
const char* const kFieldFrames[kTextFieldCount + 1][3] = {
    {"TT2", "TIT2", "TIT2"}, {"TP1", "TPE1", "TPE1"}, {"TAL", "TALB", "TALB"},
    {"TYE", "TYER", "TDRC"}, {"COM", "COMM", "COMM"}, {"TCO", "TCON", "TCON"},
};

// Only the comment without a description is the Comments field; the others (normalisation data,
// notes of other programs) are never shown or touched.
bool BelongsToField(int version, const RawFrame& frame, int field)
{
    if (frame.id != kFieldFrames[field][version - 2])
        return false;
    CommentText comment;
    return field != kCommentField || !frame.readable || (ParseComment(frame.content, comment) && comment.description.empty());
}

std::wstring FieldText(const RawFrame& frame, int field)
{
    if (field != kCommentField)
        return TextFrameText(frame.content);
    CommentText comment;
    ParseComment(frame.content, comment);
    return comment.text;
}

// Windows taggers write ID3v1 texts in the system's legacy code page (which Latin-1 readers show
// as control characters where it differs).
std::string V1Text(const Bytes& v1, size_t offset, size_t length)
{
    auto begin = v1.begin() + offset;
    auto end = std::find(begin, begin + length, 0);
    while (end != begin && end[-1] == ' ')
        --end;
    return LegacyToUtf8(LegacyCodePage(), std::string(begin, end));
}

// A recording time of ID3v2.4: four digits, then nothing or "-" and the rest of the date.
bool IsTimestamp(const std::wstring& value)
{
    return value.size() >= 4 && std::all_of(value.begin(), value.begin() + 4, [](wchar_t c) { return c >= L'0' && c <= L'9'; }) &&
           (value.size() == 4 || value[4] == L'-');
}

// An ID3v2.4 year frame shows the year of its first value when that is a recording time, else the
// first value whole.
std::wstring ShownYear(const std::vector<std::wstring>& values)
{
    if (values.empty())
        return {};
    return IsTimestamp(values[0]) ? values[0].substr(0, 4) : values[0];
}

std::string ShownText(const TagLayout& layout, const RawFrame& frame, int field)
{
    if (field == kYearField && layout.version == 4)
        return FromWide(ShownYear(TextFrameValues(frame.content))).Str();
    return FromWide(FieldText(frame, field)).Str();
}

const size_t kV1TrackAt = 126;

bool IsV11(const Bytes& v1)
{
    return v1[kV1TrackAt - 1] == 0 && v1[kV1TrackAt] != 0;
}

// Where each text field lies in an ID3v1 tag; the comment is two bytes shorter in an ID3v1.1 tag,
// which keeps a track number after it.
struct V1Place {
    size_t offset, length;
};
V1Place V1PlaceOf(int field, bool hasTrack)
{
    const V1Place places[kTextFieldCount] = {{3, 30}, {33, 30}, {63, 30}, {93, 4}, {97, hasTrack ? 28u : 30u}};
    return places[field];
}

ShownTag ReadV1(const Bytes& v1)
{
    ShownTag shown;
    for (int field = 0; field < kTextFieldCount; ++field) {
        const V1Place place = V1PlaceOf(field, IsV11(v1));
        shown.texts[field] = V1Text(v1, place.offset, place.length);
    }
    shown.genre = v1[127];
    return shown;
}

// The field's bytes already say the shown text: the same text in the legacy code page, or as much of
// it as a save writes into `room` bytes.
bool HoldsText(const Bytes& v1, V1Place place, size_t room, const std::string& text)
{
    const UINT codePage = LegacyCodePage();
    const std::string held = V1Text(v1, place.offset, place.length);
    return held == text || held == LegacyToUtf8(codePage, Utf8ToLegacy(codePage, text, room));
}

void PutV1Text(Bytes& v1, V1Place place, const std::string& text)
{
    const std::string legacy = Utf8ToLegacy(LegacyCodePage(), text, place.length);
    std::fill_n(v1.begin() + place.offset, place.length, 0);
    std::copy(legacy.begin(), legacy.end(), v1.begin() + place.offset);
}

// The ID3v1 tag says what the fields show, as the ID3v2 tag does. A field whose bytes already say it
// keeps them (legacy characters, the bytes of an ID3v1-only file), and so does the track number. A
// comment the save writes is the ID3v1.1 one of 28 bytes at most, then a zero and the track number
// (the old one, or none): its last two bytes never hold text that readers would take for a track.
Bytes RenderV1(const TagLayout& layout, const ShownTag& result)
{
    Bytes v1 = layout.hasV1 ? layout.v1 : Bytes(kV1Size, 0);
    std::copy_n("TAG", 3, v1.begin());
    const bool hasTrack = layout.hasV1 && IsV11(layout.v1);
    for (int field = 0; field < kTextFieldCount; ++field) {
        const V1Place written = V1PlaceOf(field, true);
        if (layout.hasV1 && HoldsText(v1, V1PlaceOf(field, hasTrack), written.length, result.texts[field]))
            continue;
        PutV1Text(v1, written, result.texts[field]);
        if (field == kCommentField && !hasTrack)
            v1[kV1TrackAt - 1] = v1[kV1TrackAt] = 0;
    }
    // A genre name outside the list has no number: an existing byte stays.
    if (result.genre >= 0 || !layout.hasV1)
        v1[127] = static_cast<unsigned char>(result.genre >= 0 ? result.genre : kNoGenre);
    return v1;
}

bool IsLanguageCode(const std::string& language)
{
    return language.size() == 3 &&
           std::all_of(language.begin(), language.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// ID3v2.4 keeps a whole recording time in the year's frame: a year typed over the year of a
// recording time replaces its four digits, so the rest of the date stays; anything else typed replaces
// the first value as typed. Further values always stay.
std::vector<std::wstring> YearValues(const std::wstring& year, const RawFrame* replaced)
{
    std::vector<std::wstring> values = replaced ? TextFrameValues(replaced->content) : std::vector<std::wstring>();
    if (values.empty())
        return {year};
    if (IsTimestamp(values[0]) && year.size() == 4)
        values[0].replace(0, 4, year);
    else
        values[0] = year;
    return values;
}

// A replaced comment keeps its language when it is a language code; a new one is English. The format
// allows one comment per language and description: where that language is taken by a comment that
// stays, "XXX" (unknown language) or the replaced comment's own language bytes keep the new one apart.
std::string CommentLanguage(const RawFrame* replaced, const std::vector<std::string>& taken)
{
    CommentText old;
    const bool parsed = replaced && ParseComment(replaced->content, old);
    const std::string preferred = parsed && IsLanguageCode(old.language) ? old.language : "eng";
    for (const std::string& language : {preferred, std::string("XXX"), parsed ? old.language : preferred})
        if (std::find(taken.begin(), taken.end(), language) == taken.end())
            return language;
    return preferred;
}

Bytes NewFieldFrame(const TagLayout& shape, int field, const std::string& text, const RawFrame* replaced,
                    const std::vector<std::string>& takenLanguages)
{
    const std::string id = kFieldFrames[field][shape.version - 2];
    if (field == kCommentField)
        return StoredFrame(shape, id,
                           CommentBody(shape.version, CommentLanguage(replaced, takenLanguages), ToWide(text)));
    if (field == kYearField && shape.version == 4)
        return StoredFrame(shape, id, TextFrameBody(shape.version, YearValues(ToWide(text), replaced)));
    return StoredFrame(shape, id, TextFrameBody(shape.version, {ToWide(text)}));
}

struct FrameList {
    std::vector<Bytes> stored;
    std::vector<const RawFrame*> original;  // null for a frame the save makes
};

bool HasFurtherYearValues(const TagLayout& shape, int field, const RawFrame* replaced)
{
    return field == kYearField && shape.version == 4 && replaced && TextFrameValues(replaced->content).size() > 1;
}

// The field's frames give way to one new frame at the place of the last of them; an empty text
// leaves none. Of several comments (in other languages, say) only the one shown is replaced; when
// it is emptied while others remain, an empty one keeps the field as the user left it. One pass over
// the frames, however many the tag holds.
void ReplaceField(FrameList& frames, const TagLayout& shape, int field, const std::string& text)
{
    size_t replacedAt = frames.stored.size();
    for (size_t i = frames.stored.size(); i-- > 0;)
        if (frames.original[i] && BelongsToField(shape.version, *frames.original[i], field)) {
            replacedAt = i;
            break;
        }
    const RawFrame* replaced = replacedAt < frames.stored.size() ? frames.original[replacedAt] : nullptr;
    FrameList kept;
    kept.stored.reserve(frames.stored.size() + 1);
    kept.original.reserve(frames.stored.size() + 1);
    std::vector<std::string> takenLanguages;  // of the comments that stay
    const auto placeNewFrame = [&] {
        if (text.empty() && takenLanguages.empty() && !HasFurtherYearValues(shape, field, replaced))
            return;
        kept.stored.push_back(NewFieldFrame(shape, field, text, replaced, takenLanguages));
        kept.original.push_back(nullptr);
    };
    for (size_t i = 0; i < frames.stored.size(); ++i) {
        const RawFrame* frame = frames.original[i];
        if (i == replacedAt) {
            placeNewFrame();
            continue;
        }
        if (frame && BelongsToField(shape.version, *frame, field)) {
            if (field != kCommentField)
                continue;  // gives way to the new frame
            CommentText comment;
            takenLanguages.push_back(frame->readable && ParseComment(frame->content, comment) ? comment.language : "");
        }
        kept.stored.push_back(std::move(frames.stored[i]));
        kept.original.push_back(frame);
    }
    if (!replaced)
        placeNewFrame();
    frames = std::move(kept);
}

// ID3v2.4 refers to a genre of the list by its number alone; older versions put it in brackets.
std::string GenreFrameText(int version, int number)
{
    if (number == kNoGenre)
        return {};
    return version == 4 ? std::to_string(number) : "(" + std::to_string(number) + ")";
}

// The new text of each field the save writes, the genre's last: what the user changed, and for a
// file without an ID3v2 tag every field it shows, so that the new tag shows what the file did.
std::array<std::optional<std::string>, kTextFieldCount + 1> ChangedFrameTexts(const TagLayout& layout,
                                                                              const ShownTag& result,
                                                                              const TagEdit& edit, int version)
{
    std::array<std::optional<std::string>, kTextFieldCount + 1> changes;
    for (int field = 0; field < kTextFieldCount; ++field)
        if (edit.texts[field] || (!layout.version && !result.texts[field].empty()))
            changes[field] = result.texts[field];
    if (edit.genreEntry || (!layout.version && result.genre != kNoGenre))
        changes[kGenreField] = GenreFrameText(version, result.genre);
    return changes;
}

// The most characters of the texts a save writes, counted in UTF-16 units (never fewer).
size_t LongestText(const std::array<std::optional<std::string>, kTextFieldCount + 1>& texts)
{
    size_t longest = 0;
    for (const auto& text : texts)
        longest = std::max(longest, text ? ToWide(*text).size() : 0);
    return longest;
}

bool HasUnreadableFieldFrame(const TagLayout& layout)
{
    for (const RawFrame& frame : layout.frames)
        for (int field = 0; field <= kGenreField; ++field)
            if (!frame.readable && BelongsToField(layout.version, frame, field))
                return true;
    return false;
}

std::vector<std::wstring> YearFrameValues(const TagLayout& layout)
{
    std::vector<std::wstring> values;
    for (const RawFrame& frame : layout.frames)
        if (frame.readable && BelongsToField(layout.version, frame, kYearField))
            values = TextFrameValues(frame.content);
    return values;
}

// An ID3v2.4 year is the start of a whole date, of which a field shows only a part: the new tag must
// hold the typed year in place of the shown part, and the rest of the date and every further value as
// the file had them.
bool KeepsTheRestOfTheDate(const TagLayout& layout, const TagLayout& written, const TagEdit& edit)
{
    if (layout.version != 4 || !edit.texts[kYearField])
        return true;
    const std::wstring typed = ToWide(*edit.texts[kYearField]);
    std::vector<std::wstring> expected = YearFrameValues(layout);
    const std::wstring shownPart = ShownYear(expected);
    if (expected.empty())
        expected.push_back(L"");
    expected[0] = typed + (shownPart.size() == 4 && typed.size() == 4 ? expected[0].substr(4) : std::wstring());
    if (expected.size() == 1 && expected[0].empty())
        expected.clear();
    return YearFrameValues(written) == expected;
}

// Read back by our own reader, the new tag must show the fields the save means to write and hold
// exactly the frames planned: every frame kept is the file's own, byte for byte.
bool NewTagReadsBack(const SavePlan& plan, const TagLayout& layout, const TagEdit& edit, const TagLayout& shape,
                     const std::vector<Bytes>& frames)
{
    TagLayout written = ParseTagLayout(plan.head, plan.head.size(), {});
    if (!written.unkeepable.empty() || written.version != shape.version ||
        written.extendedHeader.size() != shape.extendedHeader.size() || ReadShownTag(written) != plan.result ||
        written.frames.size() != frames.size() || !KeepsTheRestOfTheDate(layout, written, edit))
        return false;
    for (size_t i = 0; i < frames.size(); ++i)
        if (written.frames[i].stored != frames[i])
            return false;
    return true;
}

// The shape of the tag the save writes: the file's own, or a new ID3v2.3 tag.
TagLayout NewTagShape(const TagLayout& layout)
{
    TagLayout shape;
    shape.version = layout.version ? layout.version : 3;
    shape.flags = layout.flags;
    shape.extendedHeader = layout.extendedHeader;
    return shape;
}

std::string RefusalOf(const TagLayout& layout)
{
    if (!layout.unkeepable.empty())
        return layout.unkeepable;
    if (HasUnreadableFieldFrame(layout))
        return "a field of its tag is stored compressed or encrypted";
    return {};
}

} // namespace

bool TagEdit::Any() const
{
    return genreEntry || std::any_of(texts.begin(), texts.end(), [](const auto& text) { return text.has_value(); });
}

ShownTag ReadShownTag(const TagLayout& layout)
{
    if (!layout.version)
        return layout.hasV1 ? ReadV1(layout.v1) : ShownTag{};
    ShownTag shown;
    for (const RawFrame& frame : layout.frames) {
        for (int field = 0; field < kTextFieldCount; ++field)
            if (frame.readable && BelongsToField(layout.version, frame, field))
                shown.texts[field] = ShownText(layout, frame, field);
        if (frame.readable && BelongsToField(layout.version, frame, kGenreField))
            shown.genre = GenreNumberOfText(FirstTextOfFrame(frame.content));
    }
    return shown;
}

std::string FailureReason(DWORD error)
{
    if (error == ERROR_ACCESS_DENIED)
        return "access is denied";
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return "the file is used by another program";
    std::wstring words = ToWide(SystemErrorText(error));
    if (!words.empty())
        ::CharLowerBuffW(&words[0], 1);
    return FromWide(words).Str();
}

// Read by our own reader: id3lib's text access converts frames in memory and loses every
// character above 0x7F of a UTF-16 text, and it reads no frame of an ID3v2.4 tag.
ShownTag ReadShownTagOfFile(const char* path, std::string* unreadable)
{
    if (IsFolder(path))
        return ShownTag{};
    HANDLE file = ::CreateFileW(FileSystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    TagLayout layout;
    const bool read = file != INVALID_HANDLE_VALUE && ReadTagLayout(file, layout);
    const DWORD error = ::GetLastError();
    if (!read && unreadable)
        *unreadable = FailureReason(error ? error : ERROR_HANDLE_EOF);  // no error: the file was cut short
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
    return read ? ReadShownTag(layout) : ShownTag{};
}

SavePlan PlanSave(const TagLayout& layout, const ShownTag& shown, const TagEdit& edit)
{
    SavePlan plan;
    plan.refusal = RefusalOf(layout);
    if (!plan.refusal.empty())
        return plan;
    plan.result = shown;
    for (int field = 0; field < kTextFieldCount; ++field)
        if (edit.texts[field])
            plan.result.texts[field] = *edit.texts[field];
    if (edit.genreEntry)
        plan.result.genre = GenreNumberOfEntry(*edit.genreEntry);
    TagLayout shape = NewTagShape(layout);

    FrameList frames;
    for (const RawFrame& frame : layout.frames) {
        frames.stored.push_back(frame.stored);
        frames.original.push_back(&frame);
    }
    const auto changes = ChangedFrameTexts(layout, plan.result, edit, shape.version);
    for (int field = 0; field <= kGenreField; ++field)
        if (changes[field])
            ReplaceField(frames, shape, field, *changes[field]);

    // The tag keeps to the restrictions it is written with, loosened where the edit breaks them. A tag
    // with a footer may have no padding, so it fits its room only exactly; kept in its room, the tag
    // keeps to its size restriction too (dropping one shortens the extended header).
    LoosenTextRestriction(shape, LongestText(changes));
    const auto fitsRoom = [&] {
        const size_t needed = TagSizeFor(shape, frames.stored);
        return layout.version && (HasFooter(shape) ? needed == layout.tagSize : needed <= layout.tagSize);
    };
    if (fitsRoom())
        LoosenSizeRestriction(shape, frames.stored.size(), static_cast<size_t>(layout.tagSize));
    const size_t size = fitsRoom() ? static_cast<size_t>(layout.tagSize) : GrownTagSize(shape, frames.stored, kPadding);
    plan.head = AssembleTag(shape, frames.stored, size);
    plan.audioBegin = layout.tagSize;
    plan.audioEnd = layout.AudioEnd();
    plan.v1 = RenderV1(layout, plan.result);
    if (!NewTagReadsBack(plan, layout, edit, shape, frames.stored))
        plan.refusal = "writing it would have changed parts of the tag that were not edited";
    return plan;
}
