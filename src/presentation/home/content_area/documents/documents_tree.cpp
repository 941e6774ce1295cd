/*
 * Puts one interface over two state holders, the documents of a case and those of a user. Reads
 * look into the holder's current state, requests go to it as events, and its new states are passed
 * on as stateChanged. The base class derives access, position and folder key from the loaded
 * state, and sendAnswered() ties one write to its result by watching the states that follow. A
 * pointer from loaded() aims into the holder's state, so it must not be kept across a state
 * change.
 */
#include "presentation/home/content_area/documents/documents_tree.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/documents/documents_bloc.h"
#include "bloc/global_documents/global_documents_bloc.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace vesparo {

DocumentsTree::DocumentsTree(Kind kind, QString userId)
    : m_kind(kind)
    , m_userId(std::move(userId))
{}

DocumentsTree::~DocumentsTree() = default;

QString DocumentsTree::rootText() const { return isCaseTree() ? u"Documents"_s : u"Root"_s; }

AccessType DocumentsTree::entryAccess(const DocumentEntity &entry) const
{
    // In a case tree the right belongs to the case and is the same for each entry; in the user's
    // tree each entry carries its own permission.
    return isCaseTree() ? caseAccess() : accessTypeFromName(entry.fields().permission);
}

AccessType DocumentsTree::folderAccess() const
{
    if (isCaseTree())
        return caseAccess();
    const auto *state = loaded();
    // At the root of the user's tree there is no current folder, and so no access.
    if (!state || !state->currentFolder)
        return AccessType::none;
    return entryAccess(*state->currentFolder);
}

// In a case tree the case's access alone decides, so the root takes drops too. The user's tree
// also needs a regular folder: write access to the user's own folder is not enough.
bool DocumentsTree::dropsEnabled() const
{
    if (isCaseTree())
        return caseAccess() == AccessType::write;
    return isAtValidRegularFolder() && folderAccess() == AccessType::write;
}

bool DocumentsTree::isAtCasesFolder() const
{
    const auto *state = loaded();
    return !isCaseTree() && state && state->currentFolder && state->currentFolder->id() == kCasesFolderId;
}

bool DocumentsTree::isAtUserFolder() const
{
    const auto *state = loaded();
    // The test for an empty user id keeps a folder with an empty id from passing as the user's
    // own.
    return !isCaseTree() && state && state->currentFolder && !m_userId.isEmpty() &&
           state->currentFolder->id() == m_userId && !state->selectedSourceFile;
}

bool DocumentsTree::isAtValidRegularFolder() const
{
    const auto *state = loaded();
    if (isCaseTree() || !state || !state->currentFolder || state->selectedSourceFile)
        return false;
    const auto &folder = *state->currentFolder;
    const bool userFolder = !m_userId.isEmpty() && folder.id() == m_userId;
    // A regular folder carries a permission and is neither the user's own folder nor the one that
    // holds the cases.
    return folder.fields().permission.has_value() && !userFolder && folder.id() != kCasesFolderId;
}

bool DocumentsTree::isAtCaseFolderRootLevel() const
{
    const auto *state = loaded();
    return !isCaseTree() && state && state->currentFolder &&
           state->currentFolder->parentId() == kCasesFolderId;
}

bool DocumentsTree::isBlocked(const DocumentEntity &entry) const
{
    // A permission that grants nothing blocks the entry, while an entry with no permission at all
    // is not blocked; has_value() tells the two apart.
    return !isCaseTree() && accessTypeFromName(entry.fields().permission) == AccessType::none &&
           entry.fields().permission.has_value();
}

// Names the shown folder in the upload reload set: the folder's id, or at the root the case id or
// the fixed key of the user's root. An empty key means that no state is loaded.
QString DocumentsTree::folderKey() const
{
    const auto *state = loaded();
    if (!state)
        return {};
    if (state->currentFolder)
        return state->currentFolder->id();
    return isCaseTree() ? loadedCaseId().value_or(QString()) : kUserRootKey;
}

void DocumentsTree::track(QStringView caseTreeName, QStringView userTreeName)
{
    if (m_tracker)
        m_tracker((isCaseTree() ? caseTreeName : userTreeName).toString());
}

// --- the case tree -----------------------------------------------------------------------------------

