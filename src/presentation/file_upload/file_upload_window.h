#pragma once

#include "presentation/components/corner_panel.h"

#include <functional>
#include <memory>

class QLabel;

namespace vesparo {

class CaseListBloc;
class ErrorHandlingService;
class FileUploadBloc;
class FileUploadListModel;
class UIBloc;

// The small panel at the bottom right of the home shell that follows the upload queue: a header with
// the title, the count (or a check once all are done), a fold button and a close button; one row per
// upload while unfolded; and a note below. It shows only while the queue holds rows and was not just
// cleared. It also says when a picked or dropped file could not start uploading at all.
class FileUploadWindow final : public CornerPanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileUploadWindow)
public:
    // `navigate` goes to a location of the router. The window places itself at the bottom right of
    // `parent` and follows its size.
    FileUploadWindow(std::shared_ptr<FileUploadBloc> uploads, std::shared_ptr<CaseListBloc> cases,
                     std::shared_ptr<UIBloc> ui, std::shared_ptr<ErrorHandlingService> errors,
                     std::function<void(const QString &)> navigate, QWidget *parent);
    ~FileUploadWindow() override;

    QString note() const; // plain text, link included
    bool noteHasLink() const;
    FileUploadListModel *model() const { return m_model; }

    // What tapping the note's "reports tab" link does.
    void openReportsTab();

private:
    void onState();

    std::shared_ptr<FileUploadBloc> m_uploads;
    std::shared_ptr<CaseListBloc> m_cases;
    std::shared_ptr<UIBloc> m_ui;
    std::shared_ptr<ErrorHandlingService> m_errors;
    std::function<void(const QString &)> m_navigate;
    FileUploadListModel *m_model;
    QLabel *m_note;
    bool m_noteLink = false;
    quint64 m_toldSerial = 0;
};

} // namespace vesparo
