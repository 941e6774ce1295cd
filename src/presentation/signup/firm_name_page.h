#pragma once

#include "presentation/signup/signup_context.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace vesparo {

class LabeledField;
class SignupPageFrame;

// Step 3, for legal and medical practitioners: the name of the firm, clinic or organization, worded
// after the survey's background answer.
class FirmNamePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FirmNamePage)
public:
    explicit FirmNamePage(SignupContext context, QWidget *parent = nullptr);
    ~FirmNamePage() override;

    struct Wording {
        QString title;
        QString label;
        QString hint;
        QString iconName;
    };
    static Wording wordingFor(const std::optional<QString> &practicing);

    SignupPageFrame *frame() const { return m_frame; }
    LabeledField *nameField() const { return m_name; }
    QString titleText() const;

private:
    void onState();
    void updateValuesFromState();
    void applyWording();
    void validate();
    void next();
    bool isComplete() const;

    SignupContext m_context;
    SignupPageFrame *m_frame;
    QLabel *m_title;
    LabeledField *m_name;
    std::optional<QString> m_practicing;
};

} // namespace vesparo
