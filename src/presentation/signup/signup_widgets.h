#pragma once

#include <QAbstractButton>
#include <QPushButton>
#include <QString>

class QLabel;
class QLineEdit;
class QVariantAnimation;

namespace vesparo {

// A small white ring that spins while shown: what a busy button shows in place of its text.
class BusySpinner final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusySpinner)
public:
    explicit BusySpinner(QWidget *parent = nullptr);
    ~BusySpinner() override;

    static constexpr int kSize = 18;
    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_animation;
    qreal m_phase = 0;
};

// A filled button that can stand busy: then it shows the spinner instead of its label and takes no press.
// Whether it may be pressed otherwise is the page's `setAllowed`.
class BusyButton final : public QPushButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusyButton)
public:
    explicit BusyButton(const QString &label, QWidget *parent = nullptr);
    ~BusyButton() override;

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    void setAllowed(bool allowed);
    BusySpinner *spinner() const { return m_spinner; }

private:
    void refresh();

    QString m_label;
    BusySpinner *m_spinner;
    bool m_busy = false;
    bool m_allowed = true;
};

// One option of a single-choice question: a tile 170 wide with a radio mark and the option's label.
class RadioTile final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RadioTile)
public:
    RadioTile(QString optionId, const QString &label, QWidget *parent = nullptr);
    ~RadioTile() override;

    static constexpr int kWidth = 170;
    static constexpr int kHeight = 48;
    const QString &optionId() const { return m_optionId; }
    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_optionId;
    bool m_hovered = false;
};

// A text field with its label above it and its validation message below it.
class LabeledField final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabeledField)
public:
    LabeledField(const QString &label, const QString &hint, const QString &iconName,
                 QWidget *parent = nullptr);
    ~LabeledField() override;

    QLineEdit *field() const { return m_field; }
    QLabel *label() const { return m_label; }
    QLabel *error() const { return m_error; }
    void setLabelText(const QString &label);
    void setIcon(const QString &iconName);
    // An empty message hides it.
    void setError(const QString &message);

private:
    QLabel *m_label;
    QLineEdit *m_field;
    QLabel *m_error;
    QAction *m_icon = nullptr;
};

// Gives a push button exactly `height` pixels. The theme's style sheet sets a button's height range, and a
// style sheet outranks sizes set in code, so the height goes through one as well.
void setButtonHeight(QPushButton *button, int height);

// A page title: large, bold, in the accent colour, wrapping.
QLabel *signupTitle(const QString &text, QWidget *parent = nullptr);

} // namespace vesparo
