// Two built-in workspaces for the manager's stories and fuzzer: "Editing" (editor | browser) and
// "Mixing" (a mixer alone), counting how often a builder is asked for.
#pragma once

#include "manager/WorkspaceProviders.h"
#include "persistence/WorkspaceBuilder.h"

#include <memory>
#include <string>
#include <vector>

namespace orvtest {

// Offers the names in `names` and counts every request for a builder in `builds`.
class BuiltIns : public orvworkspace::workspace::BuiltInWorkspaceProviderBase {
public:
    void GetWorkspaces(std::vector<std::u16string>& out) override {
        // Appends to `out` without clearing it first.
        out.insert(out.end(), names.begin(), names.end());
    }
    std::unique_ptr<orvworkspace::workspace::WorkspaceBuilder>
    CreateWorkspaceBuilder(std::u16string const& name, orvworkspace::workspace::Workspace& ws) override {
        using namespace orvworkspace::workspace;
        // Counted before the name is checked, so requests for unknown names count as well.
        ++builds;
        auto builder = std::make_unique<WorkspaceBuilder>(ws, true, false);
        orvui::ui::RectT rect(100, 80, 1000, 700);
        if (name == u"Editing") {
            // One window: editor on the first side of the splitter and browser on the second.
            builder->AddWindow(std::make_unique<SplitterBuilder>(true,
                                                                 std::make_unique<FrameBuilder>("editor"),
                                                                 std::make_unique<FrameBuilder>("browser")),
                               rect, "");
        } else if (name == u"Mixing") {
            builder->AddWindow(std::make_unique<FrameBuilder>("mixer"), rect, "");
        } else {
            // Any other name gets no builder.
            return nullptr;
        }
        return builder;
    }
    // Public, so a story can change which names are offered.
    std::vector<std::u16string> names{u"Editing", u"Mixing"};
    int builds = 0;
};

} // namespace orvtest
