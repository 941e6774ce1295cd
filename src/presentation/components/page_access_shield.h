#pragma once

#include "domain/enums/access_type.h"
#include "domain/enums/feature_type.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QStackedLayout;

namespace vesparo {

class CaseListBloc;

// Guards a whole case page: nothing while not ready, the "No Access" notice for `none`, the page itself
// for `read` and `write` (a read-only page is shown in full; its changing controls hold themselves
// back). The page is kept while hidden, so it keeps its view state across a reload of the case list.
class PageAccessShield final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageAccessShield)
public:
    static inline const QString kNoticeText = QStringLiteral("Please contact the case owner for the access");
    static inline const QString kNoticeHint = QStringLiteral("No Access");

    PageAccessShield(bool isReady, AccessType accessType, QWidget *child, QWidget *parent = nullptr);
    ~PageAccessShield() override;

    // A shield that follows the case list for a page of `feature`: ready once the list is loaded, not
    // loading and has a selected case; the selected case's access to the feature decides.
    static PageAccessShield *forCasePage(std::shared_ptr<CaseListBloc> caseList, FeatureType feature,
                                         QWidget *child, QWidget *parent = nullptr);

    void setState(bool isReady, AccessType accessType);
    bool isReady() const { return m_ready; }
    AccessType accessType() const { return m_accessType; }

    QWidget *child() const { return m_child; }
    QWidget *notice() const { return m_notice; }
    // What shows now: the page, the notice or the empty view.
    QWidget *current() const;

private:
    bool m_ready;
    AccessType m_accessType;
    QPointer<QWidget> m_child;
    QWidget *m_empty;
    QWidget *m_notice;
    QStackedLayout *m_stack;
    std::shared_ptr<CaseListBloc> m_caseList;
};

} // namespace vesparo
