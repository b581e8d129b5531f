// Node archives: a form archived and loaded back has the same classes, IDs, bounds, texts and
// control settings; a host's own class joins the registry; an unknown class or a malformed node is
// refused with the node's path and builds nothing.
#include "host/core/Error.h"
#include "host/core/PropListUtils.h"
#include "host/ui/NodeBuilder.h"
#include "host/ui/UI_Container.h"
#include "host/ui/controls/FormControls.h"

#include <gtest/gtest.h>

using namespace orvui::ui;
using namespace orvui::controls;
using orvcore::proplist::PropList;

namespace {

// Takes ownership of a freshly made node, sets its ID and bounds, and appends it to parent. It
// returns the node with its own type, so tests can set control-specific values.
template <typename T>
boost::intrusive_ptr<T> Child(UI_Node& parent, T* child, std::string const& id, RectF bounds) {
    boost::intrusive_ptr<T> p(child);
    p->UI_SetNodeID(id);
    p->UI_SetRect(bounds);
    parent.ChildPushBack(p);
    return p;
}

// A host's own control.
class Swatch : public UI_ControlView {
public:
    // Draws nothing. The tests only need a host class to register and archive.
    void UI_Draw(canvasor::Canvasor&) override {}
};

// Every node as "Class#ID@x,y,w,h" in tree order.
std::string Shape(UI_Node const& node) {
    // Bounds are written truncated to whole numbers and hidden nodes are marked, so the comparison
    // covers IDs, bounds and visibility in tree order.
    RectF r = node.UI_GetRect();
    std::string out = node.UI_GetNodeID() + "@" + std::to_string(int(r.left)) + "," +
                      std::to_string(int(r.top)) + "," + std::to_string(int(r.width)) + "," +
                      std::to_string(int(r.height)) + (node.UI_IsShown() ? "" : " hidden") + "(";
    // Children are written recursively in order, each followed by ';', so a reordered or missing
    // child changes the string.
    for (std::size_t i = 0; i < node.ChildSize(); ++i) {
        out += Shape(*node.ChildGet(i)) + ";";
    }
    return out + ")";
}

} // namespace

