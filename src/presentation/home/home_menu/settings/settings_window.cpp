#include "presentation/home/home_menu/settings/settings_window.h"

#include "bloc/auth/auth_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "data/services/error_handling_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/components/icon_button.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "presentation/home/home_menu/settings/change_email_content_area.h"
#include "presentation/home/home_menu/settings/main_content_area.h"
#include "presentation/overlay/overlay_host.h"
#include "route/app_router.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kMargin = 24;
constexpr int kTitleHeight = 30;

// The close and back buttons of the title row.
IconButtonLook titleButton(const QString &iconName)
{
    return {.icon = iconName,
            .color = kMyLightTheme.color(kMyLightTheme.strongText),
            .iconSize = 24,
            .fixedSize = {kTitleHeight, kTitleHeight},
            .autoRaise = false};
}

// The snack bar of each one-shot outcome, in the order they are announced.
struct Outcome {
    bool UserSettingsFlags::*flag;
    const char16_t *text;
};
constexpr Outcome kOutcomes[] = {
    {&UserSettingsFlags::updateDisplayNameSuccess, u"Your Name has been updated"},
    {&UserSettingsFlags::updateEmailSuccess, u"Your Email has been updated"},
    {&UserSettingsFlags::newEmailVerificationCodeSent, u"Email Verification has been sent"},
    {&UserSettingsFlags::verifyNewEmailSuccess, u"Your Email has been verified"},
    {&UserSettingsFlags::createGroupSuccess, u"A New Group has been created"},
    {&UserSettingsFlags::updateGroupSuccess, u"Your Group has been updated"},
    {&UserSettingsFlags::deleteGroupSuccess, u"Your Group has been deleted"},
    {&UserSettingsFlags::leaveGroupSuccess, u"You have left the Group"},
    {&UserSettingsFlags::inviteToGroupSuccess, u"Group invitation has been sent"},
    {&UserSettingsFlags::removeFromGroupSuccess, u"You have removed the person from the Group"},
    {&UserSettingsFlags::updateOrganizationSuccess, u"Your Organization has been updated"},
    {&UserSettingsFlags::leaveOrganizationSuccess, u"You have left the Organization"},
    {&UserSettingsFlags::inviteToOrganizationSuccess, u"Organization invitation has been sent"},
    {&UserSettingsFlags::removeFromOrganizationSuccess, u"You have removed the person from the Organization"},
    {&UserSettingsFlags::updateShareAllCasesPermissionSuccess, u"The sharing permission has been updated"},
};

const QString kNameKey = u"settings/name"_s;
const QString kNewEmailKey = u"settings/newEmail"_s;

} // namespace

SettingsWindow::SettingsWindow(AppScope &scope, AppRouter &router, SettingsPage page, QWidget *parent)
    : QFrame(parent)
    , m_scope(scope)
    , m_auth(scope.authBloc())
    , m_drafts(UnsavedDrafts::of(router, scope.authBloc()))
    , m_page(page)
    , m_currentUrl(router.hasLocation() ? router.current().location.path : QString())
    , m_scroll(new QScrollArea(this))
{
    setObjectName(u"SettingsWindow"_s);
    setProperty("variant", u"dialog"_s);
    setMaximumWidth(kWidth);
    setMinimumWidth(240);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 8, 0, 8);
    outer->addWidget(m_scroll);
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(kMargin, kMargin - 8, kMargin, kMargin - 8);
    m_column->setSpacing(16);
    m_scroll->setWidget(content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // What holds the pages is no control: with the keyboard on it, a ring would frame the whole page.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);

    // What was typed here when the window last went unsent (a refused session closes it) is here again.
    m_unsavedName = m_drafts->takeText(kNameKey);
    m_unsavedNewEmail = m_drafts->takeText(kNewEmailKey).value_or(QString());
    buildTitleRow();
    qInfo().noquote() << u"_currentUrl "_s + m_currentUrl;
    m_scope.userSettingsBloc()->add(LoadUserSettingsEvent{});
    buildPage();
    // Only while the window is open: outcomes that arrive while it is closed are not announced.
    connect(m_scope.userSettingsBloc().get(), &BlocBase::stateChanged, this, &SettingsWindow::onState);
}

