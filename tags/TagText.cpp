#include "tags/TagText.h"
#include "tags/GenreList.h"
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

std::wstring Utf16(const unsigned char* begin, const unsigned char* end, bool bigEndian)
{
    if (end - begin >= 2 && ((begin[0] == 0xFF && begin[1] == 0xFE) || (begin[0] == 0xFE && begin[1] == 0xFF))) {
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
        return Utf16(begin, end, false);  // a missing byte order mark is taken as little-endian
    case kUtf16BigEndian:
        return Utf16(begin, end, true);
    case kUtf8:
        return Converted(CP_UTF8, begin, end);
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

bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void AppendEncoded(Bytes& body, const std::string& ansiText, bool wide)
{
    if (!wide) {
        body.insert(body.end(), ansiText.begin(), ansiText.end());
        return;
    }
    body.insert(body.end(), {0xFF, 0xFE});
    for (wchar_t c : FromAnsi(ansiText))
        body.insert(body.end(), {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8)});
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

bool AllDigits(const std::wstring& text)
{
    return !text.empty() && text.size() <= 3 && std::all_of(text.begin(), text.end(), ::iswdigit);
}

} // namespace

std::wstring TextFrameText(const Bytes& body)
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
    comment.text = DecodeUntilTerminator(encoding, pos, end);
    return true;
}

// A character the code page lacks shows as its default character, not as a look-alike: the user
// must not take a stand-in for what the file holds.
std::string ToAnsi(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string ansi(length, '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, &ansi[0], length, nullptr, nullptr);
    return ansi;
}

std::wstring FromAnsi(const std::string& text)
{
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(text.data());
    return Converted(CP_ACP, begin, begin + text.size());
}

Bytes TextFrameBody(const std::string& ansiText)
{
    const bool wide = !IsAscii(ansiText);
    Bytes body{wide ? kUtf16 : kLatin1};
    AppendEncoded(body, ansiText, wide);
    return body;
}

Bytes CommentBody(const std::string& language, const std::string& ansiText)
{
    const bool wide = !IsAscii(ansiText);
    Bytes body{wide ? kUtf16 : kLatin1};
    body.insert(body.end(), language.begin(), language.end());
    if (wide)
        body.insert(body.end(), {0xFF, 0xFE, 0, 0});  // the empty description
    else
        body.push_back(0);
    AppendEncoded(body, ansiText, wide);
    return body;
}

int GenreNumberOfText(const std::wstring& text)
{
    if (text.empty())
        return 255;
    if (text[0] == L'(') {
        size_t close = text.find(L')');
        if (close != std::wstring::npos && AllDigits(text.substr(1, close - 1)))
            return std::min(std::stoi(text.substr(1, close - 1)), 255);
        if (close != std::wstring::npos && close + 1 < text.size())
            return GenreNumberOfText(text.substr(close + 1));
    }
    if (AllDigits(text))
        return std::min(std::stoi(text), 255);
    return GenreNumberOfName(text);
}
