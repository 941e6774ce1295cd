#pragma once

#include "domain/entities/report_download/report_download_entity.h"

#include <QAbstractListModel>

#include <memory>

namespace vesparo {

// The followed exports as the window lists them, oldest first. The entries change in place: setting the
// same entries again only says that their data changed.
class ReportDownloadListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportDownloadListModel)
public:
    enum Role {
        TitleRole = Qt::UserRole + 1, // "(pdf) Name"
        ReadyRole,
        ProgressRole, // 0 to 1
        PercentRole,  // "42%": the progress in hundredths, cut to a whole number
        DownloadUrlRole,
    };

    explicit ReportDownloadListModel(QObject *parent = nullptr);
    ~ReportDownloadListModel() override;

    void setDownloads(QList<std::shared_ptr<ReportDownloadEntity>> downloads);
    std::shared_ptr<ReportDownloadEntity> download(int row) const { return m_rows.value(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<std::shared_ptr<ReportDownloadEntity>> m_rows;
};

} // namespace vesparo
