#pragma once

#include "domain/enums/access_type.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace vesparo {

class CaseListBloc;
class ReportSectionList;

namespace report_detail {
struct ReportDetailLoadedState;
}

// The column of section headers beside a report: its head (the "Sections" title with the chat, export
// and reorder buttons; Cancel and Save while reordering; "Saving..." while the order is saved), the list
// and, under it, the input that adds a section. Read access shows read-only twins of the writing
// controls. It only shows and reports: the view it sits in decides what a press does.
class ReportSectionPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportSectionPanel)
public:
    static constexpr int kWidth = 275;

    // Without a case list (a view on its own) the writing controls are open. `exportMenu` (optional)
    // goes into the head between the chat and the reorder buttons.
    ReportSectionPanel(std::shared_ptr<CaseListBloc> caseList, QWidget *exportMenu,
                       QWidget *parent = nullptr);
    ~ReportSectionPanel() override;

    // Shows the working headers of `state` in the list, and the head and input that its mode calls for.
    void showState(const report_detail::ReportDetailLoadedState &state, const QList<QString> &headers,
                   AccessType access);
    void setChatEnabled(bool enabled);
    // The new-section input's complaint, or none.
    void setNewSectionError(const std::optional<QString> &error);

    ReportSectionList *list() const { return m_list; }
    QToolButton *chatToggle() const { return m_chatToggle; }
    QToolButton *reorderButton() const { return m_reorder; }
    QPushButton *reorderCancelButton() const { return m_reorderCancel; }
    QPushButton *reorderSaveButton() const { return m_reorderSave; }
    QLineEdit *newSectionInput() const { return m_newSection; }
    QToolButton *addButton() const { return m_add; }
    QLabel *newSectionError() const { return m_newSectionError; }

Q_SIGNALS:
    void chatToggleClicked();
    void reorderClicked();
    void reorderSaveClicked();
    void reorderCancelClicked();
    // The add button was pressed, or Return in the input.
    void newSectionSubmitted(bool fromAddButton);

private:
    QWidget *shielded(QWidget *child, QWidget *readOnlyChild, QWidget *holder);
    QWidget *buildHead();
    QWidget *buildInputArea();

    std::shared_ptr<CaseListBloc> m_caseList;
    QWidget *m_exportMenu;
    QStackedWidget *m_head;
    QToolButton *m_chatToggle;
    QToolButton *m_reorder;
    QPushButton *m_reorderCancel;
    QPushButton *m_reorderSave;
    QLabel *m_savingOrder;
    ReportSectionList *m_list;
    QWidget *m_inputArea;
    QLineEdit *m_newSection;
    QToolButton *m_add;
    QLabel *m_newSectionError;
};

} // namespace vesparo
