#include "tags/TagText.h"
#include "tags/GenreList.h"
#include "winlib/String.h"
#include <algorithm>
#include <cwctype>

namespace {

enum Encoding : unsigned char { kLatin1 = 0, kUtf16 = 1, kUtf16BigEndian = 2, kUtf8 = 3 };

bool IsWide(unsigned char encoding)
{
    return encoding == kUtf16 || encoding == kUtf16BigEndian;
}

// Where a text starting at `begin` ends: at its terminator or at `end`.
const unsigned char* TextEnd(unsigned char encoding, const unsigned char* begin, const unsigned char* end)
{
    if (!IsWide(encoding))
        return std::find(begin, end, 0);
    for (; end - begin >= 2; begin += 2)
        if (begin[0] == 0 && begin[1] == 0)
            return begin;
    return end;
}

const unsigned char* AfterTerminator(unsigned char encoding, const unsigned char* textEnd, const unsigned char* end)
{
    return std::min(textEnd + (IsWide(encoding) ? 2 : 1), end);
}

// Only the encoding with a byte order mark has one; in UTF-16BE the same bytes are a character.
std::wstring Utf16(const unsigned char* begin, const unsigned char* end, bool withByteOrderMark)
{
    bool bigEndian = !withByteOrderMark;
    if (withByteOrderMark && end - begin >= 2 &&
        ((begin[0] == 0xFF && begin[1] == 0xFE) || (begin[0] == 0xFE && begin[1] == 0xFF))) {
        bigEndian = begin[0] == 0xFE;
        begin += 2;
    }
    std::wstring text;
    for (; end - begin >= 2; begin += 2)
        text += static_cast<wchar_t>(bigEndian ? begin[0] << 8 | begin[1] : begin[1] << 8 | begin[0]);
    return text;
}

std::wstring Converted(UINT codePage, const unsigned char* begin, const unsigned char* end)
{
    if (begin == end)
        return {};
    int length = ::MultiByteToWideChar(codePage, 0, reinterpret_cast<const char*>(begin), static_cast<int>(end - begin),
                                       nullptr, 0);
    std::wstring text(length, L'\0');
    ::MultiByteToWideChar(codePage, 0, reinterpret_cast<const char*>(begin), static_cast<int>(end - begin), &text[0],
                          length);
    return text;
}

std::wstring Decode(unsigned char encoding, const unsigned char* begin, const unsigned char* end)
{
    switch (encoding) {
    case kUtf16:
        return Utf16(begin, end, true);  // a missing byte order mark is taken as little-endian
    case kUtf16BigEndian:
        return Utf16(begin, end, false);
    case kUtf8:
        return ToWide(std::string(begin, end));
    default:
        return std::wstring(begin, end);  // ISO-8859-1 is the first 256 code points
    }
}

std::wstring DecodeUntilTerminator(unsigned char encoding, const unsigned char*& begin, const unsigned char* end)
{
    const unsigned char* textEnd = TextEnd(encoding, begin, end);
    std::wstring text = Decode(encoding, begin, textEnd);
    begin = AfterTerminator(encoding, textEnd, end);
    return text;
}

// Hands over every text up to the end, each ended by a terminator; empty ones that a closing
// terminator or padding leave at the end are no values. Nothing is kept per value, whatever a file
// holds.
template <typename Take>
void ForEachValue(unsigned char encoding, const unsigned char* begin, const unsigned char* end, Take take)
{
    size_t emptiesPending = 0;
    while (begin < end) {
        std::wstring value = DecodeUntilTerminator(encoding, begin, end);
        if (value.empty()) {
            ++emptiesPending;
            continue;
        }
        for (; emptiesPending; --emptiesPending)
            take(std::wstring());
        take(std::move(value));
    }
}

// Several values of one frame (ID3v2.4 separates them by a terminator) shown the ID3v2.3 way.
std::wstring JoinedValues(unsigned char encoding, const unsigned char* begin, const unsigned char* end)
{
    std::wstring text;
    bool first = true;
    ForEachValue(encoding, begin, end, [&](std::wstring&& value) {
        if (!first)
            text += L'/';
        text += value;
        first = false;
    });
    return text;
}

bool IsAscii(const std::wstring& text)
{
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; });
}

// Plain ASCII stays ISO-8859-1; anything else is UTF-8 in ID3v2.4, which every reader of that
// version takes, and UTF-16 with a byte order mark before it.
unsigned char EncodingFor(int version, const std::vector<std::wstring>& texts)
{
    if (std::all_of(texts.begin(), texts.end(), [](const std::wstring& text) { return IsAscii(text); }))
        return kLatin1;
    return version == 4 ? kUtf8 : kUtf16;
}

void AppendEncoded(Bytes& body, unsigned char encoding, const std::wstring& text)
{
    if (encoding == kUtf16) {
        body.insert(body.end(), {0xFF, 0xFE});
        for (wchar_t c : text)
            body.insert(body.end(), {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8)});
    } else if (encoding == kUtf8) {
        const std::string utf8 = FromWide(text).Str();
        body.insert(body.end(), utf8.begin(), utf8.end());
    } else {
        body.insert(body.end(), text.begin(), text.end());
    }
}

void AppendTerminator(Bytes& body, unsigned char encoding)
{
    body.insert(body.end(), IsWide(encoding) ? 2 : 1, 0);
}

