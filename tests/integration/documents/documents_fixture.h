#pragma once

#include "core/bloc.h"
#include "data/repositories/documents_repository.h"
#include "store/demo_seed.h"

#include "support/session_fixture.h"

#include <QJsonArray>

namespace vesparo::test {

// The demo user signed in against the demo seed, with a documents repository over the real gateway.
class DocumentsFixture : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        signIn(local::demoAccount().phone, local::demoAccount().smsCode);
        service.journal().clear();
        repository = std::make_shared<DocumentsRepository>(api, provider);
    }

    qsizetype requests(const QString &pattern, const QByteArray &method = {}) const
    {
        return service.journal().matching(pattern, method).size();
    }
    // The queries of the listings asked so far, in order, e.g. "…&parent_id=case-carter&…".
    QList<QByteArray> listingQueries(const QString &pattern) const
    {
        QList<QByteArray> queries;
        for (const auto &request : service.journal().matching(pattern, "GET"))
            queries << request.query;
        return queries;
    }
    void answerNext(const QString &path, int status, const QByteArray &body = {})
    {
        local::Fault fault;
        fault.path = path;
        fault.status = status;
        fault.body = body;
        service.injectFault(fault);
    }
    // The names the service now lists under a parent, folders and files.
    QStringList serviceChildren(const QString &parentId)
    {
        QStringList names;
        for (const auto &f : service.store().data().folders) {
            if (f.parentId == parentId)
                names << f.name;
        }
        for (const auto &f : service.store().data().files) {
            if (f.parentId == parentId)
                names << f.name;
        }
        return names;
    }

    std::shared_ptr<DocumentsRepository> repository;
};

inline QStringList namesOf(const QList<DocumentEntity> &entries)
{
    QStringList names;
    for (const auto &entry : entries)
        names << entry.name();
    return names;
}

inline QStringList pathNames(const QList<std::optional<DocumentEntity>> &path)
{
    QStringList names;
    for (const auto &step : path)
        names << (step ? step->name() : QStringLiteral("<root>"));
    return names;
}

// The first entry of `entries` with this name.
inline std::optional<DocumentEntity> entryNamed(const QList<DocumentEntity> &entries, const QString &name)
{
    for (const auto &entry : entries) {
        if (entry.name() == name)
            return entry;
    }
    ADD_FAILURE() << "no entry named " << name.toStdString();
    return std::nullopt;
}

} // namespace vesparo::test
