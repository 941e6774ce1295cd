#pragma once

#include "domain/enums/invitation_type.h"
#include "presentation/notification/invitation_list_view.h"

#include <QFrame>

#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;

namespace vesparo {

class CaseListBloc;
class ErrorHandlingService;
class InvitationListModel;
class MyCircleLoading;
class NotificationBloc;
class OverlayRoute;
class UserSettingsBloc;
struct InvitationItem;

// The pending invitations to organizations, groups and cases, each with "Accept" and "Decline". It shows
// whatever the notification state holds and follows it while open: a spinner while an answer or a load
// runs, then the refreshed list or "You don't have any invitations".
class InvitationWindow final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvitationWindow)
public:
    InvitationWindow(std::shared_ptr<NotificationBloc> notifications, std::shared_ptr<CaseListBloc> cases,
                     std::shared_ptr<UserSettingsBloc> settings, std::shared_ptr<ErrorHandlingService> errors,
                     QWidget *parent = nullptr);
    ~InvitationWindow() override;

    static constexpr int kWidth = 480;
    static constexpr int kHeight = 360;

    // Shows a new window over `context`'s window; a tap on the dimmed area closes it.
    static OverlayRoute *open(QWidget *context, std::shared_ptr<NotificationBloc> notifications,
                              std::shared_ptr<CaseListBloc> cases, std::shared_ptr<UserSettingsBloc> settings,
                              std::shared_ptr<ErrorHandlingService> errors);

    QLabel *title() const { return m_title; }
    InvitationListView *list() const { return m_list; }
    InvitationListModel *model() const { return m_model; }
    QLabel *emptyText() const { return m_empty; }
    bool isShowingSpinner() const;
    // Where a row's buttons are, in the list's viewport.
    QRect acceptButtonRect(int row) const;
    QRect declineButtonRect(int row) const;

private:
    void onState();
    void rebuild();
    void accept(const InvitationItem &item);
    void decline(const InvitationItem &item);
    void afterAccept();

    std::shared_ptr<NotificationBloc> m_notifications;
    std::shared_ptr<CaseListBloc> m_cases;
    std::shared_ptr<UserSettingsBloc> m_settings;
    std::shared_ptr<ErrorHandlingService> m_errors;
    QLabel *m_title;
    QStackedWidget *m_body;
    MyCircleLoading *m_spinner;
    InvitationListView *m_list;
    InvitationListModel *m_model;
    QLabel *m_empty;
    // What the last answer from this window accepted, so that its list is reloaded too.
    std::optional<InvitationType> m_accepted;
    bool m_keyboardWaits = false;
};

} // namespace vesparo
