#pragma once

#include <QWidget>

class QLabel;

namespace vesparo {

// One labelled field of the contact sheet: an outlined input with its label set into the top of the
// outline. The text is what the sheet reads and fills; each kind of field decides how it is edited.
class ContactField : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContactField)
public:
    static constexpr int kHeight = 46;
    static constexpr int kInputHeight = 38;

    ~ContactField() override;

    QString label() const;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    // The widget that takes the keyboard focus.
    QWidget *input() const { return m_input; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The user changed the text.
    void edited();

protected:
    ContactField(const QString &label, QWidget *parent);
    // Takes `input` as the field's input, under the label.
    void setInput(QWidget *input);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
    void setFocused(bool focused);

    QLabel *m_label;
    QWidget *m_input = nullptr;
};

} // namespace vesparo
