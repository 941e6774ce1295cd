#pragma once

#include "presentation/home/content_area/documents/upload_reload_set.h"

#include <QSet>

#include <memory>

namespace vesparo {

class FileUploadBloc;

// The reload set of the application's upload queue. A removal is only queued to the queue's holder, so
// until the holder has handled it the id is held back here: a screen that checks again in between (its
// own reload emits states at once) must not reload the same folder a second time.
class UploadQueueReloadSet final : public UploadReloadSet {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UploadQueueReloadSet)
public:
    explicit UploadQueueReloadSet(std::shared_ptr<FileUploadBloc> queue, QObject *parent = nullptr);
    ~UploadQueueReloadSet() override;

    std::optional<QList<QString>> reloadFolderIds() const override;
    void removeFromReloadFolders(const QString &folderId) override;

private:
    void onQueueState();

    std::shared_ptr<FileUploadBloc> m_queue;
    QSet<QString> m_removing;
};

} // namespace vesparo
