#pragma once

#include "domain/entities/documents/document_entity.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>

class QFrame;
class QListView;

namespace vesparo {

class Clock;
class ClockTimer;
class DocumentListModel;
class DocumentsTree;
class FileListItem;
class FileListTitleArea;
class FolderDropTarget;

// The list mode of a folder: the header over one painted row per entry. Files dropped from the desktop
// go into the folder row under the pointer, else into the open folder. While a shown file is queued for
// processing, the folder is reloaded silently every minute.
class FileListView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileListView)
public:
    static constexpr std::chrono::milliseconds kPollInterval = std::chrono::seconds(60);

    FileListView(DocumentsTree *tree, std::shared_ptr<Clock> clock = {},
                 std::chrono::milliseconds pollInterval = kPollInterval, QWidget *parent = nullptr);
    ~FileListView() override;

    void setDocuments(const QList<DocumentEntity> &documents);
    const QList<DocumentEntity> &documents() const;

    // Whether the queue poll runs.
    bool isPolling() const;
    // Changes the poll's period; a running poll starts over with it.
    void setPollInterval(std::chrono::milliseconds interval);
    // A shown file has the status "queue", in any letter case; folders never count.
    static bool hasQueueStatus(const QList<DocumentEntity> &documents);
    // Whether a new list differs for the poll: another length, another id at a place, or another status
    // of a file at a place.
    static bool documentsChanged(const QList<DocumentEntity> &previous, const QList<DocumentEntity> &current);

    QListView *list() const { return m_list; }
    DocumentListModel *model() const { return m_model; }
    FileListItem *rows() const { return m_rows; }
    FileListTitleArea *titleArea() const { return m_title; }
    FolderDropTarget *dropTarget() const { return m_drop; }

protected:
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updatePollingTimer();
    void tick();
    void syncFromState();
    void updateWidthRules();

    QPointer<DocumentsTree> m_tree;
    std::shared_ptr<Clock> m_clock;
    std::chrono::milliseconds m_pollInterval;
    std::unique_ptr<ClockTimer> m_timer;
    FileListTitleArea *m_title;
    QFrame *m_divider;
    QListView *m_list;
    DocumentListModel *m_model;
    FileListItem *m_rows;
    FolderDropTarget *m_drop;
    std::optional<bool> m_wide;
};

} // namespace vesparo
