/*
 * Holds one file's loaded tag beside the current field texts and genre entry, and judges every
 * change by comparing the two. Load or Close resets the file list and then RestoreAll copies the
 * loaded tag into the fields, so fields and file always start equal. Type and PickGenre change
 * only the fields. IsChanged, Edit and Caption compare them with Loaded. Saved replaces the loaded
 * tag after a save, so the same fields then read as unchanged.
 */
#include "tags/EditSession.h"
#include "tags/GenreList.h"
#include "winlib/String.h"

namespace {
const int kYearField = 3;
// An ID3 year is four digits.
const size_t kYearDigits = 4;
}

std::string YearDigits(const std::string& text)
{
    const std::wstring typed = ToWide(text);
    // One spare character lets the call finish. FoldStringW returns the characters written, or 0
    // on failure, which leaves the digits empty.
    std::wstring folded(typed.size() + 1, L'\0');
    const int length = ::FoldStringW(MAP_FOLDDIGITS, typed.c_str(), static_cast<int>(typed.size()), &folded[0],
                                     static_cast<int>(folded.size()));
    std::string digits;
    for (int i = 0; i < length; ++i)
        if (folded[i] >= L'0' && folded[i] <= L'9')
            digits += static_cast<char>(folded[i]);
    return digits;
}

void TagEditSession::Load(const std::string& path, const ShownTag& tag, const std::string& unreadable)
{
    // assign(1, ...) drops any earlier file, so only one file is ever held. RestoreAll must follow
    // because Loaded now reads this file.
    m_files.assign(1, EditedFile{path, tag, unreadable});
    RestoreAll();
}

void TagEditSession::Close()
{
    m_files.clear();
    // With no file, Loaded gives the empty tag, so the fields take its values.
    RestoreAll();
}

bool TagEditSession::Edits(const std::string& path) const
{
    for (const EditedFile& file : m_files)
        if (file.path == path)
            return true;
    return false;
}

const ShownTag& TagEditSession::Loaded() const
{
    // A static empty tag lets a reference be returned even when there is no file.
    static const ShownTag kNothing;
    return m_files.empty() ? kNothing : m_files.front().loaded;
}

// A genre number past the entries (or a name outside the list) shows no entry.
int TagEditSession::EntryOf(const ShownTag& tag)
{
    const int entry = GenreToIndex(tag.genre);
    // Genre 255 maps to entry 80 and is kept; genre 90 maps to 90, which is past 80, so it gives
    // -1.
    return entry >= 0 && entry < kGenreEntryCount ? entry : -1;
}

std::string TagEditSession::Type(int field, const std::string& text)
{
    m_texts[field] = text;
    // An untouched year keeps the stored form, such as "c.1999". A typed "２０２４年x" becomes "2024",
    // and "20245" is cut to "2024".
    if (field == kYearField && text != Loaded().texts[field])
        m_texts[field] = YearDigits(text).substr(0, kYearDigits);
    return m_texts[field];
}

void TagEditSession::PickGenre(int entry)
{
    m_genreEntry = entry;
}

// The genre box with nothing picked has not been changed: the user can only pick an entry.
bool TagEditSession::IsChanged(int field) const
{
    if (!HasFile())
        return false;
    if (field == kGenreFieldIndex)
        return m_genreEntry >= 0 && m_genreEntry != EntryOf(Loaded());
    return m_texts[field] != Loaded().texts[field];
}

bool TagEditSession::IsChanged() const
{
    // kGenreFieldIndex equals kTextFieldCount, so the loop covers each text field and then the
    // genre.
    for (int field = 0; field <= kGenreFieldIndex; ++field)
        if (IsChanged(field))
            return true;
    return false;
}

TagEdit TagEditSession::Edit() const
{
    TagEdit edit;
    // Fields that equal the loaded tag stay out of the edit, so a save writes only what changed.
    for (int field = 0; field < kTextFieldCount; ++field)
        if (IsChanged(field))
            edit.texts[field] = m_texts[field];
    if (IsChanged(kGenreFieldIndex))
        edit.genreEntry = m_genreEntry;
    return edit;
}

void TagEditSession::Saved(const std::string& path, const ShownTag& result)
{
    // A path not in the list changes nothing. The fields stay as they are, so they now compare
    // against `result`.
    for (EditedFile& file : m_files)
        if (file.path == path)
            file.loaded = result;
}

void TagEditSession::RestoreAll()
{
    for (int field = 0; field <= kGenreFieldIndex; ++field)
        Restore(field);
}

void TagEditSession::Restore(int field)
{
    if (field == kGenreFieldIndex)
        m_genreEntry = EntryOf(Loaded());
    else
        m_texts[field] = Loaded().texts[field];
}

std::string TagEditSession::FileName() const
{
    if (m_files.empty())
        return {};
    const std::string& path = m_files.front().path;
    // With no separator, npos + 1 wraps to 0 and the whole path is kept. For example, "C:\Music\01
    // - Song.mp3" gives "01 - Song.mp3".
    return path.substr(path.find_last_of("\\/") + 1);
}

std::string TagEditSession::Caption(const std::string& program) const
{
    if (!HasFile())
        return program;
    return (IsChanged() ? "*" : "") + FileName() + " - " + program;
}

std::string TagEditSession::SaveQuestion() const
{
    return "Save the changes to " + FileName() + "?";
}

std::string TagEditSession::SavedNotice() const
{
    return "Saved " + FileName() + ".";
}
