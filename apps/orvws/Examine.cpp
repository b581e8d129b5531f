// Reading a workspace document key by key, for the outline and the check.
#include "Examine.h"

#include "host/core/DateTime.h"
#include "host/core/FileTimes.h"
#include "host/core/PropList.h"
#include "host/core/PropListUtils.h"
#include "host/core/TextConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

namespace orvws {

using orvcore::proplist::PropList;

namespace {

// The only document version Examine and Validate accept; any other value under "ORV_Wrkspce" is
// reported, and Validate stops at it.
constexpr char const* Version = "1.2";
// Deeper trees are refused by a restore, so that a hostile document cannot exhaust the stack.
constexpr int MaxDepth = 64;
// No screen reaches this far (pixels), and no window is larger.
constexpr std::int64_t FarAway = 1000000;

// Reads a UTF-16 value and converts it to UTF-8; when GetValue reports failure the answer is an
// empty string, so callers cannot tell an absent name from an empty one.
std::string Text16(PropList const& list, std::string const& key) {
    std::u16string value;
    return list.GetValue(key, value) ? orvcore::utility::UTF16to8(value) : std::string();
}

// Text as it may be shown: bytes that are not UTF-8 (the reader lets them through) become U+FFFD.
std::string ValidUtf8(std::string const& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length as UTF-8 defines it: 0xxxxxxx one
        // byte, 110xxxxx two, 1110xxxx three, 11110xxx four, anything else zero. A sequence is
        // copied whole only if it fits in the text and each following byte is a continuation byte
        // 10xxxxxx.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            whole = (static_cast<unsigned char>(text[i + k]) >> 6) == 2;
        }
        if (whole) {
            out.append(text, i, length);
            i += length;
        } else {
            // A bad lead byte or a broken sequence costs one replacement character and a step of a
            // single byte, so the next byte is tried as a fresh lead. Example: the bytes C3 41
            // give U+FFFD, then "A".
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

// Makes a JSON-style string literal. The text is first made valid UTF-8; then quotes, backslashes
// and control characters are escaped, \n, \r and \t by name. Bytes at or above 0x80 pass through
// unchanged as parts of UTF-8 sequences.
std::string Quoted(std::string const& raw) {
    std::string text = ValidUtf8(raw);
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// The list starts empty, so a key that GetValue does not fill gives an empty result, the same as a
// stored empty list.
std::vector<std::string> Strings(PropList const& list, std::string const& key) {
    std::vector<std::string> values;
    list.GetValue(key, values);
    return values;
}

std::vector<std::int32_t> Ints(PropList const& list, std::string const& key) {
    std::vector<std::int32_t> values;
    list.GetValue(key, values);
    return values;
}

// The separator goes only between parts: {"A","B"} with "+" gives "A+B", one part gives itself,
// and no parts give an empty string.
std::string Join(std::vector<std::string> const& parts, char const* between) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        out += (i ? between : "") + parts[i];
    }
    return out;
}

// The child under a "Sub1"/"Sub2" list: its kind ("Splitter", "Frame", "FrameProxy") and list.
struct Child {
    std::string kind;
    PropList const* list = nullptr;
};
// The three kinds are tried in a fixed order and the first present wins, so a side holding more
// than one child is read as its splitter, else its frame. A null side, or one with none of the
// three, gives a Child with an empty kind and a null list, which every caller treats as an absent
// side.
Child ChildOf(PropList const* side) {
    if (side) {
        for (char const* kind : {"Splitter", "Frame", "FrameProxy"}) {
            if (PropList const* list = side->GetSubList(kind)) {
                return {kind, list};
            }
        }
    }
    return {};
}

// The tree's top: the first side of a window's hidden root splitter, or, when a damaged document
// put it on the second side, that one (as a restore takes it).
Child TopOf(PropList const& window) {
    PropList const* root = window.GetSubList("Splitter");
    if (!root) {
        return {};
    }
    // A window without a root splitter, or whose root has neither side, yields the empty Child.
    PropList const* first = root->GetSubList("Sub1");
    return ChildOf(first ? first : root->GetSubList("Sub2"));
}

// Writes a tree as one line. A splitter is V(first,second) or H(first,second) by its orientation,
// a frame is its tabs joined by '+', a frame without tabs is '-', a closed frame is '_', and an
// absent side or a branch past MaxDepth is '0'. Example: a vertical splitter with a frame of A and
// B on its first side and a frame of C on its second gives "V(A+B,C)".
std::string LineOf(Child const& child, int depth) {
    if (!child.list || depth > MaxDepth) {
        return "0";
    }
    if (child.kind == "FrameProxy") {
        return "_";
    }
    if (child.kind == "Frame") {
        std::string name = Join(Strings(*child.list, "TabIDs"), "+");
        return name.empty() ? "-" : name;
    }
    bool vertical = false;
    child.list->GetValue("Orient", vertical);
    return std::string(vertical ? "V(" : "H(") + LineOf(ChildOf(child.list->GetSubList("Sub1")), depth + 1) +
           "," + LineOf(ChildOf(child.list->GetSubList("Sub2")), depth + 1) + ")";
}

// The windows a restore reads: by number up to the document's count (a missing one is passed
// over), or, without a count, as long as they follow one another.
std::vector<std::string> Windows(PropList const& document) {
    std::vector<std::string> keys;
    std::int32_t count = -1;
    // A stated count is trusted only as far as the document's size: with "SerCfgMax" 1000000 and a
    // handful of keys, only that many numbers are tried. Numbers without a window are skipped. The
    // positions in the returned list, not the key numbers, become the window indices that Dump,
    // DumpJson and Diff print.
    if (document.GetValue("SerCfgMax", count) && count >= 0) {
        for (std::int32_t i = 0; i < count && std::size_t(i) < document.Size(); ++i) {
            if (document.GetSubList("TopLevelFrame-" + std::to_string(i))) {
                keys.push_back("TopLevelFrame-" + std::to_string(i));
            }
        }
        return keys;
    }
    // Without a usable count (absent or negative), reading stops at the first gap: windows 0, 1
    // and 3 give only the first two.
    for (int i = 0; document.GetSubList("TopLevelFrame-" + std::to_string(i)); ++i) {
        keys.push_back("TopLevelFrame-" + std::to_string(i));
    }
    return keys;
}

// The frame a maximised-frame path leads to, by its tabs; empty when it leads to none.
std::string FrameAtPath(PropList const& window, std::string const& path) {
    // The walk starts at the hidden root splitter, so the path's first digit picks a side of the
    // root: "0" is the top itself, "01" the second side of the top. Each digit must be 0 or 1 and
    // must step out of a splitter. A bad character, a missing side or an early frame answers
    // empty, and so does the empty path, which names the root.
    Child at{"Splitter", window.GetSubList("Splitter")};
    for (char step : path) {
        if ((step != '0' && step != '1') || at.kind != "Splitter" || !at.list) {
            return "";
        }
        at = ChildOf(at.list->GetSubList(step == '0' ? "Sub1" : "Sub2"));
    }
    return at.kind == "Frame" && !path.empty() ? Join(Strings(*at.list, "TabIDs"), "+") : "";
}

// Maps a saved show command to a word: 0 is hidden, 2 and 6 are minimised, 3 is maximised. Every
// other value is normal, including the caller's default of 1 when the key is absent.
char const* ShowName(std::uint32_t command) {
    switch (command) {
    case 0:
        return "hidden";
    case 2:
    case 6:
        return "minimised";
    case 3:
        return "maximised";
    default:
        return "normal";
    }
}

// Ties each bar to the key saying whether the window has it, the key naming its panel type, and
// the word the reports use. Outline, DumpJson and Diff walk this table in the same order, so their
// bar lists agree.
struct Bar {
    char const* flag;
    char const* type;
    char const* name;
};
constexpr Bar Bars[] = {{"HasToolBar", "ToolBarTabType", "top"},
                        {"HasLeftBar", "LeftBarTabType", "left"},
                        {"HasRightBar", "RightBarTabType", "right"},
                        {"HasStatBar", "StatBarTabType", "bottom"}};

// --- The outline ---

class Outline {
public:
    explicit Outline(std::ostream& out)
        : out_(out) {}
    // Indents two spaces per level, so a level-2 line starts with four spaces.
    void Line(int indent, std::string const& text) {
        out_ << std::string(std::size_t(indent) * 2, ' ') << text << '\n';
    }

