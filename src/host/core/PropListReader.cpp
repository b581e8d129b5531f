// The property-list reader. A text laid out as the writer lays it out is read in one pass over its
// bytes. Any other text goes to pugixml, which builds the element tree, and a strict walk turns
// that into a PropList, refusing anything the writer would not have produced in a way that could
// be misread.
#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "host/core/FileUtils.h"
#include "host/core/PropListUtils.h"
#include "host/core/PropListXml.h"
#include "host/core/TextConversion.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <iterator>
#include <pugixml.hpp>
#include <string_view>

namespace orvcore::proplist {

namespace detail {

namespace {

// A number's text (unescaped) with the layout whitespace around it trimmed; false when what remains
// is not one number of type T.
template <typename T> bool ParseNumber(std::string_view text, T& value) {
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) {
        return false;
    }
    std::size_t end = text.find_last_not_of(" \t\r\n") + 1;
    char const* first = text.data() + begin;
    char const* last = text.data() + end;
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>) {
        result = std::from_chars(first, last, value, std::chars_format::general);
    } else {
        result = std::from_chars(first, last, value);
    }
    return result.ec == std::errc() && result.ptr == last;
}

// Thrown inside the one-pass reader at the first byte it does not expect.
struct NotAsWritten {};

} // namespace

// Builds lists from parsed elements. A friend of PropList so it can append pairs in document
// order without a search per pair.
class PropListBuilder {
public:
    explicit PropListBuilder(std::u16string const& sourceName)
        : sourceName_(sourceName) {}

    void ReadList(pugi::xml_node node, PropList& list, int depth) {
        std::size_t children = 0;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            ++children;
        }
        list.entries_.reserve(children);
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (SkipLayoutText(child, "a list")) {
                continue;
            }
            if (std::strcmp(child.name(), "prop.pair") != 0) {
                Fail(child,
                     "the element <" + std::string(child.name()) + "> stands where a <prop.pair> belongs");
            }
            ReadPair(child, list, depth);
        }
        Order(node, list);
    }

    [[noreturn]] void Fail(pugi::xml_node at, std::string const& problem) const {
        std::string where = at ? " (at byte " + std::to_string(at.offset_debug()) + ")" : std::string();
        config::ThrowError(config::errors::MalformedPropList, sourceName_, problem + where);
    }