CaseDocumentsTree::CaseDocumentsTree(std::shared_ptr<DocumentsBloc> bloc,
                                     std::function<AccessType()> documentAccess)
    : DocumentsTree(Kind::caseTree)
    , m_bloc(std::move(bloc))
    , m_documentAccess(std::move(documentAccess))
{
    // Signal to signal: listeners connect to the tree alone and read the new state through it.
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &DocumentsTree::stateChanged);
}

CaseDocumentsTree::CaseDocumentsTree(std::shared_ptr<DocumentsBloc> bloc,
                                     std::shared_ptr<CaseListBloc> caseList)
    : CaseDocumentsTree(std::move(bloc), std::function<AccessType()>{})
{
    // This share of the list keeps the raw pointer in the lambda below valid. The access is worked
    // out anew at each call, so a change of the list needs no copy here, just the accessChanged
    // signal.
    m_caseList = std::move(caseList);
    m_documentAccess = [list = m_caseList.get()] {
        return case_list::selectedCaseAccess(list->state(), FeatureType::document);
    };
    connect(m_caseList.get(), &BlocBase::stateChanged, this, &DocumentsTree::accessChanged);
}

CaseDocumentsTree::~CaseDocumentsTree() = default;

const DocumentsTreeFields *CaseDocumentsTree::loaded() const
{
    return std::get_if<documents::DocumentsLoadedState>(&m_bloc->state());
}

bool CaseDocumentsTree::isLoadingState() const
{
    return std::holds_alternative<documents::DocumentsLoadingState>(m_bloc->state());
}

std::optional<QString> CaseDocumentsTree::loadedCaseId() const
{
    if (const auto *state = std::get_if<documents::DocumentsLoadedState>(&m_bloc->state()))
        return state->caseId;
    return std::nullopt;
}

void CaseDocumentsTree::load(std::optional<DocumentEntity> folder, bool fullLoading, bool useCache,
                             bool silent)
{
    // The folder is one of the shown case: should the holder move on first, the load is dropped.
    m_bloc->add(documents::LoadDocumentsEvent{.caseId = std::nullopt,
                                              .folder = std::move(folder),
                                              .fullLoading = fullLoading,
                                              .useCache = useCache,
                                              .silent = silent,
                                              .forCase = loadedCaseId()});
}

void CaseDocumentsTree::reloadSilently()
{
    // The folder and the case id are taken from the same state, so the event can't pair a folder
    // with another case. With nothing loaded there is nothing to reload.
    const auto *state = std::get_if<documents::DocumentsLoadedState>(&m_bloc->state());
    if (!state)
        return;
    m_bloc->add(documents::LoadDocumentsEvent{.caseId = std::nullopt,
                                              .folder = state->currentFolder,
                                              .fullLoading = true,
                                              .useCache = false,
                                              .silent = true,
                                              .forCase = state->caseId});
}

void CaseDocumentsTree::send(documents::DocumentsEvent event) { m_bloc->add(std::move(event)); }

AccessType CaseDocumentsTree::caseAccess() const
{
    // Without an access function the tree grants nothing.
    return m_documentAccess ? m_documentAccess() : AccessType::none;
}

// --- the user's tree ---------------------------------------------------------------------------------

UserDocumentsTree::UserDocumentsTree(std::shared_ptr<GlobalDocumentsBloc> bloc, QString userId)
    : DocumentsTree(Kind::userTree, std::move(userId))
    , m_bloc(std::move(bloc))
{
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &DocumentsTree::stateChanged);
}

UserDocumentsTree::~UserDocumentsTree() = default;

const DocumentsTreeFields *UserDocumentsTree::loaded() const
{
    return std::get_if<global_documents::DocumentsLoadedState>(&m_bloc->state());
}

bool UserDocumentsTree::isLoadingState() const
{
    return std::holds_alternative<global_documents::DocumentsLoadingState>(m_bloc->state());
}

void UserDocumentsTree::load(std::optional<DocumentEntity> folder, bool fullLoading, bool useCache,
                             bool silent)
{
    m_bloc->add(global_documents::LoadDocumentsEvent{
        .folder = std::move(folder), .fullLoading = fullLoading, .useCache = useCache, .silent = silent});
}

