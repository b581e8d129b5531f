// Building a window from a layout string: the string parsed, frames made and split in order, and the
// result read back with WorkspaceUtils::LayoutString.
#include "support/LayoutBuilder.h"

#include "frames/WorkspaceFrame.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"
#include "workspace/WorkspaceUtils.h"

#include <memory>
#include <stdexcept>

namespace orvtest {

using namespace orvworkspace::workspace;

namespace {

// One node of the string: a bar with its two sides, or a frame with its tab types.
struct Node {
    bool bar = false;
    bool vertical = false;
    std::unique_ptr<Node> first, second;
    // An empty list with `bar` false comes from "-".
    std::vector<std::string> tabs; // empty: a frame without tabs
};

// A recursive-descent reader over the layout string, with `at_` as its cursor; it throws
// `invalid_argument` with the string and the position.
class Reader {
public:
    explicit Reader(std::string const& text)
        : text_(text) {}

    std::unique_ptr<Node> Whole() {
        std::unique_ptr<Node> node = Read();
        // Text left over is an error; "editor)" stops at position 6.
        if (at_ != text_.size()) {
            Fail("unexpected '" + text_.substr(at_, 1) + "'");
        }
        return node;
    }

private:
    std::unique_ptr<Node> Read() {
        auto node = std::make_unique<Node>();
        // A bar needs 'V' or 'H' followed directly by '('; otherwise the letter starts a tab type,
        // so "Vault" is read as one type.
        if (at_ + 1 < text_.size() && (text_[at_] == 'V' || text_[at_] == 'H') && text_[at_ + 1] == '(') {
            node->bar = true;
            node->vertical = text_[at_] == 'V';
            at_ += 2;
            node->first = Read();
            Expect(',');
            node->second = Read();
            Expect(')');
            return node;
        }
        // "-" is a frame with no tabs.
        if (Peek() == '-') {
            ++at_;
            return node;
        }
        if (Peek() == '_') {
            Fail("a placeholder cannot be built, only left by closing a frame");
        }
        // Tab types run up to the next '+', ',', '(' or ')'; "editor+browser" gives two tabs.
        for (;;) {
            std::size_t end = text_.find_first_of("+,()", at_);
            end = end == std::string::npos ? text_.size() : end;
            // An empty type, as in "editor+" or an empty string, is rejected.
            if (end == at_) {
                Fail("a frame needs a tab type");
            }
            node->tabs.push_back(text_.substr(at_, end - at_));
            at_ = end;
            if (Peek() != '+') {
                return node;
            }
            ++at_;
        }
    }
    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    void Expect(char c) {
        if (Peek() != c) {
            Fail(std::string("expected '") + c + "'");
        }
        ++at_;
    }
    [[noreturn]] void Fail(std::string const& what) const {
        throw std::invalid_argument("layout \"" + text_ + "\" at " + std::to_string(at_) + ": " + what);
    }

    // Only a reference: the reader must not outlive the string it was given, which `BuildLayout`
    // ensures by using it within one expression.
    std::string const& text_;
    std::size_t at_ = 0;
};

// Builds a parsed tree in a window and records the frames it made in reading order.
class Builder {
public:
    explicit Builder(TopLevelWindow& window)
        : window_(window) {}

    // The root frame takes the tabs of the tree's leftmost leaf; `Place` then splits from there.
    void Build(Node const& root) {
        Node const& first = FirstFrame(root);
        boost::intrusive_ptr<WorkspaceFrame> frame = window_.CreateWorkspaceFrame();
        window_.SetRootFrame(frame, true);
        AddTabs(*frame, first);
        Place(root, *frame);
    }
    std::vector<WorkspaceFrame*> const& Frames() const { return frames_; }

    // Throws for a tab type the workspace has no creator for, before anything is built.
    void CheckTypes(Node const& node) const {
        if (node.bar) {
            CheckTypes(*node.first);
            CheckTypes(*node.second);
            return;
        }
        for (std::string const& type : node.tabs) {
            if (!window_.GetWorkspace() || !window_.GetWorkspace()->FindCreator(type)) {
                throw std::invalid_argument("no panel of type '" + type + "' can be made");
            }
        }
    }

private:
    // The leftmost leaf under a node, the one whose tabs go into the frame that already stands
    // where that node is built.
    static Node const& FirstFrame(Node const& node) { return node.bar ? FirstFrame(*node.first) : node; }

    // Makes the node's tree where the frame is; the frame already holds the node's first frame.
    void Place(Node const& node, WorkspaceFrame& frame) {
        if (!node.bar) {
            frames_.push_back(&frame);
            return;
        }
        boost::intrusive_ptr<WorkspaceFrame> second = window_.CreateWorkspaceFrame();
        window_.AddTabbedFrame(&frame, second, node.vertical ? LayoutManager::Right : LayoutManager::Bottom);
        AddTabs(*second, FirstFrame(*node.second));
        // The first side is placed before the second, so `frames_` follows the leaves from left to
        // right in the string.
        Place(*node.first, frame);
        Place(*node.second, *second);
    }
    static void AddTabs(WorkspaceFrame& frame, Node const& node) {
        for (std::string const& type : node.tabs) {
            if (!frame.AddTab(type, true)) {
                throw std::invalid_argument("no panel of type '" + type + "' can be made");
            }
        }
    }

    TopLevelWindow& window_;
    std::vector<WorkspaceFrame*> frames_;
};

} // namespace

std::vector<WorkspaceFrame*> BuildLayout(TopLevelWindow& window, std::string const& layout) {
    // The string is parsed before the window is touched, so a syntax error leaves the window as it
    // was.
    std::unique_ptr<Node> root = Reader(layout).Whole();
    // Only an empty window can be built in; the error shows what it already holds.
    if (window.GetFrameCount() != 0) {
        throw std::invalid_argument("the window to build \"" + layout + "\" in already shows " +
                                    WorkspaceUtils::LayoutString(window));
    }
    Builder builder(window);
    // Types are checked over the whole tree before any frame is made.
    builder.CheckTypes(*root);
    builder.Build(*root);
    std::string built = WorkspaceUtils::LayoutString(window);
    // The window is read back and must match the input exactly, so a layout must be written the
    // way `LayoutString` writes it, otherwise this throws after building.
    if (built != layout) {
        throw std::invalid_argument("built \"" + layout + "\" but the window shows \"" + built + "\"");
    }
    return builder.Frames();
}

} // namespace orvtest