private:
    // True for anything but an element: text between elements, which may only be layout.
    bool SkipLayoutText(pugi::xml_node node, char const* context) const {
        pugi::xml_node_type type = node.type();
        if (type == pugi::node_element) {
            return false;
        }
        if (type == pugi::node_pcdata || type == pugi::node_cdata) {
            for (char const* c = node.value(); *c; ++c) {
                if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n') {
                    Fail(node, std::string("unexpected text in ") + context);
                }
            }
        }
        return true;
    }

    void ReadPair(pugi::xml_node pair, PropList& list, int depth) {
        pugi::xml_node keyNode, valueNode;
        for (pugi::xml_node child = pair.first_child(); child; child = child.next_sibling()) {
            if (SkipLayoutText(child, "a pair")) {
                continue;
            }
            if (!keyNode) {
                if (std::strcmp(child.name(), "key") != 0) {
                    Fail(child, "a pair starts with <" + std::string(child.name()) + "> instead of <key>");
                }
                keyNode = child;
            } else if (!valueNode) {
                valueNode = child;
            } else {
                Fail(child, "a pair holds more than a key and one value");
            }
        }
        if (!valueNode) {
            Fail(pair, keyNode ? "a pair has no value" : "a pair has no key");
        }
        std::string key = Text(keyNode);
        PropList::Value value = ReadValue(valueNode, key, depth);
        list.entries_.push_back(PropList::Entry{std::move(key), std::move(value)});
    }

    // Pairs are appended as they come; a list that arrived out of order is sorted once (never one
    // insertion per pair, which a hostile document could make quadratic). A list holds each key
    // once, and keeping either of two values silently could lose the other, so a repeat is an error.
    void Order(pugi::xml_node node, PropList& list) const {
        auto& entries = list.entries_;
        auto byKey = [](PropList::Entry const& a, PropList::Entry const& b) { return a.key < b.key; };
        if (!std::is_sorted(entries.begin(), entries.end(), byKey)) {
            std::sort(entries.begin(), entries.end(), byKey);
        }
        auto repeat = std::adjacent_find(
            entries.begin(), entries.end(),
            [](PropList::Entry const& a, PropList::Entry const& b) { return a.key == b.key; });
        if (repeat != entries.end()) {
            Fail(node, "the key '" + repeat->key + "' occurs twice in one list");
        }
    }

    PropList::Value ReadValue(pugi::xml_node node, std::string const& key, int depth) {
        char const* name = node.name();
        // One comparison per element: the first letter picks the only candidate.
        switch (name[0]) {
        case 'p':
            if (std::strcmp(name, "prop.list") == 0) {
                if (depth + 1 > utils::MaxNestingDepth) {
                    Fail(node, "lists are nested deeper than " + std::to_string(utils::MaxNestingDepth));
                }
                auto sub = std::make_unique<PropList>();
                ReadList(node, *sub, depth + 1);
                return sub;
            }
            break;
        case 'u':
            if (std::strcmp(name, "ustring") == 0) {
                return Text(node);
            }
            break;
        case 's':
            if (std::strcmp(name, "string") == 0) {
                return PropList::Bytes{Text(node)};
            }
            break;
        case 'i':
            if (std::strcmp(name, "int") == 0) {
                return ReadInt(node, key);
            }
            break;
        case 'f':
            if (std::strcmp(name, "float") == 0) {
                return Number<float>(node, key, "float");
            }
            if (std::strcmp(name, "false") == 0) {
                return ReadBool(node, key, false);
            }
            break;
        case 'd':
            if (std::strcmp(name, "double") == 0) {
                return Number<double>(node, key, "double");
            }
            break;
        case 't':
            if (std::strcmp(name, "true") == 0) {
                return ReadBool(node, key, true);
            }
            break;
        case 'a':
            if (std::strcmp(name, "array") == 0) {
                return ReadArray(node, key);
            }
            break;
        default:
            break;
        }
        Fail(node, "the key '" + key + "' has a value of unknown kind <" + std::string(name) + ">");
    }

    PropList::Value ReadBool(pugi::xml_node node, std::string const& key, bool value) {
        if (node.first_child()) {
            Fail(node, "the boolean of key '" + key + "' has content");
        }
        return value;
    }

    PropList::Value ReadInt(pugi::xml_node node, std::string const& key) {
        char const* size = node.attribute("size").as_string("32");
        if (std::strcmp(size, "32") != 0) {
            Fail(node, "the integer of key '" + key + "' has the unsupported size " + size);
        }
        char const* type = node.attribute("type").as_string("signed");
        if (std::strcmp(type, "signed") == 0) {
            return Number<std::int32_t>(node, key, "signed 32-bit integer");
        }
        if (std::strcmp(type, "unsigned") == 0) {
            return Number<std::uint32_t>(node, key, "unsigned 32-bit integer");
        }
        Fail(node, "the integer of key '" + key + "' has the unknown type '" + type + "'");
    }

    PropList::Value ReadArray(pugi::xml_node node, std::string const& key) {
        std::string type = node.attribute("type").as_string();
        bool ints = type == "int32";
        if (!ints && type != "utf8" && type != "utf16") {
            Fail(node, "the list of key '" + key + "' has the unknown type '" + type + "'");
        }
        bool wide = type == "utf16";
        std::vector<std::string> texts;
        std::vector<std::u16string> wideTexts;
        std::vector<std::int32_t> numbers;
        char const* itemName = ints ? "int" : "ustring";
        for (pugi::xml_node item = node.first_child(); item; item = item.next_sibling()) {
            if (SkipLayoutText(item, "a list value")) {
                continue;
            }
            if (std::strcmp(item.name(), itemName) != 0) {
                Fail(item, "the list of key '" + key + "' holds <" + std::string(item.name()) +
                               "> instead of <" + itemName + ">");
            }
            if (ints) {
                numbers.push_back(Number<std::int32_t>(item, key, "signed 32-bit integer"));
            } else if (wide) {
                wideTexts.push_back(utility::UTF8to16(Text(item)));
            } else {
                texts.push_back(Text(item));
            }
        }
        if (ints) {
            return numbers;
        }
        if (wide) {
            return wideTexts;
        }
        return texts;
    }

    // The unescaped text content of an element that must hold only text.
    std::string Text(pugi::xml_node node) const {
        std::string out;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            pugi::xml_node_type type = child.type();
            if (type == pugi::node_pcdata) {
                std::string problem;
                if (!Unescape(child.value(), out, problem)) {
                    Fail(child, "the text holds " + problem);
                }
            } else if (type == pugi::node_cdata) {
                out += child.value();
            } else if (type == pugi::node_element) {
                Fail(child, "the element <" + std::string(child.name()) + "> stands inside <" + node.name() +
                                ">, which holds only text");
            }
        }
        return out;
    }

    template <typename T> T Number(pugi::xml_node node, std::string const& key, char const* what) const {
        std::string text = Text(node);
        T value{};
        if (!ParseNumber(text, value)) {
            Fail(node, "'" + text + "' is not a valid " + what + " (key '" + key + "')");
        }
        return value;
    }

    std::u16string const& sourceName_;
};