    // Prints one line per node, with the children of a splitter one level deeper. Depth counts
    // splitter levels from the window's top (called with 1), so a branch past MaxDepth is named
    // and not read, as in LineOf and JsonTree.
    void Tree(Child const& child, int indent, int depth) {
        if (!child.list) {
            Line(indent, "(empty side)");
            return;
        }
        if (depth > MaxDepth) {
            Line(indent, "(deeper than " + std::to_string(MaxDepth) + " levels: not read)");
            return;
        }
        if (child.kind == "Splitter") {
            bool vertical = false, first = false, second = false; // absent: hidden, as a restore reads it
            float place = 0;
            child.list->GetValue("Orient", vertical);
            child.list->GetValue("Place", place);
            child.list->GetValue("Sub1Vis", first);
            child.list->GetValue("Sub2Vis", second);
            std::ostringstream text;
            text << "splitter " << (vertical ? "V (side by side)" : "H (one over the other)") << " at "
                 << place;
            // Only a hidden side gets a note; when both sides are shown, nothing follows the split
            // value.
            if (!first || !second) {
                text << (first ? "" : ", first side hidden") << (second ? "" : ", second side hidden");
            }
            Line(indent, text.str());
            Tree(ChildOf(child.list->GetSubList("Sub1")), indent + 1, depth + 1);
            Tree(ChildOf(child.list->GetSubList("Sub2")), indent + 1, depth + 1);
        } else if (child.kind == "Frame") {
            std::vector<std::string> tabs = Strings(*child.list, "TabIDs");
            std::int32_t front = 0;
            child.list->GetValue("CurrTab", front);
            std::vector<std::string> shown;
            // CurrTab is matched by index: an out-of-range value marks no tab, and an absent one
            // leaves 0, so the first tab is marked as the front.
            for (std::size_t i = 0; i < tabs.size(); ++i) {
                shown.push_back(tabs[i] + (std::int32_t(i) == front ? " (front)" : ""));
            }
            std::string text = "frame: " + (shown.empty() ? std::string("no tabs") : Join(shown, ", "));
            std::vector<std::string> remembered = Strings(*child.list, "ReanimTabs");
            if (!remembered.empty()) {
                text += "; hidden or closed: " + Join(remembered, ", ");
            }
            Line(indent, text);
        } else {
            std::vector<std::string> tabs = Strings(*child.list, "TabIDs");
            Line(indent,
                 "closed frame (placeholder): " + (tabs.empty() ? std::string("no tabs") : Join(tabs, ", ")));
        }
    }

