#pragma once

#include "domain/entities/report/report_entity.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QToolButton;

namespace vesparo {

class CaseListBloc;
class DirectoryBloc;
class SelectedFilesSection;

namespace build_report {
class SourceFilesBrowser;
}

// Called with the instruction and the chosen file ids, in the order they were chosen.
using RebuildSubmit = std::function<void(QString instruction, QList<QString> fileIds)>;

// The rebuild form: the report's version, its source files and "Rebuild". "Rebuild" acts only with the
// selection loaded and at least one file chosen; the form never closes itself on it.
class RebuildReportWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RebuildReportWindow)
public:
    RebuildReportWindow(ReportEntity report, RebuildSubmit onSubmit, std::shared_ptr<DirectoryBloc> directory,
                        QWidget *parent = nullptr);
    ~RebuildReportWindow() override;

    QLabel *title() const { return m_title; }
    QPushButton *rebuildButton() const { return m_rebuild; }
    QPushButton *cancelButton() const { return m_cancel; }
    QToolButton *editButton() const { return m_edit; }
    SelectedFilesSection *selectedFiles() const { return m_selected; }
    bool canRebuild() const;

Q_SIGNALS:
    void cancelled();

private:
    void render();
    void openSelectFilesWindow();

    ReportEntity m_report;
    RebuildSubmit m_onSubmit;
    std::shared_ptr<DirectoryBloc> m_directory;
    // The instruction sent with the rebuild: the report's own, trimmed when sent.
    QString m_instruction;
    QLabel *m_title;
    QToolButton *m_edit;
    SelectedFilesSection *m_selected;
    QPushButton *m_cancel;
    QPushButton *m_rebuild;
};

// "Edit Source Files": the case's folders above the chosen files, over the form's selection.
class SelectFilesWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectFilesWindow)
public:
    explicit SelectFilesWindow(std::shared_ptr<DirectoryBloc> directory, QWidget *parent = nullptr);
    ~SelectFilesWindow() override;
    build_report::SourceFilesBrowser *explorer() const { return m_explorer; }
    SelectedFilesSection *selectedFiles() const { return m_selected; }
    QPushButton *doneButton() const { return m_done; }

Q_SIGNALS:
    void done();

private:
    build_report::SourceFilesBrowser *m_explorer;
    SelectedFilesSection *m_selected;
    QPushButton *m_done;
};

// Opens the rebuild form over a file selection of its own: the case's root is loaded and the report's
// source files are selected again, as far as the service still has them ready. The selection closes
// with the dialog.
class RebuildReportDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RebuildReportDialog)
public:
    struct Services {
        std::shared_ptr<CaseListBloc> caseList; // a selected case is required
        std::function<std::shared_ptr<DirectoryBloc>()> makeDirectory;
    };
    RebuildReportDialog(ReportEntity report, RebuildSubmit onSubmit, Services services,
                        QWidget *parent = nullptr);
    ~RebuildReportDialog() override;

    RebuildReportWindow *form() const { return m_form; }
    const std::shared_ptr<DirectoryBloc> &directory() const { return m_directory; }

Q_SIGNALS:
    void closeRequested();

private:
    void closeLater();
    std::shared_ptr<DirectoryBloc> m_directory;
    RebuildReportWindow *m_form = nullptr;
    bool m_closing = false;
};

// No rebuild is left: "Message Us" writes to the support desk and closes.
class RebuildReportLimitWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RebuildReportLimitWindow)
public:
    RebuildReportLimitWindow(qint64 version, QString supportEmail, QWidget *parent = nullptr);
    ~RebuildReportLimitWindow() override;
    QLabel *title() const { return m_title; }
    QPushButton *messageButton() const { return m_message; }

Q_SIGNALS:
    void closeRequested();

private:
    QLabel *m_title;
    QPushButton *m_message;
};

} // namespace vesparo
