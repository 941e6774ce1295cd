/*
 * Shows the user's own document tree and keeps it in step with uploads. The outer widget makes a
 * bloc over the given repository, wraps it in a tree and hands that tree to the inner screen. The
 * tree's state signal then drives both: the screen redraws and checks for finished uploads, and
 * the outer widget shows messages and reports errors. Construction loads nothing; the first show
 * of the screen does.
 */
#include "presentation/home/documents/global_documents_management.h"

#include "bloc/global_documents/global_documents_bloc.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/content_area/documents/documents_view_helpers.h"
#include "presentation/home/content_area/documents/upload_reload_set.h"

#include <QVBoxLayout>

namespace vesparo {

// Tree and uploads are held weakly and may be null; the screen then simply shows less or skips the
// reload check.
GlobalDocumentsScreen::GlobalDocumentsScreen(DocumentsTree *tree, UploadReloadSet *uploads, QWidget *parent,
                                             PageImageCache *cache)
    : QWidget(parent)
    , m_tree(tree)
    , m_uploads(uploads)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 0, 0);
    m_body = new DocumentsScreenBody(tree, this, cache);
    layout->addWidget(m_body);
    if (m_tree)
        connect(m_tree, &DocumentsTree::stateChanged, this, &GlobalDocumentsScreen::onDocumentsState);
    if (m_uploads)
        connect(m_uploads, &UploadReloadSet::stateChanged, this, &GlobalDocumentsScreen::onUploadState);
    // No state signal has arrived yet, so the first picture is drawn by hand.
    redraw();
}

GlobalDocumentsScreen::~GlobalDocumentsScreen() = default;

void GlobalDocumentsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again each time the screen is hidden and shown, so the flag limits the load
    // to the first. With no tree the flag stays false.
    if (m_loadedOnce || !m_tree)
        return;
    m_loadedOnce = true;
    m_tree->load(std::nullopt, true, false, false);
}

void GlobalDocumentsScreen::redraw()
{
    using Shown = DocumentsScreenBody::Shown;
    const DocumentsTreeFields *state = m_tree ? m_tree->loaded() : nullptr;
    // A loading state wins over everything else; otherwise loaded fields show the areas, and their
    // absence, as after an error, shows nothing.
    if (m_tree && m_tree->isLoadingState())
        m_body->show(Shown::loading);
    else
        m_body->show(state ? Shown::areas : Shown::nothing);
    // Covers areas that stay visible while loaded fields are being refreshed, as opposed to the
    // full loading view.
    m_body->setWhiteLayer(state && state->loading);
}

void GlobalDocumentsScreen::onDocumentsState()
{
    redraw();
    if (m_tree && m_tree->loaded())
        runUploadReloadCheck(*m_tree, m_uploads);
}

// The same check runs from both signals, since either the tree's state or the upload's end may
// come last.
void GlobalDocumentsScreen::onUploadState()
{
    if (m_tree)
        runUploadReloadCheck(*m_tree, m_uploads);
}

// The bloc is made from the member, as the parameter has already been moved from. This relies on
// `m_repository` being declared before `m_bloc`, and `m_bloc` before `m_tree`.
GlobalDocumentsManagement::GlobalDocumentsManagement(std::shared_ptr<DocumentsRepository> repository,
                                                     QString userId, UploadReloadSet *uploads,
                                                     DocumentsErrorHandler onError, QWidget *parent,
                                                     PageImageCache *cache)
    : QWidget(parent)
    , m_repository(std::move(repository))
    , m_bloc(GlobalDocumentsBloc::create<GlobalDocumentsBloc>(m_repository))
    , m_tree(new UserDocumentsTree(m_bloc, std::move(userId)))
    , m_onError(std::move(onError))
{
    m_tree->setParent(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_screen = new GlobalDocumentsScreen(m_tree, uploads, this, cache);
    layout->addWidget(m_screen);
    // Connected after the screen's own connection, so the screen has redrawn before messages or
    // questions appear.
    connect(m_tree, &DocumentsTree::stateChanged, this, &GlobalDocumentsManagement::onDocumentsState);
}

// Runs before the base destructor deletes the child tree and screen, so they still exist while the
// bloc closes.
GlobalDocumentsManagement::~GlobalDocumentsManagement() { m_bloc->close(); }

void GlobalDocumentsManagement::onDocumentsState()
{
    if (const DocumentsTreeFields *state = m_tree->loaded()) {
        showDocumentsMessages(this, *m_tree, *state);
        askAboutChangesElsewhere(this, *m_tree, *state);
    } else if (const std::exception_ptr error = m_tree->errorState(); error && m_onError)
        m_onError(error);
}

} // namespace vesparo