    void Window(PropList const& window, std::size_t index) {
        std::vector<std::int32_t> place = Ints(window, "SzPos");
        std::ostringstream head;
        // A window counts as the main one when it has a WinState list or is first in the list;
        // otherwise it is called floating. DumpJson applies the same rule.
        head << "window " << index << (window.HasKey("WinState") || index == 0 ? " (main)" : " (floating)");
        // The place is printed only when SzPos holds exactly four values, read in order as x, y,
        // width and height.
        if (place.size() == 4) {
            head << " at " << place[0] << "," << place[1] << " size " << place[2] << "x" << place[3];
        }
        Line(1, head.str());
        if (PropList const* state = window.GetSubList("WinState")) {
            // ShowCmd defaults to 1, which ShowName calls normal, when the state list lacks it.
            std::uint32_t command = 1;
            state->GetValue("ShowCmd", command);
            std::vector<std::int32_t> normal = Ints(*state, "NormalPos");
            std::ostringstream text;
            text << "shown " << ShowName(command);
            if (normal.size() == 4) {
                text << ", restored to " << normal[0] << "," << normal[1] << " - " << normal[2] << ","
                     << normal[3];
            }
            Line(2, text.str());
        }
        Line(2, "layout: " + LayoutLine(window));
        for (Bar const& bar : Bars) {
            bool has = false;
            if (window.GetValue(bar.flag, has) && has) {
                std::string type;
                window.GetValue(bar.type, type);
                Line(2, std::string(bar.name) + " bar: " + type);
            }
        }
        std::string path;
        if (window.GetValue("MaxFramePath", path)) {
            // A stored path is always printed; FrameAtPath adds the frame's tabs, or a note that
            // the path reaches no frame.
            std::string frame = FrameAtPath(window, path);
            Line(2, "maximised frame: path " + path +
                        (frame.empty() ? " (leads to no frame)" : " (" + frame + ")"));
        }
        // The tree is printed from the root's first side at depth 1. A window without a root
        // splitter prints "(empty side)".
        Tree(ChildOf(window.GetSubList("Splitter") ? window.GetSubList("Splitter")->GetSubList("Sub1")
                                                   : nullptr),
             2, 1);
    }

private:
    std::ostream& out_;
};

} // namespace

// Collects saved monitor rectangles from MonitorInfo: entries numbered from 0 up to Count, each
// kept only when it holds four integers, which are passed to Rect in stored order. An absent list
// or Count gives none.
std::vector<orvcore::geom::Rect> SavedMonitors(PropList const& document) {
    std::vector<orvcore::geom::Rect> monitors;
    if (PropList const* saved = document.GetSubList("MonitorInfo")) {
        std::int32_t count = 0;
        saved->GetValue("Count", count);
        // A count is only a claim: no more monitors are looked for than the list holds pairs.
        for (std::int32_t i = 0; i < count && std::size_t(i) < saved->Size(); ++i) {
            std::vector<std::int32_t> m = Ints(*saved, "Monitor-" + std::to_string(i));
            if (m.size() == 4) {
                monitors.emplace_back(m[0], m[1], m[2], m[3]);
            }
        }
    }
    return monitors;
}

// The one-line layout of a window (see LineOf), taken from TopOf at depth 1. Diff compares windows
// by this string, so two trees print alike exactly when their shapes and the tab lists of their
// frames agree.
std::string LayoutLine(PropList const& window) {
    return LineOf(TopOf(window), 1);
}

// Writes the readable outline: a heading with name and version, the saved monitors, each window in
// Windows order, then the closed-window records. It checks nothing, so it also outlines documents
// that Validate rejects.
void Dump(PropList const& document, std::ostream& out) {
    Outline outline(out);
    std::string version;
    document.GetValue("ORV_Wrkspce", version);
    std::string name = Text16(document, "UserName");
    outline.Line(0, "workspace " + (name.empty() ? std::string("(no name)") : Quoted(name)) + ", version " +
                        (version.empty() ? std::string("(none)") : version));
    // The monitor line prints the stored Count, but lists only the rectangles SavedMonitors could
    // read, so the two can differ.
    if (PropList const* monitors = document.GetSubList("MonitorInfo")) {
        std::int32_t count = 0;
        monitors->GetValue("Count", count);
        std::vector<std::string> rects;
        for (orvcore::geom::Rect const& m : SavedMonitors(document)) {
            rects.push_back(std::to_string(m.left) + "," + std::to_string(m.top) + " " +
                            std::to_string(m.width) + "x" + std::to_string(m.height));
        }
        outline.Line(1, "saved on " + std::to_string(count) + " monitor(s): " + Join(rects, "; "));
    }
    std::vector<std::string> windows = Windows(document);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        outline.Window(*document.GetSubList(windows[i]), i);
    }
    if (PropList const* data = document.GetSubList("WSInstanceData")) {
        // Each closed window the workspace remembers, by the panel types it held (and kept hidden).
        for (std::size_t i = 0; i < data->Size(); ++i) {
            // Records are read upward from FrameReanim-0, bounded by the list's size, and reading
            // ends at the first missing number.
            PropList const* record = data->GetSubList("FrameReanim-" + std::to_string(i));
            if (!record) {
                break;
            }
            std::string text = "closed window " + std::to_string(i) +
                               " remembered: " + Join(Strings(*record, "RemovedTabs"), ", ");
            std::vector<std::string> hidden = Strings(*record, "HiddenTabs");
            if (!hidden.empty()) {
                text += "; kept hidden: " + Join(hidden, ", ");
            }
            outline.Line(1, text);
        }
    }
}

