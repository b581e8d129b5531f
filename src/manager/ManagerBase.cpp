// The manager's rules: tables, the settings cache, switching, creating, deleting, resetting.
#include "manager/ManagerBase.h"

#include "host/core/DateTime.h"
#include "host/core/Error.h"
#include "host/core/ErrorTable.h"
#include "host/core/File.h"
#include "host/core/FileTimes.h"
#include "host/core/FileUtils.h"
#include "host/core/Localizer.h"
#include "host/core/PropList.h"
#include "host/core/ScIncDec.h"
#include "host/core/TextConversion.h"
#include "persistence/WorkspaceBuilder.h"
#include "persistence/WorkspaceDocument.h"
#include "workspace/TopLevelWindow.h"
#include "workspace/Workspace.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace orvworkspace::workspace {

using orvcore::config::Localized;
using orvcore::config::ThrowError;
using orvcore::proplist::PropList;
using orvcore::utility::ScIncDec;
using orvcore::utility::UTF16to8;
using orvcore::utility::UTF8to16;

namespace {

constexpr char const* ConfigVersion = "1.1";

// The list under the key as stored when it has the kind asked for, else a converted copy in copy.
template <typename T>
std::vector<T> const& ListOf(PropList const& list, std::string const& key, std::vector<T>& copy) {
    if (auto const* stored = list.Peek<std::vector<T>>(key)) {
        return *stored;
    }
    list.GetValue(key, copy);
    return copy;
}

std::u16string FileNameOf(std::u16string const& path) {
    return orvcore::filesupport::File(path).GetName();
}

// The panel types remembered per built-in workspace, in the settings document.
constexpr char const* PanelTypesKey = "BuiltInPanelTypes";
using PanelTypeRecords = std::vector<std::pair<std::u16string, std::vector<std::string>>>;

PanelTypeRecords ReadPanelTypeRecords(PropList const& settings) {
    PanelTypeRecords records;
    PropList const* list = settings.GetSubList(PanelTypesKey);
    if (!list) {
        return records;
    }
    for (std::string const& key : list->Keys()) {
        PropList const* record = list->GetSubList(key);
        std::u16string name;
        if (!record || !record->GetValue("Name", name)) {
            continue; // not a record of ours
        }
        std::vector<std::string> types;
        record->GetValue("PanelTypes", types);
        records.emplace_back(name, std::move(types));
    }
    return records;
}

void WritePanelTypeRecords(PropList& settings, PanelTypeRecords const& records) {
    settings.RemoveValue(PanelTypesKey);
    if (records.empty()) {
        return;
    }
    PropList* list = settings.NewSubList(PanelTypesKey);
    for (std::size_t i = 0; i < records.size(); ++i) {
        PropList* record = list->NewSubList("Workspace-" + std::to_string(i));
        record->SetValue("Name", records[i].first);
        record->SetValue("PanelTypes", records[i].second);
    }
}

PanelTypeRecords::iterator FindRecord(PanelTypeRecords& records, std::u16string const& name) {
    return std::find_if(records.begin(), records.end(), [&](auto const& r) { return r.first == name; });
}

} // namespace

ManagerBase::ManagerBase(Workspace& workspace, BuiltInWorkspaceProviderBase* builtIn,
                         SystemWorkspaceProviderBase* system, bool sizeMainFrame)
    : builtIn_(builtIn)
    , system_(system)
    , workspace_(workspace)
    , sizeMainFrame_(sizeMainFrame) {}

ManagerBase::ManagerBase(Workspace& workspace, BuiltInWorkspaceProviderBase* builtIn, bool sizeMainFrame)
    : ManagerBase(workspace, builtIn, nullptr, sizeMainFrame) {}

ManagerBase::~ManagerBase() = default;

void ManagerBase::CheckInitialized() const {
    if (!initialized_) {
        ThrowError(orvcore::config::errors::WorkspaceManagerNotInitialized);
    }
}

// --- Start-up ---

void ManagerBase::Initialize() {
    if (initialized_) {
        ThrowError(orvcore::config::errors::WorkspaceManagerAlreadyInitialized);
    }
    PropList settings;
    bool haveSettings = LoadManagerSettings(settings);
    ReadSettingsCache(settings, haveSettings);
    AddBuiltInPlaceholders(std::move(settings), haveSettings);
    PopulateSystemWorkspaces(workspaces_, systems_);
    PopulateUserWorkspaces(workspaces_, archives_);
    initialized_ = true;
}

