/*
 * Shows the account's details and lets the user edit the display name in place; the other buttons
 * open a web address or signal the owner. A save goes to the bloc as an event and comes back
 * through setState(). What the name field holds is compared with m_filledName, the text last taken
 * from the settings, and that comparison alone separates a user's edit from a stored name.
 */
#include "presentation/home/home_menu/settings/main_content_area.h"

#include "bloc/user_settings/user_settings_bloc.h"
#include "core/app_config.h"
#include "presentation/home/home_menu/settings/settings_widgets.h"
#include "utils/url_launcher.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace sw = settings_widgets;

// The fields start empty and the buttons enabled, so the owner calls setState() before it shows
// the page.
MainContentArea::MainContentArea(std::shared_ptr<UserSettingsBloc> bloc, QWidget *parent)
    : QWidget(parent)
    , m_bloc(std::move(bloc))
    , m_name(sw::field(false))
    , m_save(sw::filledButton(u"save"_s, {}, 50, 40))
    , m_mobile(sw::field(true))
    , m_webApp(sw::filledButton(u"open_in_new"_s, {}, 50, 40))
    , m_email(sw::field(true))
    , m_changeEmail(sw::filledButton(u"arrow_forward"_s, {}, 50, 40))
    , m_version(new QLabel)
    , m_logout(sw::filledButton(u"logout"_s, u"Log out"_s, 130, 40))
{
    setObjectName(u"MainContentArea"_s);
    m_webApp->setToolTip(u"Go to our Web App to update"_s);
    m_version->setText(
        versionLine(QCoreApplication::applicationVersion(), AppConfig::instance().buildNumber()));
    m_version->setProperty("variant", u"secondary"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(sw::caption(u"Your Name"_s));
    layout->addWidget(sw::fieldRow(m_name, m_save));
    layout->addSpacing(12);
    layout->addWidget(sw::caption(u"Mobile Number"_s));
    layout->addWidget(sw::fieldRow(m_mobile, m_webApp));
    layout->addSpacing(12);
    layout->addWidget(sw::caption(u"Email"_s));
    layout->addWidget(sw::fieldRow(m_email, m_changeEmail));
    layout->addSpacing(20);
    layout->addWidget(m_version);
    layout->addSpacing(12);
    layout->addWidget(m_logout, 0, Qt::AlignHCenter);

    connect(m_name, &QLineEdit::textChanged, this, &MainContentArea::updateButtons);
    // Checks the name and m_loading itself instead of relying on the button. " Ann " is saved as
    // "Ann", and a name of blanks sends nothing.
    connect(m_save, &QPushButton::clicked, this, [this] {
        const QString name = m_name->text().trimmed();
        if (!name.isEmpty() && !m_loading)
            m_bloc->add(UpdateDisplayNameEvent{name});
    });
    connect(m_webApp, &QPushButton::clicked, this,
            [] { openExternalUrl(QUrl(AppConfig::instance().webAppUrl())); });
    // SettingsWindow replaces this page while the click is still being delivered, which is why it
    // removes the page with deleteLater().
    connect(m_changeEmail, &QPushButton::clicked, this, &MainContentArea::changeEmailRequested);
    connect(m_logout, &QPushButton::clicked, this, &MainContentArea::logoutRequested);
}

MainContentArea::~MainContentArea() = default;

QString MainContentArea::versionLine(const QString &version, const QString &buildNumber)
{
    if (version.isEmpty() || buildNumber.isEmpty())
        return u"App Version: --"_s;
    // "2.1.0" and "57" give "App Version: 2.1.0+57 ", with a blank at the end.
    return u"App Version: "_s + version + u'+' + buildNumber + u' ';
}

void MainContentArea::setState(const UserSettingsUpdatedState &state)
{
    // Set before any setText(), because a changed name runs updateButtons() at once and that reads
    // the flag.
    m_loading = state.loading;
    if (!state.loading) {
        // A settled state brings the stored name, but a name the user is typing stays: a load that
        // finishes after the window opened must not wipe it. A saved name always shows as stored.
        const bool editing = m_name->text() != m_filledName;
        // With "Ann" filled in and "Anna" typed, a settled state holding "Ann" leaves both alone;
        // after a successful save, "Anna" becomes the text and m_filledName. On a new page both
        // are empty, so the first settled state fills the field.
        if (!editing || state.updateDisplayNameSuccess) {
            m_filledName = state.settings.name;
            m_name->setText(m_filledName);
        }
    }
    m_mobile->setText(state.settings.mobileNumber);
    const QString email = state.settings.email.trimmed();
    m_email->setText(email.isEmpty() ? u"--"_s : state.settings.email);
    updateButtons();
}

// A cleared field counts as an edit and returns an empty string, not nullopt, so the emptied field
// can be restored as well. The text is not trimmed: one added blank is an edit.
std::optional<QString> MainContentArea::unsavedName() const
{
    if (m_name->text() == m_filledName)
        return std::nullopt;
    return m_name->text();
}

// Call it after a settled setState(). m_filledName stays as it is, so the restored name still
// counts as unsaved and later loads keep it; called earlier, it would keep the stored name from
// being recorded.
void MainContentArea::restoreUnsavedName(const QString &name)
{
    m_name->setText(name);
    updateButtons();
}

void MainContentArea::updateButtons()
{
    // "Log out" is left out here, so it can be pressed during a load.
    m_save->setEnabled(!m_name->text().trimmed().isEmpty() && !m_loading);
    m_webApp->setEnabled(!m_loading);
    m_changeEmail->setEnabled(!m_loading);
}

} // namespace vesparo
