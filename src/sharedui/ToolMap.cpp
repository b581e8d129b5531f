// Looking tools and buttons up by identifier.
#include "sharedui/ToolMap.h"

#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "sharedui/ToolPictureButton.h"
#include "sharedui/ToolsTab.h"

namespace orvworkspace::sharedui {

// A null tab or button is ignored. The index is read after AddItem, so it is the button's real
// child position, which later lookups pass back to the tab's GetToolPictureButton.
void ToolMap::AddButtonToToolTab(ToolsTab* tab, boost::intrusive_ptr<ToolPictureButton> button) {
    if (!tab || !button) {
        return;
    }
    tab->AddItem(button);
    AddToMaps(tab, *button, long(tab->GetToolsContainer()->ChildIndex(button.get())));
}

void ToolMap::AddToMaps(ToolsTab* tab, ToolPictureButton& button, long buttonIndex) {
    // The button's own entry has toolIndex -1. Assigning through operator[] means a later button
    // or tool with the same identifier overwrites the earlier entry.
    buttonMap_[button.GetID()] = ToolData{-1, buttonIndex, tab};
    for (long i = 0; i < button.GetSubToolSize(); ++i) {
        // Each sub-tool keeps its place in the button's list; for example, the third sub-tool gets
        // toolIndex 2.
        toolMap_[button.GetTool(i)->GetID()] = ToolData{i, buttonIndex, tab};
    }
}

void ToolMap::RemoveAllButtonsFromToolTab(ToolsTab* tab) {
    // Both maps are emptied whole, including entries that point at other tabs. This happens even
    // for a null tab.
    toolMap_.clear();
    buttonMap_.clear();
    if (tab) {
        tab->RemoveAllItems();
    }
}

void ToolMap::ThrowInvalidAccessError() {
    orvcore::config::ThrowError(orvcore::config::errors::InvalidToolMapAccess);
}

// ThrowInvalidAccessError never returns, so end() is never dereferenced.
ToolMap::ToolData const& ToolMap::ToolEntry(long toolId) const {
    auto found = toolMap_.find(toolId);
    if (found == toolMap_.end()) {
        ThrowInvalidAccessError();
    }
    return found->second;
}

ToolMap::ToolData const& ToolMap::ButtonEntry(long buttonId) const {
    auto found = buttonMap_.find(buttonId);
    if (found == buttonMap_.end()) {
        ThrowInvalidAccessError();
    }
    return found->second;
}

// Each lookup resolves through the tab again. An entry stays correct only while its button keeps
// the child index it had when added, so removing or reordering buttons needs the map rebuilt.
Tool* ToolMap::GetToolFromToolID(long toolId) const {
    ToolData const& entry = ToolEntry(toolId);
    return entry.toolsTab->GetToolPictureButton(entry.buttonIndex)->GetTool(entry.toolIndex);
}

ToolPictureButton* ToolMap::GetToolButtonFromToolID(long toolId) const {
    ToolData const& entry = ToolEntry(toolId);
    return entry.toolsTab->GetToolPictureButton(entry.buttonIndex);
}

// An unknown tool raises through ToolEntry before any button is touched.
long ToolMap::GetToolButtonIDFromToolID(long toolId) const {
    return GetToolButtonFromToolID(toolId)->GetID();
}

long ToolMap::GetToolIndexFromToolID(long toolId) const {
    return ToolEntry(toolId).toolIndex;
}

ToolsTab* ToolMap::GetToolsTabFromToolID(long toolId) const {
    return ToolEntry(toolId).toolsTab;
}

ToolPictureButton* ToolMap::GetToolButtonFromToolButtonID(long buttonId) const {
    ToolData const& entry = ButtonEntry(buttonId);
    return entry.toolsTab->GetToolPictureButton(entry.buttonIndex);
}

ToolsTab* ToolMap::GetToolsTabFromToolButtonID(long buttonId) const {
    return ButtonEntry(buttonId).toolsTab;
}

} // namespace orvworkspace::sharedui
