// Node archives: a form (a tree of nodes) stored as a property-list document whose "UINodeArchive"
// is 1 and whose "Root" is the top node. Each node is a sub-list: "Class" (a registered class
// name), "ID" (its node ID), "Bounds" (x, y, width, height), "Text" (localised when it is a
// "$$$/key=default" string), "Visible", "Enabled", the control's own keys, and "Children", a
// sub-list keyed "0000", "0001"... so that key order is child order. The class registry holds the
// toolkit's controls and hosts may add theirs. An unknown class, a missing class or a malformed node
// raises MalformedPropList naming the node's path ("Root/0002/0000"), and nothing is built.
#pragma once

#include "host/core/PropList.h"
#include "host/ui/UI_Node.h"

#include <functional>
#include <string>
#include <typeindex>

namespace canvasor {
class SupplierInterface;
}

namespace orvui::ui {

class UI_NodeBuilder {
public:
    struct ClassEntry {
        std::string name;
        std::type_index type = typeid(void);
        std::function<boost::intrusive_ptr<UI_Node>()> make;
        // The class's own keys, read into a node just made and written from a node being archived.
        std::function<void(UI_Node&, orvcore::proplist::PropList const&)> load;
        std::function<void(UI_Node const&, orvcore::proplist::PropList&)> save;
    };
    // Adds or replaces a class by name.
    static void RegisterClass(ClassEntry entry);
    template <typename T> static void RegisterClass(std::string const& name) {
        RegisterClass(
            ClassEntry{name, typeid(T), [] { return boost::intrusive_ptr<UI_Node>(new T); }, {}, {}});
    }
    static bool HasClass(std::string const& name);

    // Builds the form of an archive document, or of its XML text.
    static boost::intrusive_ptr<UI_Node> LoadViewFromXML(orvcore::proplist::PropList const& archive);
    static boost::intrusive_ptr<UI_Node> LoadViewFromXML(std::string const& xml,
                                                         std::u16string const& sourceName);
    // The same for a panel that passes its drawing supplier: the nodes draw with whatever supplier
    // their window gives them, so it is not needed to build them.
    static boost::intrusive_ptr<UI_Node> LoadViewFromXML(orvcore::proplist::PropList const& archive,
                                                         canvasor::SupplierInterface*) {
        return LoadViewFromXML(archive);
    }
    // Writes a form as an archive document; a node of an unregistered class raises
    // InvalidTypeConversion.
    static void ArchiveView(UI_Node const& root, orvcore::proplist::PropList& archive);
};

} // namespace orvui::ui
