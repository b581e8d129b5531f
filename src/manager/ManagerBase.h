// The workspace manager: the application's named workspaces (built-in, system and user ones), the
// current one, switching between them (saving the outgoing one first), creating, adding, deleting
// and resetting them, and a small settings document that caches what was found on disk. The rules
// live here; where workspaces are stored is left to a derived class (Manager keeps them as files).
//
// Choices where the rules are silent or unsafe, so that no failure passes in silence and no file or
// arrangement is lost:
// - Saving a workspace raises the storage's write error (the core's CannotWriteFile, naming the
//   file and the cause) and keeps the previous file whole. A step that must first save the current
//   workspace (a switch, creating a workspace, adding or replacing one over an existing name,
//   leaving for a project's workspace) is refused when that save fails, with the current workspace,
//   its arrangement on screen and every file as they were. Replacing a workspace writes its file
//   before the screen changes, so that write failing refuses the replacement too.
// - A new or added workspace whose file or archive copy cannot be written is not listed, leaves no
//   file behind and raises CannotCreateWorkspace; an added one puts the arrangement it replaced back
//   on screen, and so does a built-in workspace whose first user copy cannot be written (it stays a
//   placeholder). An added document the reader refuses leaves no empty file behind either.
// - Adding over a built-in never selected lays the built-in out first; when the document is then
//   refused, the arrangement the user had comes back, so the current workspace never shows (and
//   later saves) the built-in's layout under its own name.
// - A workspace whose file has become unreadable (gone, unreadable or malformed) raises
//   InvalidWorkspace from SetCurrentWorkspace and RevertWorkspace, not the core's file errors, and
//   leaves the current workspace and the arrangement on screen as they were. A shipped workspace that
//   turns out unreadable leaves no user copy behind (only a copy made just then is removed).
// - A user workspace whose file cannot be removed is not deleted (its archive copy stays too, and
//   the settings go back to listing it) and the core's CannotWriteFile names the file.
// - The settings document: FlushManagerSettings raises when it cannot be written, and so does the
//   delete of a built-in, before anything is deleted, so that the folders and the settings agree at
//   the next start. Deleting a built-in when there is no settings document writes one listing the
//   built-ins still to come, or the deleted one would come back at the next start. The start's own
//   write of the document is only a cache: its failure is not reported. A settings document that
//   cannot be read is treated as absent (and is written over by the next flush).
// - Saving a name without an entry (a placeholder, an unknown name) writes nothing; steps that need
//   a built-in provider treat the name as unknown when there is none.
//
// New panel types in users' copies of built-in workspaces. When a built-in workspace becomes the
// user's file, the manager remembers which panel types its builder named (the settings document's
// "BuiltInPanelTypes": per workspace, its "Name" and "PanelTypes"; older readers pass it through).
// Loading that copy later, a type the builder now names that was neither remembered nor ever seen
// in the copy (shown, hidden, closed, in a closed window) is placed where the built-in puts it (see
// NewPanelTypes.h); the copy is then saved, the types remembered and the host told. A type the user
// closed was seen, so it stays closed. A copy made before the manager remembered (settings without
// a record for it) merges nothing: the builder's types at that load are remembered instead, as is
// every type a load finds already seen. A type without a creator is not remembered until it has
// one. The merge runs once the loaded workspace is current; what the host's code raises in it (its
// builder, a panel's creator, the notice) reaches the caller of SetCurrentWorkspace after the switch
// took effect, with the panels placed so far on screen. Without a settings document nothing is remembered or
// merged. Loading such a copy asks the built-in provider for the builder again (only to read it); turning the
// merge off for the workspace spares that. The first copy of a built-in is refused (CannotCreateWorkspace,
// nothing kept) when its types cannot be remembered; after a load, writing them is best effort.
#pragma once

#include "manager/WorkspaceProviders.h"
#include "persistence/NewPanelTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orvcore::proplist {
class PropList;
}

namespace orvworkspace::workspace {

class Workspace;

class ManagerBase {
public:
    using Table = std::map<std::u16string, std::unique_ptr<WorkspaceEntryImplData>>;