TEST(NodeArchive, AFormArchivedAndLoadedBackIsTheSameForm) {
    // Without this registration, loading would refuse "Swatch" as an unknown class, as the
    // malformed-node test shows for UI_Gizmo.
    UI_NodeBuilder::RegisterClass<Swatch>("Swatch");
    boost::intrusive_ptr<UI_SubView> form(new UI_SubView);
    form->UI_SetNodeID("Form");
    form->UI_SetRect(RectF(0, 0, 696, 186));
    Child(*form, new UI_TextButton(u"Load Theme File"), "LoadThemeFileButton", RectF(10, 10, 120, 22));
    Child(*form, new UI_StaticText(u"Text Color Index:"), "TextColorIndexStaticText", RectF(10, 40, 110, 18));
    auto index = Child(*form, new UI_NumberField, "TextColorIndexHotText", RectF(124, 40, 60, 18));
    // Range and value are both archived: the loaded field reports maximum 4095 and value 284.
    index->SetRange(0, 4095);
    index->SetValue(284);
    auto alpha = Child(*form, new UI_NumberField, "AHotText", RectF(124, 64, 60, 18));
    // One digit and a unit make the shown text "62.5%", which is checked after loading.
    alpha->SetDigits(1);
    alpha->SetUnit(u"%");
    alpha->SetValue(62.5);
    auto group = Child(*form, new UI_RadioGroup, "ColorTypeRadioGroup", RectF(200, 40, 150, 44));
    Child(*group, new UI_RadioButton(u"Grayscale"), "GrayscaleRadioButton", RectF(0, 0, 150, 20));
    Child(*group, new UI_RadioButton(u"Color"), "ColorRadioButton", RectF(0, 22, 150, 20));
    // Index 1 chooses the second button, so the loaded ColorRadioButton must report itself chosen.
    group->SetIndex(1);
    auto swatch = Child(*form, new Swatch, "Swatch", RectF(400, 10, 40, 40));
    // Hidden and disabled. Shape records the hiding, and IsEnabled is checked on the loaded
    // Swatch.
    swatch->UI_Show(false);
    swatch->SetEnabled(false);

    PropList archive;
    UI_NodeBuilder::ArchiveView(*form, archive);
    // The archive goes through its text form, so the round trip covers writing and parsing the
    // document, not just the list in memory.
    std::string text = orvcore::proplist::utils::DocumentText(archive);
    boost::intrusive_ptr<UI_Node> back = UI_NodeBuilder::LoadViewFromXML(text, u"form.xml");
    // The same IDs, bounds and visibility in the same tree order.
    EXPECT_EQ(Shape(*back), Shape(*form));
    // The root keeps its own class, not just its children's.
    EXPECT_NE(dynamic_cast<UI_SubView*>(back.get()), nullptr);
    auto* button = dynamic_cast<UI_TextButton*>(back->UI_FindNodeByID("LoadThemeFileButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetLabel(), u"Load Theme File");
    auto* label = dynamic_cast<UI_StaticText*>(back->UI_FindNodeByID("TextColorIndexStaticText"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), u"Text Color Index:");
    auto* a = dynamic_cast<UI_NumberField*>(back->UI_FindNodeByID("AHotText"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetShownText(), u"62.5%");
    auto* i = dynamic_cast<UI_NumberField*>(back->UI_FindNodeByID("TextColorIndexHotText"));
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->GetMaximum(), 4095);
    EXPECT_EQ(i->GetValue(), 284);
    auto* colour = dynamic_cast<UI_RadioButton*>(back->UI_FindNodeByID("ColorRadioButton"));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->GetLabel(), u"Color");
    EXPECT_TRUE(colour->IsChosen()) << "the group's choice is kept";
    auto* s = dynamic_cast<Swatch*>(back->UI_FindNodeByID("Swatch"));
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->IsEnabled());

    // Archiving what was loaded gives the same document.
    PropList again;
    UI_NodeBuilder::ArchiveView(*back, again);
    // Nothing was added or lost: the loaded form archives to an equal list.
    EXPECT_TRUE(again == archive);
}

