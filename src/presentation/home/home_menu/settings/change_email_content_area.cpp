/*
 * Builds a form that moves an account to another e-mail address in two steps: ask for a code, then
 * hand it in. Clicks only add events to the shared bloc, and the outcome arrives later through
 * setState(). Typing and incoming states meet in updateButtons(), which works out both buttons
 * from the two typed texts and the flags that setState() copies.
 */
#include "presentation/home/home_menu/settings/change_email_content_area.h"

#include "bloc/user_settings/user_settings_bloc.h"
#include "core/email_validator.h"
#include "presentation/components/icon_view.h"
#include "presentation/home/home_menu/settings/settings_widgets.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace sw = settings_widgets;

ChangeEmailContentArea::ChangeEmailContentArea(std::shared_ptr<UserSettingsBloc> bloc, QWidget *parent)
    : QWidget(parent)
    , m_bloc(std::move(bloc))
    , m_current(sw::field(true))
    , m_verifiedIcon(new IconView(u"cancel"_s, 20, Qt::red))
    , m_verifiedText(new QLabel)
    , m_newEmail(sw::field(false))
    , m_sendCode(sw::filledButton({}, u"Send Code"_s, 100, 48))
    , m_code(sw::field(false))
    , m_verify(sw::filledButton({}, u"Verify"_s, 100, 48))
{
    setObjectName(u"ChangeEmailContentArea"_s);
    m_current->setProperty("variant", u"bare"_s);
    // Without a focus policy this read-only field is passed over by
    // SettingsWindow::focusFirstControl(), which looks for a control that accepts Tab.
    m_current->setFocusPolicy(Qt::NoFocus);
    // Only a hint to input methods such as on-screen keyboards; it filters nothing, so
    // updateButtons() still has to check the address.
    m_newEmail->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_newEmail->setMinimumHeight(48);
    m_code->setPlaceholderText(u"Enter Verification Code"_s);
    m_code->setMinimumHeight(48);

    auto *badge = new QWidget;
    badge->setFixedSize(120, 40);
    auto *badgeLayout = new QHBoxLayout(badge);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->setSpacing(6);
    badgeLayout->addStretch(1);
    badgeLayout->addWidget(m_verifiedIcon);
    badgeLayout->addWidget(m_verifiedText);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(sw::caption(u"Current Email"_s));
    layout->addWidget(sw::fieldRow(m_current, badge));
    layout->addSpacing(12);
    layout->addWidget(sw::caption(u"New Email"_s));
    layout->addWidget(sw::fieldRow(m_newEmail, m_sendCode));
    layout->addSpacing(4);
    layout->addWidget(sw::fieldRow(m_code, m_verify));

    // textChanged, unlike textEdited, also fires for setText(), so an address put back by
    // restoreNewEmail() updates the buttons too.
    connect(m_newEmail, &QLineEdit::textChanged, this, &ChangeEmailContentArea::updateButtons);
    connect(m_code, &QLineEdit::textChanged, this, &ChangeEmailContentArea::updateButtons);
    connect(m_sendCode, &QPushButton::clicked, this, [this] {
        if (m_sendCode->isEnabled())
            m_bloc->add(SendNewEmailVerificationCodeEvent{m_newEmail->text().trimmed()});
    });
    // The code may have blanks around it: " 1234 " enables the button and goes out as "1234".
    connect(m_verify, &QPushButton::clicked, this, [this] {
        if (m_verify->isEnabled())
            m_bloc->add(VerifyEmailEvent{m_newEmail->text().trimmed(), m_code->text().trimmed()});
    });
}

ChangeEmailContentArea::~ChangeEmailContentArea() = default;

void ChangeEmailContentArea::setState(const UserSettingsUpdatedState &state)
{
    m_loading = state.loading;
    // Locked only in the one state that says a code went out; the next state of any kind unlocks it.
    m_codeSent = state.newEmailVerificationCodeSent;
    // The trimmed copy only decides whether there is an address: "  " shows "--" and "Not
    // Verified", while a real address is shown exactly as stored.
    const QString email = state.settings.email.trimmed();
    const bool none = email.isEmpty();
    m_current->setText(none ? u"--"_s : state.settings.email);
    m_verifiedIcon->setName(none ? u"cancel"_s : u"check_circle"_s);
    m_verifiedIcon->setColor(none ? kMyLightTheme.color(kMyLightTheme.error)
                                  : kMyLightTheme.color(kMyLightTheme.primary));
    m_verifiedText->setText(none ? u"Not Verified"_s : u"Verified"_s);
    m_newEmail->setReadOnly(m_codeSent);
    m_sendCode->setText(m_codeSent ? u"Code Sent"_s : u"Send Code"_s);
    // Needed even though typing already triggers it: a change of m_loading or m_codeSent alone
    // emits no textChanged.
    updateButtons();
}

// SettingsWindow::buildPage() calls this after setState(), so the flags are current when the
// buttons update. Read-only stops typing but not setText(), so the address goes in even while
// m_codeSent locks the field.
void ChangeEmailContentArea::restoreNewEmail(const QString &address)
{
    if (!address.isEmpty())
        m_newEmail->setText(address);
}

void ChangeEmailContentArea::updateButtons()
{
    // The whole text must be the address: a blank before or after it makes it invalid.
    const bool validAddress = isValidEmail(m_newEmail->text());
    m_sendCode->setEnabled(validAddress && !m_codeSent && !m_loading);
    // m_codeSent is not asked for: a code can still be handed in after a later state has cleared
    // that flag.
    m_verify->setEnabled(!m_code->text().trimmed().isEmpty() && validAddress && !m_loading);
}

} // namespace vesparo
