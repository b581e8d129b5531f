// The host's index of its tools: from a tool's identifier, or a button's, to the button, the tool's
// place among the button's sub-tools and the tab that holds the button. The host owns the map; it
// holds plain tab pointers, so clearing it (RemoveAllButtonsFromToolTab) forgets every tab's entries.
// An identifier it does not hold raises InvalidToolMapAccess.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <map>

namespace orvworkspace::sharedui {

class Tool;
class ToolPictureButton;
class ToolsTab;

class ToolMap {
public:
    struct ToolData {
        long toolIndex = -1;
        long buttonIndex = -1; // the button's child index in the tab's tools container
        ToolsTab* toolsTab = nullptr;
    };

    // Adds the button to the tab's row and indexes it and each of its sub-tools.
    void AddButtonToToolTab(ToolsTab* tab, boost::intrusive_ptr<ToolPictureButton> button);
    // Forgets every entry, of every tab, and empties this tab's row.
    void RemoveAllButtonsFromToolTab(ToolsTab* tab);

    Tool* GetToolFromToolID(long toolId) const;
    ToolPictureButton* GetToolButtonFromToolID(long toolId) const;
    long GetToolButtonIDFromToolID(long toolId) const;
    long GetToolIndexFromToolID(long toolId) const;
    ToolsTab* GetToolsTabFromToolID(long toolId) const;
    ToolPictureButton* GetToolButtonFromToolButtonID(long buttonId) const;
    ToolsTab* GetToolsTabFromToolButtonID(long buttonId) const;
    // Whether the map holds the tool; never raises.
    bool IsToolButtonFromToolID(long toolId) const { return toolMap_.count(toolId) != 0; }

private:
    void AddToMaps(ToolsTab* tab, ToolPictureButton& button, long buttonIndex);
    ToolData const& ToolEntry(long toolId) const;
    ToolData const& ButtonEntry(long buttonId) const;
    [[noreturn]] static void ThrowInvalidAccessError();

    std::map<long, ToolData> toolMap_;
    std::map<long, ToolData> buttonMap_;
};

} // namespace orvworkspace::sharedui