    ManagerBase(Workspace& workspace, BuiltInWorkspaceProviderBase* builtIn,
                SystemWorkspaceProviderBase* system, bool sizeMainFrame);
    ManagerBase(Workspace& workspace, BuiltInWorkspaceProviderBase* builtIn, bool sizeMainFrame);
    virtual ~ManagerBase();
    ManagerBase(ManagerBase const&) = delete;
    ManagerBase& operator=(ManagerBase const&) = delete;

    // Reads the settings and the folders; raises AlreadyIntialized the second time.
    void Initialize();
    bool IsInitialized() const { return initialized_; }
    void ResetWorkspaceMgr();

    bool SetCurrentWorkspace(std::u16string const& name);
    std::u16string const& GetCurrentWorkspace() const { return current_; }
    bool HasCurrentWorkspace() const { return !current_.empty(); }
    void GetCurrentWorkspace(orvcore::proplist::PropList& out) const;
    bool HasNamedWorkspace(std::u16string const& name) const { return workspaces_.count(name) != 0; }
    std::int32_t GetNumberWorkspaces() const { return std::int32_t(workspaces_.size()); }
    void GetWorkspaces(std::vector<std::u16string>& out) const;
    // The names in the order a menu filled from the top wants them: descending, case folded.
    void GetUISortedWorkspaceNames(std::vector<std::u16string>& out) const;

    void CreateUserWorkspace(std::u16string const& name);
    bool AddWorkspace(std::u16string const& name, orvcore::proplist::PropList& document, bool replace);
    void DeleteUserWorkspace(std::u16string const& name);
    void RevertWorkspace(std::u16string const& name);
    // Writes the live arrangement into the workspace's file. A write that fails raises the core's
    // CannotWriteFile and leaves the file as it was; a name with no file of its own (a built-in or
    // system workspace never selected, an unknown name) is not saved.
    void SaveWorkspace(std::u16string const& name);
    void DefaultingToProjectWorkspace();
    virtual void FlushManagerSettings();
    void ApplyDefaultMainWindowSize();

    void SetSizeMainFrame(bool size) { sizeMainFrame_ = size; }
    void ForceConstraintLayoutForBuilder(bool force) { forceConstraintLayout_ = force; }
    bool CheckWorkspaceLoading() const { return loading_ > 0; }
    Workspace& GetWorkspace() const { return workspace_; }
    void AddMenuHelper(MenuHelperBase* helper);
    void RemoveMenuHelper(MenuHelperBase* helper);
    // Whether loading the user's copy of the built-in workspace of that name brings in the panel
    // types the built-in gained since (on unless turned off; a host may keep a workspace as its
    // users left it).
    void SetMergesNewPanelTypes(std::u16string const& name, bool merge);
    bool MergesNewPanelTypes(std::u16string const& name) const { return !noMerge_.count(name); }
    // Called after a copy took new panel types (once it is the current workspace), saying which and
    // where, and whether the merged arrangement was written to the copy's file (when not, it is on
    // screen and reaches the file with the next save): a notice the host may show.
    using NewPanelTypesNotice = std::function<void(std::u16string const& name,
                                                   std::vector<MergedPanelType> const& merged, bool saved)>;
    void SetNewPanelTypesNotice(NewPanelTypesNotice notice) { newPanelTypesNotice_ = std::move(notice); }

    // Expires when the manager goes: a helper that outlives it (a chooser in a panel the host
    // destroys later) then leaves it alone.
    std::weak_ptr<void> GetLifetime() const { return lifetime_; }