TEST(NodeArchive, ALocalisedTextIsArchivedAgainAsItsKeyUntilTheControlChangesIt) {
    boost::intrusive_ptr<UI_SubView> form(new UI_SubView);
    auto button = Child(*form, new UI_TextButton(u""), "LoadThemeFileButton", RectF(10, 10, 120, 22));
    button->SetLabel(u"Load Theme File");
    // The archived text holds a key and its default text. The label shown stays the one set above.
    button->SetArchivedText("$$$/Test/NodeArchive/Load=Load Theme File");
    PropList archive;
    UI_NodeBuilder::ArchiveView(*form, archive);
    boost::intrusive_ptr<UI_Node> back = UI_NodeBuilder::LoadViewFromXML(archive);
    auto* loaded = dynamic_cast<UI_TextButton*>(back->UI_FindNodeByID("LoadThemeFileButton"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetLabel(), u"Load Theme File") << "shown in this language";
    PropList again;
    UI_NodeBuilder::ArchiveView(*back, again);
    EXPECT_TRUE(again == archive) << "the key is written again, not its translation";
    // Once the control's label changes, the archive holds the new text itself rather than the key.
    loaded->SetLabel(u"Open Theme");
    PropList changed;
    UI_NodeBuilder::ArchiveView(*back, changed);
    std::string text;
    // The first child sits under Root, then Children, then "0000", its position padded to four
    // digits.
    ASSERT_TRUE(
        changed.GetSubList("Root")->GetSubList("Children")->GetSubList("0000")->GetValue("Text", text));
    EXPECT_EQ(text, "Open Theme");
}

TEST(NodeArchive, AnUnknownClassOrAMalformedNodeIsNamedAndNothingIsBuilt) {
    // Reads the prop-list text, expects loading to throw config::Error and returns its message. An
    // accepted archive returns an empty string, so the find in the caller fails.
    auto refused = [](std::string const& body) {
        PropList archive;
        orvcore::proplist::utils::ReadPropList(body, archive);
        try {
            UI_NodeBuilder::LoadViewFromXML(archive);
            ADD_FAILURE() << "accepted";
        } catch (orvcore::config::Error const& e) {
            return e.Message();
        }
        return std::u16string();
    };
    // A node's pairs: its Class first, then any extra pairs.
    auto node = [](std::string const& cls, std::string const& extra = {}) {
        return "<prop.pair><key>Class</key><ustring>" + cls + "</ustring></prop.pair>" + extra;
    };
    auto list = [](std::string const& pairs) { return "<prop.list>" + pairs + "</prop.list>"; };
    auto pair = [](std::string const& key, std::string const& value) {
        return "<prop.pair><key>" + key + "</key>" + value + "</prop.pair>";
    };
    // The version pair sits beside Root. An archive without it is refused with "version 1".
    std::string version = pair("UINodeArchive", "<int>1</int>");
    std::string children = pair(
        "Children", list(pair("0000", list(node("UI_StaticText"))) + pair("0001", list(node("UI_Gizmo")))));
    // The message gives the key path to the bad node, Root then child key 0001, so the good child
    // at 0000 does not hide the bad one.
    EXPECT_NE(refused(list(pair("Root", list(node("UI_SubView", children))) + version))
                  .find(u"node Root/0001: unknown class 'UI_Gizmo'"),
              std::u16string::npos);
    // A node with an ID but no Class pair.
    EXPECT_NE(refused(list(pair("Root", list(pair("ID", "<ustring>x</ustring>"))) + version))
                  .find(u"node Root: no class"),
              std::u16string::npos);
    EXPECT_NE(refused(list(pair("Root", list(node("UI_SubView"))))).find(u"version 1"), std::u16string::npos);
    // Bounds holding a single int are refused, and the message mentions bounds.
    EXPECT_NE(
        refused(list(pair("Root", list(node("UI_SubView",
                                            pair("Bounds", "<array type='int32'><int>1</int></array>")))) +
                     version))
            .find(u"bounds"),
        std::u16string::npos);
    // A host's class whose maker makes nothing is named too.
    UI_NodeBuilder::RegisterClass(
        {"Nothing", typeid(void), [] { return boost::intrusive_ptr<UI_Node>(); }, {}, {}});
    // A registered maker that returns a null pointer is reported with the node path and the class
    // name.
    EXPECT_NE(refused(list(pair("Root", list(node("Nothing"))) + version))
                  .find(u"node Root: class 'Nothing' made no node"),
              std::u16string::npos);
}

TEST(NodeArchive, AFormOfTenThousandAndOneChildrenKeepsTheirOrder) {
    boost::intrusive_ptr<UI_SubView> form(new UI_SubView);
    // 0 to 10000 inclusive is 10001 children, one more than four-digit keys can number.
    for (int i = 0; i <= 10000; ++i) {
        boost::intrusive_ptr<UI_StaticText> text(new UI_StaticText(u""));
        text->UI_SetNodeID("t" + std::to_string(i));
        form->ChildPushBack(text);
    }
    PropList archive;
    UI_NodeBuilder::ArchiveView(*form, archive);
    boost::intrusive_ptr<UI_Node> back = UI_NodeBuilder::LoadViewFromXML(archive);
    ASSERT_EQ(back->ChildSize(), 10001u);
    // Positions 1001 and 10000 are the pair a text ordering of decimal keys would swap ("10000"
    // sorts before "1001"). Checking both shows the order is kept numerically.
    EXPECT_EQ(back->ChildGet(1001)->UI_GetNodeID(), "t1001");
    EXPECT_EQ(back->ChildGet(10000)->UI_GetNodeID(), "t10000");
}
