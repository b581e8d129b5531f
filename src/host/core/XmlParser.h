// A streaming view of XML over pugixml: a handler hears each element's start (with its attributes
// in document order and its line), its text and its end, in document order. Malformed XML raises
// MalformedXML with the line of the fault, before the handler hears anything, so a handler that
// builds state from what it hears never sees half a document. Handlers such as the keyframe theme
// reader are given to the parser that GetParser returns.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orvcore::xml {

using Attributes = std::vector<std::pair<std::string, std::string>>;

class Handler {
public:
    virtual ~Handler() = default;
    virtual void StartElement(std::string const& name, Attributes const& attributes, int line) = 0;
    // Character data inside the element last started (whitespace between elements is left out).
    virtual void Text(std::string const&, int) {}
    virtual void EndElement(std::string const& name) = 0;
    // The whole document was heard and is well formed: the time to act on what was read.
    virtual void EndDocument() {}
};

class Parser {
public:
    virtual ~Parser() = default;
    // sourceName names the document in errors (a file's path, say).
    virtual void Parse(std::string const& text, Handler& handler, std::u16string const& sourceName) = 0;
    // Reads the file at path (up to 16 MB) and parses it, naming the file in errors; raises
    // CannotReadFile when it cannot be read.
    void ParseFile(std::u16string const& path, Handler& handler);
};

// The library's parser (stateless: one may be used from several threads).
Parser& GetParser();

} // namespace orvcore::xml