// Letters and digits only, "&" read as "n": the form in which the genre list writes its names.
std::wstring GenreKey(const std::wstring& name)
{
    std::wstring key;
    for (wchar_t c : name) {
        if (c == L'&')
            key += L'n';
        else if (c < 0x80 && std::iswalnum(c))
            key += static_cast<wchar_t>(std::towlower(c));
    }
    return key;
}

int GenreNumberOfName(const std::wstring& name)
{
    const std::wstring key = GenreKey(name);
    for (int entry = 0; entry < kGenreNone; ++entry) {
        std::string listed = kGenreEntries[entry];
        if (GenreKey(std::wstring(listed.begin(), listed.end())) == key)
            return entry;
    }
    return -1;
}

// One to three ASCII digits, at most kNoGenre (iswdigit would take other scripts' digits too).
bool ReadGenreNumber(const wchar_t* begin, const wchar_t* end, int& number)
{
    if (begin == end || end - begin > 3)
        return false;
    number = 0;
    for (; begin != end; ++begin) {
        if (*begin < L'0' || *begin > L'9')
            return false;
        number = number * 10 + (*begin - L'0');
    }
    number = std::min(number, kNoGenre);
    return true;
}

} // namespace

std::vector<std::wstring> TextFrameValues(const Bytes& body)
{
    std::vector<std::wstring> values;
    if (!body.empty())
        ForEachValue(body[0], body.data() + 1, body.data() + body.size(),
                     [&](std::wstring&& value) { values.push_back(std::move(value)); });
    return values;
}

std::wstring TextFrameText(const Bytes& body)
{
    return body.empty() ? std::wstring() : JoinedValues(body[0], body.data() + 1, body.data() + body.size());
}

std::wstring FirstTextOfFrame(const Bytes& body)
{
    if (body.empty())
        return {};
    const unsigned char* begin = body.data() + 1;
    return DecodeUntilTerminator(body[0], begin, body.data() + body.size());
}

bool ParseComment(const Bytes& body, CommentText& comment)
{
    if (body.size() < 4)
        return false;
    const unsigned char encoding = body[0];
    const unsigned char* end = body.data() + body.size();
    comment.language.assign(body.begin() + 1, body.begin() + 4);
    const unsigned char* pos = body.data() + 4;
    comment.description = DecodeUntilTerminator(encoding, pos, end);
    comment.text = JoinedValues(encoding, pos, end);
    return true;
}

UINT LegacyCodePage()
{
    DWORD codePage = 0;
    ::GetLocaleInfoEx(LOCALE_NAME_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                      reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(wchar_t));
    // Locales of scripts that Windows only knows in Unicode have none: Western European is what an
    // ID3v1 reader there expects most.
    return codePage == CP_ACP || codePage == CP_UTF8 ? 1252 : codePage;
}

std::string LegacyToUtf8(UINT codePage, const std::string& legacy)
{
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(legacy.data());
    return FromWide(Converted(codePage, begin, begin + legacy.size())).Str();
}

// Character by character, so that one outside the Basic Multilingual Plane becomes one "?", and a
// double-byte character is never cut in half. The default character, not a look-alike: the tag must
// not hold a stand-in the user never typed.
std::string Utf8ToLegacy(UINT codePage, const std::string& utf8, size_t room)
{
    const std::wstring text = ToWide(utf8);
    std::string legacy;
    for (size_t at = 0; at < text.size();) {
        const int units = IS_HIGH_SURROGATE(text[at]) && at + 1 < text.size() && IS_LOW_SURROGATE(text[at + 1]) ? 2 : 1;
        char bytes[8];
        BOOL lacking = FALSE;
        int length = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data() + at, units, bytes, sizeof bytes,
                                           "?", &lacking);
        if (length <= 0 || lacking) {
            bytes[0] = '?';
            length = 1;
        }
        if (legacy.size() + length > room)
            break;
        legacy.append(bytes, length);
        at += units;
    }
    return legacy;
}

Bytes TextFrameBody(int version, const std::vector<std::wstring>& values)
{
    const unsigned char encoding = EncodingFor(version, values);
    Bytes body{encoding};
    for (const std::wstring& value : values) {
        if (&value != &values.front())
            AppendTerminator(body, encoding);
        AppendEncoded(body, encoding, value);
    }
    return body;
}

Bytes CommentBody(int version, const std::string& language, const std::wstring& text)
{
    const unsigned char encoding = EncodingFor(version, {text});
    Bytes body{encoding, 0, 0, 0};
    std::copy_n(language.begin(), std::min<size_t>(language.size(), 3), body.begin() + 1);
    AppendEncoded(body, encoding, L"");  // the empty description
    AppendTerminator(body, encoding);
    AppendEncoded(body, encoding, text);
    return body;
}

// One pass over the text, however many "(...)" groups it holds: a file decides how long it is.
int GenreNumberOfText(const std::wstring& text)
{
    if (text.empty())
        return kNoGenre;
    size_t at = 0;
    while (text[at] == L'(') {
        const size_t close = text.find(L')', at);
        if (close == std::wstring::npos)
            break;
        int number;
        if (ReadGenreNumber(text.data() + at + 1, text.data() + close, number))
            return number;
        if (close + 1 == text.size())
            break;
        at = close + 1;
    }
    int number;
    if (ReadGenreNumber(text.data() + at, text.data() + text.size(), number))
        return number;
    return GenreNumberOfName(text.substr(at));
}