SettingsWindow::~SettingsWindow()
{
    // Taken away by a refused session, what was typed is kept for the same user's next window (a sign-out
    // the user asked for, or another user's sign-in, drops it); closed by the user, it goes.
    if (std::holds_alternative<AuthLoggedInState>(m_auth->state()))
        return;
    if (m_main)
        m_unsavedName = m_main->unsavedName();
    if (m_changeEmail)
        m_unsavedNewEmail = m_changeEmail->newEmailField()->text();
    m_drafts->keepText(kNameKey, m_unsavedName.value_or(QString()));
    m_drafts->keepText(kNewEmailKey, m_unsavedNewEmail);
}

QSize SettingsWindow::sizeHint() const
{
    const int height = m_scroll->widget()->sizeHint().height() + 16;
    return {kWidth, height};
}

void SettingsWindow::setPage(SettingsPage page)
{
    if (page == m_page)
        return;
    m_page = page;
    // The control that switched goes with its page, and Qt would hand the keyboard on by Tab's rule to
    // whatever comes next: it goes to the new page's first control instead, if it was in this window.
    QWidget *focus = QApplication::focusWidget();
    const bool hadKeyboard = focus && (isAncestorOf(focus) || focus == OverlayRoute::of(this));
    if (hadKeyboard)
        focus->clearFocus();
    buildTitleRow();
    buildPage();
    if (hadKeyboard)
        focusFirstControl();
}