void ManagerBase::AddEntry(Table& table, std::u16string const& path, std::u16string name) {
    std::u16string nameKey;
    if (name.size() > 4 && name.compare(0, 3, u"$$$") == 0) {
        nameKey = name;
        name = Localized(UTF16to8(nameKey));
    }
    if (name.empty()) {
        return;
    }
    table[name] = std::make_unique<ManagerEntryImplData>(path, nameKey);
}

void ManagerBase::ReadSettingsCache(PropList const& settings, bool haveSettings) {
    if (!haveSettings) {
        return;
    }
    std::string version;
    settings.GetValue("WorkspaceConfigVersion", version);
    if (version != ConfigVersion) {
        return;
    }
    // The lists are read where they lie when they have the kinds written here; a document written
    // otherwise (texts stored as UTF-8, say) is read through copies.
    std::vector<std::string> timesCopy;
    std::vector<std::u16string> pathsCopy, namesCopy;
    std::vector<std::int32_t> typesCopy;
    auto const& times = ListOf(settings, "ModifiedTimes", timesCopy);
    auto const& paths = ListOf(settings, "FilePaths", pathsCopy);
    auto const& names = ListOf(settings, "UserNames", namesCopy);
    auto const& types = ListOf(settings, "WorkspaceTypes", typesCopy);
    if (paths.size() != times.size() || names.size() != times.size() || types.size() != times.size()) {
        return; // records that do not line up are no records
    }
    // One look at each file, all at once: a missing one has no time.
    std::vector<boost::posix_time::ptime> modifiedTimes = orvcore::filesupport::ModifiedTimes(paths);
    for (std::size_t i = 0; i < times.size(); ++i) {
        boost::posix_time::ptime modified = modifiedTimes[i];
        if (modified.is_special() || orvcore::utility::ToIsoString(modified) != times[i]) {
            continue; // changed or gone: the folder scans find it again
        }
        knownFiles_.insert(paths[i]);
        switch (types[i]) {
        case 0:
            AddEntry(archives_, paths[i], names[i]);
            break;
        case 1:
            AddEntry(workspaces_, paths[i], names[i]);
            break;
        case 2:
            AddEntry(systems_, paths[i], names[i]);
            break;
        default:
            break;
        }
    }
}

void ManagerBase::AddBuiltInPlaceholders(PropList settings, bool haveSettings) {
    bool localized = builtIn_ && builtIn_->SupportsLocalizedWorkspaceNames();
    if (haveSettings) {
        std::vector<std::u16string> names;
        if (ListedBuiltIns(settings, names)) {
            for (std::u16string const& name : names) {
                if (!workspaces_.count(name)) {
                    workspaces_[name] = nullptr;
                }
            }
            return;
        }
    }
    if (!builtIn_) {
        return;
    }
    std::vector<std::u16string> provided, added;
    builtIn_->GetWorkspaces(provided);
    for (std::u16string const& name : provided) {
        if (!workspaces_.count(name)) {
            workspaces_[name] = nullptr;
            added.push_back(name);
        }
    }
    // Localised built-ins are all listed by key; others by name, those the start added.
    WriteBuiltInList(settings, [&](std::u16string const& name) {
        return localized || std::find(added.begin(), added.end(), name) != added.end();
    });
    if (!ManagerSettingsDamaged()) {
        try {
            SaveManagerSettings(settings);
        } catch (orvcore::config::Error const&) {
            // At start-up the document is only a cache: without it the next start reads the
            // folders and the provider again and comes to the same tables.
        }
    }
}

// --- Settings ---

void ManagerBase::FlushManagerSettings() {
    PropList settings;
    if (!LoadManagerSettings(settings) && !ManagerSettingsDamaged()) {
        return; // no settings document yet: the records wait for one
    }
    settings.SetValue("WorkspaceConfigVersion", std::string(ConfigVersion));
    PropList* window = settings.GetSubList("MainWndPos");
    if (!window) {
        window = settings.NewSubList("MainWndPos");
    }
    if (TopLevelWindow* main = workspace_.GetMainTopLevelWindow()) {
        main->SaveWindowStateData(*window);
    }
    std::vector<std::string> times;
    std::vector<std::u16string> paths, names;
    std::vector<std::int32_t> types;
    std::int32_t type = 0;
    for (Table const* table : {&archives_, &workspaces_, &systems_}) {
        for (auto const& [name, entry] : *table) {
            if (!entry) {
                continue;
            }
            orvcore::filesupport::File file(entry->GetFilePath());
            if (!file.Exists()) {
                continue;
            }
            times.push_back(orvcore::utility::ToIsoString(file.Modified()));
            paths.push_back(entry->GetFilePath());
            names.push_back(name);
            types.push_back(type);
        }
        ++type;
    }
    settings.SetValue("ModifiedTimes", times);
    settings.SetValue("FilePaths", paths);
    settings.SetValue("UserNames", names);
    settings.SetValue("WorkspaceTypes", types);
    SaveManagerSettings(settings);
}

