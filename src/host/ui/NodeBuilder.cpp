// Building forms from node archives, and archiving them.
#include "host/ui/NodeBuilder.h"

#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "host/core/Localizer.h"
#include "host/core/PropListUtils.h"
#include "host/core/TextConversion.h"
#include "host/ui/UI_Container.h"
#include "host/ui/controls/Controls.h"
#include "host/ui/controls/FormControls.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>

namespace orvui::ui {

using orvcore::proplist::PropList;
using namespace orvui::controls;

namespace {

// The one lock for the class registry; as a function-local static it exists on first use, whatever
// order static objects start in.
std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, UI_NodeBuilder::ClassEntry>& Classes();

// Makes the entry of a control whose only own key is "Text", with get and set reaching the string
// it displays. Load shows the localised text and keeps the raw archive text in the control. Save
// writes that raw text back while the control still displays its localisation, so a form loaded
// and saved unchanged keeps the archive's text rather than the displayed string. When "Text" is
// absent, load leaves both the label and the kept text as they were.
template <typename T, typename Get, typename Set>
UI_NodeBuilder::ClassEntry Texted(std::string name, Get get, Set set) {
    UI_NodeBuilder::ClassEntry entry{
        name, typeid(T), [] { return boost::intrusive_ptr<UI_Node>(new T); }, {}, {}};
    entry.load = [set](UI_Node& node, PropList const& list) {
        std::string text;
        if (list.GetValue("Text", text)) {
            set(static_cast<T&>(node), orvcore::config::Localized(text));
            static_cast<T&>(node).SetArchivedText(text);
        }
    };
    entry.save = [get](UI_Node const& node, PropList& list) {
        T const& control = static_cast<T const&>(node);
        std::u16string shown = get(control);
        // The archive's own text while the control still shows it; what it shows when changed.
        std::string const& archived = control.GetArchivedText();
        // Example: archived text X that localises to "Open". If the control shows "Open", X is
        // written; if code changed the label to "Close", "Close" is written as UTF-8. A control
        // never loaded with text has empty archived text and always writes what it shows.
        bool kept = !archived.empty() && orvcore::config::Localized(archived) == shown;
        list.SetValue("Text", kept ? archived : orvcore::utility::UTF16to8(shown));
    };
    return entry;
}

// The toolkit's own classes.
std::map<std::string, UI_NodeBuilder::ClassEntry> BuiltIns() {
    // Called once, to fill the registry on its first use. Entries with empty load and save have no
    // keys beyond the common ones that Build and Archive handle.
    std::map<std::string, UI_NodeBuilder::ClassEntry> classes;
    // Keyed by the entry's name, so a later add with the same name replaces the earlier one.
    auto add = [&](UI_NodeBuilder::ClassEntry entry) { classes[entry.name] = std::move(entry); };
    add({"UI_SubView",
         typeid(UI_SubView),
         [] { return boost::intrusive_ptr<UI_Node>(new UI_SubView); },
         {},
         {}});
    add({"UI_Divider",
         typeid(UI_Divider),
         [] { return boost::intrusive_ptr<UI_Node>(new UI_Divider); },
         {},
         {}});
    add({"UI_TextEdit",
         typeid(UI_TextEdit),
         [] { return boost::intrusive_ptr<UI_Node>(new UI_TextEdit); },
         {},
         {}});
    add(Texted<UI_StaticText>(
        "UI_StaticText", [](UI_StaticText const& n) { return n.GetText(); },
        [](UI_StaticText& n, std::u16string const& t) { n.SetText(t); }));
    add(Texted<UI_TextButton>(
        "UI_TextButton", [](UI_TextButton const& n) { return n.GetLabel(); },
        [](UI_TextButton& n, std::u16string const& t) { n.SetLabel(t); }));
    add(Texted<UI_RadioButton>(
        "UI_RadioButton", [](UI_RadioButton const& n) { return n.GetLabel(); },
        [](UI_RadioButton& n, std::u16string const& t) { n.SetLabel(t); }));
    add({"UI_RadioGroup", typeid(UI_RadioGroup),
         [] { return boost::intrusive_ptr<UI_Node>(new UI_RadioGroup); },
         [](UI_Node& node, PropList const& list) {
             // The index is applied only when "Index" is present; save always writes it as a
             // 32-bit integer.
             std::int32_t index = -1;
             if (list.GetValue("Index", index)) {
                 static_cast<UI_RadioGroup&>(node).SetIndex(index);
             }
         },
         [](UI_Node const& node, PropList& list) {
             list.SetValue("Index", std::int32_t(static_cast<UI_RadioGroup const&>(node).GetIndex()));
         }});
    UI_NodeBuilder::ClassEntry number{"UI_NumberField",
                                      typeid(UI_NumberField),
                                      [] { return boost::intrusive_ptr<UI_Node>(new UI_NumberField); },
                                      {},
                                      {}};
    number.load = [](UI_Node& node, PropList const& list) {
        auto& field = static_cast<UI_NumberField&>(node);
        // Each GetValue that finds no key leaves its variable as set here. A field with none of
        // the keys therefore gets the range 0 to 100, value 0, no digits and an empty unit.
        double low = 0, high = 100, value = 0;
        std::int32_t digits = 0;
        std::u16string unit;
        list.GetValue("Min", low);
        list.GetValue("Max", high);
        list.GetValue("Digits", digits);
        list.GetValue("Unit", unit);
        list.GetValue("Value", value);
        field.SetDigits(digits);
        field.SetUnit(unit);
        field.SetRange(low, high);
        field.SetValue(value);
    };
    number.save = [](UI_Node const& node, PropList& list) {
        auto const& field = static_cast<UI_NumberField const&>(node);
        list.SetValue("Min", field.GetMinimum());
        list.SetValue("Max", field.GetMaximum());
        list.SetValue("Digits", std::int32_t(field.GetDigits()));
        list.SetValue("Unit", field.GetUnit());
        list.SetValue("Value", field.GetValue());
    };
    add(std::move(number));
    return classes;
}

std::map<std::string, UI_NodeBuilder::ClassEntry>& Classes() {
    // Filled by BuiltIns on the first call; the language makes that initialisation happen once
    // even across threads, and every other use holds Mutex.
    static std::map<std::string, UI_NodeBuilder::ClassEntry> classes = BuiltIns();
    return classes;
}

// Marked noreturn, so callers need no else after it. The message names the node's path, for
// example "node Root/0001: no class".
[[noreturn]] void Malformed(std::string const& path, std::string const& problem) {
    orvcore::config::ThrowError(orvcore::config::errors::MalformedPropList, "node archive",
                                "node " + path + ": " + problem);
}

// Builds one node and then, recursively, its children; path names the node in errors (Root,
// Root/0000 and so on), and depth counts levels below Root. The root is depth 0, so 65 levels are
// accepted and a node at depth 65 raises.
boost::intrusive_ptr<UI_Node> Build(PropList const& list, std::string const& path, int depth) {
    if (depth > 64) {
        Malformed(path, "nested too deeply");
    }
    std::string className;
    if (!list.GetValue("Class", className)) {
        Malformed(path, "no class");
    }
    // Copied under the lock so that make and load run unlocked. A make or load that registered a
    // class would otherwise wait forever on the non-recursive mutex. A replacement of this entry
    // meanwhile does not affect the build already under way.
    UI_NodeBuilder::ClassEntry entry;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        auto found = Classes().find(className);
        if (found == Classes().end()) {
            Malformed(path, "unknown class '" + className + "'");
        }
        entry = found->second;
    }
    // An entry with no make function is treated the same as one whose make returns null.
    boost::intrusive_ptr<UI_Node> node = entry.make ? entry.make() : nullptr;
    if (!node) {
        Malformed(path, "class '" + className + "' made no node");
    }
    std::string id;
    if (list.GetValue("ID", id)) {
        node->UI_SetNodeID(id);
    }
    std::vector<std::int32_t> bounds;
    if (list.GetValue("Bounds", bounds)) {
        // x and y may be negative, but width and height may not. [10, -5, 200, 24] becomes a rect
        // at (10, -5) of 200 by 24; three values, or a width of -1, raise.
        if (bounds.size() != 4 || bounds[2] < 0 || bounds[3] < 0) {
            Malformed(path, "bounds are not x, y, width, height");
        }
        node->UI_SetRect(RectF(float(bounds[0]), float(bounds[1]), float(bounds[2]), float(bounds[3])));
    }
    // A missing "Visible" still shows the node, since UI_Show is always called and the default is
    // true. "Enabled" is applied only when present, and only to a UI_ControlView; other nodes
    // ignore it.
    bool visible = true, enabled = true;
    list.GetValue("Visible", visible);
    node->UI_Show(visible);
    if (list.GetValue("Enabled", enabled)) {
        if (auto* control = dynamic_cast<UI_ControlView*>(node.get())) {
            control->SetEnabled(enabled);
        }
    }
    if (PropList const* children = list.GetSubList("Children")) {
        // Children are appended in the order Keys gives. A child entry that is a plain value
        // rather than a sub-list raises with the child's own path.
        for (std::string const& key : children->Keys()) {
            PropList const* child = children->GetSubList(key);
            if (!child) {
                Malformed(path + "/" + key, "not a node");
            }
            node->ChildPushBack(Build(*child, path + "/" + key, depth + 1));
        }
    }
    // The class's own keys are read once its children are in place: a radio group chooses among
    // its buttons.
    if (entry.load) {
        entry.load(*node, list);
    }
    return node;
}

// The reverse of Build: writes the common keys, then the class's own keys, then each child under a
// zero-padded key.
void Archive(UI_Node const& node, PropList& list) {
    // A copy, so that a class registered meanwhile on another thread cannot pull it away.
    std::optional<UI_NodeBuilder::ClassEntry> entry;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        // The node's dynamic type must equal the entry's type exactly, so a subclass of a
        // registered class does not match. The scan does not stop at a match: when several names
        // share a type, the name last in map order is written.
        for (auto const& [name, candidate] : Classes()) {
            if (candidate.type == std::type_index(typeid(node))) {
                entry = candidate;
            }
        }
    }
    if (!entry) {
        orvcore::config::ThrowError(orvcore::config::errors::InvalidTypeConversion);
    }
    list.SetValue("Class", entry->name);
    if (!node.UI_GetNodeID().empty()) {
        list.SetValue("ID", node.UI_GetNodeID());
    }
    // Bounds round to the nearest integer, halves away from zero: a left of 10.5 becomes 11 and a
    // width of 99.4 becomes 99.
    RectF r = node.UI_GetRect();
    list.SetValue("Bounds", std::vector<std::int32_t>{
                                std::int32_t(std::lround(r.left)), std::int32_t(std::lround(r.top)),
                                std::int32_t(std::lround(r.width)), std::int32_t(std::lround(r.height))});
    // Visible, and Enabled for controls, are written even when they hold their defaults.
    list.SetValue("Visible", node.UI_IsShown());
    if (auto const* control = dynamic_cast<UI_ControlView const*>(&node)) {
        list.SetValue("Enabled", control->IsEnabled());
    }
    if (entry->save) {
        entry->save(node, list);
    }
    if (node.ChildSize() > 0) {
        PropList* children = list.NewSubList("Children");
        // Keys of one width, at least four digits, so that byte order is child order however many.
        std::size_t width = std::max<std::size_t>(4, std::to_string(node.ChildSize() - 1).size());
        // With 3 children the width is 4 and the keys run from 0000 to 0002. With 12000 children
        // the last index, 11999, has five digits, so every key gets five, from 00000 to 11999.
        for (std::size_t i = 0; i < node.ChildSize(); ++i) {
            std::string digits = std::to_string(i);
            Archive(*node.ChildGet(i),
                    *children->NewSubList(std::string(width - digits.size(), '0') + digits));
        }
    }
}

} // namespace

