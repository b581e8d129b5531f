// A tool palette's button: one tool, or a group of alternative tools (sub-tools) of which one is
// selected and shown. Pressing it makes it the tools tab's active button; holding it for a quarter
// of a second, or pressing it again once active, opens a menu of its sub-tools beside it; pressing
// it with Alt when it becomes active steps to its next sub-tool. The tab owns its buttons (they are
// its tools container's children); a button holds references to its tools.
#pragma once

#include "host/ui/ImageResourceCache.h"
#include "host/ui/ResourceManager.h"
#include "host/ui/controls/Controls.h"
#include "sharedui/Tool.h"

#include <memory>
#include <vector>

namespace orvworkspace::sharedui {

class PopupToolDelayCapture;
class ToolPopupMenu;
class ToolsTab;
struct ToolPopupMenuChangedMessage;

class ToolPictureButton : public orvui::controls::UI_PictureButton {
public:
    // How long a press is held before the sub-tool menu opens, and how long a closed menu is kept.
    static constexpr double HoldDelay = 0.25;
    static constexpr double MenuReleaseDelay = 0.1;
    // The modifier flags that step a newly activated button to its next sub-tool (Alt).
    static constexpr unsigned NextSubToolModifier = 0x10;

    ToolPictureButton(long id, boost::intrusive_ptr<Tool> tool,
                      orvui::utility::ResourceManager const& resources,
                      orvui::utility::CanvasorImageResourceCache const& imageCache, bool flag);
    ~ToolPictureButton() override;

    long GetID() const { return id_; }
    void AddSubTool(boost::intrusive_ptr<Tool> tool);
    long GetSubToolSize() const { return long(subTools_.size()); }
    // Null for an index outside the list.
    Tool* GetTool(long index) const;
    bool HasSubTools() const { return subTools_.size() > 1; }
    long GetSelectedToolIndex() const { return selectedToolIndex_; }
    Tool* GetSelectedTool() const { return GetTool(selectedToolIndex_); }
    bool IsIndependentToggle() const { return independentToggle_; }
    void SetIndependentToggle(bool independent) { independentToggle_ = independent; }
    bool GetFlag() const { return flag_; }

    // Makes this the tab's active button (and its selected tool the active tool) as a press would,
    // without the menu.
    void ActivateButton();
    // The same, selecting the sub-tool at index (an index outside the list selects nothing).
    void ActivateButton(long index);
    // Puts the tab's active button up and leaves the tab with none.
    static void DeactivateSelectedButton(ToolsTab* tab);

    // The sub-tool menu open now, or null.
    ToolPopupMenu* GetPopupMenu() const { return popupMenu_.get(); }
    // The tool tip again from the selected tool (a tool calls it when its hint or width changes).
    void RefreshToolTip() { UpdateToolTip(); }

    void SendButtonChangedMessage(orvcore::utility::Flags<unsigned char> flags) override;
    bool UI_DoMouseEvent(orvui::ui::UI_Node* target, orvui::ui::MouseEvent& event) override;
    void UI_DoTimerNotify(unsigned long id) override;
    void UI_Draw(canvasor::Canvasor& c) override;

private:
    friend class PopupToolDelayCapture;

    // Puts the button down and makes it the tab's active one; whether it became so.
    bool ChangeButton();
    // The tab's active tool becomes the selected tool (not for an independent toggle).
    void ToolChanged();
    // The toolkit's own changed message, with the modifier flags of the press.
    void NotifyChanged();
    // The tab above the button; raises InvalidTypeConversion without one.
    ToolsTab* GetToolsTab() const;
    ToolsTab* FindToolsTab() const;
    // The toolkit's picture supply hands over the state and takes the picture back, where a supply
    // message would carry both.
    canvasor::Image GetPictureButtonImage(unsigned long state) const;
    void UpdateToolTip();
    void Select(long index);
    // After a press on a button with sub-tools ended (released, or held long enough).
    void PopupTool(bool changed, bool notify);
    void PopupToolMenu();
    void PopupToolMenuChanged(ToolPopupMenuChangedMessage* message);

    long id_;
    std::vector<boost::intrusive_ptr<Tool>> subTools_;
    long selectedToolIndex_ = 0;
    orvui::utility::ResourceManager const& resourceManager_;
    orvui::utility::CanvasorImageResourceCache const& imageCache_;
    bool flag_;
    orvui::ui::MouseEvent* currentMouseEvent_ = nullptr;
    orvcore::utility::Flags<unsigned char> pendingFlags_;
    boost::intrusive_ptr<ToolPopupMenu> popupMenu_;
    unsigned long timerId_;
    bool independentToggle_ = false;
    // The press-and-hold capture under way, whose timer this button receives.
    std::weak_ptr<PopupToolDelayCapture> holdCapture_;
};

using ToolPictureButtonP = boost::intrusive_ptr<ToolPictureButton>;

} // namespace orvworkspace::sharedui
