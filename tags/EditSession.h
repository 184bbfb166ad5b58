#pragma once
// What the tag fields are editing: the files, what each one's tag showed when it was loaded or last
// saved, and what the fields hold now. The fields, Save, Undo, the window's caption and the question
// before edits would be dropped all read this one record, so they never disagree about whether
// anything is unsaved.
#include "tags/TagEdit.h"
#include <string>
#include <vector>

// The genre's place after the five text fields, for what is asked of a field.
const int kGenreFieldIndex = kTextFieldCount;

struct EditedFile {
    std::string path;        // the full path, as the list shows it
    ShownTag loaded;         // what its tag showed when it was loaded or last saved
    std::string unreadable;  // why its tag could not be read; empty when it was
};

class TagEditSession {
public:
    // The fields show this file's tag, nothing changed.
    void Load(const std::string& path, const ShownTag& tag, const std::string& unreadable = {});
    // No file: the fields are empty and the genre is "None".
    void Close();

    bool HasFile() const { return !m_files.empty(); }
    const std::vector<EditedFile>& Files() const { return m_files; }
    bool Edits(const std::string& path) const;

    // What the fields hold now.
    const std::string& Text(int field) const { return m_texts[field]; }
    int GenreEntry() const { return m_genreEntry; }  // -1: no entry picked

    // Takes what the user left in a text field and gives back what the field is to show: a year
    // takes digits only, those of any script becoming the ASCII digits an ID3 year is made of, while
    // a stored year of another form stays as it is until it is edited.
    std::string Type(int field, const std::string& text);
    void PickGenre(int entry);

    // A field, or any field, differs from what the file showed; without a file nothing can be saved.
    bool IsChanged(int field) const;
    bool IsChanged() const;
    // The changed fields, as a save writes them into the file.
    TagEdit Edit() const;
    // The file was saved and now shows `result`: nothing is unsaved any more.
    void Saved(const std::string& path, const ShownTag& result);

    // Undo puts back every field as the file showed it; Esc in a field puts back that one.
    void RestoreAll();
    void Restore(int field);

    // "01 - Song.mp3": the name the user knows the file by, without its folder.
    std::string FileName() const;
    // "*01 - Song.mp3 - Corvella" while there are unsaved changes, "Corvella" without a file.
    std::string Caption(const std::string& program) const;
    std::string SaveQuestion() const;
    std::string SavedNotice() const;

private:
    // What the fields show of the file as it was loaded or last saved.
    const ShownTag& Loaded() const;
    static int EntryOf(const ShownTag& tag);

    std::vector<EditedFile> m_files;
    std::array<std::string, kTextFieldCount> m_texts;
    int m_genreEntry = -1;
};

// The ASCII digits of a text, digits of other scripts included, and nothing else.
std::string YearDigits(const std::string& text);