// The name is copied before the entry is moved into the map, so the key never depends on a
// moved-from entry. Nodes already built are unaffected when a class is replaced.
void UI_NodeBuilder::RegisterClass(ClassEntry entry) {
    std::lock_guard<std::mutex> lock(Mutex());
    std::string name = entry.name;
    Classes()[name] = std::move(entry);
}

bool UI_NodeBuilder::HasClass(std::string const& name) {
    std::lock_guard<std::mutex> lock(Mutex());
    return Classes().count(name) != 0;
}

boost::intrusive_ptr<UI_Node> UI_NodeBuilder::LoadViewFromXML(PropList const& archive) {
    std::int32_t version = 0;
    PropList const* root = archive.GetSubList("Root");
    // The archive must have an integer "UINodeArchive" equal to 1 and a "Root" sub-list; anything
    // else raises with "Root" as the path.
    if (!archive.GetValue("UINodeArchive", version) || version != 1 || !root) {
        Malformed("Root", "not a node archive of version 1");
    }
    return Build(*root, "Root", 0);
}

boost::intrusive_ptr<UI_Node> UI_NodeBuilder::LoadViewFromXML(std::string const& xml,
                                                              std::u16string const& sourceName) {
    PropList archive;
    // sourceName is passed only to the parser; Build does not use it.
    orvcore::proplist::utils::ParseDocument(xml, archive, sourceName);
    return LoadViewFromXML(archive);
}

void UI_NodeBuilder::ArchiveView(UI_Node const& root, PropList& archive) {
    // Writes version 1, the only version LoadViewFromXML accepts, so an archive written here loads
    // back.
    archive.SetValue("UINodeArchive", std::int32_t(1));
    Archive(root, *archive.NewSubList("Root"));
}

} // namespace orvui::ui