    // --- What tests and menus look at ---
    Table const& GetWorkspaceTable() const { return workspaces_; }
    Table const& GetArchiveTable() const { return archives_; }
    Table const& GetSystemTable() const { return systems_; }
    std::set<std::u16string> const& GetKnownFiles() const { return knownFiles_; }

protected:
    // --- Storage, supplied by a derived class ---
    virtual void PopulateSystemWorkspaces(Table& workspaces, Table& systems) = 0;
    virtual void PopulateUserWorkspaces(Table& workspaces, Table& archives) = 0;
    virtual std::unique_ptr<WorkspaceEntryImplData> DoCreateUserWorkspace(std::u16string const& name) = 0;
    // Writes the live arrangement into the entry's file; a write that fails raises the core's
    // file error, which the manager handles.
    virtual void DoSaveWorkspace(std::u16string const& name, WorkspaceEntryImplData* entry) = 0;
    virtual bool DoDeleteWorkspace(std::u16string const& name, WorkspaceEntryImplData* entry) = 0;
    virtual void DoLoadWorkspace(std::u16string const& name, WorkspaceEntryImplData* entry,
                                 orvcore::proplist::PropList& out) = 0;
    virtual bool LoadManagerSettings(orvcore::proplist::PropList& out) = 0;
    virtual void SaveManagerSettings(orvcore::proplist::PropList& list) = 0;
    virtual void ClearManagerSettings() = 0;
    virtual std::u16string GetUserWorkspaceFolder() = 0;
    virtual std::unique_ptr<WorkspaceEntryImplData> DoArchiveWorkspace(std::u16string const& fileName) = 0;

    // --- The library's own additions, after the slots a host overrides ---

    // DoLoadWorkspace with the storage's own errors (a file gone, unreadable or malformed) raised as
    // the manager's InvalidWorkspace; nothing has changed when it raises.
    void LoadDocument(std::u16string const& name, WorkspaceEntryImplData* entry,
                      orvcore::proplist::PropList& out);
    // DoSaveWorkspace with its write error turned into false.
    bool WriteWorkspace(std::u16string const& name, WorkspaceEntryImplData* entry);

    // Whether a settings document exists but cannot be read: it counts as absent, is not written
    // over at start-up, and is replaced by the next flush.
    virtual bool ManagerSettingsDamaged() const { return false; }

