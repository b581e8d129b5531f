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

// Appends text with the escaping described above.
void AppendEscaped(std::string_view text, std::string& out);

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
