#pragma once

#include "bloc/file_upload/file_upload_event.h"
#include "bloc/file_upload/file_upload_state.h"
#include "core/bloc.h"
#include "core/clock.h"
#include "domain/entities/file_upload/upload_progress_channel.h"

#include <memory>

namespace vesparo {

class FileUploadRepository;

// The application-wide queue of file uploads. Each file gets an upload id, a first row, and then runs
// by itself, reporting its rows on the holder's progress channel; the rows, the window's flags and the
// set of folders to reload make the loaded state. Events are handled concurrently: a file waiting for
// its upload id holds back neither the next file nor the window's buttons. Never closed; sign-out
// (`ClearAllEvent`) empties it and closes the channel, which stops running uploads at their next step.
class FileUploadBloc final : public Bloc<file_upload::FileUploadEvent, file_upload::FileUploadState> {
public:
    explicit FileUploadBloc(std::shared_ptr<FileUploadRepository> repository,
                            std::shared_ptr<Clock> clock = Clock::system());

    // The rows as they stand, also between emissions.
    const QList<FileUploadEntity> &uploads() const { return m_uploads; }
    // The channel the running uploads report on; none before the first upload and after sign-out.
    const std::shared_ptr<UploadProgressChannel> &progressChannel() const { return m_channel; }
    // The same, opened first when there is none: rows added to it become the queue's rows.
    std::shared_ptr<UploadProgressChannel> openProgressChannel();

protected:
    QCoro::Task<> onEvent(file_upload::FileUploadEvent event) override;

private:
    QCoro::Task<> onUploadFile(file_upload::UploadFileEvent event);
    void onRow(const FileUploadEntity &row);
    // Replaces the row of the same upload, which so moves to the end.
    void updateFiles(const FileUploadEntity &row);
    file_upload::FileUploadLoadedState
    currentLoadedState(bool hidden = false, std::exception_ptr error = nullptr,
                       std::optional<file_upload::FileUploadStartFailure> startFailure = std::nullopt);

    std::shared_ptr<FileUploadRepository> m_repository;
    std::shared_ptr<Clock> m_clock;
    QList<FileUploadEntity> m_uploads;
    bool m_minimized = false;
    std::shared_ptr<UploadProgressChannel> m_channel;
    QList<QString> m_reloadFolderIds;
    quint64 m_serial = 0;
};

} // namespace vesparo
