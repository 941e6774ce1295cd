/*
 * Reads the folder ids from the upload queue's current state and leaves out those in m_removing.
 * That set is filled when a removal is asked for and pruned on each new state of the queue.
 */
#include "presentation/home/content_area/documents/upload_queue_reload_set.h"

#include "bloc/file_upload/file_upload_bloc.h"

namespace vesparo {

namespace {

const file_upload::FileUploadLoadedState *loadedState(const FileUploadBloc &queue)
{
    return std::get_if<file_upload::FileUploadLoadedState>(&queue.state());
}

} // namespace

UploadQueueReloadSet::UploadQueueReloadSet(std::shared_ptr<FileUploadBloc> queue, QObject *parent)
    : UploadReloadSet(parent)
    , m_queue(std::move(queue))
{
    if (m_queue)
        connect(m_queue.get(), &BlocBase::stateChanged, this, &UploadQueueReloadSet::onQueueState);
}

UploadQueueReloadSet::~UploadQueueReloadSet() = default;

std::optional<QList<QString>> UploadQueueReloadSet::reloadFolderIds() const
{
    // No queue at all is answered like a queue that is not loaded.
    const auto *state = m_queue ? loadedState(*m_queue) : nullptr;
    if (!state)
        return std::nullopt;
    QList<QString> ids = state->reloadFolderIds;
    ids.removeIf([this](const QString &id) { return m_removing.contains(id); });
    return ids;
}

void UploadQueueReloadSet::removeFromReloadFolders(const QString &folderId)
{
    if (!m_queue)
        return;
    // Noted before the event is added, so a state emitted during add() already finds the id held
    // back.
    m_removing.insert(folderId);
    m_queue->add(file_upload::RemoveFromReloadFoldersEvent{folderId});
}

void UploadQueueReloadSet::onQueueState()
{
    // Once the queue no longer holds an id, a later upload into that folder counts again.
    const auto *state = loadedState(*m_queue);
    // A state that is not loaded clears the whole set.
    m_removing.removeIf(
        [state](const QString &id) { return !state || !state->reloadFolderIds.contains(id); });
    // Emitted after the pruning, so listeners read the updated ids.
    Q_EMIT stateChanged();
}

} // namespace vesparo