// Reads a text in the writer's own layout in one pass, building no element tree: its exact tags
// and attributes, keys in order, texts free of CR and the other control characters the writer
// escapes, and layout whitespace between elements. At the first byte it does not expect, it gives
// the text up and leaves the list alone; the element tree then reads the text. Whatever the pass
// accepts, the element tree reads to the same list, so which way a text goes changes nothing but
// the time taken. The one pass is the common case: documents and panel states the library wrote.
class WrittenTextReader {
public:
    bool Read(std::string_view text, PropList& list, bool requireDocument) {
        at_ = text.data();
        end_ = text.data() + text.size();
        PropList result;
        try {
            Take("<?xml version='1.0'?>");
            SkipLayout();
            bool map = Take("<prop.map version='4'>");
            if (!map && requireDocument) {
                return false;
            }
            SkipLayout();
            Expect("<prop.list>");
            ReadList(result, 1);
            if (map) {
                SkipLayout();
                Expect("</prop.map>");
            }
            SkipLayout();
            if (at_ != end_) {
                return false;
            }
        } catch (NotAsWritten const&) {
            return false;
        }
        list.Swap(result);
        return true;
    }

private:
    template <std::size_t N> bool Take(char const (&literal)[N]) {
        constexpr std::size_t length = N - 1;
        if (std::size_t(end_ - at_) < length || std::memcmp(at_, literal, length) != 0) {
            return false;
        }
        at_ += length;
        return true;
    }
    template <std::size_t N> void Expect(char const (&literal)[N]) {
        if (!Take(literal)) {
            throw NotAsWritten{};
        }
    }
    void SkipLayout() {
        while (at_ != end_ && (*at_ == '\r' || *at_ == '\n' || *at_ == ' ' || *at_ == '\t')) {
            ++at_;
        }
    }

    // The list's pairs up to its closing tag (its opening tag read). They gather at the end of one
    // vector shared by all depths (a sub-list's pairs are moved out before its own pair goes in),
    // and go into the list at once, so that each list takes room for its pairs once.
    void ReadList(PropList& list, int depth) {
        std::size_t const first = pending_.size();
        for (;;) {
            SkipLayout();
            if (Take("</prop.list>")) {
                break;
            }
            Expect("<prop.pair>");
            SkipLayout();
            Expect("<key>");
            std::string key = Text("</key>");
            // Out of order or repeated: the element tree sorts the list or refuses it.
            if (pending_.size() > first && !(pending_.back().key < key)) {
                throw NotAsWritten{};
            }
            SkipLayout();
            PropList::Value value = ReadValue(depth);
            SkipLayout();
            Expect("</prop.pair>");
            pending_.push_back(PropList::Entry{std::move(key), std::move(value)});
        }
        auto begin = pending_.begin() + std::ptrdiff_t(first);
        list.entries_.reserve(pending_.size() - first);
        std::move(begin, pending_.end(), std::back_inserter(list.entries_));
        pending_.erase(begin, pending_.end());
    }

    PropList::Value ReadValue(int depth) {
        if (end_ - at_ < 2 || *at_ != '<') {
            throw NotAsWritten{};
        }
        switch (at_[1]) {
        case 'p': {
            Expect("<prop.list>");
            if (depth + 1 > utils::MaxNestingDepth) {
                throw NotAsWritten{};
            }
            auto sub = std::make_unique<PropList>();
            ReadList(*sub, depth + 1);
            return sub;
        }
        case 'u':
            Expect("<ustring>");
            return Text("</ustring>");
        case 's':
            Expect("<string>");
            return PropList::Bytes{Text("</string>")};
        case 'i':
            if (Take("<int type='signed' size='32'>")) {
                return Number<std::int32_t>("</int>");
            }
            Expect("<int type='unsigned' size='32'>");
            return Number<std::uint32_t>("</int>");
        case 'f':
            if (Take("<float>")) {
                return Number<float>("</float>");
            }
            Expect("<false/>");
            return false;
        case 'd':
            Expect("<double>");
            return Number<double>("</double>");
        case 't':
            Expect("<true/>");
            return true;
        case 'a':
            return ReadArray();
        default:
            throw NotAsWritten{};
        }
    }

