/*
 * Maps tag genre numbers to genre box entries and fills the box. Entries 0 to 79 share their genre
 * number, so both mappings pass those numbers through unchanged. Only kNoGenre (255) and entry
 * kGenreNone (80) swap. FillGenreCombo adds the names in array order, so the nth string added is
 * entry n.
 */
#include "tags/GenreList.h"
#include "app/MainDlg.h"

// Fixed texts: the ID3v1 names without spaces and punctuation, "&" written as "n".
const char* const kGenreEntries[kGenreEntryCount] = {
    "Blues", "ClassicRock", "Country", "Dance", "Disco", "Funk", "Grunge", "HipHop", "Jazz", "Metal",
    "NewAge", "Oldies", "Other", "Pop", "RnB", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "DeathMetal", "Pranks", "Soundtrack", "EuroTechno", "Ambient", "TripHop", "Vocal", "JazzFunk",
    "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "SoundClip", "Gospel", "Noise",
    "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "InstrumentalPop", "InstrumentalRock", "Ethnic", "Gothic",
    "Darkwave", "TechnoIndustrial", "Electronic", "PopFolk", "Eurodance", "Dream", "SouthernRock", "Comedy", "Cult", "Gangsta",
    "Top40", "ChristianRap", "PopFunk", "Jungle", "NativeAmerican", "Cabaret", "NewWave", "Psychadelic", "Rave", "Showtunes",
    "Trailer", "LoFi", "Tribal", "AcidPunk", "AcidJazz", "Polka", "Retro", "Musical", "RocknRoll", "HardRock",
    "None",
};

int GenreToIndex(int number)
{
    // Any other number, even one out of range, is returned as it is. EntryOf range-checks it
    // afterwards.
    return number == kNoGenre ? kGenreNone : number;
}

int GenreNumberOfEntry(int entry)
{
    // For example, entry 80 gives 255 and entry 17 gives 17.
    return entry == kGenreNone ? kNoGenre : entry;
}

void CMainDlg::FillGenreCombo()
{
    for (const char* entry : kGenreEntries)
        m_genreCombo.AddString(entry);
}
