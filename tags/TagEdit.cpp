#include "tags/TagEdit.h"
#include "tags/GenreList.h"
#include "tags/TagText.h"
#include <algorithm>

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

// ID3v1 texts are ISO-8859-1, padded with zeros or blanks.
std::string V1Text(const Bytes& v1, size_t offset, size_t length)
{
    auto begin = v1.begin() + offset;
    auto end = std::find(begin, begin + length, 0);
    while (end != begin && end[-1] == ' ')
        --end;
    return ToAnsi(std::wstring(begin, end));
}

bool IsV11(const Bytes& v1)
{
    return v1[125] == 0 && v1[126] != 0;
}

ShownTag ReadV1(const Bytes& v1)
{
    ShownTag shown;
    shown.texts = {V1Text(v1, 3, 30), V1Text(v1, 33, 30), V1Text(v1, 63, 30), V1Text(v1, 93, 4),
                   V1Text(v1, 97, IsV11(v1) ? 28 : 30)};
    shown.genre = v1[127];
    return shown;
}

void PutV1Text(Bytes& v1, size_t offset, size_t length, const std::string& ansi)
{
    std::wstring wide = FromAnsi(ansi);
    std::string latin1(wide.size() * 2 + 1, '\0');
    int written = wide.empty() ? 0
                               : ::WideCharToMultiByte(28591, 0, wide.data(), static_cast<int>(wide.size()), &latin1[0],
                                                       static_cast<int>(latin1.size()), nullptr, nullptr);
    std::copy_n(latin1.begin(), std::min<size_t>(written, length), v1.begin() + offset);
}

// The fields cut to the ID3v1 widths; a track number of an ID3v1.1 tag stays.
Bytes RenderV1(const ShownTag& result, const TagLayout& layout)
{
    Bytes v1(kV1Size, 0);
    std::copy_n("TAG", 3, v1.begin());
    const int track = layout.hasV1 && IsV11(layout.v1) ? layout.v1[126] : 0;
    PutV1Text(v1, 3, 30, result.texts[0]);
    PutV1Text(v1, 33, 30, result.texts[1]);
    PutV1Text(v1, 63, 30, result.texts[2]);
    PutV1Text(v1, 93, 4, result.texts[kYearField]);
    PutV1Text(v1, 97, track ? 28 : 30, result.texts[kCommentField]);
    v1[126] = static_cast<unsigned char>(track);
    const int oldGenre = layout.hasV1 ? layout.v1[127] : kNoGenre;
    v1[127] = static_cast<unsigned char>(result.genre >= 0 ? result.genre : oldGenre);
    return v1;
}

// The comment replaced keeps its language; a new one is English.
Bytes NewFieldFrame(int version, int field, const std::string& text, const RawFrame* replaced)
{
    const std::string id = kFieldFrames[field][version - 2];
    if (field != kCommentField)
        return StoredFrame(version, id, TextFrameBody(text));
    CommentText old;
    bool keepLanguage = replaced && ParseComment(replaced->content, old);
    return StoredFrame(version, id, CommentBody(keepLanguage ? old.language : "eng", text));
}

struct FrameList {
    std::vector<Bytes> stored;
    std::vector<const RawFrame*> original;  // null for a frame the save makes
};

// The field's frames give way to one new frame at the place of the last of them; an empty text
// leaves none.
void ReplaceField(FrameList& frames, int version, int field, const std::string& text)
{
    size_t place = frames.stored.size();
    const RawFrame* replaced = nullptr;
    for (size_t i = frames.stored.size(); i-- > 0;) {
        const RawFrame* frame = frames.original[i];
        if (!frame || !BelongsToField(version, *frame, field))
            continue;
        if (!replaced) {
            replaced = frame;
            place = i;
        } else {
            --place;
        }
        frames.stored.erase(frames.stored.begin() + i);
        frames.original.erase(frames.original.begin() + i);
    }
    if (text.empty())
        return;
    frames.stored.insert(frames.stored.begin() + place, NewFieldFrame(version, field, text, replaced));
    frames.original.insert(frames.original.begin() + place, nullptr);
}

// A file without an ID3v2 tag gets one with every field that is not empty.
TagEdit WidenedForNewTag(const TagLayout& layout, const ShownTag& result, TagEdit edit)
{
    if (layout.version)
        return edit;
    for (int field = 0; field < kTextFieldCount; ++field)
        if (!result.texts[field].empty())
            edit.texts[field] = result.texts[field];
    if (!edit.genreEntry && result.genre >= 0 && result.genre < kGenreNone)
        edit.genreEntry = result.genre;
    return edit;
}

