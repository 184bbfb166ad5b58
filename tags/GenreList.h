#pragma once
// The genre box's entries and how a genre number read from a tag maps onto them.

// The entries in index order: the ID3v1 genres 0 to 79, then "None".
const int kGenreEntryCount = 81;
extern const char* const kGenreEntries[kGenreEntryCount];
const int kGenreNone = kGenreEntryCount - 1;

// The genre number of a tag without a genre.
const int kNoGenre = 255;

// The entry that shows a genre number read from a tag. kNoGenre shows "None"; any other number n
// shows entry n, so numbers past "None" (and -1, a genre name outside the list) select nothing.
int GenreToIndex(int number);

// The genre number saved for an entry: "None" saves no genre.
int GenreNumberOfEntry(int entry);
