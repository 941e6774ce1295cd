/*
 * Chooses what the tab shows from the case list's loading flag and the tree's state, and reacts to
 * each new tree state. Changes of either source end in redraw(), which picks one page of the body
 * and the white layer. After a tree change the messages, the question about changes elsewhere and
 * the upload reload check follow, in that order.
 */
#include "presentation/home/content_area/documents/documents_management.h"

#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/content_area/documents/documents_view_helpers.h"
#include "presentation/home/content_area/documents/upload_reload_set.h"

#include <QVBoxLayout>

namespace vesparo {

DocumentsManagement::DocumentsManagement(QString caseId, DocumentsTree *tree, CaseListLoading caseList,
                                         UploadReloadSet *uploads, DocumentsErrorHandler onError,
                                         QWidget *parent, PageImageCache *cache)
    : QWidget(parent)
    , m_caseId(std::move(caseId))
    , m_tree(tree)
    , m_caseList(std::move(caseList))
    , m_uploads(uploads)
    , m_onError(std::move(onError))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new DocumentsScreenBody(tree, this, cache);
    layout->addWidget(m_body);
    // The body connected itself to the same signal in its constructor, so it updates its areas
    // before onDocumentsState() runs.
    if (m_tree)
        connect(m_tree, &DocumentsTree::stateChanged, this, &DocumentsManagement::onDocumentsState);
    if (m_uploads)
        connect(m_uploads, &UploadReloadSet::stateChanged, this, &DocumentsManagement::onUploadState);
    redraw();
}

DocumentsManagement::~DocumentsManagement() = default;

void DocumentsManagement::caseListChanged() { redraw(); }

void DocumentsManagement::setCaseId(const QString &caseId)
{
    if (caseId == m_caseId)
        return;
    m_caseId = caseId;
    redraw();
}

void DocumentsManagement::redraw()
{
    using Shown = DocumentsScreenBody::Shown;
    const std::optional<bool> caseListLoading = m_caseList ? m_caseList() : std::nullopt;
    const DocumentsTreeFields *state = m_tree ? m_tree->loaded() : nullptr;
    Shown shown = Shown::nothing;
    // The order of the tests matters: an unloaded case list wins over the tree. If the tree still
    // holds case A while m_caseId is B, no branch matches and the page stays empty.
    if (!caseListLoading)
        shown = Shown::nothing;
    else if (m_tree && m_tree->isLoadingState())
        shown = Shown::loading;
    else if (state && m_tree->loadedCaseId() == m_caseId)
        shown = Shown::areas;
    m_body->show(shown);
    // Over the areas only: the other cases draw nothing that could be used.
    m_body->setWhiteLayer(shown == Shown::areas && (*caseListLoading || state->loading));
}

void DocumentsManagement::onDocumentsState()
{
    redraw();
    if (!m_tree)
        return;
    if (const DocumentsTreeFields *state = m_tree->loaded()) {
        showDocumentsMessages(this, *m_tree, *state);
        askAboutChangesElsewhere(this, *m_tree, *state);
        runUploadReloadCheck(*m_tree, m_uploads);
    } else if (const std::exception_ptr error = m_tree->errorState(); error && m_onError) {
        m_onError(error);
    }
}

void DocumentsManagement::onUploadState()
{
    // The check runs here and on tree changes, so a folder marked while another one was open is
    // reloaded when the user enters it.
    if (m_tree)
        runUploadReloadCheck(*m_tree, m_uploads);
}

} // namespace vesparo