    PropList::Value ReadArray() {
        if (Take("<array type='utf8'>")) {
            // Gathered in a vector kept from array to array, so that the array's own is made at
            // its size: one allocation for a frame's tab types, not one per doubling.
            while (NextItem("<ustring>")) {
                texts_.push_back(Text("</ustring>"));
            }
            std::vector<std::string> texts(std::make_move_iterator(texts_.begin()),
                                           std::make_move_iterator(texts_.end()));
            texts_.clear();
            return texts;
        }
        if (Take("<array type='utf16'>")) {
            std::vector<std::u16string> texts;
            while (NextItem("<ustring>")) {
                texts.push_back(utility::UTF8to16(Text("</ustring>")));
            }
            return texts;
        }
        Expect("<array type='int32'>");
        std::vector<std::int32_t> numbers;
        while (NextItem("<int type='signed' size='32'>")) {
            numbers.push_back(Number<std::int32_t>("</int>"));
        }
        return numbers;
    }

    // Reads the next item's opening tag; false at the array's end.
    template <std::size_t N> bool NextItem(char const (&open)[N]) {
        SkipLayout();
        if (Take("</array>")) {
            return false;
        }
        Expect(open);
        return true;
    }

    // The raw text up to the '<' that ends it. The writer escapes every control character but tab
    // and line feed; a CR in particular would be changed by line-end normalisation, which this
    // pass leaves to the element tree.
    std::string_view RawText() {
        char const* start = at_;
        // Eight bytes at a time while none is a '<' or below 0x20.
        constexpr std::uint64_t Ones = 0x0101010101010101ULL;
        constexpr std::uint64_t Highs = Ones * 0x80;
        while (end_ - at_ >= 8) {
            std::uint64_t word;
            std::memcpy(&word, at_, 8);
            std::uint64_t lt = word ^ (Ones * '<');
            if ((((lt - Ones) & ~lt) | ((word - Ones * 0x20) & ~word)) & Highs) {
                break;
            }
            at_ += 8;
        }
        for (; at_ != end_; ++at_) {
            unsigned char c = static_cast<unsigned char>(*at_);
            if (c == '<') {
                return std::string_view(start, std::size_t(at_ - start));
            }
            if (c < 0x20 && c != '\t' && c != '\n') {
                break;
            }
        }
        throw NotAsWritten{};
    }

    template <std::size_t N> std::string Text(char const (&close)[N]) {
        std::string_view raw = RawText();
        std::string out;
        std::string problem;
        if (!Unescape(raw, out, problem)) {
            throw NotAsWritten{};
        }
        Expect(close);
        return out;
    }

    // A number as the writer puts it has no references to unescape.
    template <typename T, std::size_t N> T Number(char const (&close)[N]) {
        std::string_view raw = RawText();
        T value{};
        if (raw.find('&') != std::string_view::npos || !ParseNumber(raw, value)) {
            throw NotAsWritten{};
        }
        Expect(close);
        return value;
    }

    char const* at_ = nullptr;
    char const* end_ = nullptr;
    // The pairs read so far of the lists open, the innermost last.
    std::vector<PropList::Entry> pending_;
    // The items read so far of the list of texts open.
    std::vector<std::string> texts_;
};

namespace {

// Element text is kept raw (escapes are decoded by our own rules, which also keep NUL), line ends
// are normalised as XML asks, and a whitespace-only text is kept when it is an element's only
// content, so a value of spaces reads back as spaces.
constexpr unsigned ParseOptions = pugi::parse_cdata | pugi::parse_eol | pugi::parse_ws_pcdata_single;

pugi::xml_node SingleRootElement(pugi::xml_document const& doc, PropListBuilder const& builder) {
    pugi::xml_node root;
    for (pugi::xml_node child : doc.children()) {
        if (child.type() == pugi::node_element) {
            if (root) {
                builder.Fail(child, "the document has more than one root element");
            }
            root = child;
        } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            builder.Fail(child, "the document has text outside its root element");
        }
    }
    if (!root) {
        builder.Fail(pugi::xml_node(), "the document has no root element");
    }
    return root;
}

// The one prop.list element inside prop.map.
pugi::xml_node ListOfMap(pugi::xml_node map, PropListBuilder const& builder) {
    pugi::xml_attribute version = map.attribute("version");
    if (version && std::strcmp(version.value(), detail::MapVersion) != 0) {
        builder.Fail(map, "the document's version '" + std::string(version.value()) + "' is not supported");
    }
    pugi::xml_node list;
    for (pugi::xml_node child : map.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (list || std::strcmp(child.name(), "prop.list") != 0) {
            builder.Fail(child, "<prop.map> must hold exactly one <prop.list>");
        }
        list = child;
    }
    if (!list) {
        builder.Fail(map, "<prop.map> holds no <prop.list>");
    }
    return list;
}

} // namespace

