#pragma once

#include "domain/enums/feature_type.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace vesparo {

class CaseListBloc;

// The loads a case page asks for on entry, held back until the case list has selected the page's case
// and then made only when the user may see that feature of it: a page the access shield refuses asks
// the service for nothing. One per shell; a newer request of the same page replaces a waiting one.
//
// A page of the case shown again (another tab of it) first reads the case list again, so that the page and
// its controls follow the access the owner may have changed since, lowered or raised, and waits for it.
class CasePageLoads final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CasePageLoads)
public:
    CasePageLoads(std::shared_ptr<CaseListBloc> caseList, QObject *owner);
    ~CasePageLoads() override;

    // The one instance of `owner`, made on first use.
    static CasePageLoads *of(QObject *owner, std::shared_ptr<CaseListBloc> caseList);

    // Runs `load` at once when the case list already holds `caseId` as its selected case, else as soon as
    // it does; runs nothing when the access to `feature` is none. `page` names the requester.
    void request(const QString &page, const QString &caseId, FeatureType feature, std::function<void()> load);

private:
    struct Waiting {
        QString caseId;
        FeatureType feature;
        std::function<void()> load;
    };
    // Whether the request was settled (made or refused) by the case list's current state.
    bool settle(const Waiting &waiting) const;
    void follow();

    std::shared_ptr<CaseListBloc> m_caseList;
    QHash<QString, Waiting> m_waiting;
    // The case and feature of the page asked for last, and how far the reading of the access again has come.
    QString m_shownCase;
    std::optional<FeatureType> m_shownFeature;
    enum class Reread { none, asked, running } m_reread = Reread::none;
};

} // namespace vesparo
