// The XML vocabulary of property lists, shared by the writer and the reader, and the escaping of
// text in both directions. Internal to the core library.
//
// The three list-valued kinds, which the document format leaves open, are written as
//     <array type='utf16'>, <array type='utf8'>: one <ustring> element per item;
//     <array type='int32'>: one <int type='signed' size='32'> element per item;
// each element on its own line like the rest of the document.
//
// Escaping: '&', '<' and '>' become entity references; CR, LF and the other control characters
// below 0x20 except tab become numeric references, so line-end normalisation cannot change a text
// and even NUL survives. Bytes from 0x80 up are written as they are.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace orvcore::proplist {
class PropList;
}

namespace orvcore::proplist::detail {

inline constexpr char DocumentHead[] = "<?xml version='1.0'?>\r\n<prop.map version='4'>\r\n";
inline constexpr char DocumentTail[] = "</prop.map>\r\n";
inline constexpr char MapVersion[] = "4";
// A list's opening and closing lines as the writer puts them.
inline constexpr char ListOpen[] = "<prop.list>\r\n";
inline constexpr char ListClose[] = "</prop.list>\r\n";

// Gathers a writer's pieces and hands them to a string a few kilobytes at a time. A document is
// hundreds of thousands of short pieces (tags, keys, numbers), and appending each to the string
// costs several times the copy it makes. Flush must be called when the writing is done; what was
// gathered when an exception leaves the writer is dropped.
class TextBuffer {
public:
    explicit TextBuffer(std::string& out)
        : out_(out) {}
    TextBuffer(TextBuffer const&) = delete;
    TextBuffer& operator=(TextBuffer const&) = delete;

    // Kept small enough to be inlined where it is called, so that a piece of known length (a tag)
    // is copied by a few moves rather than a call.
    void append(char const* text, std::size_t length) {
        if (length > sizeof buffer_ - used_) {
            AppendAfterFlush(text, length);
            return;
        }
        std::memcpy(buffer_ + used_, text, length);
        used_ += length;
    }
    // A string literal (or a constant like ListOpen), whose length is known where it is written:
    // the whole array but its terminating null goes out.
    template <std::size_t N> TextBuffer& operator+=(char const (&literal)[N]) {
        append(literal, N - 1);
        return *this;
    }
    void Flush() {
        out_.append(buffer_, used_);
        used_ = 0;
    }
    static constexpr std::size_t Capacity = 4096;
    // Room for up to `length` (at most Capacity) bytes written in place, then Commit of how many
    // were: for a writer whose output is many small pieces of one loop.
    char* Room(std::size_t length) {
        assert(length <= Capacity && "more room than the buffer has");
        if (length > Capacity - used_) {
            Flush();
        }
        return buffer_ + used_;
    }
    void Commit(std::size_t written) { used_ += written; }

private:
    [[gnu::noinline]] void AppendAfterFlush(char const* text, std::size_t length) {
        Flush();
        if (length > sizeof buffer_) {
            out_.append(text, length);
            return;
        }
        std::memcpy(buffer_, text, length);
        used_ = length;
    }

    std::string& out_;
    std::size_t used_ = 0;
    char buffer_[Capacity];
};

// Appends text with the escaping described above.
void AppendEscaped(std::string_view text, std::string& out);
void AppendEscaped(std::string_view text, TextBuffer& out);

// Turns the escaped text of a document back into the original text. Understands the five
// predefined entities and decimal and hexadecimal character references. Returns false, with a
// description in problem, for an unknown entity, an unterminated reference or a reference to a
// code point beyond U+10FFFF or in the surrogate range.
bool Unescape(std::string_view text, std::string& out, std::string& problem);

// The reader's two ways, which the functions of PropListUtils.h take in turn (a fragment may be a
// bare prop.list; with requireDocument the text must be a prop.map). ReadAsWritten reads only the
// writer's own layout, in one pass, and returns false, leaving list alone, for any other text.
// ReadWithElementTree reads any XML through an element tree and raises MalformedPropList, naming
// sourceName, for what it refuses. Whatever text the first accepts, the second reads the same.
bool ReadAsWritten(std::string_view text, PropList& list, bool requireDocument);
void ReadWithElementTree(std::string text, PropList& list, std::u16string const& sourceName,
                         bool requireDocument);

} // namespace orvcore::proplist::detail
