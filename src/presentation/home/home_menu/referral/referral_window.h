#pragma once

#include "domain/entities/referral/referral_history.h"

#include <QFrame>
#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QToolButton;
class QUrl;

namespace vesparo {

class AppScope;
class Clock;
class OverlayRoute;
class PopupMenuAnchor;
class ReferralBloc;
class ReferralRepository;
class UIBloc;
enum class ReferralShareTarget;

// What the referral window works with, handed in by whoever opens it.
struct ReferralWindowContext {
    std::shared_ptr<UIBloc> uiBloc;
    // A new repository for each opening.
    std::function<std::shared_ptr<ReferralRepository>()> makeRepository;
    std::shared_ptr<Clock> clock;
    std::function<bool(const QUrl &)> openUrl;
    QString websiteUrl;
    QString recommendation; // percent-encoded already
};

ReferralWindowContext makeReferralWindowContext(AppScope &scope);

// The referral programme: how it works, the code to copy or share, and the history of the people
// referred, organization by organization. Each opening has its own state holder and moves the timed
// pop-up 30 days ahead.
class ReferralWindow final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReferralWindow)
public:
    explicit ReferralWindow(ReferralWindowContext context, QWidget *parent = nullptr);
    ~ReferralWindow() override;

    // Opens the window over `context`'s window; a tap outside closes it.
    static OverlayRoute *show(QWidget *context, ReferralWindowContext referral);

    const std::shared_ptr<ReferralBloc> &bloc() const { return m_bloc; }
    bool isHistoryShown() const;
    QLabel *title() const { return m_title; }
    QPushButton *copyButton() const { return m_copy; }
    QToolButton *shareButton(ReferralShareTarget target) const;
    QLabel *historyLink() const { return m_historyLink; }
    QToolButton *backButton() const { return m_back; }
    QToolButton *closeButton() const { return m_close; }
    QTableView *historyTable() const { return m_table; }
    QLabel *emptyHistory() const { return m_emptyHistory; }
    QComboBox *organizationBox() const { return m_organizationBox; }
    PopupMenuAnchor *menuAnchor() const { return m_menu; }
    const std::optional<QString> &selectedOrganization() const { return m_selectedOrganization; }

    void showHistory();
    void showProgramme();
    void pressCopy();
    void pressShare(ReferralShareTarget target);

    QSize sizeHint() const override;

private:
    // Runs `use` with the chosen code: at once for one code, through a menu beside `anchor` for several.
    void withCode(QWidget *anchor, std::function<void(const QString &)> use);
    void copyCode(const QString &code);
    void shareCode(ReferralShareTarget target, const QString &code);
    void onState();
    void rebuildHistory();
    bool codesReady() const;

    ReferralWindowContext m_context;
    std::shared_ptr<ReferralBloc> m_bloc;
    QLabel *m_title;
    QToolButton *m_back;
    QWidget *m_backPlaceholder = nullptr;
    QToolButton *m_close;
    QStackedWidget *m_views;
    QPushButton *m_copy;
    QHash<int, QToolButton *> m_shareButtons;
    QLabel *m_historyLink;
    QStackedWidget *m_historyStack;
    QLabel *m_emptyHistory;
    QTableView *m_table;
    QStandardItemModel *m_model;
    QComboBox *m_organizationBox;
    PopupMenuAnchor *m_menu;
    QStringList m_groupOrder;
    QHash<QString, QList<ReferralHistory>> m_groups;
    std::optional<QString> m_selectedOrganization;
};

} // namespace vesparo
