#pragma once

#include "domain/entities/report/report_template.h"
#include "presentation/create_report/create_report_context.h"

#include "presentation/home/content_area/reports/build_report/report_type_item.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QListWidget;

namespace vesparo {

class BusyButton;
class CreateReportPageFrame;
class MyCircleLoading;
class ReportTypeRow;

// One report type of the first-report template page: its icon over its name, marked when the chosen
// template is of this type.
// The second page of the first report: the report type and one of its public templates. Next loads the
// template's body when needed and leads to the upload page. There is no way back to the case page.
class ReportSelectionPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportSelectionPage)
public:
    explicit ReportSelectionPage(CreateReportContext context, QWidget *parent = nullptr);
    ~ReportSelectionPage() override;

    static constexpr int kWideTilesFrom = 870;

    const QList<ReportTypeItem *> &tiles() const;
    QListWidget *templateList() const { return m_templates; }
    BusyButton *nextButton() const { return m_next; }
    QLabel *noOptionsLabel() const { return m_noOptions; }
    MyCircleLoading *spinner() const { return m_spinner; }
    CreateReportPageFrame *frame() const { return m_frame; }
    ReportTypeRow *tileScroll() const { return m_tileScroll; }

private:
    void onState();
    void rebuildTiles();
    void applyLayout(bool narrow);

    CreateReportContext m_context;
    CreateReportPageFrame *m_frame;
    MyCircleLoading *m_spinner;
    QLabel *m_noOptions;
    QWidget *m_choices;
    ReportTypeRow *m_tileScroll;
    QListWidget *m_templates;
    QList<ReportTemplate> m_shown;
    QWidget *m_footerRow;
    BusyButton *m_next;
    QList<QString> m_tileKeys;
    QList<bool> m_tileFilled;
};

} // namespace vesparo
