// libFuzzer target: does with the input bytes what Corvella does with a file's bytes.
//
// 1. Link an ID3v2 tag from them, walk its frames and read each frame's text fields the way a
//    careful reader does (encoding byte, raw texts within Size(), ID3_GetString), and the genre.
// 2. Set the six fields the program saves (replacing what the tag had) and render the tag into
//    memory as ID3v2 and as ID3v1, in buffers of exactly the size the library announces, so a
//    render that writes more than Size() promised is an overflow the sanitizer sees.
// 3. Link an ID3v1 tag from the same bytes.
//
// Built natively with -fsanitize=fuzzer,address,undefined by scripts/fuzz.sh.

#include <id3/tag.h>
#include <id3/misc_support.h>
#include <id3/readers.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

volatile unsigned g_sink;

// Touches every byte so the sanitizer checks that the whole range is readable.
void Touch(const void* data, size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    unsigned sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += bytes[i];
    g_sink = g_sink + sum;
}

void ReadTextField(const ID3_Frame& frame, ID3_FieldID id)
{
    ID3_Field* field = frame.GetField(id);
    if (!field)
        return;
    size_t size = field->Size();
    ID3_TextEnc encoding = field->GetEncoding();
    g_sink = g_sink + static_cast<unsigned>(encoding) + static_cast<unsigned>(size);
    // Size() counts the bytes of the text in its own encoding.
    if (const char* raw = field->GetRawText())
        Touch(raw, size);
    if (const unicode_t* raw = field->GetRawUnicodeText())
        Touch(raw, size);
    std::unique_ptr<char[]> text(ID3_GetString(&frame, id));
    if (text)
        Touch(text.get(), std::strlen(text.get()));
}

void ReadFrames(const ID3_Tag& tag)
{
    std::unique_ptr<ID3_Tag::ConstIterator> frames(tag.CreateIterator());
    while (const ID3_Frame* frame = frames->GetNext()) {
        g_sink = g_sink + static_cast<unsigned>(frame->GetID());
        if (ID3_Field* encoding = frame->GetField(ID3FN_TEXTENC))
            g_sink = g_sink + encoding->Get();
        ReadTextField(*frame, ID3FN_TEXT);
        ReadTextField(*frame, ID3FN_DESCRIPTION);
        ReadTextField(*frame, ID3FN_LANGUAGE);
    }
    g_sink = g_sink + static_cast<unsigned>(ID3_GetGenreNum(&tag));
}

void RenderBoth(const ID3_Tag& tag)
{
    size_t size = tag.Size();
    std::unique_ptr<uchar[]> v2(new uchar[size ? size : 1]);
    size_t written = tag.Render(v2.get(), ID3TT_ID3V2);
    if (written > size)
        std::abort(); // the sanitizer reports the overflow first; this catches a silent one
    Touch(v2.get(), written);

    std::unique_ptr<uchar[]> v1(new uchar[ID3_V1_LEN]);
    written = tag.Render(v1.get(), ID3TT_ID3V1);
    if (written > ID3_V1_LEN)
        std::abort();
    Touch(v1.get(), written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        ID3_MemoryReader reader(reinterpret_cast<const char*>(data), size);
        ID3_Tag tag;
        tag.Link(reader, ID3TT_ID3V2);
        ReadFrames(tag);

        ID3_AddArtist(&tag, "Fuzz Artist", true);
        ID3_AddAlbum(&tag, "Fuzz Album", true);
        ID3_AddTitle(&tag, "Fuzz Title", true);
        ID3_AddYear(&tag, "2024", true);
        ID3_AddComment(&tag, "Fuzz comment", "", true);
        ID3_AddGenre(&tag, static_cast<size_t>(size % 148), true);
        RenderBoth(tag);
        ReadFrames(tag);
    }
    {
        ID3_MemoryReader reader(reinterpret_cast<const char*>(data), size);
        ID3_Tag tag;
        tag.Link(reader, ID3TT_ID3V1);
        ReadFrames(tag);
    }
    return 0;
}