void ManagerBase::ApplyDefaultMainWindowSize() {
    TopLevelWindow* main = workspace_.GetMainTopLevelWindow();
    if (!main) {
        return;
    }
    PropList settings;
    if (LoadManagerSettings(settings)) {
        if (PropList const* state = settings.GetSubList("MainWndPos");
            state && main->RestoreWindowStateData(*state)) {
            return;
        }
    }
    main->ApplyDefaultWindowState();
}

// --- Names ---

void ManagerBase::GetWorkspaces(std::vector<std::u16string>& out) const {
    CheckInitialized();
    for (auto const& entry : workspaces_) {
        out.push_back(entry.first);
    }
}

void ManagerBase::GetUISortedWorkspaceNames(std::vector<std::u16string>& out) const {
    std::size_t first = out.size();
    GetWorkspaces(out);
    auto fold = [](char16_t c) { return c < 128 ? char16_t(std::tolower(int(c))) : c; };
    auto before = [&](std::u16string const& a, std::u16string const& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [&](char16_t x, char16_t y) { return fold(x) < fold(y); });
    };
    // Descending: a menu filled from the top, one name after the other, then reads ascending.
    std::stable_sort(out.begin() + long(first), out.end(),
                     [&](std::u16string const& a, std::u16string const& b) { return before(b, a); });
}

std::u16string ManagerBase::NameKeyFor(std::u16string const& name) const {
    if (!builtIn_ || !builtIn_->SupportsLocalizedWorkspaceNames()) {
        return {};
    }
    std::list<std::string> keys;
    builtIn_->GetWorkspaceStringKeys(keys);
    for (std::string const& key : keys) {
        if (Localized(key) == name) {
            return UTF8to16(key);
        }
    }
    return {};
}

