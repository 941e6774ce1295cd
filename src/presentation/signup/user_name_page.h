/*
 * Declares the name step of the signup wizard, a page that draws on the bloc, router and scope of
 * its context and keeps the text in the field itself.
 */
#pragma once

#include "presentation/signup/signup_context.h"

#include <QWidget>

namespace vesparo {

class LabeledField;
class SignupPageFrame;

// Step 1: the user's full name.
class UserNamePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserNamePage)
public:
    explicit UserNamePage(SignupContext context, QWidget *parent = nullptr);
    ~UserNamePage() override;

    SignupPageFrame *frame() const { return m_frame; }
    LabeledField *nameField() const { return m_name; }

private:
    void onState();
    void updateNameFromState();
    void onTextEdited();
    void next();
    // Blanks alone do not count as a name.
    bool isComplete() const;

    SignupContext m_context;
    SignupPageFrame *m_frame;
    LabeledField *m_name;
    bool m_touched = false;
};

} // namespace vesparo