bool FieldEdited(const TagEdit& edit, int field)
{
    return field == kGenreField ? edit.genreEntry.has_value() : edit.texts[field].has_value();
}

bool IsEditedFieldFrame(int version, const RawFrame& frame, const TagEdit& edit)
{
    for (int field = 0; field <= kGenreField; ++field)
        if (FieldEdited(edit, field) && BelongsToField(version, frame, field))
            return true;
    return false;
}

std::vector<Bytes> UntouchedFrames(const TagLayout& layout, const TagEdit& edit)
{
    std::vector<Bytes> kept;
    for (const RawFrame& frame : layout.frames)
        if (!IsEditedFieldFrame(layout.version, frame, edit))
            kept.push_back(frame.stored);
    return kept;
}

bool HasUnreadableFieldFrame(const TagLayout& layout)
{
    for (const RawFrame& frame : layout.frames)
        for (int field = 0; field <= kGenreField; ++field)
            if (!frame.readable && BelongsToField(layout.version, frame, field))
                return true;
    return false;
}

// Read back by our own reader, the new tag must show the fields the save means to write and hold
// every other frame exactly as the file does.
bool NewTagReadsBack(const SavePlan& plan, const TagLayout& original, const TagEdit& edit, int version)
{
    TagLayout written = ParseTagLayout(plan.head, plan.head.size(), {});
    if (!written.unkeepable.empty() || written.version != version || ReadShownTag(written) != plan.result)
        return false;
    TagLayout originalAsVersion = original;
    originalAsVersion.version = version;
    return UntouchedFrames(written, edit) == UntouchedFrames(originalAsVersion, edit);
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
                shown.texts[field] = ToAnsi(FieldText(frame, field));
        if (frame.readable && BelongsToField(layout.version, frame, kGenreField))
            shown.genre = GenreNumberOfText(TextFrameText(frame.content));
    }
    if (layout.version == 4)  // a recording time: the year is its start
        shown.texts[kYearField] = shown.texts[kYearField].substr(0, 4);
    return shown;
}

// Read by our own reader: id3lib's text access converts frames in memory and loses every
// character above 0x7F of a UTF-16 text, and it reads no frame of an ID3v2.4 tag.
ShownTag ReadShownTagOfFile(const char* path)
{
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ShownTag{};
    TagLayout layout;
    bool read = ReadTagLayout(file, layout);
    ::CloseHandle(file);
    return read ? ReadShownTag(layout) : ShownTag{};
}

SavePlan PlanSave(const TagLayout& layout, const ShownTag& shown, const TagEdit& userEdit)
{
    SavePlan plan;
    plan.refusal = RefusalOf(layout);
    if (!plan.refusal.empty())
        return plan;
    plan.result = shown;
    for (int field = 0; field < kTextFieldCount; ++field)
        if (userEdit.texts[field])
            plan.result.texts[field] = *userEdit.texts[field];
    if (userEdit.genreEntry)
        plan.result.genre = GenreNumberOfEntry(*userEdit.genreEntry);
    const TagEdit edit = WidenedForNewTag(layout, plan.result, userEdit);
    const int version = layout.version ? layout.version : 3;

    FrameList frames;
    for (const RawFrame& frame : layout.frames) {
        frames.stored.push_back(frame.stored);
        frames.original.push_back(&frame);
    }
    for (int field = 0; field < kTextFieldCount; ++field)
        if (edit.texts[field])
            ReplaceField(frames, version, field, *edit.texts[field]);
    if (edit.genreEntry) {
        bool none = *edit.genreEntry == kGenreNone;
        ReplaceField(frames, version, kGenreField, none ? "" : "(" + std::to_string(*edit.genreEntry) + ")");
    }

    size_t needed = kV2HeaderSize;
    for (const Bytes& frame : frames.stored)
        needed += frame.size();
    const bool fits = layout.version && needed <= layout.tagSize;
    plan.head = AssembleTag(version, frames.stored, fits ? static_cast<size_t>(layout.tagSize) : needed + kPadding);
    plan.audioBegin = layout.tagSize;
    plan.audioEnd = layout.AudioEnd();
    plan.v1 = RenderV1(plan.result, layout);
    if (!layout.version)
        plan.result = ReadShownTag(ParseTagLayout(plan.head, plan.head.size(), {}));
    if (!NewTagReadsBack(plan, layout, edit, version))
        plan.refusal = "writing it would have changed parts of the tag that were not edited";
    return plan;
}
