#pragma once

#include "presentation/components/alert_dialog_frame.h"
#include "presentation/signup/signup_context.h"

#include <QWidget>

class QPushButton;

namespace vesparo {

// "Skip Report Setup?": "Cancel" only closes it, "Skip Anyway" closes it and leads home.
class SkipReportSetupDialog final : public AlertDialogFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SkipReportSetupDialog)
public:
    explicit SkipReportSetupDialog(QWidget *parent = nullptr);
    ~SkipReportSetupDialog() override;

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *skipButton() const { return m_skip; }

Q_SIGNALS:
    void skipConfirmed();

private:
    QPushButton *m_cancel;
    QPushButton *m_skip;
};

// The wizard's last page for legal and medical practitioners: the account exists, and a free first
// report is offered. The buttons sit under the content from 600 px on and in a bottom bar below that.
class CongratulationsPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CongratulationsPage)
public:
    explicit CongratulationsPage(SignupContext context, QWidget *parent = nullptr);
    ~CongratulationsPage() override;

    static constexpr int kNarrowBelow = 600;

    bool isNarrow() const { return m_narrow; }
    // The buttons of the layout in use.
    QPushButton *createReportButton() const;
    QPushButton *skipButton() const;
    QWidget *bottomBar() const { return m_bottomBar; }

private:
    void updateLayoutMode();
    void skip();

    SignupContext m_context;
    QWidget *m_wideButtons;
    QPushButton *m_wideCreate;
    QPushButton *m_wideSkip;
    QWidget *m_bottomBar;
    QPushButton *m_narrowCreate;
    QPushButton *m_narrowSkip;
    bool m_narrow = false;
};

} // namespace vesparo
