#pragma once

#include "domain/entities/report/report_entity.h"

#include <QAbstractListModel>

namespace vesparo {

// The shown reports: the given list in its order, filtered by a name search.
class ReportListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportListModel)
public:
    enum Role { ReportRole = Qt::UserRole + 1 };

    explicit ReportListModel(QObject *parent = nullptr);
    ~ReportListModel() override;

    void setReports(QList<ReportEntity> reports);
    // Blanks only show every report; the test ignores letter case.
    void setSearchText(const QString &text);
    const QString &searchText() const { return m_searchText; }
    const QList<ReportEntity> &allReports() const { return m_all; }
    const ReportEntity &reportAt(int row) const { return m_all[m_shown[row]]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void refilter();

    QList<ReportEntity> m_all;
    QList<int> m_shown;
    QString m_searchText;
};

// "Ready", "In Progress", "Refunded", or "Unknown" for any other status.
QString reportStatusText(const QString &status);
// Ready and either rebuildable or at its last version.
bool isOpenable(const ReportEntity &report);

} // namespace vesparo
