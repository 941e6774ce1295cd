#pragma once

#include "domain/enums/permission_type.h"

#include <QColor>
#include <QFrame>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

namespace vesparo {

class CasePermissionBloc;
class MyCircleLoading;
class ShareItemDelegate;
class ShareItemModel;
class UserSettingsBloc;

// Who may access one case, sharing it by e-mail address or with one of the user's own groups, changing a
// grantee's access in the access window and removing a grantee. It works through its own
// `CasePermissionBloc`, made by the opener for this window and closed with it, so each opening loads the
// grants afresh. Outcomes show as snack bars and reach the opener through the callbacks; failures go to
// the error dialog.
class ShareCaseWindow final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareCaseWindow)
public:
    static constexpr QSize kSize{600, 420};
    // The backdrop: black at 10 %.
    static inline const QColor kBackdrop = QColor(0, 0, 0, 26);
    // Asked when someone else changed a level of a grant the user changed too, since the access window
    // opened; the levels the other person set follow.
    static inline const QString kAccessChangedElsewhere =
        QStringLiteral("Someone else has changed this access since you opened it. Do you want to save your "
                       "changes over theirs?");
    static inline const QString kAccessReplaced = QStringLiteral("Your changes would replace:");

    struct Callbacks {
        std::function<void()> onShared;
        std::function<void()> onPermissionUpdated;
        std::function<void()> onAccessRemoved;
    };
    using ErrorHandler = std::function<void(const std::exception_ptr &)>;

    ShareCaseWindow(QString caseId, QString caseName, std::shared_ptr<CasePermissionBloc> bloc,
                    std::shared_ptr<UserSettingsBloc> userSettings, ErrorHandler handleError,
                    Callbacks callbacks, QWidget *parent = nullptr);
    ~ShareCaseWindow() override;

    const QString &caseId() const { return m_caseId; }
    QString title() const;
    PermissionType kind() const { return m_kind; }
    void setKind(PermissionType kind);

    QComboBox *kindChooser() const { return m_kindChooser; }
    QLineEdit *emailField() const { return m_email; }
    QComboBox *groupChooser() const { return m_groupChooser; }
    QPushButton *shareButton() const { return m_share; }
    QListView *granteeList() const { return m_list; }
    ShareItemModel *grantees() const { return m_model; }
    MyCircleLoading *loadingIndicator() const { return m_loading; }
    QLabel *emptyText() const { return m_empty; }
    // The part of the grantee area shown now: the loading indicator, the empty text or the list.
    QWidget *granteeArea() const;

    QSize sizeHint() const override;
    // Its height is its own, whatever the width: the grantee list takes what the rest leaves.
    bool hasHeightForWidth() const override { return false; }

    // The two buttons of a grantee row.
    void openAccessControl(int row);
    void confirmRemove(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onPermissionState();
    void onUserSettings();
    void updateShareButton();
    void share();

    QString m_caseId;
    QString m_caseName;
    std::shared_ptr<CasePermissionBloc> m_bloc;
    std::shared_ptr<UserSettingsBloc> m_userSettings;
    ErrorHandler m_handleError;
    Callbacks m_callbacks;
    PermissionType m_kind = PermissionType::user;
    std::optional<QString> m_groupId;

    QComboBox *m_kindChooser;
    QStackedWidget *m_kindInput;
    QLineEdit *m_email;
    QComboBox *m_groupChooser;
    QPushButton *m_share;
    QStackedWidget *m_granteeStack;
    MyCircleLoading *m_loading;
    QLabel *m_empty;
    QListView *m_list;
    ShareItemModel *m_model;
    ShareItemDelegate *m_delegate;
};

} // namespace vesparo
