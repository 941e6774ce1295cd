#pragma once

#include "presentation/home/cases/cases_screen_context.h"

#include <QObject>
#include <QPointer>
#include <QStringView>

class QWidget;

namespace vesparo {

struct CaseListElementEntity;
class PopupMenuAnchor;

// What a row of the case list and the "New Case" buttons do, for both forms of the cases screen: open
// a case, the row menu ("Share" and "Delete" for an owned case, "Disconnect" otherwise), the share
// window, the confirmations and the create-case window, with their usage events. Only the desktop
// form records the clicks on "Delete" and "Disconnect".
class CaseListActions final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CaseListActions)
public:
    static inline const QString kShare = QStringLiteral("share");
    static inline const QString kDelete = QStringLiteral("delete");
    static inline const QString kDisconnect = QStringLiteral("disconnect");

    CaseListActions(CasesScreenContext context, bool desktop, QWidget *host);
    ~CaseListActions() override;

    void openCase(const CaseListElementEntity &entry);
    // The row menu of `entry`, under `button` (in `view`'s coordinates).
    void showRowMenu(const CaseListElementEntity &entry, QWidget *view, const QRect &button);
    void share(const CaseListElementEntity &entry);
    void deleteCase(const CaseListElementEntity &entry);
    void disconnectCase(const CaseListElementEntity &entry);
    void newCase();

    // The row menu, while open.
    QWidget *rowMenu() const;
    void closeRowMenu();

private:
    void track(QStringView eventName, const QString &page) const;
    QString currentPath() const;

    CasesScreenContext m_context;
    bool m_desktop;
    QPointer<QWidget> m_host;
    PopupMenuAnchor *m_rowMenu;
};

} // namespace vesparo