    // Adds (or replaces) an entry for a file; a name made from a "$$$" key is localised and the key
    // kept. Nothing for an empty name.
    static void AddEntry(Table& table, std::u16string const& path, std::u16string name);
    // The localisation key a new workspace of this name stores, or empty.
    std::u16string NameKeyFor(std::u16string const& name) const;
    std::set<std::u16string>& KnownFiles() { return knownFiles_; }
    BuiltInWorkspaceProviderBase* BuiltInProvider() const { return builtIn_; }
    SystemWorkspaceProviderBase* SystemProvider() const { return system_; }

private:
    std::shared_ptr<void> lifetime_ = std::make_shared<char>(0);
    void CheckInitialized() const;
    // Both read the settings document Initialize loaded once (haveSettings: there was one).
    void ReadSettingsCache(orvcore::proplist::PropList const& settings, bool haveSettings);
    void AddBuiltInPlaceholders(orvcore::proplist::PropList settings, bool haveSettings);
    // Writes the list of built-ins still to come: by key when the provider localises its names
    // ("BuiltInKeys", with "BuiltIns" empty), else by name ("BuiltIns"); those keep accepts.
    void WriteBuiltInList(orvcore::proplist::PropList& settings,
                          std::function<bool(std::u16string const&)> const& keep);
    // What taking a name out of the settings wrote, so that it can be put back.
    struct SettingsUndo {
        bool wrote = false;
        std::shared_ptr<orvcore::proplist::PropList> before; // none: there was no document
    };
    // Takes a built-in workspace's name out of the settings document's list of built-ins still to
    // come (writing that list afresh when there is no document); a write that fails raises.
    SettingsUndo ForgetBuiltInInSettings(std::u16string const& name);
    // Puts the settings document back as it was before the write undo describes; best effort.
    void PutBack(SettingsUndo const& undo);
    bool IsBuiltIn(std::u16string const& name) const;
    // Lays a built-in workspace out from its builder; false when the provider has none. types, when
    // given, receives every panel type the builder names.
    // Broken off part way, it puts back `before` (see PutBackArrangement).
    bool LayOutBuiltIn(std::u16string const& name, std::vector<std::string>* types = nullptr,
                       orvcore::proplist::PropList const* before = nullptr);
    // The name a built-in's panel types are remembered under: its localisation key when it has one.
    std::u16string PanelTypesRecordName(std::u16string const& name) const;
    // Remembers the built-in's panel types for its user copy (replacing what was remembered); a
    // write that fails raises and leaves the settings as they were. Nothing without a settings
    // document.
    void RememberBuiltInPanelTypes(std::u16string const& name, std::vector<std::string> const& types);
    void RememberBuiltInPanelTypes(orvcore::proplist::PropList& settings, std::u16string const& name,
                                   std::vector<std::string> const& types);
    // The same after a load, where it is best effort.
    void RememberAfterLoad(orvcore::proplist::PropList& settings, std::u16string const& name,
                           std::vector<std::string> const& types);
    // Brings the panel types the built-in gained into its user copy, just loaded from document.
    void MergeNewPanelTypes(std::u16string const& name, orvcore::proplist::PropList const& document);
    // The built-in workspaces the settings document lists as still offered (by key when localised);
    // false when it lists none the provider's way.
    bool ListedBuiltIns(orvcore::proplist::PropList const& settings,
                        std::vector<std::u16string>& names) const;
    // The same, then written as the user file the name maps to from now on.
    bool LayOutBuiltInAsUserWorkspace(std::u16string const& name);
    // Restores a document handed over for name and makes name current when it took the screen.
    // Restores the document and makes it current; broken off part way, it puts back `putBack` when
    // given one (the caller puts back otherwise).
    bool AdoptDocument(std::u16string const& name, orvcore::proplist::PropList& document,
                       orvcore::proplist::PropList const* putBack);
    // A new user file's entry; raises CannotCreateWorkspace when none can be made.
    std::unique_ptr<WorkspaceEntryImplData> NewUserWorkspace(std::u16string const& name);
    // Writes the live arrangement as the name's file and as its archived first layout.
    void KeepAsUserWorkspaceWithArchive(std::u16string const& name,
                                        std::unique_ptr<WorkspaceEntryImplData> entry);
    // copied: whether a file was copied now (an existing one of that name is used as it is).
    WorkspaceEntryImplData* CopySystemWorkspace(std::u16string const& name, bool& copied);
    // Saves the current workspace; a write that fails raises the storage's error (the outgoing
    // arrangement is never dropped in silence).
    void SaveCurrent();
    // Restores a document over the screen. A document the restore refuses changes nothing; one that
    // a host's code breaks off part way has changed the screen, and PutBackArrangement(before) brings back
    // the arrangement there was, so that the current workspace never shows (nor later saves) half of another.
    // The error is raised again either way.
    bool RestoreOrPutBack(orvcore::proplist::PropList const& document, bool restoreMaximizedFrames,
                          bool forceRelayout, orvcore::proplist::PropList const* before);
    // Restores `before`, or without it the current workspace from its file (which the callers have
    // just saved, or are reverting to). When that fails too, no workspace is current any more; a
    // second failure is not raised.
    void PutBackArrangement(orvcore::proplist::PropList const* before);
    void RebuildAll();
    void NotifyCurrent(std::u16string const& name);

    BuiltInWorkspaceProviderBase* builtIn_;
    SystemWorkspaceProviderBase* system_;
    // Files whose cached record matched at start-up (only asked whether it holds a path).
    std::set<std::u16string> knownFiles_;
    Workspace& workspace_;
    std::u16string current_;
    Table workspaces_;
    Table archives_;
    Table systems_;
    bool initialized_ = false;
    bool sizeMainFrame_;
    std::vector<MenuHelperBase*> helpers_;
    std::int32_t loading_ = 0;
    bool forceConstraintLayout_ = false;
    std::set<std::u16string> noMerge_;
    NewPanelTypesNotice newPanelTypesNotice_;
};

} // namespace orvworkspace::workspace