namespace {

// Writes a JSON array of strings, each one through Quoted, so text that is not UTF-8 still yields
// valid JSON.
void JsonStrings(std::vector<std::string> const& values, std::ostream& out) {
    out << "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out << (i ? "," : "") << Quoted(values[i]);
    }
    out << "]";
}

// A child of the tree as JSON: a splitter, a frame, a closed frame, or null.
void JsonTree(Child const& child, std::ostream& out, int depth) {
    // Depth counts as in Outline::Tree, so a branch past MaxDepth becomes null and the recursion
    // stops there on a hostile document.
    if (!child.list || depth > MaxDepth) {
        out << "null";
        return;
    }
    if (child.kind == "Splitter") {
        bool vertical = false;
        float place = 0; // absent: 0, as a restore reads it
        child.list->GetValue("Orient", vertical);
        child.list->GetValue("Place", place);
        out << "{\"splitter\":{\"sideBySide\":" << (vertical ? "true" : "false") << ",\"place\":";
        // A split value read as NaN or infinity would print as text no JSON reader accepts, so it
        // becomes null.
        if (std::isfinite(place)) {
            out << place;
        } else {
            out << "null"; // JSON has no such numbers
        }
        out << ",\"first\":";
        JsonTree(ChildOf(child.list->GetSubList("Sub1")), out, depth + 1);
        out << ",\"second\":";
        JsonTree(ChildOf(child.list->GetSubList("Sub2")), out, depth + 1);
        out << "}}";
    } else if (child.kind == "Frame") {
        std::int32_t front = 0;
        child.list->GetValue("CurrTab", front);
        out << "{\"frame\":{\"tabs\":";
        JsonStrings(Strings(*child.list, "TabIDs"), out);
        out << ",\"front\":" << front << ",\"hiddenOrClosed\":";
        JsonStrings(Strings(*child.list, "ReanimTabs"), out);
        out << "}}";
    } else {
        out << "{\"closedFrame\":{\"tabs\":";
        JsonStrings(Strings(*child.list, "TabIDs"), out);
        out << "}}";
    }
}

} // namespace

// Writes the whole document as a single JSON line. Each window, in Windows order, gives its main
// flag, its SzPos numbers as stored (any count), the layout line, the maximised path, the bars
// present, and the tree from TopOf. An absent name or version becomes an empty string.
void DumpJson(PropList const& document, std::ostream& out) {
    std::string version;
    document.GetValue("ORV_Wrkspce", version);
    out << "{\"name\":" << Quoted(Text16(document, "UserName")) << ",\"version\":" << Quoted(version)
        << ",\"windows\":[";
    std::vector<std::string> windows = Windows(document);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        PropList const& window = *document.GetSubList(windows[i]);
        std::vector<std::int32_t> place = Ints(window, "SzPos");
        out << (i ? "," : "") << "{\"main\":" << (window.HasKey("WinState") || i == 0 ? "true" : "false")
            << ",\"place\":[";
        for (std::size_t k = 0; k < place.size(); ++k) {
            out << (k ? "," : "") << place[k];
        }
        std::string path;
        window.GetValue("MaxFramePath", path);
        out << "],\"layout\":" << Quoted(LayoutLine(window)) << ",\"maximisedFramePath\":" << Quoted(path)
            << ",\"bars\":{";
        bool firstBar = true;
        for (Bar const& bar : Bars) {
            bool has = false;
            if (window.GetValue(bar.flag, has) && has) {
                std::string type;
                window.GetValue(bar.type, type);
                out << (firstBar ? "" : ",") << Quoted(bar.name) << ":" << Quoted(type);
                firstBar = false;
            }
        }
        out << "},\"tree\":";
        JsonTree(TopOf(window), out, 1);
        out << "}";
    }
    out << "]}\n";
}

// --- Differences ---

namespace {

// Where each shown panel type stands: its window and its frame (named by the frame's tabs).
struct Place {
    // Names a frame by its window's position in Windows and its tabs joined by '+', so two frames
    // in one window with the same tabs compare equal.
    std::size_t window;
    std::string frame;
    bool operator==(Place const& o) const { return window == o.window && frame == o.frame; }
};

// Records each panel type in each frame of a tree; closed frames are not counted. emplace keeps
// the first place found, so a type shown in two frames stays where the walk meets it first: the
// first side before the second, and window 0 before window 1.
void CollectPanels(Child const& child, std::size_t window, int depth, std::map<std::string, Place>& out) {
    if (!child.list || depth > MaxDepth) {
        return;
    }
    if (child.kind == "Frame") {
        std::vector<std::string> tabs = Strings(*child.list, "TabIDs");
        for (std::string const& type : tabs) {
            out.emplace(type, Place{window, Join(tabs, "+")});
        }
    } else if (child.kind == "Splitter") {
        CollectPanels(ChildOf(child.list->GetSubList("Sub1")), window, depth + 1, out);
        CollectPanels(ChildOf(child.list->GetSubList("Sub2")), window, depth + 1, out);
    }
}

std::map<std::string, Place> Panels(PropList const& document) {
    std::map<std::string, Place> panels;
    std::vector<std::string> windows = Windows(document);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        CollectPanels(TopOf(*document.GetSubList(windows[i])), i, 1, panels);
    }
    return panels;
}

std::string Where(Place const& place) {
    return "window " + std::to_string(place.window) + " frame [" + place.frame + "]";
}

