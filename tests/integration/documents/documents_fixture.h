#pragma once

#include "bloc/documents/documents_event.h"
#include "bloc/documents/documents_state.h"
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
        repository = std::make_shared<DocumentsRepository>(api, provider, AppConfig::instance().contentUrl());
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

// A browsing holder (`DocumentsBloc`, `GlobalDocumentsBloc`) with every state it emits. `run` adds events
// and waits until they and every reload they queue have run: two page markers follow, and by the time the
// first runs, any reload is queued behind it. Marker states are left out of `states`.
template <typename BlocT> class BrowsingHolderTest : public DocumentsFixture {
protected:
    using State = typename BlocT::State;
    using Loaded = std::variant_alternative_t<3, State>;

    void SetUp() override
    {
        DocumentsFixture::SetUp();
        bloc = BlocT::template create<BlocT>(repository);
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { record(); });
    }

    void TearDown() override
    {
        bloc->close();
        bloc.reset();
        DocumentsFixture::TearDown();
    }

    QStringList run(std::vector<typename BlocT::Event> events)
    {
        const auto start = states.size();
        for (auto &event : events)
            bloc->add(std::move(event));
        mark();
        mark();
        QStringList kinds;
        for (auto i = start; i < states.size(); ++i)
            kinds << kindOf(states[i]);
        return kinds;
    }

    // A state as the sequence tables name it: "screen" (the whole-screen loading state), "error", or
    // "loaded" followed by whatever it flags.
    static QString kindOf(const State &state)
    {
        if (std::holds_alternative<documents::DocumentsLoadingState>(state))
            return QStringLiteral("screen");
        if (std::holds_alternative<documents::DocumentsErrorState>(state))
            return QStringLiteral("error");
        const auto *s = std::get_if<Loaded>(&state);
        if (!s)
            return QStringLiteral("initial");
        QString kind = QStringLiteral("loaded");
        const std::vector<std::pair<bool, const char *>> flags{
            {s->loading, "+loading"},
            {s->createFolderSuccess, "+createFolder"},
            {s->deleteFolderSuccess, "+deleteFolder"},
            {s->deleteFileSuccess, "+deleteFile"},
            {s->deleteSelectedDocumentsSuccess, "+deleteSelected"},
            {s->downloadSelectedDocumentsUrl.has_value(), "+url"},
            {s->updateFileLabelsSuccess, "+labels"},
            {s->updateMultiFilesLabelsSuccess, "+multiLabels"},
        };
        for (const auto &[set, name] : flags) {
            if (set)
                kind += QString::fromLatin1(name);
        }
        return kind;
    }

    Loaded loaded() const
    {
        const auto *s = std::get_if<Loaded>(&bloc->state());
        EXPECT_TRUE(s);
        return s ? *s : Loaded{};
    }
    const Loaded &loadedAt(qsizetype index) const { return std::get<Loaded>(states.at(index)); }
    QStringList selectedNames() const { return namesOf(loaded().selectedDocuments); }

    std::shared_ptr<BlocT> bloc;
    QList<State> states;

private:
    void mark()
    {
        m_marker = 100'000 + int(++m_markers);
        m_markerSeen = false;
        bloc->add(documents::SelectFilePageEvent{m_marker});
        EXPECT_TRUE(waitUntil([this] { return m_markerSeen; }));
    }
    void record()
    {
        const auto *s = std::get_if<Loaded>(&bloc->state());
        if (s && !m_markerSeen && s->selectedPage == m_marker) {
            m_markerSeen = true;
            return;
        }
        states.push_back(bloc->state());
    }

    int m_marker = 0;
    qsizetype m_markers = 0;
    bool m_markerSeen = true;
};

// A selection holder (`DirectoryBloc`, `GlobalDirectoryBloc`) with every state it emits. `run` adds events
// and waits until they have run: a marker file is chosen and let go after them, and both marker states
// are left out of `states`.
template <typename BlocT> class SelectionHolderTest : public DocumentsFixture {
protected:
    using State = typename BlocT::State;
    using Loaded = std::variant_alternative_t<3, State>;

    void SetUp() override
    {
        DocumentsFixture::SetUp();
        bloc = BlocT::template create<BlocT>(repository);
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { record(); });
    }

    void TearDown() override
    {
        bloc->close();
        bloc.reset();
        DocumentsFixture::TearDown();
    }

    // The event that chooses, or lets go, a file with this id.
    virtual typename BlocT::Event toggle(const QString &id) const = 0;

    QStringList run(std::vector<typename BlocT::Event> events)
    {
        const auto start = states.size();
        for (auto &event : events)
            bloc->add(std::move(event));
        m_marker = QStringLiteral("marker-%1").arg(++m_markers);
        m_markerStates = 0;
        bloc->add(toggle(m_marker));
        bloc->add(toggle(m_marker));
        EXPECT_TRUE(waitUntil([this] { return m_markerStates == 2; }));
        QStringList kinds;
        for (auto i = start; i < states.size(); ++i)
            kinds << kindOf(states[i]);
        return kinds;
    }

    static QString kindOf(const State &state)
    {
        if (std::holds_alternative<std::variant_alternative_t<1, State>>(state))
            return QStringLiteral("screen");
        if (std::holds_alternative<std::variant_alternative_t<2, State>>(state))
            return QStringLiteral("error");
        const auto *s = std::get_if<Loaded>(&state);
        if (!s)
            return QStringLiteral("initial");
        QString kind = QStringLiteral("loaded");
        if (s->loading)
            kind += QStringLiteral("+loading");
        if (s->selectedFilesloading)
            kind += QStringLiteral("+selecting");
        if constexpr (requires { s->selectedFilesChanged; }) {
            if (s->selectedFilesChanged)
                kind += QStringLiteral("+changed");
            if (s->directoryLoaded)
                kind += QStringLiteral("+directoryLoaded");
        }
        return kind;
    }

    Loaded loaded() const
    {
        const auto *s = std::get_if<Loaded>(&bloc->state());
        EXPECT_TRUE(s);
        return s ? *s : Loaded{};
    }
    QStringList selectedNames() const
    {
        QStringList names;
        for (const auto &file : loaded().selectedFiles)
            names << file.name;
        return names;
    }

    std::shared_ptr<BlocT> bloc;
    QList<State> states;

private:
    void record()
    {
        const auto *s = std::get_if<Loaded>(&bloc->state());
        if (m_markerStates == 0 && s && s->selectedFileIds.contains(m_marker)) {
            m_markerStates = 1;
            return;
        }
        if (m_markerStates == 1) {
            m_markerStates = 2;
            return;
        }
        states.push_back(bloc->state());
    }

    QString m_marker;
    qsizetype m_markers = 0;
    int m_markerStates = 2;
};

} // namespace vesparo::test
