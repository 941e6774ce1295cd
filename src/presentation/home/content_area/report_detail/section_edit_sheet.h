#pragma once

#include "domain/entities/report/markdown_section.h"

#include <QFrame>

#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace vesparo {

class ReportDetailBloc;
class ReportSectionEditing;

// The edit sheet's body: the section editor, shown once the state holder is in editing mode (a spinner
// until then). "Save" sends the text and waits: the sheet asks to close only when the save has finished;
// a failed save leaves the editor open with the text, so nothing typed is lost.
class SectionEditSheet final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SectionEditSheet)
public:
    SectionEditSheet(MarkdownSection section, std::shared_ptr<ReportDetailBloc> bloc,
                     QWidget *parent = nullptr);
    ~SectionEditSheet() override;

    // The editor, made when editing starts; none before.
    ReportSectionEditing *editing() const { return m_editing; }
    QPushButton *saveButton() const;
    QPushButton *cancelButton() const;
    bool isEditorShown() const;
    bool isSaving() const { return m_saving; }

Q_SIGNALS:
    // The sheet is done: `saved` after a finished save, false after "Cancel".
    void closeRequested(bool saved);

private:
    void onState();
    void save(const QString &header, const QString &markdown);
    void setSaving(bool saving);

    MarkdownSection m_section;
    std::shared_ptr<ReportDetailBloc> m_bloc;
    QStackedWidget *m_stack;
    ReportSectionEditing *m_editing = nullptr;
    QLabel *m_status;
    bool m_saving = false;
    bool m_done = false;
};

} // namespace vesparo
