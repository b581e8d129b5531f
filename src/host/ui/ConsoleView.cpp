// The console view's views, input and drawing.
#include "host/ui/ConsoleView.h"

#include "host/core/Console.h"
#include "host/core/DebugDatabase.h"
#include "host/core/Profiling.h"
#include "host/core/TextConversion.h"
#include "host/core/Threads.h"
#include "host/core/Trace.h"
#include "host/ui/Theme.h"
#include "host/ui/canvasor/Canvasor.h"

#include <algorithm>
#include <cstdio>

namespace orvui::sharedui {

using orvcore::console::Console;
using orvcore::utility::UTF16to8;
using orvcore::utility::UTF8to16;

namespace {

// CR characters are dropped, so "a\r\nb" gives {"a", "b"}. A trailing newline adds no empty last
// line ("a\n" gives {"a"}), but "a\n\nb" keeps its empty middle line.
std::vector<std::u16string> SplitLines(std::u16string const& text) {
    std::vector<std::u16string> lines;
    std::u16string line;
    for (char16_t c : text) {
        if (c == u'\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != u'\r') {
            line.push_back(c);
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

ConsoleView::ConsoleView(canvasor::SupplierInterface*) {
    UI_SetNodeID("ConsoleView");
    // What any thread writes is shown at the next paint; the view is marked on the main thread,
    // and only while it lives. Writes that come while a mark is on its way add nothing to it.
    std::weak_ptr<Notices> weak = notices_;
    // The listener runs on whichever thread writes. It reaches the view only through the weak
    // pointer and the alive flag.
    listener_ = Console::Get().AddListener([this, weak](std::u16string const&) {
        std::shared_ptr<Notices> notices = weak.lock();
        // The first write sets the flag and posts a repaint. Later writes see true and return
        // until the main-thread call clears the flag.
        if (!notices || notices->notified.exchange(true)) {
            return;
        }
        // Run or dropped unrun (its queue gone), the repaint lets the next write ask for another.
        struct Clear {
            std::shared_ptr<Notices> notices;
            // The flag is reset when the last copy of the call goes, whether it ran or not, so a
            // dropped call cannot leave every later write ignored.
            ~Clear() {
                if (notices) {
                    notices->notified = false;
                }
            }
        };
        auto clear = std::make_shared<Clear>();
        clear->notices = notices;
        orvcore::threads::AsyncCallFromMainThread([this, clear] {
            // The flag is cleared before the repaint, so writes during the repaint ask for
            // another.
            clear->notices->notified = false;
            // alive is false once the destructor has run, so a late call never touches this.
            if (clear->notices->alive) {
                scroll_ = 0;
                UI_Invalidate();
            }
        });
    });
}

ConsoleView::~ConsoleView() {
    // The listener is removed first so no new marks start, and then alive is cleared for the marks
    // already on their way.
    Console::Get().RemoveListener(listener_);
    notices_->alive = false;
}

void ConsoleView::ShowView(int view) {
    // This relies on the enumerators running from 1 to 5 without gaps, so 0 or 6 change nothing.
    if (view >= Console && view <= CodeProfiler) {
        view_ = static_cast<ViewState>(view);
        scroll_ = 0;
        UI_Invalidate();
    }
}

bool ConsoleView::ProcessCommand(std::u16string const& text) {
    // Empty lines and an immediate repeat are not added. Typing "help" twice keeps one entry.
    if (!text.empty() && (history_.empty() || history_.back() != text)) {
        history_.push_back(text);
    }
    historyAt_ = history_.size();
    // The echo comes before the command runs, so the command appears above what it prints.
    Console::Get().Echo(u"> " + text);
    return Console::Get().ProcessCommand(text);
}

bool ConsoleView::ExecuteBatchFile(std::u16string const& path) {
    return Console::Get().ExecuteBatchFile(path);
}

void ConsoleView::Echo(std::u16string const& text) {
    Console::Get().Echo(text);
}

void ConsoleView::PostBuffer(std::string const& utf8) {
    Console::Get().PostBuffer(utf8);
}

std::wostream& ConsoleView::Out() {
    return Console::Get().Out();
}

std::u16string ConsoleView::GetOutput() const {
    return Console::Get().GetOutput();
}

void ConsoleView::ClearOutput() {
    Console::Get().ClearOutput();
}

bool ConsoleView::OpenLog(std::u16string const& path) {
    return Console::Get().OpenLog(path);
}

void ConsoleView::CloseLog() {
    Console::Get().CloseLog();
}

void ConsoleView::GotoPreviousCommand() {
    // At 0 the oldest command is shown, and Up does not wrap around.
    if (historyAt_ > 0) {
        input_ = history_[--historyAt_];
        UI_Invalidate();
    }
}

void ConsoleView::GotoNextCommand() {
    if (historyAt_ < history_.size()) {
        ++historyAt_;
        // With history {a, b} at 1 ("b"), Down moves to 2 and the input is cleared.
        input_ = historyAt_ < history_.size() ? history_[historyAt_] : std::u16string();
        UI_Invalidate();
    }
}

std::vector<std::u16string> ConsoleView::GetShownLines() const {
    std::vector<std::u16string> lines;
    switch (view_) {
    case Console:
        return SplitLines(Console::Get().GetOutput());
    case Output:
        return SplitLines(Console::Get().GetPostedOutput());
    case DebugDatabase:
        for (auto const& [where, value] : orvcore::debug::DebugDatabase::Instance().GetEntries()) {
            lines.push_back(UTF8to16(where.first + " / " + where.second + " = " + value));
        }
        break;
    case TraceVolume:
        for (auto const& [channel, volume] : orvcore::debug::ListTraceChannels()) {
            lines.push_back(UTF8to16(channel + "  " + std::to_string(volume)));
        }
        break;
    case CodeProfiler:
        for (auto const& figures : orvcore::debug::GetProfileFigures()) {
            char text[256];
            // The fixed buffer truncates long names. Nanoseconds divided by 1e6 give milliseconds.
            std::snprintf(text, sizeof text, "%s  %llu x  %.3f ms total  %.3f ms longest",
                          figures.name.c_str(), static_cast<unsigned long long>(figures.count),
                          double(figures.totalNanoseconds) / 1e6, double(figures.longestNanoseconds) / 1e6);
            lines.push_back(UTF8to16(text));
        }
        break;
    }
    return lines;
}

bool ConsoleView::UI_DoKeyboardEvent(ui::KeyboardEvent& event) {
    // Keys are handled only on key-down in the console view. Everything else is passed on by
    // returning false.
    if (!event.IsKeyDown() || view_ != Console) {
        return false;
    }
    unsigned key = event.GetKeyCode();
    if (key == ui::key::Enter) {
        std::u16string line = input_;
        input_.clear();
        ProcessCommand(line);
    } else if (key == ui::key::Up) {
        GotoPreviousCommand();
    } else if (key == ui::key::Down) {
        GotoNextCommand();
    } else if (key == 8) {
        if (!input_.empty()) {
            input_.pop_back();
        }
    } else if (char32_t ch = event.GetCharacter(); ch >= 0x20 && ch < 0x10000 && ch != 0x7F) {
        input_.push_back(char16_t(ch));
    } else {
        return false;
    }
    UI_Invalidate();
    return true;
}

bool ConsoleView::UI_DoMouseEvent(ui::UI_Node*, ui::MouseEvent& event) {
    if (event.IsAction(ui::action::Wheel)) {
        std::size_t lines = GetShownLines().size();
        long step = event.GetWheelDelta() > 0 ? 3 : -3; // up shows older lines
        // The scroll is kept within 0 to the number of lines. With 10 lines and a scroll of 9, a
        // step up gives 12, which becomes 10.
        scroll_ = std::size_t(std::clamp<long>(long(scroll_) + step, 0, long(lines)));
        UI_Invalidate();
        return true;
    }
    if (event.IsAction(ui::action::Press)) {
        UI_GainKeyboardFocus(ui::FocusByMouse);
        return true;
    }
    return false;
}

void ConsoleView::UI_Draw(canvasor::Canvasor& c) {
    ui::RectF r = UI_GetLocalBounds();
    c.FillRect(r, ui::GetColor(ui::color::WindowBackground));
    canvasor::ColorRGBA ink = ui::GetColor(ui::color::ControlText);
    float inputHeight = view_ == Console ? LineHeight + 6 : 0;
    std::vector<std::u16string> lines = GetShownLines();
    // Whole lines that fit: a 200-high console view gives (200 - 21 - 4) / 15 = 11.67, so 11
    // lines.
    std::size_t fit = std::size_t(std::max(0.0f, (r.height - inputHeight - 4) / LineHeight));
    std::size_t end = lines.size() - std::min(scroll_, lines.size());
    std::size_t begin = end > fit ? end - fit : 0;
    float y = 2;
    for (std::size_t i = begin; i < end; ++i, y += LineHeight) {
        c.DrawText(UTF16to8(lines[i]), ui::PointF(4, y), canvasor::Font(), ink);
    }
    if (view_ == Console) {
        // The input strip takes the bottom inputHeight of the view.
        ui::RectF line(0, r.height - inputHeight, r.width, inputHeight);
        c.FillRect(line, ui::GetColor(ui::color::ControlBackground));
        c.DrawText("> " + UTF16to8(input_), ui::PointF(4, line.top + 3), canvasor::Font(), ink);
    }
}

} // namespace orvui::sharedui
