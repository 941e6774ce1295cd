/*
 * Puts the research page up by itself, without the router or the app's own start-up. SetUp signs
 * the demo user in against the local service and makes the repository, the conversation bloc and
 * the window, but not the page. A test can therefore seed conversations, inject faults or swap
 * `conversations` before it calls openPage(), and uses screen() or directoryState() only after
 * that. Page and test share one ConversationBloc, so events a test adds reach the page and
 * loaded() reads the state the page shows.
 */
#pragma once

#include "bloc/conversation/conversation_bloc.h"
#include "bloc/global_directory/global_directory_bloc.h"
#include "conversations/conversation_store.h"
#include "data/repositories/conversation_repository.h"
#include "data/repositories/documents_repository.h"
#include "documents/document_store.h"
#include "presentation/home/research/research_screen.h"
#include "store/demo_seed.h"

#include "support/session_fixture.h"
#include "ui/ui_test_window.h"

#include <QTest>

namespace vesparo::test {

// The research page over the demo user's data on the local service, in a themed window whose clock
// drives the page's polling.
class ResearchFixture : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        signIn(local::demoAccount().phone, local::demoAccount().smsCode);
        // authInfo() is dereferenced unchecked, so this has to follow the sign-in;
        // seedConversation() files its records under this id.
        userId = provider->authInfo()->localId;
        service.chat().setStepInterval(std::chrono::milliseconds(5));
        window = std::make_unique<UiTestWindow>(QSize(1280, 800));
        repository = std::make_shared<ConversationRepository>(
            api, api, provider, QUrl(AppConfig::instance().chatSocketUrl()), std::chrono::seconds(5));
        conversations = ConversationBloc::create<ConversationBloc>(repository);
    }

    void TearDown() override
    {
        // A selection pauses its handler for 100 ms: let it end, so that no handler is left suspended.
        processEventsFor(std::chrono::milliseconds(150));
        // The page goes first: its callbacks hold `this`, and it uses the bloc and the window's
        // clock. Deleting it also takes it out of its parent, so window.reset() does not delete it
        // again. Where openPage() was never called the pointer is null and nothing happens.
        delete management;
        conversations->close();
        window.reset();
        SessionFixture::TearDown();
    }

    ResearchContext context()
    {
        ResearchContext c;
        c.conversations = conversations;
        c.clock = window->clock;
        c.viewerBaseUrl = AppConfig::instance().documentViewerUrl();
        c.track = [this](const TrackGeneralEvent &event) { tracked << event; };
        c.handleError = [this](const std::exception_ptr &error) {
            ++shownErrors;
            shownErrorTexts << errorHandling->getErrorMsg(error);
        };
        return c;
    }

    void openPage()
    {
        // The second wait below asks only for a DirectoryLoadedState, which a root folder that
        // failed to load satisfies too. A test that needs rows must also check `directoryLoaded`.
        auto directory = GlobalDirectoryBloc::create<GlobalDirectoryBloc>(
            std::make_shared<DocumentsRepository>(api, provider, AppConfig::instance().contentUrl()));
        management = new ResearchManagement(context(), directory);
        window->pageLayout->addWidget(management);
        ASSERT_TRUE(waitUntil([this] { return loaded() && !loaded()->filesByFolder.isEmpty(); }));
        ASSERT_TRUE(waitUntil([this] { return directoryState() != nullptr; }));
    }

    ResearchScreen *screen() const { return management->screen(); }
    const ConversationUpdatedState *loaded() const
    {
        // Points into the bloc's current state and is null in any other state, so read it anew
        // after an event instead of keeping it.
        return std::get_if<ConversationUpdatedState>(&conversations->state());
    }
    const global_directory::DirectoryLoadedState *directoryState() const
    {
        return std::get_if<global_directory::DirectoryLoadedState>(&management->directory()->state());
    }
    QStringList selectedIds() const
    {
        QStringList ids;
        if (const auto *s = directoryState())
            for (const auto &f : s->selectedFiles)
                ids << f.id;
        return ids;
    }
    qsizetype trackedCount(QStringView name) const
    {
        return std::count_if(tracked.cbegin(), tracked.cend(),
                             [&](const TrackGeneralEvent &e) { return e.eventName == name; });
    }
    // A research conversation of the demo user whose stored history is `messages` (newest first).
    QString seedConversation(const QString &name, const QStringList &fileIds, const QJsonArray &messages)
    {
        // A reference into the service's own store: the assignments below change what it serves,
        // with no request made.
        auto &record = service.store().conversations().upsert(userId, {}, {}, name);
        record.fileIds = fileIds;
        record.messages = messages;
        return record.id;
    }
    static QJsonObject stored(const QString &type, const QString &text)
    {
        return {{QStringLiteral("type"), type}, {QStringLiteral("message"), text}};
    }
    void resize(int width)
    {
        window->window->resize(width, 800);
        // The page may be up to 39 px narrower than the window: for 800, widths 761 to 800 pass.
        // Both bounds are needed, as the page may be shrinking or growing.
        ASSERT_TRUE(waitUntil([&] { return screen()->width() <= width && screen()->width() > width - 40; }));
        QApplication::processEvents();
    }

    QString userId;
    std::unique_ptr<UiTestWindow> window;
    std::shared_ptr<ConversationRepository> repository;
    std::shared_ptr<ConversationBloc> conversations;
    ResearchManagement *management = nullptr;
    QList<TrackGeneralEvent> tracked;
    int shownErrors = 0;
    QStringList shownErrorTexts;
};

} // namespace vesparo::test
