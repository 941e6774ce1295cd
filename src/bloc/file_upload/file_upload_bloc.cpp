/*
 * Queues file uploads and turns their progress into states for the screens. A request first gets
 * an upload id, then stores a row at progress 0 and starts the transfer without waiting for it.
 * Rows the transfer adds to the progress channel come back through onRow, which stores them and
 * queues a refresh event that emits the new state. Handlers run concurrently over the same rows,
 * flags and channel, so members may have changed after a co_await. Sign-out closes the channel,
 * which a request still waiting for its id sees on its own copy.
 */
#include "bloc/file_upload/file_upload_bloc.h"

#include "core/handled.h"
#include "core/message_error.h"
#include "core/overloaded.h"
#include "core/text_form.h"
#include "data/repositories/file_upload_repository.h"

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace file_upload;

QString UploadFileEvent::toString() const
{
    return textForm(u"UploadFileEvent",
                    {{u"file", file.name}, {u"size", textOf(file.size)}, {u"folderId", folderId}});
}

FileUploadBloc::FileUploadBloc(std::shared_ptr<FileUploadRepository> repository, std::shared_ptr<Clock> clock)
    : Bloc(u"FileUploadBloc"_s, FileUploadInitial{}, EventOrder::Concurrent)
    , m_repository(std::move(repository))
    , m_clock(std::move(clock))
{}

FileUploadLoadedState FileUploadBloc::currentLoadedState(bool hidden, std::exception_ptr error,
                                                         std::optional<FileUploadStartFailure> startFailure)
{
    FileUploadLoadedState state;
    state.uploads = m_uploads;
    state.minimized = m_minimized;
    state.hidden = hidden;
    state.reloadFolderIds = m_reloadFolderIds;
    state.error = std::move(error);
    state.startFailure = std::move(startFailure);
    state.serial = ++m_serial;
    return state;
}

void FileUploadBloc::updateFiles(const FileUploadEntity &row)
{
    // An unknown id removes nothing and just adds a row; with rows A and B, a new A gives B, A.
    m_uploads.removeIf([&](const FileUploadEntity &r) { return r.uploadId == row.uploadId; });
    m_uploads.append(row);
}

void FileUploadBloc::onRow(const FileUploadEntity &row)
{
    updateFiles(row);
    if (row.needReloadFolder && !m_reloadFolderIds.contains(row.folderId))
        m_reloadFolderIds.append(row.folderId);
    // The row is stored already, so the event carries only its error; the state is built when the
    // event is handled and shows the rows as they are then.
    add(FileUploadEvent(RefreshEvent{row.error}));
}

std::shared_ptr<UploadProgressChannel> FileUploadBloc::openProgressChannel()
{
    // Uploads that hold a closed channel keep that one; later uploads get a new one.
    if (!m_channel || m_channel->isClosed()) {
        // The channel must not keep the holder alive; the holder owns the channel.
        auto weak = weak_from_this();
        m_channel = std::make_shared<UploadProgressChannel>([weak](const FileUploadEntity &row) {
            // A row that arrives after the holder is gone is dropped.
            if (auto self = weak.lock())
                static_cast<FileUploadBloc *>(self.get())->onRow(row);
        });
    }
    return m_channel;
}

QCoro::Task<> FileUploadBloc::onEvent(FileUploadEvent event)
{
    try {
        const auto handlers = Overloaded{
            [this](UploadFileEvent upload) { return onUploadFile(std::move(upload)); },
            [this](RemoveFromReloadFoldersEvent remove) {
                m_reloadFolderIds.removeAll(remove.folderId);
                emit(currentLoadedState());
                return handled();
            },
            [this](ClearAllEvent) {
                m_uploads.clear();
                m_minimized = false;
                m_reloadFolderIds.clear();
                // Closed before it is let go: requests waiting for an upload id hold their own
                // pointer and check isClosed on it.
                if (m_channel) {
                    m_channel->close();
                    m_channel.reset();
                }
                emit(FileUploadInitial{});
                return handled();
            },
            [this](ClearUploadedFilesEvent) {
                m_uploads.removeIf(
                    [](const FileUploadEntity &r) { return r.status != FileUploadStatus::uploading; });
                emit(currentLoadedState(true));
                return handled();
            },
            [this](ExpandUploadWindowEvent) {
                m_minimized = false;
                emit(currentLoadedState());
                return handled();
            },
            [this](MinimizeUploadWindowEvent) {
                m_minimized = true;
                emit(currentLoadedState());
                return handled();
            },
            [this](RefreshEvent refresh) {
                emit(currentLoadedState(false, refresh.error));
                return handled();
            },
        };
        QCoro::Task<> handling = std::visit(handlers, std::move(event));
        co_await std::move(handling);
    } catch (...) {
        emit(currentLoadedState(false, std::current_exception()));
    }
}

QCoro::Task<> FileUploadBloc::onUploadFile(UploadFileEvent event)
{
    // Taken before the wait: sign-out resets m_channel, and another file may open a new one
    // meanwhile, so only this copy tells whether the session that asked has ended.
    std::shared_ptr<UploadProgressChannel> channel = openProgressChannel();
    std::shared_ptr<FileUploadRepository> repository = m_repository;
    const QString filename = event.file.name;

    std::optional<AcquireUploadIdResponse> answer;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<AcquireUploadIdResponse>> acquiring = repository->acquireUploadId(filename);
        answer = co_await std::move(acquiring);
    } catch (...) {
        // Kept rather than thrown on, so that the sign-out check below comes first and a request
        // failing after sign-out emits nothing.
        failure = std::current_exception();
    }
    // Signed out while the id was on its way: the file belongs to a session that is over. No row for
    // the next user, and no upload on a channel nobody listens to.
    if (channel->isClosed())
        co_return;
    if (!failure && !answer)
        failure = std::make_exception_ptr(MessageError(u"Please sign in to upload files"_s));
    else if (!failure && (!answer->status || !answer->uploadId || !answer->uploadPath))
        failure = std::make_exception_ptr(MessageError(u"The service did not open an upload for the file"_s));
    if (failure) {
        // No transfer will take over the stream, so it is cancelled here; a file may come without
        // one.
        if (event.file.stream)
            event.file.stream->cancel();
        emit(currentLoadedState(false, failure, FileUploadStartFailure{filename, failure}));
        co_return;
    }

    const QDateTime now = m_clock->now();
    FileUploadEntity first;
    first.uploadId = *answer->uploadId;
    first.filename = filename;
    first.extension = FileUploadEntity::extensionOf(filename);
    first.folderId = event.folderId;
    first.size = event.file.size;
    first.status = FileUploadStatus::uploading;
    first.progress = 0;
    first.createdTime = now;
    first.updateTime = now;
    // Stored before the transfer starts, since updateFiles replaces by upload id: added later,
    // this row could overwrite newer progress with 0.
    updateFiles(first);
    emit(currentLoadedState());

    // Not awaited: the upload runs by itself and reports on the channel.
    repository->multipartUpload(now, std::move(event.file), channel, event.folderId, *answer->uploadId,
                                *answer->uploadPath);
}

} // namespace vesparo