void UserDocumentsTree::reloadSilently()
{
    const auto *state = loaded();
    if (!state)
        return;
    // In order: full loading, no cache, silent.
    load(state->currentFolder, true, false, true);
}

void UserDocumentsTree::send(documents::DocumentsEvent event)
{
    // Every event but the load is the same type in both trees.
    std::visit(
        [this](auto &&e) {
            using E = std::decay_t<decltype(e)>;
            // The load event differs between the trees, so it is taken apart and sent through
            // load(); its caseId and forCase have no counterpart here and are dropped. The test is
            // made at compile time, because the holder's add() need not accept this type.
            if constexpr (std::is_same_v<E, documents::LoadDocumentsEvent>)
                load(std::forward<decltype(e)>(e).folder, e.fullLoading, e.useCache, e.silent);
            else
                m_bloc->add(std::forward<decltype(e)>(e));
        },
        std::move(event));
}

} // namespace vesparo

namespace vesparo {

std::exception_ptr CaseDocumentsTree::errorState() const
{
    const auto *state = std::get_if<documents::DocumentsErrorState>(&m_bloc->state());
    return state ? state->error : nullptr;
}

std::exception_ptr UserDocumentsTree::errorState() const
{
    const auto *state = std::get_if<global_documents::DocumentsErrorState>(&m_bloc->state());
    return state ? state->error : nullptr;
}

std::optional<DocumentsTree::RefusedWrite> CaseDocumentsTree::refusedWrite() const
{
    const auto *state = std::get_if<documents::DocumentsErrorState>(&m_bloc->state());
    // An error state without a refused write comes from something else and must not count as the
    // answer to a write.
    if (!state || !state->refusedWrite)
        return std::nullopt;
    return RefusedWrite{*state->refusedWrite, state->writeGone};
}

std::optional<DocumentsTree::RefusedWrite> UserDocumentsTree::refusedWrite() const
{
    const auto *state = std::get_if<global_documents::DocumentsErrorState>(&m_bloc->state());
    if (!state || !state->refusedWrite)
        return std::nullopt;
    return RefusedWrite{*state->refusedWrite, state->writeGone};
}

// Sends a write and reports its outcome through `answered`, at most once. Each later state is
// tested: the write's success mark gives true, and an error state naming this event as refused
// gives that refusal's `gone` mark. Other states leave the watch waiting.
void DocumentsTree::sendAnswered(documents::DocumentsEvent event, std::function<void(bool taken)> answered)
{
    // Each write has its own success mark; the holder takes its events one at a time.
    const auto tookIt = [kind = event.index()](const DocumentsTreeFields &fields) {
        // Kinds are compared by their index in the event variant, taken from a sample event, so
        // reordering the variant does no harm. Whatever is not one of the first two kinds is
        // judged by the multi-file mark; a new kind of write needs its own branch.
        if (kind == documents::DocumentsEvent(documents::CreateFoldersEvent{}).index())
            return fields.createFolderSuccess;
        if (kind == documents::DocumentsEvent(documents::UpdateFileLabelsEvent{}).index())
            return fields.updateFileLabelsSuccess;
        return fields.updateMultiFilesLabelsSuccess;
    };
    // Owns the connection: deleting it disconnects the lambda. As a child of the tree it also goes
    // with the tree, and `answered` is then not called.
    auto *watch = new QObject(this);
    connect(this, &DocumentsTree::stateChanged, watch,
            [this, watch, event, tookIt, answered = std::move(answered)]() mutable {
                // deleteLater() acts only once the event loop runs, so further states can still
                // arrive after the answer; the emptied function stops them here.
                if (!answered)
                    return;
                const auto *fields = loaded();
                bool taken = fields && tookIt(*fields);
                if (!taken) {
                    const auto refused = refusedWrite();
                    // Compared by value, so that the refusal of a different write is not taken for
                    // this one.
                    if (!refused || refused->event != event)
                        return;
                    taken = refused->gone;
                }
                watch->deleteLater();
                // Emptied before the call, so that a state change caused by the callback itself
                // can't answer a second time.
                std::exchange(answered, {})(taken);
            });
    // Sent after connecting, so that a state emitted during the call is not missed. The lambda has
    // its own copy of the event, which leaves this one free to be moved.
    send(std::move(event));
}

} // namespace vesparo
