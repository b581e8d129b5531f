// The sub-tool menu of a tool button: a pop-up window beside the button listing its tools, one
// entry each (selection mark, icon, name, shortcut), that closes once — with the entry pressed or
// released on, or with -1 when the user presses anywhere else or the application loses activation —
// and tells its owner through a callback. The button owns the menu and lets it go 0.1 s after it
// closed. Our toolkit has no separate window node class: the menu's content is a sub-view of the
// pop-up window, drawn by itself.
#pragma once

#include "host/ui/ImageResourceCache.h"
#include "host/ui/InputCapture.h"
#include "host/ui/OS_Window.h"
#include "host/ui/ResourceManager.h"
#include "host/ui/UI_Container.h"
#include "sharedui/Tool.h"

#include <functional>
#include <memory>
#include <vector>

namespace orvui::controls {
class UI_StaticImage;
class UI_StaticText;
} // namespace orvui::controls

namespace orvworkspace::sharedui {

// What the menu tells its owner when it closes: the chosen entry, or -1 for a dismissal.
struct ToolPopupMenuChangedMessage {
    long index = -1;
};

// One entry: children 0 selection mark (shown only when selected), 1 icon, 2 name, 3 shortcut.
class ToolPopupMenuButton : public orvui::ui::UI_SubView {
public:
    static constexpr float Height = 22.0f;

    ToolPopupMenuButton(boost::intrusive_ptr<Tool> tool, bool selected,
                        orvui::utility::ResourceManager const& resources,
                        orvui::utility::CanvasorImageResourceCache const& imageCache);
    Tool* GetTool() const { return tool_.get(); }
    bool IsSelected() const { return selected_; }
    // The name's and the shortcut's text widths and room for the mark and icon, rounded up.
    float GetPreferredWidth() const;
    // Whether the pointer is over the entry (it is drawn highlighted).
    bool IsHot() const { return hot_; }
    void SetHot(bool hot);

    void UI_SizeChanged() override;
    void UI_Draw(canvasor::Canvasor& c) override;

private:
    boost::intrusive_ptr<Tool> tool_;
    bool selected_;
    bool hot_ = false;
    orvui::utility::ResourceManager const& resourceManager_;
    orvui::utility::CanvasorImageResourceCache const& imageCache_;
};

// The menu's content: the entries stacked top to bottom, drawn on the control background.
class ToolPopupMenuContainer : public orvui::ui::UI_SubView {
public:
    ToolPopupMenuContainer() { UI_SetNodeID("ToolPopupMenuContainer"); }
    void UI_Draw(canvasor::Canvasor& c) override;
};

class ToolPopupMenu : public orvui::ui::OS_Window {
public:
    using Callback = std::function<void(ToolPopupMenuChangedMessage*)>;

    ToolPopupMenu(orvui::ui::NativeWindow owner, Callback callback);
    ~ToolPopupMenu() override;

    // The entries, stacked at x 0, each 22 high and as wide as the widest one wants.
    void SetButtons(std::vector<boost::intrusive_ptr<ToolPopupMenuButton>> const& buttons);
    ToolPopupMenuContainer* GetContainer() const { return container_.get(); }
    std::size_t GetButtonCount() const { return buttons_.size(); }
    ToolPopupMenuButton* GetButton(std::size_t index) const { return buttons_.at(index).get(); }
    // The global rectangle of an entry (for tests and scripts that operate the menu).
    orvui::ui::RectT GetButtonGlobalRect(std::size_t index) const;

    // Where the menu goes beside a button's global rectangle: the first of the twelve corner
    // placements that keeps it inside the monitor holding it, else the last one tried.
    static orvui::ui::RectT Placement(orvui::ui::RectF const& button, orvui::ui::PointT menuSize);
    // Moves the menu beside the button and shows it; clicks are watched from then on.
    void ShowBeside(orvui::ui::RectF const& buttonGlobal);
    // Hides the menu and tells the callback, the first time only.
    void Close(long index);
    bool IsClosed() const { return closed_; }

    void UI_HandleOSEvent(orvui::ui::OS_Event& event) override;

private:
    class Watch;

    Callback callback_;
    boost::intrusive_ptr<ToolPopupMenuContainer> container_;
    std::vector<boost::intrusive_ptr<ToolPopupMenuButton>> buttons_;
    std::shared_ptr<Watch> watch_;
    bool closed_ = false;
};

} // namespace orvworkspace::sharedui