// Split values of two trees of the same shape, compared side by side; path as in "MaxFramePath".
void CompareSplits(PropList const* a, PropList const* b, std::string const& path, std::size_t window,
                   float tolerance, int depth, std::vector<std::string>& out) {
    // Called only for trees whose layout lines match. It walks both trees in step and reports each
    // splitter whose Place differs by more than the tolerance; with 0.01, a move from 0.5 to 0.505
    // goes unreported.
    if (!a || !b || depth > MaxDepth) {
        return;
    }
    float pa = 0, pb = 0; // absent: 0, as a restore reads it
    a->GetValue("Place", pa);
    b->GetValue("Place", pb);
    // The root is passed path "0" and each child splitter adds 0 for Sub1 or 1 for Sub2. The
    // printed path drops that leading 0, so it reads like MaxFramePath: the top splitter is "0",
    // the splitter on its second side "01".
    if (path != "0" && std::abs(pa - pb) > tolerance) { // the hidden root's value means nothing
        std::ostringstream line;
        line << "window " << window << ": split at path " << path.substr(1) << " moved from " << pa << " to "
             << pb;
        out.push_back(line.str());
    }
    for (char const* side : {"Sub1", "Sub2"}) {
        Child ca = ChildOf(a->GetSubList(side)), cb = ChildOf(b->GetSubList(side));
        if (ca.kind == "Splitter" && cb.kind == "Splitter") {
            // side[3] is the digit in "Sub1" or "Sub2".
            CompareSplits(ca.list, cb.list, path + (side[3] == '1' ? "0" : "1"), window, tolerance, depth + 1,
                          out);
        }
    }
}

std::string MaximisedOf(PropList const& window) {
    std::string path;
    window.GetValue("MaxFramePath", path);
    return path;
}

} // namespace

// Lists differences as sentences in a fixed order: windows removed or added, then panels removed,
// moved or added, then per-window changes of layout or split values, place, bars and maximised
// path. Windows pair up by position, not content. Removing the middle of three windows reports
// window 2 removed and compares the old window 2 with the new window 1.
std::vector<std::string> Diff(PropList const& before, PropList const& after, float tolerance) {
    std::vector<std::string> out;
    std::vector<std::string> wa = Windows(before), wb = Windows(after);
    // Only the tail beyond the shorter list counts as removed or added, since windows are paired
    // by index.
    for (std::size_t i = wb.size(); i < wa.size(); ++i) {
        out.push_back("window " + std::to_string(i) + " removed (it showed " +
                      LayoutLine(*before.GetSubList(wa[i])) + ")");
    }
    for (std::size_t i = wa.size(); i < wb.size(); ++i) {
        out.push_back("window " + std::to_string(i) + " added (it shows " +
                      LayoutLine(*after.GetSubList(wb[i])) + ")");
    }
    std::map<std::string, Place> pa = Panels(before), pb = Panels(after);
    for (auto const& [type, place] : pa) {
        auto found = pb.find(type);
        if (found == pb.end()) {
            out.push_back("panel " + type + " removed from " + Where(place));
        } else if (found->second.window != place.window) {
            out.push_back("panel " + type + " moved from " + Where(place) + " to " + Where(found->second));
        } else {
            // Within a window, a frame after is the one before that held its first tab (a tab
            // dropped on a frame joins it at the end); a panel whose frame is another than its own
            // was moved into it. (A frame split off with the panel alone shows as a layout change.)
            Place const& now = found->second;
            std::string first = now.frame.substr(0, now.frame.find('+'));
            auto origin = pa.find(first);
            // Example: window 0 holds frames [A] and [B] before and [A+B] after. For B, the new
            // frame's first tab is A, whose old place [A] is not B's old place [B], so B is
            // reported moved. For A, the first tab is A itself, its old place equals its own, and
            // nothing is said.
            bool joined =
                origin != pa.end() && origin->second.window == now.window && !(origin->second == place);
            if (joined) {
                out.push_back("panel " + type + " moved from " + Where(place) + " to " + Where(now));
            }
        }
    }
    for (auto const& [type, place] : pb) {
        if (!pa.count(type)) {
            out.push_back("panel " + type + " added in " + Where(place));
        }
    }
    // Per-window checks cover only indices that both documents have.
    for (std::size_t i = 0; i < std::min(wa.size(), wb.size()); ++i) {
        PropList const& a = *before.GetSubList(wa[i]);
        PropList const& b = *after.GetSubList(wb[i]);
        std::string la = LayoutLine(a), lb = LayoutLine(b);
        if (la != lb) {
            out.push_back("window " + std::to_string(i) + ": layout " + la + " became " + lb);
        } else {
            // Split values are compared only when the shapes match; a changed shape is reported
            // once as a layout change instead.
            CompareSplits(a.GetSubList("Splitter"), b.GetSubList("Splitter"), "0", i, tolerance, 1, out);
        }
        std::vector<std::int32_t> za = Ints(a, "SzPos"), zb = Ints(b, "SzPos");
        // A place change is reported only when both SzPos lists hold four values.
        if (za != zb && za.size() == 4 && zb.size() == 4) {
            out.push_back("window " + std::to_string(i) + ": moved or resized from " + std::to_string(za[0]) +
                          "," + std::to_string(za[1]) + " " + std::to_string(za[2]) + "x" +
                          std::to_string(za[3]) + " to " + std::to_string(zb[0]) + "," +
                          std::to_string(zb[1]) + " " + std::to_string(zb[2]) + "x" + std::to_string(zb[3]));
        }
        for (Bar const& bar : Bars) {
            std::string ta, tb;
            bool ha = false, hb = false;
            // A bar whose flag is off or absent counts as none, whatever type its type key still
            // names.
            if (a.GetValue(bar.flag, ha) && ha) {
                a.GetValue(bar.type, ta);
            }
            if (b.GetValue(bar.flag, hb) && hb) {
                b.GetValue(bar.type, tb);
            }
            if (ta != tb) {
                out.push_back("window " + std::to_string(i) + ": " + bar.name + " bar " +
                              (ta.empty() ? std::string("none") : ta) + " became " +
                              (tb.empty() ? std::string("none") : tb));
            }
        }
        std::string ma = MaximisedOf(a), mb = MaximisedOf(b);
        if (ma != mb) {
            out.push_back("window " + std::to_string(i) + ": maximised frame " +
                          (ma.empty() ? std::string("none") : "at path " + ma) + " became " +
                          (mb.empty() ? std::string("none") : "at path " + mb));
        }
    }
    return out;
}

