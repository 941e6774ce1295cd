#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace vesparo {

class BusyButton;
class LogoAppBar;

// What a step shows around its content.
struct SignupStep {
    enum class Leading { close, back, none };
    enum class NarrowButtons { next, backAndNext, none };

    QString stepText; // "Step 1 of 5"
    QString stepName; // "Your Name"
    double progress = 0;
    Leading leading = Leading::back;
    NarrowButtons narrowButtons = NarrowButtons::backAndNext;
};

// The frame every sign-up step shares: the app bar with the logo and the leading button, the step header
// with its progress bar, the content centred in a column at most 600 wide, and the Next button, which sits
// under the content from 600 px on and in a bottom row (with Back) below that.
class SignupPageFrame final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignupPageFrame)
public:
    explicit SignupPageFrame(SignupStep step, QWidget *parent = nullptr);
    ~SignupPageFrame() override;

    static constexpr int kNarrowBelow = 600;
    static constexpr int kContentWidth = 600;

    // The content goes into this layout, inside the centred column.
    QVBoxLayout *contentLayout() const { return m_content; }
    void setContentMaxWidth(int width);
    int contentMaxWidth() const { return m_contentMaxWidth; }

    bool isNarrow() const { return m_narrow; }
    // The Next of the layout in use, and the narrow layout's Back.
    BusyButton *nextButton() const;
    BusyButton *wideNextButton() const { return m_wideNext; }
    BusyButton *narrowNextButton() const { return m_narrowNext; }
    QPushButton *backButton() const { return m_back; }
    QToolButton *leadingButton() const { return m_leading; }
    QWidget *stepHeader() const { return m_stepHeader; }
    QWidget *bottomRow() const { return m_bottomRow; }
    QLabel *stepTextLabel() const { return m_stepText; }
    QLabel *stepNameLabel() const { return m_stepName; }

    // Next is shown (wide) or enabled (narrow) only while the input is complete.
    void setInputComplete(bool complete);
    // While a save runs, Next shows a spinner and Back is disabled; the leading button stays usable.
    void setSaving(bool saving);
    void setStepHeaderVisible(bool visible);

Q_SIGNALS:
    void nextClicked();
    void backClicked();
    void leadingClicked();
    void layoutChanged(bool narrow);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void updateLayoutMode();
    void refreshButtons();

    SignupStep m_step;
    LogoAppBar *m_appBar;
    QToolButton *m_leading = nullptr;
    QWidget *m_stepHeader;
    QLabel *m_stepText;
    QLabel *m_stepName;
    QProgressBar *m_progress;
    QScrollArea *m_scroll;
    QWidget *m_column;
    QVBoxLayout *m_content;
    QWidget *m_wideNextRow;
    BusyButton *m_wideNext;
    QWidget *m_bottomRow;
    QPushButton *m_back = nullptr;
    BusyButton *m_narrowNext = nullptr;
    int m_contentMaxWidth = kContentWidth;
    bool m_narrow = false;
    bool m_complete = false;
    bool m_saving = false;
};

} // namespace vesparo