bool ManagerBase::IsBuiltIn(std::u16string const& name) const {
    if (!builtIn_) {
        return false;
    }
    std::vector<std::u16string> names;
    builtIn_->GetWorkspaces(names);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// --- Helpers ---

void ManagerBase::AddMenuHelper(MenuHelperBase* helper) {
    if (!helper) {
        return;
    }
    helpers_.push_back(helper);
    try {
        helper->RebuildMenu();
        if (!current_.empty()) {
            helper->NewActiveWorkspace(current_);
        }
    } catch (...) {
        // A helper that fails its first rebuild (its constructor then throws, so nothing will ever
        // remove it) must not stay listed.
        RemoveMenuHelper(helper);
        throw;
    }
}

void ManagerBase::RemoveMenuHelper(MenuHelperBase* helper) {
    auto found = std::find(helpers_.begin(), helpers_.end(), helper);
    if (found != helpers_.end()) {
        helpers_.erase(found);
    }
}

void ManagerBase::RebuildAll() {
    for (MenuHelperBase* helper : std::vector<MenuHelperBase*>(helpers_)) {
        helper->RebuildMenu();
    }
}

void ManagerBase::NotifyCurrent(std::u16string const& name) {
    current_ = name;
    for (MenuHelperBase* helper : std::vector<MenuHelperBase*>(helpers_)) {
        helper->NewActiveWorkspace(current_);
    }
}

// --- Switching ---

void ManagerBase::LoadDocument(std::u16string const& name, WorkspaceEntryImplData* entry, PropList& out) {
    try {
        DoLoadWorkspace(name, entry, out);
    } catch (orvcore::config::Error const& error) {
        if (error.Facility() == orvcore::config::errors::InvalidWorkspace.facility) {
            throw; // already one of the manager's own
        }
        // A file gone, unreadable or malformed: the workspace has no valid definition to offer.
        ThrowError(orvcore::config::errors::InvalidWorkspace);
    }
}

bool ManagerBase::WriteWorkspace(std::u16string const& name, WorkspaceEntryImplData* entry) {
    try {
        DoSaveWorkspace(name, entry);
    } catch (orvcore::config::Error const&) {
        return false; // the storage's write error: the old file is still whole
    }
    return true;
}

void ManagerBase::SaveCurrent() {
    if (current_.empty()) {
        return;
    }
    auto found = workspaces_.find(current_);
    if (found != workspaces_.end() && found->second) {
        // A write that fails raises its error here, before anything else changes: the user's
        // arrangement stays on screen and current rather than being lost to the next workspace.
        DoSaveWorkspace(current_, found->second.get());
    }
}

bool ManagerBase::RestoreOrPutBack(PropList const& document, bool restoreMaximizedFrames, bool forceRelayout,
                                   PropList const* before) {
    bool accepted = true;
    try {
        CheckRestorable(document);
    } catch (orvcore::config::Error const&) {
        accepted = false; // the restore raises the same error, having changed nothing
    }
    try {
        return RestoreWorkspace(workspace_, document, sizeMainFrame_, restoreMaximizedFrames, forceRelayout);
    } catch (...) {
        if (accepted) {
            PutBackArrangement(before);
        }
        throw;
    }
}

void ManagerBase::PutBackArrangement(PropList const* before) {
    try {
        if (before) {
            RestoreWorkspace(workspace_, *before, sizeMainFrame_, true, forceConstraintLayout_);
            return;
        }
        auto found = workspaces_.find(current_);
        if (current_.empty() || found == workspaces_.end() || !found->second) {
            return; // nothing of it was saved, and nothing will be saved over it
        }
        PropList document;
        LoadDocument(current_, found->second.get(), document);
        RestoreWorkspace(workspace_, document, sizeMainFrame_, false, false);
        return;
    } catch (...) {
        // The caller hears the error that came first.
    }
    // Not even that came back: no workspace is current any more, so that none is saved over with
    // what the screen shows now.
    try {
        NotifyCurrent(u"");
    } catch (...) {
    }
}

void ManagerBase::GetCurrentWorkspace(PropList& out) const {
    orvworkspace::workspace::SaveWorkspace(workspace_, out, u"");
}

bool ManagerBase::LayOutBuiltIn(std::u16string const& name, std::vector<std::string>* types,
                                PropList const* before) {
    std::unique_ptr<WorkspaceBuilder> builder =
        builtIn_ ? builtIn_->CreateWorkspaceBuilder(name, workspace_) : nullptr;
    if (!builder) {
        return false;
    }
    if (types) {
        *types = OutlineOf(*builder).TabTypes();
    }
    if (builder->UsePropList()) {
        RestoreOrPutBack(builder->GetPropList(), true, forceConstraintLayout_, before);
        return true;
    }
    try {
        builder->BuildWorkspace();
    } catch (...) {
        PutBackArrangement(before);
        throw;
    }
    return true;
}

bool ManagerBase::LayOutBuiltInAsUserWorkspace(std::u16string const& name) {
    PropList before;
    GetCurrentWorkspace(before);
    std::vector<std::string> types;
    if (!LayOutBuiltIn(name, &types, &before)) {
        return false;
    }
    // A type without a creator here (a plug-in not loaded) is not in the copy; left unremembered,
    // it is merged once it can be made.
    types.erase(std::remove_if(types.begin(), types.end(),
                               [&](std::string const& type) { return !workspace_.FindCreator(type); }),
                types.end());
    try {
        std::unique_ptr<WorkspaceEntryImplData> made = NewUserWorkspace(name);
        if (!WriteWorkspace(name, made.get())) {
            DoDeleteWorkspace(name, made.get());
            ThrowError(orvcore::config::errors::CannotCreateWorkspace);
        }
        // What the copy starts from, so that a later release's new panel types can be told apart,
        // is kept with it: a copy without it would never take them.
        try {
            RememberBuiltInPanelTypes(name, types);
        } catch (orvcore::config::Error const&) {
            DoDeleteWorkspace(name, made.get());
            ThrowError(orvcore::config::errors::CannotCreateWorkspace);
        }
        workspaces_[name] = std::move(made);
    } catch (orvcore::config::Error const&) {
        // The built-in arrangement is on screen but cannot be kept as the user's copy: the one it
        // replaced comes back, so the current workspace never shows (and later saves) another's
        // layout, and the built-in stays a placeholder to be laid out again.
        PutBackArrangement(&before);
        throw;
    }
    return true;
}

std::unique_ptr<WorkspaceEntryImplData> ManagerBase::NewUserWorkspace(std::u16string const& name) {
    std::unique_ptr<WorkspaceEntryImplData> entry = DoCreateUserWorkspace(name);
    if (!entry) {
        ThrowError(orvcore::config::errors::CannotCreateWorkspace);
    }
    return entry;
}

void ManagerBase::KeepAsUserWorkspaceWithArchive(std::u16string const& name,
                                                 std::unique_ptr<WorkspaceEntryImplData> entry) {
    // Both files are written before either is listed, and a failure takes back what was made: a
    // workspace listed over an empty file would vanish at the next start, and a half-made archive
    // copy would reset it to nothing.
    if (!WriteWorkspace(name, entry.get())) {
        DoDeleteWorkspace(name, entry.get());
        ThrowError(orvcore::config::errors::CannotCreateWorkspace);
    }
    std::unique_ptr<WorkspaceEntryImplData> archive = DoArchiveWorkspace(FileNameOf(entry->GetFilePath()));
    if (archive && !WriteWorkspace(name, archive.get())) {
        DoDeleteWorkspace(name, archive.get());
        DoDeleteWorkspace(name, entry.get());
        ThrowError(orvcore::config::errors::CannotCreateWorkspace);
    }
    workspaces_[name] = std::move(entry);
    if (archive) {
        archives_[name] = std::move(archive);
    }
}

WorkspaceEntryImplData* ManagerBase::CopySystemWorkspace(std::u16string const& name, bool& copied) {
    copied = false;
    if (!system_) {
        return nullptr;
    }
    auto found = systems_.find(name);
    if (found == systems_.end() || !found->second) {
        return nullptr;
    }
    std::u16string from = found->second->GetFilePath();
    std::u16string fileName = FileNameOf(from);
    if (!fileName.empty()) {
        std::u16string target;
        orvcore::utility::FileUtils::BuildPathSpec(GetUserWorkspaceFolder(), fileName, target);
        if (!orvcore::utility::FileUtils::FileExists(target)) {
            if (!orvcore::utility::FileUtils::Copy(from, target)) {
                return nullptr; // a copy that failed must not become the user's workspace
            }
            copied = true;
        }
        auto* system = dynamic_cast<ManagerEntryImplData*>(found->second.get());
        workspaces_[name] =
            std::make_unique<ManagerEntryImplData>(target, system ? system->GetNameKey() : u"");
        orvcore::utility::FileUtils::RemoveReadOnlyAttribute(target);
    }
    auto entry = workspaces_.find(name);
    return entry == workspaces_.end() ? nullptr : entry->second.get();
}

bool ManagerBase::SetCurrentWorkspace(std::u16string const& name) {
    ScIncDec loading(loading_);
    CheckInitialized();
    if (name == current_) {
        return true;
    }
    SaveCurrent();
    WorkspaceEntryImplData* entry = nullptr;
    if (auto found = workspaces_.find(name); found != workspaces_.end()) {
        entry = found->second.get();
    }
    bool copied = false;
    bool fromSystem = false;
    if (!entry && systems_.count(name) && systems_[name]) {
        entry = CopySystemWorkspace(name, copied);
        if (!entry) {
            return false;
        }
        fromSystem = true;
    }
    bool result = true;
    PropList document;
    bool mergeNewPanelTypes = false;
    if (entry) {
        try {
            LoadDocument(name, entry, document);
            // Broken off part way, the outgoing workspace, saved a moment ago, comes back.
            result = RestoreOrPutBack(document, false, false, nullptr);
        } catch (orvcore::config::Error const&) {
            if (fromSystem) {
                // A shipped workspace that turned out unreadable leaves no copy among the user's:
                // it stays the system's placeholder, to be tried again once it is mended. Only a
                // copy made just now is removed; a file that already stood under that name is not
                // this manager's to delete.
                if (copied) {
                    DoDeleteWorkspace(name, entry);
                }
                workspaces_[name] = nullptr;
            }
            throw;
        }
        if (!result) {
            return false;
        }
        // A user's copy of a built-in takes the panel types the built-in gained since; not a
        // shipped workspace's copy, nor a workspace the user made (which has an archive copy) under
        // the name of a built-in they deleted.
        bool shipped = systems_.count(name) && systems_[name];
        bool made = archives_.count(name) && archives_[name];
        mergeNewPanelTypes = !shipped && !made && IsBuiltIn(name) && MergesNewPanelTypes(name);
    } else {
        if (!LayOutBuiltInAsUserWorkspace(name)) {
            return false;
        }
    }
    NotifyCurrent(name);
    // After the workspace is current: what a merge calls (the host's builder, its panels' creators,
    // its notice) meets a consistent manager, even when it raises or opens a dialog.
    if (mergeNewPanelTypes) {
        MergeNewPanelTypes(name, document);
    }
    return result;
}

// --- New panel types in users' copies of built-ins ---

void ManagerBase::SetMergesNewPanelTypes(std::u16string const& name, bool merge) {
    if (merge) {
        noMerge_.erase(name);
    } else {
        noMerge_.insert(name);
    }
}

std::u16string ManagerBase::PanelTypesRecordName(std::u16string const& name) const {
    std::u16string key = NameKeyFor(name);
    return key.empty() ? name : key;
}

void ManagerBase::RememberBuiltInPanelTypes(std::u16string const& name,
                                            std::vector<std::string> const& types) {
    PropList settings;
    if (LoadManagerSettings(settings)) {
        RememberBuiltInPanelTypes(settings, name, types);
    }
    // Without a document there is nothing to keep them in: the copy reads as one made before records.
}

void ManagerBase::RememberBuiltInPanelTypes(PropList& settings, std::u16string const& name,
                                            std::vector<std::string> const& types) {
    PanelTypeRecords records = ReadPanelTypeRecords(settings);
    std::u16string recordName = PanelTypesRecordName(name);
    if (auto found = FindRecord(records, recordName); found != records.end()) {
        if (found->second == types) {
            return;
        }
        found->second = types;
    } else {
        records.emplace_back(recordName, types);
    }
    WritePanelTypeRecords(settings, records);
    SaveManagerSettings(settings);
}

void ManagerBase::RememberAfterLoad(PropList& settings, std::u16string const& name,
                                    std::vector<std::string> const& types) {
    try {
        RememberBuiltInPanelTypes(settings, name, types);
    } catch (orvcore::config::Error const&) {
        // The workspace has loaded; what is remembered here only narrows later merges. Without it
        // a copy merges nothing, and the types a merge placed are in the copy's file once saved,
        // which keeps them from being placed twice.
    }
}

bool ManagerBase::ListedBuiltIns(PropList const& settings, std::vector<std::u16string>& names) const {
    if (settings.HasKey("BuiltInKeys")) {
        std::vector<std::string> keys;
        settings.GetValue("BuiltInKeys", keys);
        for (std::string const& key : keys) {
            names.push_back(Localized(key));
        }
        return true;
    }
    bool localized = builtIn_ && builtIn_->SupportsLocalizedWorkspaceNames();
    return !localized && settings.GetValue("BuiltIns", names);
}

void ManagerBase::MergeNewPanelTypes(std::u16string const& name, PropList const& document) {
    PropList settings;
    // Only a built-in the settings still offer has a copy of the built-in under its name: one the
    // user deleted is gone for good, and a workspace they made under its name is their own.
    std::vector<std::u16string> offered;
    if (!LoadManagerSettings(settings) || !ListedBuiltIns(settings, offered) ||
        std::find(offered.begin(), offered.end(), name) == offered.end()) {
        return;
    }
    std::unique_ptr<WorkspaceBuilder> builder = builtIn_->CreateWorkspaceBuilder(name, workspace_);
    if (!builder) {
        return;
    }
    BuiltInOutline outline = OutlineOf(*builder);
    std::vector<std::string> builtInTypes = outline.TabTypes();
    PanelTypeRecords records = ReadPanelTypeRecords(settings);
    auto record = FindRecord(records, PanelTypesRecordName(name));
    // A copy made before its built-in's types were remembered has no record: which of them are new
    // cannot be told, so none is; from now on, those it could make are the ones it knows.
    bool recorded = record != records.end();
    std::vector<std::string> known = recorded ? record->second : std::vector<std::string>();
    std::set<std::string> seen = TabTypesNamedIn(document);
    seen.insert(known.begin(), known.end());
    std::vector<std::string> fresh;
    if (recorded) {
        std::copy_if(builtInTypes.begin(), builtInTypes.end(), std::back_inserter(fresh),
                     [&](std::string const& type) { return !seen.count(type); });
    }
    std::vector<MergedPanelType> merged;
    if (!fresh.empty()) {
        merged = PlaceNewTabTypes(workspace_, outline, fresh);
    }
    // The merged arrangement is the user's from now on. When it cannot be written, it is still on
    // screen and reaches the file with the next save (the host is told); the types are not
    // remembered then, and once the file holds them they are seen there, so none is placed twice.
    // The entry is looked up now: the menu helpers told of the switch may have changed the table.
    auto entry = workspaces_.find(name);
    bool saved = merged.empty() ||
                 (entry != workspaces_.end() && entry->second && WriteWorkspace(name, entry->second.get()));
    if (saved) {
        // Remembered: what the copy knew, and the built-in's types it has seen or could make (a
        // type without a creator waits until it has one).
        for (std::string const& type : builtInTypes) {
            if ((seen.count(type) || workspace_.FindCreator(type)) &&
                std::find(known.begin(), known.end(), type) == known.end()) {
                known.push_back(type);
            }
        }
        RememberAfterLoad(settings, name, known);
    }
    if (!merged.empty() && newPanelTypesNotice_) {
        newPanelTypesNotice_(name, merged, saved);
    }
}

// --- Creating, adding, saving ---

void ManagerBase::CreateUserWorkspace(std::u16string const& name) {
    CheckInitialized();
    if (workspaces_.count(name)) {
        ThrowError(orvcore::config::errors::WorkspaceAlreadyExists);
    }
    SaveCurrent();
    KeepAsUserWorkspaceWithArchive(name, NewUserWorkspace(name));
    current_ = name;
    RebuildAll();
    NotifyCurrent(name);
}

bool ManagerBase::AddWorkspace(std::u16string const& name, PropList& document, bool replace) {
    if (name.empty()) {
        return false;
    }
    auto found = workspaces_.find(name);
    if (found != workspaces_.end()) {
        if (!replace) {
            return false;
        }
        SaveCurrent();
        if (found->second) {
            PropList before;
            GetCurrentWorkspace(before);
            // The replaced workspace's file is written before the screen changes; a write that
            // fails raises its error here and the caller hears it.
            DoSaveWorkspace(name, found->second.get());
            return AdoptDocument(name, document, &before);
        }
        // Over a built-in that was never selected, its arrangement is laid out and kept as the
        // user's copy first. A document refused after that puts back what the user had, so the
        // current workspace never shows (and later saves) the built-in's layout under its own name.
        PropList before;
        GetCurrentWorkspace(before);
        if (!LayOutBuiltInAsUserWorkspace(name)) {
            return false;
        }
        try {
            return AdoptDocument(name, document, nullptr);
        } catch (...) {
            PutBackArrangement(&before); // refused or broken off, the built-in's arrangement is on screen
            throw;
        }
    }
    // A new name does not save the outgoing workspace first: the host hands over a document (one
    // stored with a project, say) to take the screen as it is.
    std::unique_ptr<WorkspaceEntryImplData> entry = NewUserWorkspace(name);
    // The arrangement on screen before the document replaces it, put back when the new workspace
    // cannot be kept, so the current workspace never shows (and later saves) another's layout.
    PropList before;
    GetCurrentWorkspace(before);
    bool ok = false;
    try {
        ok = RestoreOrPutBack(document, true, forceConstraintLayout_, &before);
    } catch (...) {
        DoDeleteWorkspace(name, entry.get()); // a document refused leaves no empty file behind
        throw;
    }
    if (!ok) {
        DoDeleteWorkspace(name, entry.get());
        return false;
    }
    try {
        KeepAsUserWorkspaceWithArchive(name, std::move(entry));
    } catch (orvcore::config::Error const&) {
        PutBackArrangement(&before);
        throw;
    }
    RebuildAll();
    NotifyCurrent(name);
    return ok;
}

bool ManagerBase::AdoptDocument(std::u16string const& name, PropList& document, PropList const* putBack) {
    bool ok = putBack ? RestoreOrPutBack(document, true, forceConstraintLayout_, putBack)
                      : RestoreWorkspace(workspace_, document, sizeMainFrame_, true, forceConstraintLayout_);
    if (ok) {
        NotifyCurrent(name);
    }
    return ok;
}

void ManagerBase::SaveWorkspace(std::u16string const& name) {
    CheckInitialized();
    auto found = workspaces_.find(name);
    if (found == workspaces_.end() || !found->second) {
        return; // a placeholder or an unknown name has no file to write
    }
    DoSaveWorkspace(name, found->second.get());
}

void ManagerBase::DefaultingToProjectWorkspace() {
    CheckInitialized();
    SaveCurrent();
    current_.clear();
    for (MenuHelperBase* helper : std::vector<MenuHelperBase*>(helpers_)) {
        helper->NewActiveWorkspace(current_);
    }
}

// --- Deleting and resetting ---

void ManagerBase::DeleteUserWorkspace(std::u16string const& name) {
    CheckInitialized();
    auto found = workspaces_.find(name);
    bool fileBacked = found != workspaces_.end() && found->second;
    if (!fileBacked && !IsBuiltIn(name)) {
        ThrowError(orvcore::config::errors::UnknownWorkspace);
    }
    // The settings first: when they cannot be written, their error reaches the caller before
    // anything is deleted, so the folders and the settings still agree at the next start (a
    // deleted built-in workspace never comes back on its own).
    SettingsUndo undo = ForgetBuiltInInSettings(name);
    if (fileBacked) {
        if (!DoDeleteWorkspace(name, found->second.get())) {
            PutBack(undo); // the workspace stays, so the settings go back to listing it
            // The workspace stays, with its archive copy to reset from, and the user hears why.
            ThrowError(orvcore::config::errors::CannotWriteFile, found->second->GetFilePath(),
                       "the file could not be removed");
        }
        workspaces_.erase(found);
        if (name == current_) {
            current_.clear();
        }
    } else {
        workspaces_.erase(name);
    }
    if (auto archive = archives_.find(name); archive != archives_.end() && archive->second) {
        DoDeleteWorkspace(name, archive->second.get());
        archives_.erase(archive);
    }
    RebuildAll();
}

void ManagerBase::WriteBuiltInList(PropList& settings,
                                   std::function<bool(std::u16string const&)> const& keep) {
    if (builtIn_->SupportsLocalizedWorkspaceNames()) {
        std::list<std::string> keys;
        builtIn_->GetWorkspaceStringKeys(keys);
        std::vector<std::string> kept;
        std::copy_if(keys.begin(), keys.end(), std::back_inserter(kept),
                     [&](std::string const& key) { return keep(Localized(key)); });
        settings.SetValue("BuiltInKeys", kept);
        settings.SetValue("BuiltIns", std::vector<std::u16string>());
    } else {
        std::vector<std::u16string> provided, kept;
        builtIn_->GetWorkspaces(provided);
        std::copy_if(provided.begin(), provided.end(), std::back_inserter(kept), keep);
        settings.SetValue("BuiltIns", kept);
    }
}

ManagerBase::SettingsUndo ManagerBase::ForgetBuiltInInSettings(std::u16string const& name) {
    SettingsUndo undo;
    PropList settings;
    if (!LoadManagerSettings(settings)) {
        // No document to take the name out of (the one the start wrote failed, or it was removed
        // since): the next start would list every built-in again and bring a deleted one back. For
        // a built-in, the list of built-ins still to come is written afresh, the deleted one left
        // out; a user workspace's delete needs no settings.
        if (!IsBuiltIn(name)) {
            return undo;
        }
        PropList fresh;
        WriteBuiltInList(fresh, [&](std::u16string const& n) { return n != name && workspaces_.count(n); });
        SaveManagerSettings(fresh);
        undo.wrote = true;
        return undo;
    }
    PropList before = settings;
    bool changed = false;
    if (settings.HasKey("BuiltInKeys")) {
        std::vector<std::string> keys;
        settings.GetValue("BuiltInKeys", keys);
        auto key = std::find_if(keys.begin(), keys.end(),
                                [&](std::string const& k) { return Localized(k) == name; });
        if (key != keys.end()) {
            keys.erase(key);
            settings.SetValue("BuiltInKeys", keys);
            changed = true;
        }
    } else if (settings.HasKey("BuiltIns")) {
        std::vector<std::u16string> names;
        settings.GetValue("BuiltIns", names);
        auto listed = std::find(names.begin(), names.end(), name);
        if (listed != names.end()) {
            names.erase(listed);
            settings.SetValue("BuiltIns", names);
            changed = true;
        }
    }
    PanelTypeRecords records = ReadPanelTypeRecords(settings);
    if (auto record = FindRecord(records, PanelTypesRecordName(name)); record != records.end()) {
        records.erase(record);
        WritePanelTypeRecords(settings, records);
        changed = true;
    }
    if (changed) {
        SaveManagerSettings(settings);
        undo.wrote = true;
        undo.before = std::make_shared<PropList>(std::move(before));
    }
    return undo;
}

void ManagerBase::PutBack(SettingsUndo const& undo) {
    if (!undo.wrote) {
        return;
    }
    try {
        if (undo.before) {
            PropList before = *undo.before;
            SaveManagerSettings(before);
        } else {
            ClearManagerSettings();
        }
    } catch (orvcore::config::Error const&) {
        // The caller is told of the failure that made the undo needed; the settings then name one
        // built-in fewer, which at worst keeps a deleted-looking built-in off the next start's list.
    }
}

void ManagerBase::RevertWorkspace(std::u16string const& name) {
    CheckInitialized();
    // What is on screen, edits not saved included, comes back when the revert breaks off.
    PropList before;
    GetCurrentWorkspace(before);
    auto fromFile = [&](WorkspaceEntryImplData* entry) {
        PropList document;
        LoadDocument(name, entry, document);
        RestoreOrPutBack(document, false, false, &before);
    };
    if (system_) {
        if (auto found = systems_.find(name); found != systems_.end() && found->second) {
            fromFile(found->second.get());
            return;
        }
    }
    if (auto found = archives_.find(name); found != archives_.end() && found->second) {
        fromFile(found->second.get());
        return;
    }
    if (!IsBuiltIn(name) || !LayOutBuiltIn(name, nullptr, &before)) {
        ThrowError(orvcore::config::errors::UnknownWorkspace);
    }
    current_ = name;
}

void ManagerBase::ResetWorkspaceMgr() {
    for (Table* table : {&workspaces_, &archives_}) {
        for (auto const& [name, entry] : *table) {
            if (entry) {
                DoDeleteWorkspace(name, entry.get());
            }
        }
        table->clear();
    }
    current_.clear();
    initialized_ = false;
    ClearManagerSettings();
    Initialize();
    RebuildAll();
}

} // namespace orvworkspace::workspace