// --- A preferences folder ---

namespace {

std::string Utf8(std::u16string const& text) {
    return orvcore::utility::UTF16to8(text);
}

// A workspace file as the manager reads it: its name, or why it would be skipped.
struct FileVerdict {
    // Either a name for a file the manager would list with an empty reason, or an empty name with
    // the reason it is skipped.
    std::string name;
    std::string skipped;
};
// The checks run in order and stop at the first failure. The extension must be .xml. The file must
// load, and a thrown error's text becomes the reason. The version must be Version. UserName must
// be non-empty.
FileVerdict Examine(std::filesystem::path const& file) {
    if (file.extension() != ".xml") {
        return {"", "not an .xml file (never read)"};
    }
    PropList document;
    try {
        orvcore::proplist::utils::LoadPropList(file.u16string(), document, true);
    } catch (std::exception const& error) {
        return {"", error.what()};
    }
    std::string version;
    if (!document.GetValue("ORV_Wrkspce", version) || version != Version) {
        // An empty version, as when the key is absent, reads as "not a workspace document"; any
        // other mismatch names the version found.
        return {"", version.empty() ? "not a workspace document" : "version " + version + ", not " + Version};
    }
    std::string name = Text16(document, "UserName");
    if (name.empty()) {
        return {"", "no user name (\"UserName\"): the manager lists no workspace without one"};
    }
    return {name, ""};
}

} // namespace

// Reports on a preferences folder: first the WSMgrCfg settings and their cache, then each file
// under SavedWorkspaces and ArchivedWorkspaces with the name its document gives. Returns 2 when
// the path is not a folder, 1 when check is set and some file would be skipped, and 0 otherwise.
// Without check, a skipped file is only mentioned.
int ManagerReport(std::string const& folderName, bool check, std::ostream& out) {
    namespace fs = std::filesystem;
    fs::path folder(folderName);
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        out << "orvws: " << folderName << ": "
            << (fs::exists(folder, error) ? "not a folder" : "no such folder") << "\n";
        return 2;
    }
    out << "preferences folder " << folderName << "\n";
    PropList settings;
    fs::path settingsFile = folder / "WSMgrCfg";
    // readable stays false when the settings file is absent, when loading returns false, or when
    // it throws; a throw is reported here. Only an absent file gets the first-start line further
    // down.
    bool readable = false;
    try {
        readable = fs::exists(settingsFile) &&
                   orvcore::proplist::utils::LoadPropList(settingsFile.u16string(), settings, true);
    } catch (std::exception const& failure) {
        out << "  settings (WSMgrCfg): unreadable: " << failure.what() << " (the manager starts afresh)\n";
    }
    if (readable) {
        std::string version;
        settings.GetValue("WorkspaceConfigVersion", version);
        std::vector<std::u16string> paths, names;
        std::vector<std::string> times;
        std::vector<std::int32_t> types;
        settings.GetValue("FilePaths", paths);
        settings.GetValue("UserNames", names);
        settings.GetValue("ModifiedTimes", times);
        settings.GetValue("WorkspaceTypes", types);
        out << "  settings (WSMgrCfg): version " << (version.empty() ? std::string("none") : version);
        // The cache is used only at version 1.1 and only when its four lists have the same length;
        // either failure is reported and the cache goes unread.
        if (version != "1.1") {
            out << ": its cache is ignored (the folders are read)\n";
        } else if (paths.size() != times.size() || names.size() != times.size() ||
                   types.size() != times.size()) {
            out << ": its cache's lists do not line up and are ignored\n";
        } else {
            // A record matches when its file's modified time, written as an ISO string, equals the
            // cached string; a special time never matches. Example: three records with one file
            // edited since give "1 changed or gone".
            std::vector<boost::posix_time::ptime> modified = orvcore::filesupport::ModifiedTimes(paths);
            std::size_t matching = 0;
            std::vector<std::string> system;
            for (std::size_t i = 0; i < paths.size(); ++i) {
                matching +=
                    !modified[i].is_special() && orvcore::utility::ToIsoString(modified[i]) == times[i];
                // Records whose type is 2 are listed as system workspaces, each by name and path.
                if (types[i] == 2) {
                    system.push_back(Utf8(names[i]) + " (" + Utf8(paths[i]) + ")");
                }
            }
            out << ", " << paths.size() << " cached record(s), "
                << (matching == paths.size() ? std::string("all match their files (a warm start reads none)")
                                             : std::to_string(paths.size() - matching) +
                                                   " changed or gone (read again at the next start)")
                << "\n";
            if (!system.empty()) {
                out << "  system workspaces: " << Join(system, ", ") << "\n";
            }
        }
        std::vector<std::string> builtInKeys;
        std::vector<std::u16string> builtIns;
        // BuiltInKeys wins when present and non-empty; otherwise a BuiltIns list, if present, is
        // shown, or "none" when it is empty.
        if (settings.GetValue("BuiltInKeys", builtInKeys) && !builtInKeys.empty()) {
            out << "  built-in workspaces still offered (by their localisation keys): "
                << Join(builtInKeys, ", ") << "\n";
        } else if (settings.GetValue("BuiltIns", builtIns)) {
            std::vector<std::string> shown;
            for (std::u16string const& name : builtIns) {
                shown.push_back(Utf8(name));
            }
            out << "  built-in workspaces still offered: "
                << (shown.empty() ? std::string("none") : Join(shown, ", ")) << "\n";
        }
        // The panel types each user copy of a built-in knows (a later release's new ones reach it).
        if (PropList const* records = settings.GetSubList("BuiltInPanelTypes")) {
            // Each record needs a Name to be listed; its PanelTypes may be absent, which prints
            // "none".
            for (std::string const& key : records->Keys()) {
                PropList const* record = records->GetSubList(key);
                std::u16string name;
                std::vector<std::string> panelTypes;
                if (record && record->GetValue("Name", name)) {
                    record->GetValue("PanelTypes", panelTypes);
                    out << "  panel types the copy of " << Quoted(Utf8(name))
                        << " knows: " << (panelTypes.empty() ? std::string("none") : Join(panelTypes, ", "))
                        << "\n";
                }
            }
        }
    } else if (!fs::exists(settingsFile)) {
        out << "  settings (WSMgrCfg): none yet (a first start)\n";
    }
    out << "  current workspace: not kept in the folder (the host says which it opens)\n";
    int status = 0;
    for (auto [sub, title] :
         {std::pair{"SavedWorkspaces", "user workspaces"}, std::pair{"ArchivedWorkspaces", "archives"}}) {
        std::vector<fs::path> files;
        // The iterator takes an error_code, so a missing subfolder ends the loop and reports
        // "none" instead of throwing.
        for (fs::directory_iterator it(folder / sub, error), end; !error && it != end; it.increment(error)) {
            files.push_back(it->path());
        }
        // Sorting by path keeps the report order independent of the order the file system lists
        // files in.
        std::sort(files.begin(), files.end());
        out << "  " << title << " (" << sub
            << "): " << (files.empty() ? "none" : std::to_string(files.size()) + " file(s)") << "\n";
        for (fs::path const& file : files) {
            // Names come from the documents themselves, as the manager takes them.
            FileVerdict verdict = Examine(file);
            if (verdict.skipped.empty()) {
                out << "    " << Quoted(verdict.name) << "  " << file.filename().string() << "\n";
            } else if (check) {
                out << "    skipped: " << file.filename().string() << ": " << verdict.skipped << "\n";
                status = 1;
            } else {
                out << "    (" << file.filename().string() << ": skipped by the manager; --check says why)\n";
            }
        }
    }
    return status;
}

