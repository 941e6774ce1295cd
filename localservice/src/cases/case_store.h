#pragma once

#include "store/feature_store.h"
#include "store/service_data.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vesparo::local {

// Cases and who holds them: the owner, users with a personal grant (pending until accepted), members of
// a group that a case or all of an owner's cases are shared with. A user who leaves a case held through a
// group leaves the group's grant in place for the others.
class CaseStore final : public FeatureStore {
public:
    explicit CaseStore(ServiceStore &service)
        : FeatureStore(service)
    {}

    const CaseRecord *findCase(const QString &caseId) const;
    CaseRecord *findCase(const QString &caseId);
    QList<std::pair<const CaseRecord *, CasePermission>> caseList(const QString &userId) const;
    std::optional<CasePermission> permission(const QString &userId, const QString &caseId) const;
    // The case, when the user holds at least `level` ("read" or "write") on `feature`; 404 or 403 otherwise.
    const CaseRecord &requireCase(const QString &userId, const QString &caseId, Feature feature,
                                  const QString &level) const;
    const CaseRecord &ownedCase(const QString &userId, const QString &caseId) const; // 404 or 403 otherwise
    const CaseRecord &saveCase(const QString &userId, CaseRecord record);
    // Deletes the case with everything in it: its grants, documents, reports and conversations.
    void deleteCase(const QString &userId, const QString &caseId);

    // Grants of one case.
    QList<const CaseGrant *> grants(const QString &userId, const QString &caseId) const;
    void shareCaseWithGroup(const QString &userId, const QString &caseId, const QString &groupId,
                            const Access &access);
    void shareCaseWithUser(const QString &userId, const QString &caseId, const QString &email,
                           const Access &access);
    void updateGrant(const QString &userId, const QString &caseId, const QString &grantId,
                     const Access &access);
    void removeGrant(const QString &userId, const QString &caseId, const QString &grantId);
    CaseGrant &addGrant(CaseGrant grant);

    // Grants of every case of an owner to a group.
    QList<const AllCasesGrant *> allCasesGrants(const QString &userId) const;
    void shareAllCases(const QString &userId, const QString &groupId, const Access &access);
    void updateAllCasesGrant(const QString &userId, const QString &grantId, const Access &access);
    void removeAllCasesGrant(const QString &userId, const QString &grantId);
    AllCasesGrant &addAllCasesGrant(AllCasesGrant grant);

    // A deleted group's grants go with it.
    void dropGroupGrants(const QString &groupId);

private:
    class Memberships;
    std::optional<CasePermission> permissionOf(const CaseRecord &c, const QString &userId,
                                               Memberships &memberships) const;
    qsizetype casePosition(const QString &caseId) const;
    QList<qsizetype> grantPositions(const QString &caseId) const;
    // Rebuilds the indexes when the data may have changed since they were built, or when `force`.
    void refreshIndex(bool force) const;

    // Cases by id and each case's grants, as positions in the data's lists; first match first, as a
    // walk over the lists would find them. Rebuilt on first use after any change of the data.
    mutable quint64 m_indexedRevision = ~quint64(0);
    mutable qsizetype m_indexedCases = -1;
    mutable qsizetype m_indexedGrants = -1;
    mutable QHash<QString, qsizetype> m_casePositions;
    mutable QHash<QString, QList<qsizetype>> m_grantPositions;
};

} // namespace vesparo::local
