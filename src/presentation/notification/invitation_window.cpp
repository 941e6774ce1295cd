/*
 * Shows the invitations held by the notification state and sends the user's answers back as
 * events. Clicks reported by the delegate and key presses reported by the list both end in accept
 * or decline. The outcome arrives later through stateChanged: onState rebuilds the title, the rows
 * and the visible page, then reports an error or a success. After an accepted invitation the case
 * list and the user settings are told to reload as well.
 */
#include "presentation/notification/invitation_window.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/notification/notification_bloc.h"
#include "bloc/user_settings/user_settings_bloc.h"
#include "data/services/error_handling_service.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/notification/invitation_item.h"
#include "presentation/notification/invitation_list_view.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QDebug>
#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

// The notification bloc must not be null, as its state is read before the constructor ends. The
// other three may be null and are checked where they are used.
InvitationWindow::InvitationWindow(std::shared_ptr<NotificationBloc> notifications,
                                   std::shared_ptr<CaseListBloc> cases,
                                   std::shared_ptr<UserSettingsBloc> settings,
                                   std::shared_ptr<ErrorHandlingService> errors, QWidget *parent)
    : QFrame(parent)
    , m_notifications(std::move(notifications))
    , m_cases(std::move(cases))
    , m_settings(std::move(settings))
    , m_errors(std::move(errors))
{
    const auto &t = kMyLightTheme;
    setObjectName(u"InvitationWindow"_s);
    setProperty("variant", u"dialog"_s);
    setFixedSize(kWidth, kHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 20, 8, 12);
    column->setSpacing(12);
    m_title = new QLabel(this);
    m_title->setObjectName(u"InvitationWindowTitle"_s);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(textFont(text_styles::kLeadBold));
    setForeground(m_title, t.color(t.strongText));
    column->addWidget(m_title);

    m_body = new QStackedWidget(this);
    m_spinner = new MyCircleLoading(m_body);
    m_body->addWidget(m_spinner);
    m_model = new InvitationListModel(this);
    m_list = new InvitationListView(m_body);
    m_list->setObjectName(u"InvitationList"_s);
    m_list->setModel(m_model);
    auto *delegate = new InvitationItemDelegate(m_list);
    m_list->setItemDelegate(delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Lets the list follow the pointer with no button held, which the row's hover colour depends
    // on.
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Holds because sizeHint gives the same size for each row; a delegate with rows of varying
    // height would need this off.
    m_list->setUniformItemSizes(true);
    m_body->addWidget(m_list);
    m_empty = new QLabel(u"You don't have any invitations"_s, m_body);
    m_empty->setAlignment(Qt::AlignCenter);
    setForeground(m_empty, t.color(t.secondaryText));
    m_body->addWidget(m_empty);
    column->addWidget(m_body, 1);

    connect(delegate, &InvitationItemDelegate::acceptRequested, this, &InvitationWindow::accept);
    connect(delegate, &InvitationItemDelegate::declineRequested, this, &InvitationWindow::decline);
    connect(m_list, &InvitationListView::buttonPressed, this,
            [this](int row, InvitationListView::Button button) {
                // The row comes from the view's own bookkeeping, so it is checked against the
                // model before use.
                if (row < 0 || row >= m_model->rows().size())
                    return;
                // A copy, not a reference: the answer can lead to setRows, which replaces the list
                // the item lives in.
                const InvitationItem item = m_model->rows().at(row);
                if (button == InvitationListView::Button::accept)
                    accept(item);
                else
                    decline(item);
            });
    connect(m_notifications.get(), &BlocBase::stateChanged, this, &InvitationWindow::onState);
    // stateChanged tells only of later changes, so the state already held is shown here. It needs
    // the model and all three pages to exist.
    rebuild();
}

InvitationWindow::~InvitationWindow() = default;

// Returns nullptr, and creates no window, when the context has no overlay host.
OverlayRoute *InvitationWindow::open(QWidget *context, std::shared_ptr<NotificationBloc> notifications,
                                     std::shared_ptr<CaseListBloc> cases,
                                     std::shared_ptr<UserSettingsBloc> settings,
                                     std::shared_ptr<ErrorHandlingService> errors)
{
    auto *host = OverlayHost::of(context);
    if (!host)
        return nullptr;
    return host->showDialog(new InvitationWindow(std::move(notifications), std::move(cases),
                                                 std::move(settings), std::move(errors)));
}

bool InvitationWindow::isShowingSpinner() const { return m_body->currentWidget() == m_spinner; }

// Follows scrolling, since visualRect does. The row must exist: for another one visualRect is
// empty and the result matches no button.
QRect InvitationWindow::acceptButtonRect(int row) const
{
    return InvitationItemLayout::of(m_list->visualRect(m_model->index(row))).accept;
}

QRect InvitationWindow::declineButtonRect(int row) const
{
    return InvitationItemLayout::of(m_list->visualRect(m_model->index(row))).decline;
}

// The list page needs a loaded state that is not loading and has a count above 0; with count 0 the
// empty text shows. In a state that is not loaded the title says 0 and the spinner shows, while
// the model keeps its former rows.
void InvitationWindow::rebuild()
{
    const auto *loaded = std::get_if<NotificationLoadedState>(&m_notifications->state());
    const qsizetype count = loaded ? loaded->invitationCount() : 0;
    m_title->setText(u"Invitations ("_s + QString::number(count) + u')');
    if (loaded)
        m_model->setRows(InvitationItem::rowsOf(loaded->organizations, loaded->groups, loaded->cases));
    QWidget *shown = m_spinner;
    if (loaded && !loaded->loading)
        shown = count > 0 ? static_cast<QWidget *>(m_list) : m_empty;
    // The list hides while an answer is sent and the invitations reload: the keyboard waits on the window
    // meanwhile (Escape still closes it) and goes back to the list, at the same place, when it shows again.
    if (shown != m_list && m_list->hasFocus()) {
        m_keyboardWaits = true;
        // Done before the page changes, because Qt moves the focus elsewhere by itself when the
        // focused widget is hidden.
        setFocus(Qt::OtherFocusReason);
    }
    m_body->setCurrentWidget(shown);
    // The keyboard goes back only if it is still on the window or the list, so a focus that has
    // since moved elsewhere, such as to a dialog, is not pulled away.
    if (shown == m_list && m_keyboardWaits && (hasFocus() || m_list->hasFocus())) {
        m_keyboardWaits = false;
        // With this reason the list's focusInEvent keeps its row, button and ring; a Tab reason
        // would send it to the first row. The row was already limited when the rows were replaced:
        // from row 2 of three, with two left, it is now row 1.
        m_list->setFocus(Qt::OtherFocusReason);
    } else if (shown == m_empty) {
        // There is no list to go back to, so invitations that come later must not draw the
        // keyboard in.
        m_keyboardWaits = false;
    }
}

void InvitationWindow::onState()
{
    // Runs first, so the page already fits the new state when a message appears.
    rebuild();
    const auto &state = m_notifications->state();
    if (const auto *failure = std::get_if<NotificationErrorState>(&state)) {
        if (m_errors)
            m_errors->handleError(failure->error);
        return;
    }
    const auto *loaded = std::get_if<NotificationLoadedState>(&state);
    if (!loaded)
        return;
    if (loaded->acceptInvitationSuccess) {
        showSnackBar(this, u"Accepted the invitation"_s);
        afterAccept();
    } else if (loaded->declineInvitationSuccess) {
        showSnackBar(this, u"Declined the invitation"_s);
    }
}

// The exceptions thrown here are caught in the same block: a missing bloc ends as a debug line and
// the other reload still runs. With m_accepted empty both comparisons are false, so an acceptance
// not answered from this window reloads just the cases and modules.
void InvitationWindow::afterAccept()
{
    // Each step on its own: one that cannot run must not keep the other from running.
    try {
        if (!m_cases)
            throw std::runtime_error("the case list is not available");
        m_cases->add(case_list::LoadCaseListEvent{.keepSelection = true, .force = true});
    } catch (const std::exception &e) {
        qDebug().noquote() << u"Could not update case list: "_s + QString::fromUtf8(e.what());
    }
    try {
        if (!m_settings)
            throw std::runtime_error("the user settings are not available");
        m_settings->add(RefreshUserModulesEvent{});
        // The new organization or group joins the lists the other screens offer.
        if (m_accepted == InvitationType::organizationInvitation)
            m_settings->add(LoadUserOrganizationsEvent{});
        else if (m_accepted == InvitationType::groupInvitation)
            m_settings->add(LoadUserGroupsEvent{});
    } catch (const std::exception &e) {
        qDebug().noquote() << u"Could not update user modules: "_s + QString::fromUtf8(e.what());
    }
    // Used up, so that a later success does not reload a list for this one's type.
    m_accepted.reset();
}

void InvitationWindow::accept(const InvitationItem &item)
{
    // Stored before the event is added, so that onState finds it even if the state changes during
    // the call.
    m_accepted = item.type;
    m_notifications->add(RespondToInvitationEvent{item.invitationId, true});
}

// Asks first; nothing is sent until the dialog is confirmed, and without an overlay host nothing
// happens.
void InvitationWindow::decline(const InvitationItem &item)
{
    auto *host = OverlayHost::of(this);
    if (!host)
        return;
    // The callbacks are made before showDialog returns the route, so they share this holder, which
    // is filled in afterwards. The QPointer turns null if the route is destroyed, and the pop is
    // then skipped.
    auto route = std::make_shared<QPointer<OverlayRoute>>();
    auto *dialog = new WarningDialog(
        u"Do you want to decline this invitation?"_s,
        [route] {
            if (*route)
                (*route)->pop();
        },
        [route, bloc = m_notifications, id = item.invitationId] {
            // Uses its own copies of the bloc pointer and the id rather than the window, so the
            // answer can be sent even if the window has gone.
            bloc->add(RespondToInvitationEvent{id, false});
            if (*route)
                (*route)->pop();
        });
    *route = host->showDialog(dialog);
}

} // namespace vesparo