void SettingsWindow::focusFirstControl()
{
    QWidget *within = m_pageWidget ? m_pageWidget.data() : static_cast<QWidget *>(this);
    for (QWidget *w = within->nextInFocusChain(); w != within; w = w->nextInFocusChain()) {
        if (within->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void SettingsWindow::close()
{
    if (auto *route = OverlayRoute::of(this))
        route->pop();
}

namespace {
// Pages and title rows are replaced from inside their own buttons' signals: let them go afterwards.
void discard(QVBoxLayout *column, QWidget *widget)
{
    if (!widget)
        return;
    column->removeWidget(widget);
    widget->hide();
    widget->deleteLater();
}
} // namespace

void SettingsWindow::buildTitleRow()
{
    discard(m_column, m_titleRow);
    m_close = nullptr;
    m_back = nullptr;
    m_titleRow = new QWidget;
    m_titleRow->setFixedHeight(kTitleHeight);
    auto *row = new QHBoxLayout(m_titleRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (m_page == SettingsPage::main) {
        row->addSpacing(kTitleHeight);
        auto *title = new QLabel(u"User Settings"_s);
        title->setFont(kMyLightTheme.titleLarge());
        setForeground(title, kMyLightTheme.color(kMyLightTheme.strongText));
        title->setAlignment(Qt::AlignCenter);
        row->addWidget(title, 1);
        m_close = makeIconButton(titleButton(u"close"_s), m_titleRow);
        m_close->setStyleSheet(u"padding: 0;"_s);
        row->addWidget(m_close);
        connect(m_close, &QToolButton::clicked, this, &SettingsWindow::close);
    } else {
        m_back = makeIconButton(titleButton(u"arrow_back"_s), m_titleRow);
        m_back->setStyleSheet(u"padding: 0;"_s);
        row->addWidget(m_back);
        row->addStretch(1);
        connect(m_back, &QToolButton::clicked, this, [this] { setPage(SettingsPage::main); });
    }
    m_column->insertWidget(0, m_titleRow);
    m_titleRow->show(); // now, so that the window's size counts it
}

void SettingsWindow::buildPage()
{
    // Switching pages builds the other page afresh, with what the user had typed there and not sent.
    if (m_main)
        m_unsavedName = m_main->unsavedName();
    if (m_changeEmail)
        m_unsavedNewEmail = m_changeEmail->newEmailField()->text();
    discard(m_column, m_pageWidget);
    m_pageWidget = nullptr;
    m_main = nullptr;
    m_changeEmail = nullptr;
    const auto *state = std::get_if<UserSettingsUpdatedState>(&m_scope.userSettingsBloc()->state());
    if (state) {
        if (m_page == SettingsPage::main) {
            m_main = new MainContentArea(m_scope.userSettingsBloc());
            connect(m_main, &MainContentArea::changeEmailRequested, this,
                    [this] { setPage(SettingsPage::changeEmail); });
            connect(m_main, &MainContentArea::logoutRequested, this, [this] {
                // The question, if any, shows over the window once this one has gone.
                m_drafts->signOut(nullptr);
                close();
            });
            m_main->setState(*state);
            if (m_unsavedName)
                m_main->restoreUnsavedName(*m_unsavedName);
            m_pageWidget = m_main;
        } else {
            m_changeEmail = new ChangeEmailContentArea(m_scope.userSettingsBloc());
            m_changeEmail->setState(*state);
            m_changeEmail->restoreNewEmail(m_unsavedNewEmail);
            m_pageWidget = m_changeEmail;
        }
        m_column->insertWidget(1, m_pageWidget);
        m_pageWidget->show();
    }
    relayout();
}

void SettingsWindow::relayout()
{
    m_scroll->widget()->adjustSize();
    updateGeometry();
    if (auto *route = OverlayRoute::of(this))
        route->relayout();
}

void SettingsWindow::onState()
{
    const auto *route = OverlayRoute::of(this);
    const bool open = route && !route->isFinished();
    const auto *state = std::get_if<UserSettingsUpdatedState>(&m_scope.userSettingsBloc()->state());
    if (state && !state->loading && state->verifyNewEmailSuccess && m_page != SettingsPage::main) {
        setPage(SettingsPage::main);
        m_unsavedNewEmail.clear(); // taken
    } else if (!state || !m_pageWidget) {
        buildPage(); // the page area is empty while nothing is loaded
    } else if (m_main) {
        m_main->setState(*state);
    } else if (m_changeEmail) {
        m_changeEmail->setState(*state);
    }
    if (open && state && !state->loading)
        listen();
}

void SettingsWindow::listen()
{
    const auto &state = std::get<UserSettingsUpdatedState>(m_scope.userSettingsBloc()->state());
    auto *host = OverlayHost::of(this);
    const auto track = [this](QStringView name) {
        m_scope.userEventBloc()->add(TrackGeneralEvent{m_currentUrl, name.toString(), std::nullopt});
    };
    for (const auto &outcome : kOutcomes) {
        if (!(state.*outcome.flag))
            continue;
        if (host)
            host->showSnackBar(QString::fromUtf16(outcome.text));
        if (outcome.flag == &UserSettingsFlags::updateDisplayNameSuccess)
            track(user_event_names::kSettingsUserNameUpdated);
        else if (outcome.flag == &UserSettingsFlags::updateEmailSuccess)
            track(user_event_names::kSettingsUserEmailUpdated);
    }
    if (state.error)
        m_scope.errorHandlingService()->handleError(state.error);
}

SettingsWindow *showSettingsWindow(AppScope &scope, AppRouter &router, QWidget *anchor, SettingsPage page)
{
    auto *host = anchor ? OverlayHost::of(anchor) : nullptr;
    if (!host)
        host = OverlayHost::primary();
    if (!host)
        return nullptr;
    auto *window = new SettingsWindow(scope, router, page);
    OverlayOptions options;
    options.barrier = QColor(0, 0, 0, 26); // black at 10%
    host->showDialog(window, options);
    window->focusFirstControl();
    return window;
}

} // namespace vesparo
