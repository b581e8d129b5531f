// The streaming parser: pugixml builds the tree, whose walk is handed to the handler.
#include "host/core/XmlParser.h"

#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "host/core/FileUtils.h"

#include <algorithm>
#include <pugixml.hpp>
#include <vector>

namespace orvcore::xml {

namespace {

// Lines of a text by byte offset, found by a binary search over where the lines start.
class Lines {
public:
    // The constructor records the byte offset of every '\n'. For "a\nb\nc" that gives breaks at 1
    // and 3.
    explicit Lines(std::string const& text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                breaks_.push_back(std::ptrdiff_t(i));
            }
        }
    }
    // The line (from 1) holding the byte at offset.
    int At(std::ptrdiff_t offset) const {
        return 1 + int(std::lower_bound(breaks_.begin(), breaks_.end(), offset) - breaks_.begin());
    }

private:
    std::vector<std::ptrdiff_t> breaks_;
};

// Only space, tab, CR and LF count as blank. An empty string is blank too.
bool IsBlank(char const* text) {
    for (; *text; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') {
            return false;
        }
    }
    return true;
}

class PugiParser : public Parser {
public:
    void Parse(std::string const& text, Handler& handler, std::u16string const& sourceName) override {
        Lines lines(text);
        pugi::xml_document document;
        // parse_cdata keeps CDATA sections as nodes, so Walk passes their text to the handler. The
        // buffer is read as UTF-8.
        pugi::xml_parse_result parsed = document.load_buffer(
            text.data(), text.size(), pugi::parse_default | pugi::parse_cdata, pugi::encoding_utf8);
        if (!parsed) {
            // parsed.offset is the byte offset of the fault, and Lines turns it into a line
            // number.
            config::ThrowError(config::errors::MalformedXML, sourceName,
                               std::to_string(lines.At(parsed.offset)), parsed.description());
        }
        if (!document.document_element()) {
            config::ThrowError(config::errors::MalformedXML, sourceName, "1", "no element");
        }
        // Too deep a nesting is refused before the handler hears anything (the walk below recurses).
        struct DepthCheck : pugi::xml_tree_walker {
            pugi::xml_node tooDeep;
            bool for_each(pugi::xml_node& node) override {
                // Returning false stops the traversal, so only the first node that is too deep is
                // kept.
                if (depth() > MaxDepth) {
                    tooDeep = node;
                    return false;
                }
                return true;
            }
        } check;
        document.traverse(check);
        if (check.tooDeep) {
            config::ThrowError(config::errors::MalformedXML, sourceName,
                               std::to_string(lines.At(check.tooDeep.offset_debug())),
                               "elements nested too deeply");
        }
        // Comments and declarations at the top level are passed to Walk as well, and it skips
        // them.
        for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
            Walk(node, lines, handler);
        }
        // EndDocument is reached only after a full walk. Any error above throws before the handler
        // hears anything.
        handler.EndDocument();
    }

private:
    // The limit bounds the recursion in Walk.
    static constexpr int MaxDepth = 256; // deeper is an attack, not a document

    void Walk(pugi::xml_node node, Lines const& lines, Handler& handler) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            // Whitespace-only text between elements is dropped. The line given is where the text
            // node starts.
            if (!IsBlank(node.value())) {
                handler.Text(node.value(), lines.At(node.offset_debug()));
            }
            return;
        }
        if (node.type() != pugi::node_element) {
            return; // comments, declarations, processing instructions
        }
        Attributes attributes;
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            attributes.emplace_back(a.name(), a.value());
        }
        handler.StartElement(node.name(), attributes, lines.At(node.offset_debug()));
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            Walk(child, lines, handler);
        }
        // Every StartElement gets its EndElement, which comes after all of that element's
        // children.
        handler.EndElement(node.name());
    }
};

} // namespace

void Parser::ParseFile(std::u16string const& path, Handler& handler) {
    // 16 << 20 bytes is a limit of 16 MB.
    Parse(utility::FileUtils::ReadWholeFile(path, std::size_t(16) << 20), handler, path);
}

Parser& GetParser() {
    // A function-local static, made on the first call.
    static PugiParser parser;
    return parser;
}

} // namespace orvcore::xml