// --- The check ---

namespace {

// Collects findings while walking one document. Each "where" is a slash path such as
// "TopLevelFrame-0/Splitter/Sub1/Frame". shown_ lasts for the whole check, so a panel type met in
// frames of two windows is also warned about.
class Checker {
public:
    std::vector<Finding> findings;

    void Error(std::string const& where, std::string const& what) {
        findings.push_back({Finding::Severity::Error, where, what});
    }
    void Warning(std::string const& where, std::string const& what) {
        findings.push_back({Finding::Severity::Warning, where, what});
    }
    void Unknown(PropList const& list, std::string const& where, std::set<std::string> const& known,
                 std::vector<std::string> const& prefixes = {}) {
        // Warns for each key that is neither known nor starts with one of the prefixes (rfind at
        // position 0 is a starts-with test), so numbered keys such as "TopLevelFrame-3" pass.
        for (std::string const& key : list.Keys()) {
            bool numbered = false;
            for (std::string const& prefix : prefixes) {
                numbered = numbered || key.rfind(prefix, 0) == 0;
            }
            if (!known.count(key) && !numbered) {
                Warning(where, "unknown key \"" + key + "\" (ignored)");
            }
        }
    }

    void Side(PropList const* side, std::string const& where, int depth) {
        if (!side) {
            return;
        }
        Unknown(*side, where, {"Splitter", "Frame", "FrameProxy"});
        // A side must hold exactly one child. With none or several, it is reported and not
        // descended into.
        int kinds =
            int(side->HasKey("Splitter")) + int(side->HasKey("Frame")) + int(side->HasKey("FrameProxy"));
        if (kinds != 1) {
            Error(where,
                  kinds == 0 ? "holds no splitter, frame or closed frame" : "holds more than one child");
            return;
        }
        Child child = ChildOf(side);
        std::string here = where + "/" + child.kind;
        if (child.kind == "Splitter") {
            // The child splitter is one level below the side's owner. Window starts the root at 1,
            // so the splitter directly under the root is checked at depth 2.
            Splitter(*child.list, here, depth + 1);
        } else if (child.kind == "Frame") {
            Frame(*child.list, here);
        } else {
            Unknown(*child.list, here, {"TabIDs"}, {"HidTabState-"});
        }
    }

