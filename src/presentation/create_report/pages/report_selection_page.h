#pragma once

#include "domain/entities/report/report_template.h"
#include "presentation/create_report/create_report_context.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QScrollArea;

namespace vesparo {

class BusyButton;
class CreateReportPageFrame;
class MyCircleLoading;

// One report type of the first-report template page: its icon over its name, marked when the chosen
// template is of this type.
class FirstReportTypeTile final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FirstReportTypeTile)
public:
    FirstReportTypeTile(QString reportType, bool hasTemplates, QWidget *parent = nullptr);
    ~FirstReportTypeTile() override;

    static constexpr int kNarrowWidth = 125;
    static constexpr int kHeight = 110;

    const QString &reportType() const { return m_type; }
    bool hasTemplates() const { return m_hasTemplates; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override { return {kNarrowWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_type;
    bool m_hasTemplates;
    bool m_selected = false;
    bool m_hovered = false;
};

// The second page of the first report: the report type and one of its public templates. Next loads the
// template's body when needed and leads to the upload page. There is no way back to the case page.
class ReportSelectionPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportSelectionPage)
public:
    explicit ReportSelectionPage(CreateReportContext context, QWidget *parent = nullptr);
    ~ReportSelectionPage() override;

    static constexpr int kWideTilesFrom = 870;

    QList<FirstReportTypeTile *> tiles() const { return m_tiles; }
    QListWidget *templateList() const { return m_templates; }
    BusyButton *nextButton() const { return m_next; }
    QLabel *noOptionsLabel() const { return m_noOptions; }
    MyCircleLoading *spinner() const { return m_spinner; }
    CreateReportPageFrame *frame() const { return m_frame; }
    QScrollArea *tileScroll() const { return m_tileScroll; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onState();
    void rebuildTiles();
    void layoutTiles();
    void applyLayout(bool narrow);

    CreateReportContext m_context;
    CreateReportPageFrame *m_frame;
    MyCircleLoading *m_spinner;
    QLabel *m_noOptions;
    QWidget *m_choices;
    QScrollArea *m_tileScroll;
    QWidget *m_tileRow;
    QHBoxLayout *m_tileLayout;
    QList<FirstReportTypeTile *> m_tiles;
    QListWidget *m_templates;
    QList<ReportTemplate> m_shown;
    QWidget *m_footerRow;
    BusyButton *m_next;
    QList<QString> m_tileKeys;
    QList<bool> m_tileFilled;
};

} // namespace vesparo
