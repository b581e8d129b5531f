// The manager's test fixture: a host workspace on the headless desktop, a temporary preferences
// folder, two built-in workspaces, and helpers to start, restart and look at the manager.
#pragma once

#include "workspace/WorkspaceDoubles.h"

#include "host/core/FileUtils.h"
#include "host/core/PropListUtils.h"
#include "host/core/TextConversion.h"
#include "manager/Manager.h"
#include "manager/WorkspaceDirs.h"
#include "persistence/WorkspaceBuilder.h"
#include "persistence/WorkspaceDocument.h"
#include "support/BuiltInWorkspaces.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <memory>

namespace orvtest {

using orvcore::proplist::PropList;
using orvcore::utility::FileUtils;
using orvui::ui::RectT;

// System workspaces shipped as files in a folder.
class ShippedWorkspaces : public SystemWorkspaceProviderBase {
public:
    // Keeps the folder it is given; the manager reads system workspace files from it.
    explicit ShippedWorkspaces(std::u16string f)
        : folder(std::move(f)) {}
    void GetSystemWorkspaceFolder(std::u16string& out) override { out = folder; }
    std::u16string folder;
};

class ManagerStories : public WorkspaceTest {
protected:
    void SetUp() override {
        // Set before the base SetUp and the folder lookup, so both resolve under the temporary
        // preferences folder; the final 1 replaces any value already in the environment.
        setenv("ORV_PREFS_DIR", prefs.Path().string().c_str(), 1);
        WorkspaceTest::SetUp();
        orvworkspace::workspaceutils::GetWorkspaceDirs(nullptr, saved, archived, settings);
    }
    void TearDown() override {
        // The manager was built on the base fixture's workspace, so it is destroyed before that
        // fixture is torn down.
        manager.reset();
        WorkspaceTest::TearDown();
        unsetenv("ORV_PREFS_DIR");
    }
    Manager& Start(BuiltInWorkspaceProviderBase* builtIn = nullptr,
                   SystemWorkspaceProviderBase* system = nullptr) {
        manager = std::make_unique<Manager>(*workspace, saved, archived, settings, builtIn, system, false);
        // Initialize must follow construction: until then the manager throws on queries such as
        // GetWorkspaces.
        manager->Initialize();
        return *manager;
    }
    void Restart(BuiltInWorkspaceProviderBase* builtIn = nullptr,
                 SystemWorkspaceProviderBase* system = nullptr) {
        // The old manager is destroyed first, so it is gone before the new one is built on the
        // same folders and settings file.
        manager.reset();
        Start(builtIn, system);
    }
    // The live arrangement, shipped as a system workspace file in a folder.
    void Ship(TempDir const& folder, std::u16string const& name) {
        PropList document;
        SaveWorkspace(*workspace, document, name);
        // The file is named by the workspace name in UTF-8 plus ".xml": "Colour" becomes
        // Colour.xml in the folder.
        orvcore::proplist::utils::SavePropList(folder.U16(orvcore::utility::UTF16to8(name) + ".xml"),
                                               document);
    }
    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> names;
        // Needs a started manager; the pointer is empty before Start.
        manager->GetWorkspaces(names);
        return names;
    }
    std::vector<std::u16string> FilesIn(std::u16string const& folder) const {
        std::vector<std::u16string> files;
        FileUtils::ContainedFiles(folder, files);
        return files;
    }
    std::vector<std::string> FrameTypes() const {
        std::vector<std::string> types;
        // Gives one entry per frame, the type of its front tab only; two frames fronting editor
        // and browser give {"editor", "browser"}.
        for (unsigned long f = 0; f < main->GetFrameCount(); ++f) {
            types.push_back(main->GetFrame(f)->GetFrontTabPanel()->GetTabType());
        }
        return types;
    }

    TempDir prefs;
    // SetUp fills these three paths from the folder lookup.
    std::u16string saved, archived, settings;
    std::unique_ptr<Manager> manager;
};

} // namespace orvtest
