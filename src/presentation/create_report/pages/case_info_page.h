#pragma once

#include "presentation/create_report/create_report_context.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace vesparo {

class BusyButton;
class CreateReportPageFrame;

// Who the first case is for: the claimant's first and last name. Next creates the case (and its folder)
// and leads to the templates; while the case is being created a spinner stands in for the form.
class CaseInfoPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CaseInfoPage)
public:
    explicit CaseInfoPage(CreateReportContext context, QWidget *parent = nullptr);
    ~CaseInfoPage() override;

    QLineEdit *firstNameField() const { return m_firstName; }
    QLineEdit *lastNameField() const { return m_lastName; }
    // The Next of the layout in use.
    BusyButton *nextButton() const;
    BusyButton *wideNextButton() const { return m_wideNext; }
    BusyButton *narrowNextButton() const { return m_narrowNext; }
    CreateReportPageFrame *frame() const { return m_frame; }
    QWidget *form() const { return m_form; }
    QWidget *creatingView() const { return m_creating; }

    // Both names hold more than blanks.
    bool canProceed() const;

private:
    void onState();
    void refresh();
    void next();

    CreateReportContext m_context;
    CreateReportPageFrame *m_frame;
    QWidget *m_form;
    QWidget *m_creating;
    QLineEdit *m_firstName;
    QLineEdit *m_lastName;
    QWidget *m_wideNextRow;
    BusyButton *m_wideNext;
    BusyButton *m_narrowNext;
    bool m_creatingCase = false;
};

} // namespace vesparo
