#pragma once

#include "domain/entities/usage/usage_history_entity.h"
#include "presentation/home/subscription/shared/subscription_context.h"

#include <QDateTime>
#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class QToolButton;

namespace vesparo {

class UsageTableModel;

// The usage tab: the frame with its two date boxes, what everyone and the user spent in it, and the
// table of report builds, which Copy puts on the clipboard and Download CSV saves as a file.
class UsageContent final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UsageContent)
public:
    UsageContent(SubscriptionContext context, QString organizationId, QWidget *parent = nullptr);
    ~UsageContent() override;

    void setOrganizationId(const QString &organizationId) { m_organizationId = organizationId; }

    QPushButton *startDateBox() const { return m_startBox; }
    QPushButton *endDateBox() const { return m_endBox; }
    QLabel *totalLabel() const { return m_total; }
    QLabel *ownLabel() const { return m_own; }
    QToolButton *copyButton() const { return m_copy; }
    QToolButton *downloadButton() const { return m_download; }
    QTableView *table() const { return m_table; }
    QLabel *emptyLabel() const { return m_empty; }
    UsageTableModel *model() const { return m_model; }

    // What the two buttons do, for tests and the buttons alike.
    void copyUsage();
    void downloadUsage();
    // A picked date for one of the two boxes; one that would not leave a frame is ignored.
    void pickedStartDate(const QDate &date);
    void pickedEndDate(const QDate &date);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    QCoro::Task<> pickStart();
    QCoro::Task<> pickEnd();
    void fitColumns();

    SubscriptionContext m_context;
    QString m_organizationId;
    QWidget *m_body;
    QPushButton *m_startBox;
    QPushButton *m_endBox;
    QLabel *m_total;
    QLabel *m_own;
    QWidget *m_buttons;
    QToolButton *m_copy;
    QToolButton *m_download;
    QStackedWidget *m_tableStack;
    QTableView *m_table;
    QLabel *m_empty;
    UsageTableModel *m_model;
    QDateTime m_startDate;
    QDateTime m_endDate;
    QList<UsageHistoryEntity> m_history;
};

} // namespace vesparo