bool ReadAsWritten(std::string_view text, PropList& list, bool requireDocument) {
    return WrittenTextReader().Read(text, list, requireDocument);
}

void ReadWithElementTree(std::string buffer, PropList& list, std::u16string const& sourceName,
                         bool requireDocument) {
    PropListBuilder builder(sourceName);
    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer_inplace(buffer.data(), buffer.size(), ParseOptions, pugi::encoding_utf8);
    if (!parsed) {
        config::ThrowError(config::errors::MalformedPropList, sourceName,
                           std::string(parsed.description()) + " (at byte " + std::to_string(parsed.offset) +
                               ")");
    }
    pugi::xml_node root = SingleRootElement(doc, builder);
    pugi::xml_node listNode;
    if (std::strcmp(root.name(), "prop.map") == 0) {
        listNode = ListOfMap(root, builder);
    } else if (!requireDocument && std::strcmp(root.name(), "prop.list") == 0) {
        listNode = root;
    } else {
        builder.Fail(root, "the root element is <" + std::string(root.name()) + ">, not " +
                               (requireDocument ? "<prop.map>" : "<prop.map> or <prop.list>"));
    }
    PropList result;
    builder.ReadList(listNode, result, 1);
    list.Swap(result);
}

} // namespace detail

namespace utils {

void ReadPropList(std::string const& text, PropList& list) {
    // The element tree, when needed, is built in a copy: pugixml parses in place.
    if (!detail::ReadAsWritten(text, list, false)) {
        detail::ReadWithElementTree(text, list, u"fragment", false);
    }
}

void ParseDocument(std::string text, PropList& list, std::u16string const& sourceName) {
    if (!detail::ReadAsWritten(text, list, true)) {
        detail::ReadWithElementTree(std::move(text), list, sourceName, true);
    }
}

std::string DocumentText(PropList const& list) {
    // The text is reserved at once, as copying it at every doubling would cost more than writing it
    // (each fresh block of a megabyte is a few hundred page faults). A host writes the same few
    // documents again and again (an autosave of its workspace, a theme, a panel's state), so the
    // size of the last text this thread wrote from a list with the same top-level keys is the
    // reservation; only a document not seen lately pays for an estimate, which walks the whole list
    // once more before it is written.
    struct LastText {
        std::size_t keys = 0; // a digest of the top-level keys; 0 for none
        std::size_t bytes = 0;
    };
    thread_local std::array<LastText, 4> lately; // the most recent last
    // A list with many top-level pairs (a workspace of a thousand windows) is told by their number
    // alone, which spares copying its keys.
    std::size_t keys = list.Size() + 1;
    if (list.Size() <= 64) {
        for (std::string const& key : list.Keys()) {
            keys = keys * 1000003u ^ std::hash<std::string>()(key);
        }
    }
    keys = keys == 0 ? 1 : keys;
    auto seen = std::find_if(lately.begin(), lately.end(), [&](LastText const& t) { return t.keys == keys; });
    // Some room over the last size lets the document grow a little without a copy.
    std::size_t expected = seen != lately.end() ? seen->bytes + seen->bytes / 16
                                                : sizeof(detail::DocumentHead) + list.EstimatedXMLSize() +
                                                      sizeof(detail::DocumentTail);
    std::string out;
    out.reserve(expected + 64);
    out += detail::DocumentHead;
    list.OutputAsXMLFragment(out);
    out += detail::DocumentTail;
    // A document much smaller than the last of its kind does not keep that one's room.
    if (out.capacity() > 2 * out.size() + 4096) {
        out.shrink_to_fit();
    }
    // The entry replaced is this document's, else the oldest.
    auto replaced = seen != lately.end() ? seen : lately.begin();
    std::rotate(replaced, replaced + 1, lately.end());
    lately.back() = LastText{keys, out.size()};
    return out;
}

void SavePropList(std::u16string const& path, PropList const& list) {
    utility::FileUtils::WriteFileAtomically(path, DocumentText(list));
}

bool LoadPropList(std::u16string const& path, PropList& list, bool raiseErrors) {
    try {
        ParseDocument(utility::FileUtils::ReadWholeFile(path, MaxDocumentBytes), list, path);
        return true;
    } catch (config::Error const&) {
        if (raiseErrors) {
            throw;
        }
        return false;
    }
}

} // namespace utils

} // namespace orvcore::proplist
