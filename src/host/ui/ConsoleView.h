// The console's view: an output pane (scrollback, wheel scrolling) over a one-line command input with
// history (Up and Down recall the previous and next commands). It shows one of five views at a time:
// the console (commands and what they print, with the input line, and posted text among them), the
// debug settings, the trace channels' volumes, the output (posted text and traces alone), and the
// code profiler's figures. Commands run through the
// process's console (orvcore::console::Console), whose output and log the view shares.
#pragma once

#include "host/ui/UI_Container.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace canvasor {
class SupplierInterface;
}

namespace orvui::sharedui {

class ConsoleView : public ui::UI_SubView {
public:
    enum ViewState { Console = 1, DebugDatabase = 2, TraceVolume = 3, Output = 4, CodeProfiler = 5 };
    static constexpr float LineHeight = 15.0f;

    explicit ConsoleView(canvasor::SupplierInterface* supplier = nullptr);
    ~ConsoleView() override;

    // Shows a view by its number; other numbers change nothing.
    void ShowView(int view);
    ViewState GetViewState() const { return view_; }
    ViewState GetVisibleView() const { return view_; }

    // Runs a command line as typed (it joins the history).
    bool ProcessCommand(std::u16string const& text);
    bool ExecuteBatchFile(std::u16string const& path);
    void Echo(std::u16string const& text);
    void PostBuffer(std::string const& utf8);
    // The calling thread's stream for posted text (see orvcore::console::Console::Out).
    std::wostream& Out();
    std::u16string GetOutput() const;
    void ClearOutput();
    bool OpenLog(std::u16string const& path);
    void CloseLog();
    // The input line becomes the next or previous command of the history (past the newest: empty).
    void GotoNextCommand();
    void GotoPreviousCommand();
    std::u16string const& GetInputLine() const { return input_; }
    std::vector<std::u16string> const& GetHistory() const { return history_; }

    // The lines the current view shows, the input line left out.
    std::vector<std::u16string> GetShownLines() const;
    // Lines scrolled up from the end (0: the newest at the bottom).
    std::size_t GetScroll() const { return scroll_; }

    bool UI_WantsKeyboardFocus() const override { return true; }
    bool UI_DoKeyboardEvent(ui::KeyboardEvent& event) override;
    bool UI_DoMouseEvent(ui::UI_Node* target, ui::MouseEvent& event) override;
    void UI_Draw(canvasor::Canvasor& c) override;

private:
    ViewState view_ = Console;
    std::u16string input_;
    std::vector<std::u16string> history_;
    std::size_t historyAt_ = 0; // history_.size(): past the newest
    std::size_t scroll_ = 0;
    std::size_t listener_ = 0;
    // Shared with the repaints on their way to the main thread: whether one is (so that a burst of
    // writes costs one), and whether the view still lives (read and cleared on the main thread only,
    // so a repaint that arrives after the view went touches nothing).
    struct Notices {
        std::atomic<bool> notified{false};
        bool alive = true;
    };
    std::shared_ptr<Notices> notices_ = std::make_shared<Notices>();
};

} // namespace orvui::sharedui
