#pragma once

#include "domain/entities/documents/file_entity.h"
#include "domain/entities/report/report_template.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QResizeEvent;
class QScrollArea;
class QToolButton;

namespace vesparo {

class HoverToEnlargedImg;
class InfoTooltip;
class ReportTemplatesMap;
class ReportTypeItem;
class ReportTypeRow;

// Shared look of the wizard's page buttons: 120 x 40 (or as given), dark blue when enabled.
QPushButton *wizardButton(const QString &text, QWidget *parent, QSize size = {120, 40});
void setWizardButtonEnabled(QPushButton *button, bool enabled);

// The introduction: picture, text and "Build Report".
class BuildReportHomePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BuildReportHomePage)
public:
    // `retry` asks for the templates again after they failed to load.
    BuildReportHomePage(std::function<void()> forward, std::function<void()> onVideo,
                        QWidget *parent = nullptr, std::function<void()> retry = {});
    ~BuildReportHomePage() override;
    // Enabled with templates at hand; a spinner stands in for the text while they load. When they could
    // not be loaded, a line says so above "Try Again".
    void setState(bool hasTemplates, bool loading, bool failed = false);
    QPushButton *buildButton() const { return m_build; }
    HoverToEnlargedImg *picture() const { return m_picture; }
    QLabel *failureLabel() const { return m_failure; }
    QPushButton *retryButton() const { return m_retry; }

    static constexpr int kPictureHeight = 200;
    static inline const QString kPicturePath = QStringLiteral(":/assets/icon/build_report.png");
    static inline const QString kTemplatesFailed =
        QStringLiteral("The report templates could not be loaded.");

private:
    QPushButton *m_build;
    QLabel *m_failure;
    QPushButton *m_retry;
    HoverToEnlargedImg *m_picture = nullptr;
};

// The choice of report type and template.
class CustomizeReportPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomizeReportPage)
public:
    CustomizeReportPage(std::function<void(ReportTemplate)> onChoice, std::function<void()> back,
                        std::function<void(ReportTemplate)> forward, QWidget *parent = nullptr);
    ~CustomizeReportPage() override;
    void setState(const ReportTemplatesMap &map, const std::optional<ReportTemplate> &selected, bool loading);

    QList<ReportTypeItem *> typeTiles() const;
    ReportTypeRow *tileScroll() const { return m_tileScroll; }
    QListWidget *templateList() const { return m_templates; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *backButton() const { return m_back; }
    InfoTooltip *creditsHint() const { return m_credits; }
    // The spinner over the whole page while a template request runs.
    bool isBusy() const;
    // Shown instead of the content while there is nothing to choose from.
    QLabel *noTemplatesLabel() const { return m_noTemplates; }

    static constexpr int kShareTilesAbove = 600;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::function<void(ReportTemplate)> m_onChoice;
    std::function<void(ReportTemplate)> m_forward;
    QWidget *m_content;
    ReportTypeRow *m_tileScroll = nullptr;
    InfoTooltip *m_credits = nullptr;
    QWidget *m_busy = nullptr;
    QListWidget *m_templates;
    QPushButton *m_back;
    QPushButton *m_next;
    QLabel *m_noTemplates;
    QList<ReportTemplate> m_shown;
    std::optional<ReportTemplate> m_selected;
};

// The custom instructions.
class CustomInstructionPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomInstructionPage)
public:
    static constexpr int kMaxLength = 5000;
    CustomInstructionPage(const QString &instruction, std::function<void(QString)> forward,
                          std::function<void()> back, QWidget *parent = nullptr);
    ~CustomInstructionPage() override;
    QPlainTextEdit *field() const { return m_field; }
    QPushButton *previewButton() const { return m_preview; }

private:
    QPlainTextEdit *m_field;
    QLabel *m_count;
    QPushButton *m_preview;
};

// The review of what will be built, and "BUILD".
class ReviewPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReviewPage)
public:
    ReviewPage(const ReportTemplate &selected, const QList<FileEntity> &files, const QString &instruction,
               qint64 credits, std::function<void()> build, std::function<void()> back,
               QWidget *parent = nullptr);
    ~ReviewPage() override;
    QPushButton *buildButton() const { return m_build; }
    QString countLine() const;
    // The instruction block's label and text; empty when the block is absent.
    QString instructionLabel() const { return m_instructionLabel; }
    QString instructionText() const { return m_instructionText; }

private:
    QPushButton *m_build;
    QString m_countLine;
    QString m_instructionLabel;
    QString m_instructionText;
};

} // namespace vesparo