    void Splitter(PropList const& splitter, std::string const& where, int depth) {
        // Past MaxDepth a single error is given and nothing below is read, so a deep document
        // cannot drive the recursion further.
        if (depth > MaxDepth) {
            Error(where, "the tree is deeper than " + std::to_string(MaxDepth) + " levels");
            return;
        }
        Unknown(splitter, where, {"Orient", "Place", "Sub1Vis", "Sub2Vis", "Sub1", "Sub2"});
        float place = 0;
        if (!splitter.GetValue("Place", place)) {
            Warning(where, "no split value (0 is used: the first side gets nothing)");
        } else if (!(place >= 0 && place <= 1)) {
            Warning(where,
                    "split value " + std::to_string(place) + " is out of range (brought within 0 to 1)");
        }
        Side(splitter.GetSubList("Sub1"), where + "/Sub1", depth);
        Side(splitter.GetSubList("Sub2"), where + "/Sub2", depth);
    }

    void Frame(PropList const& frame, std::string const& where) {
        Unknown(frame, where, {"Vis", "CurrTab", "TabIDs", "ReanimTabs"}, {"VisTabState-", "HidTabState-"});
        std::vector<std::string> tabs = Strings(frame, "TabIDs");
        if (tabs.empty()) {
            Warning(where, "an empty frame (a restore drops it)");
        }
        std::int32_t front = 0;
        // CurrTab is tested only when present and the frame has tabs. Example: CurrTab 2 with tabs
        // A and B is out of range.
        if (frame.GetValue("CurrTab", front) && !tabs.empty() &&
            (front < 0 || front >= std::int32_t(tabs.size()))) {
            Warning(where, "front tab " + std::to_string(front) +
                               " is out of range (a restore brings the nearest to the front)");
        }
        for (std::string const& type : tabs) {
            // insert's second is false when the type was already met in any frame of this
            // document, so the second frame showing it gets the warning.
            if (!shown_.insert(type).second) {
                Warning(where, "panel type \"" + type + "\" is shown in more than one frame");
            }
        }
    }

    void Window(PropList const& window, std::string const& where) {
        Unknown(window, where,
                {"SzPos", "WinState", "MaxFramePath", "Splitter", "HasToolBar", "HasLeftBar", "HasRightBar",
                 "HasStatBar", "ToolBarTabType", "LeftBarTabType", "RightBarTabType", "StatBarTabType"});
        std::vector<std::int32_t> place = Ints(window, "SzPos");
        // SzPos needs four integers: x and y within FarAway of zero, width and height from 1 to
        // FarAway. The casts to int64 before abs keep the lowest int32 value from overflowing.
        // Example: 0,0 1920x0 is an error.
        if (place.size() != 4) {
            Error(where, "no place (\"SzPos\" must hold 4 integers)");
        } else if (std::abs(std::int64_t(place[0])) > FarAway || std::abs(std::int64_t(place[1])) > FarAway ||
                   place[2] <= 0 || place[3] <= 0 || place[2] > FarAway || place[3] > FarAway) {
            Error(where, "a place no screen has (\"SzPos\" " + std::to_string(place[0]) + "," +
                             std::to_string(place[1]) + " " + std::to_string(place[2]) + "x" +
                             std::to_string(place[3]) + ")");
        }
        PropList const* root = window.GetSubList("Splitter");
        if (!root) {
            Warning(where, "no split tree (the window opens empty)");
        } else {
            Splitter(*root, where + "/Splitter", 1);
        }
        std::string path;
        if (window.GetValue("MaxFramePath", path)) {
            // The maximised path is walked as in FrameAtPath. An empty path, a bad step, or a walk
            // that ends anywhere but a frame gives the warning; a missing root leaves a null list,
            // and the walk fails at its first step.
            Child at{"Splitter", root};
            for (char step : path) {
                if ((step != '0' && step != '1') || at.kind != "Splitter" || !at.list) {
                    at = {};
                    break;
                }
                at = ChildOf(at.list->GetSubList(step == '0' ? "Sub1" : "Sub2"));
            }
            if (path.empty() || at.kind != "Frame") {
                Warning(where,
                        "maximised-frame path \"" + path + "\" leads to no frame (no frame is maximised)");
            }
        }
    }

private:
    std::set<std::string> shown_;
};

} // namespace

// Checks a document against what a restore takes. A missing or wrong version gives a single error
// and ends the check. Otherwise unknown top-level keys, the window count and each window found by
// Windows are checked. Errors and warnings are returned in the order found.
std::vector<Finding> Validate(PropList const& document) {
    Checker check;
    std::string version;
    if (!document.GetValue("ORV_Wrkspce", version)) {
        check.Error("", "no document version (\"ORV_Wrkspce\"): not a workspace document");
        return check.findings;
    }
    if (version != Version) {
        check.Error("", "version " + version + ", not " + Version + ": a restore refuses it");
        return check.findings;
    }
    check.Unknown(document, "", {"ORV_Wrkspce", "UserName", "MonitorInfo", "SerCfgMax", "WSInstanceData"},
                  {"TopLevelFrame-"});
    std::vector<std::string> windows = Windows(document);
    std::int32_t count = -1;
    // The count is compared with the windows actually found. Example: "SerCfgMax" 3 with only
    // windows 0 and 2 present gives a warning that the document holds 2.
    if (!document.GetValue("SerCfgMax", count)) {
        check.Error("", "no window count (\"SerCfgMax\"): a restore refuses the document");
    } else if (count < 0) {
        check.Error("", "a negative window count (\"SerCfgMax\" " + std::to_string(count) + ")");
    } else if (count != std::int32_t(windows.size())) {
        check.Warning("", "\"SerCfgMax\" says " + std::to_string(count) + " windows, the document holds " +
                              std::to_string(windows.size()));
    }
    if (windows.empty()) {
        check.Warning("", "no windows");
    }
    for (std::string const& key : windows) {
        check.Window(*document.GetSubList(key), key);
    }
    return check.findings;
}

} // namespace orvws
