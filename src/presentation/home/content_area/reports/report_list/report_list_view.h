#pragma once

#include "domain/entities/report/report_entity.h"
#include "domain/enums/access_type.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

namespace vesparo {

class ReportListDelegate;
class ReportListModel;

// A case's reports: a search bar with a Build Report button, the column header on wide windows and one
// row per report. Shows the list it is given and never loads anything.
class ReportListView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportListView)
public:
    // The list is narrow below this window width.
    static constexpr int kNarrowBelow = 600;

    explicit ReportListView(QWidget *parent = nullptr);
    ~ReportListView() override;

    void setReports(QList<ReportEntity> reports);
    // The case's access to reports: write acts, read shows look-alikes without action, none hides them.
    void setAccess(AccessType access);
    // The search bars are shown only with the case list loaded.
    void setCaseListLoaded(bool loaded);
    // Without a selected case the rows offer no open button.
    void setHasSelectedCase(bool has);
    ReportListDelegate *delegate() const { return m_delegate; }

    bool isNarrow() const { return m_narrow; }
    ReportListModel *model() const { return m_model; }
    QListView *listView() const { return m_list; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *buildButton() const { return m_buildButton; }
    QPushButton *buildNewReportButton() const { return m_buildNew; }
    QWidget *header() const { return m_header; }
    QWidget *searchBar() const { return m_searchBar; }
    QLabel *noMatchLabel() const { return m_noMatch; }

Q_SIGNALS:
    // From the search bar's button (recorded as a usage event) or from "Build a New Report".
    void buildReportRequested(bool fromSearchBar);
    void openReport(const vesparo::ReportEntity &report);
    // A row's rebuild and delete buttons (with write access only).
    void rebuildReport(const vesparo::ReportEntity &report);
    void deleteReport(const vesparo::ReportEntity &report);
    // A row's export button, with where it sits in the list's viewport (for the menu to open under).
    void exportReport(const vesparo::ReportEntity &report, const QRect &slotRect);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayout();
    void applyAccess();
    // A click at `pos` of the list: a row's action, or the row itself.
    void pressAt(const QPoint &pos);

    ReportListModel *m_model;
    ReportListDelegate *m_delegate;
    QWidget *m_searchBar;
    QLineEdit *m_search;
    QPushButton *m_buildButton;
    QWidget *m_header;
    QLabel *m_statusCaption;
    QLabel *m_actionsCaption;
    QListView *m_list;
    QStackedWidget *m_body;
    QWidget *m_empty;
    QPushButton *m_buildNew;
    QWidget *m_noMatchPage;
    QLabel *m_noMatch;
    AccessType m_access = AccessType::write;
    bool m_caseListLoaded = true;
    bool m_narrow = false;
};

} // namespace vesparo
