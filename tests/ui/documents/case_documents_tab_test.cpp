// The Documents tab of a case inside the case shell, through the router: the tree lives in the shell, so
// another tab and back finds it as it was, and a move to another case reloads it for that case.
#include "bloc/documents/documents_bloc.h"
#include "bloc/global_documents/global_documents_bloc.h"
#include "presentation/home/content_area/documents/documents_management.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/documents/global_documents_management.h"
#include "presentation/overlay/snack_bar.h"

#include "ui/contact/contact_page_fixture.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace vesparo::test {
namespace {

class CaseDocumentsTabTest : public ContactPageFixture {
protected:
    // Looks the page up again on each call, because navigation can remove it. The result is null
    // when there is no window or router view, or when no DocumentsManagement sits below the view,
    // as on the contact tab.
    DocumentsManagement *documents() const
    {
        return window && window->routerView() ? window->routerView()->findChild<DocumentsManagement *>()
                                              : nullptr;
    }
    // Points into the state the holder has now, so fetch it again after an event rather than
    // keeping it. It is null without a shell and while the state is some other alternative.
    const documents::DocumentsLoadedState *loaded() const
    {
        return shell() ? std::get_if<documents::DocumentsLoadedState>(&shell()->documentsBloc()->state())
                       : nullptr;
    }
    // Asks the page and the holder separately, since after a move to another case either one may
    // already name the new case while the other lags behind. Requiring loading to be false also
    // rules out a state that is still being refreshed.
    bool showsCase(const QString &caseId) const
    {
        return documents() && documents()->caseId() == caseId &&
               documents()->body()->shown() == DocumentsScreenBody::Shown::areas && loaded() &&
               loaded()->caseId == caseId && !loaded()->loading;
    }
};

TEST_F(CaseDocumentsTabTest, AnotherTabAndBackKeepsTheFolderAndAnotherCaseLoadsItsOwnRoot)
{
    start(local::demoAccount(), u"/home/cases/case-carter/documents"_s);
    ASSERT_TRUE(waitUntil([&] { return showsCase(u"case-carter"_s); }));
    QPointer<CaseDetailShell> firstShell = shell();
    // A weak pointer, so that the test itself does not keep the holder alive and the check at the
    // end can see it go.
    const std::weak_ptr<DocumentsBloc> holder = shell()->documentsBloc();

    // Copied, not referenced: the load below replaces the state this entry lives in, and its id is
    // compared again after the tab change.
    const DocumentEntity medical = loaded()->documents.first();
    ASSERT_EQ(medical.id(), u"folder-carter-medical"_s);
    shell()->documentsBloc()->add(documents::LoadDocumentsEvent{.caseId = std::nullopt, .folder = medical});
    ASSERT_TRUE(waitUntil([&] {
        return loaded() && loaded()->currentFolder && loaded()->currentFolder->id() == medical.id() &&
               !loaded()->loading;
    }));

    go(u"/home/cases/case-carter/contact"_s);
    ASSERT_TRUE(waitForEditor());
    EXPECT_EQ(documents(), nullptr);
    // Created while the contact tab is showing, so it counts just the state changes caused by
    // coming back. A count of zero means the folder was redrawn from the state already held.
    QSignalSpy states(shell()->documentsBloc().get(), &BlocBase::stateChanged);
    go(u"/home/cases/case-carter/documents"_s);
    ASSERT_TRUE(waitUntil([&] { return showsCase(u"case-carter"_s); }));
    EXPECT_EQ(shell(), firstShell.data());
    EXPECT_EQ(loaded()->currentFolder->id(), medical.id()) << "the folder as it was left";
    processEventsFor(std::chrono::milliseconds(100)); // asserting that no load starts
    EXPECT_EQ(states.count(), 0);

    // Another case: the same page and holder, the loading circle, then that case's root.
    QPointer<DocumentsManagement> page = documents();
    // Loading is a passing state that polling could miss, so the body is sampled at each state
    // change instead. The page is the context object, which ends the connection if the page is
    // destroyed.
    bool showedLoading = false;
    QObject::connect(shell()->documentsBloc().get(), &BlocBase::stateChanged, page, [&] {
        if (page->body()->shown() == DocumentsScreenBody::Shown::loading)
            showedLoading = true;
    });
    go(u"/home/cases/case-lopez/documents"_s);
    EXPECT_EQ(documents(), page.data());
    ASSERT_TRUE(waitUntil([&] { return showsCase(u"case-lopez"_s); }));
    EXPECT_TRUE(showedLoading);
    EXPECT_EQ(loaded()->currentFolder, std::nullopt);
    // An expired holder would lock to null and differ from the live one, so equality proves that
    // the case change kept the same object.
    EXPECT_EQ(shell()->documentsBloc(), holder.lock());

    // Leaving the case pages closes the shell's holder.
    go(u"/home/cases"_s);
    // The QPointer turns null once the shell is destroyed. That may need further event processing
    // after the route change, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return firstShell.isNull(); }));
    // Something else may still own the holder for a moment, so either being gone or being closed
    // counts as the end of its life.
    EXPECT_TRUE(holder.expired() || holder.lock()->isClosed());
}

TEST_F(CaseDocumentsTabTest, TheUserDocumentsPageHasItsOwnHolderForOneVisit)
{
    start(local::demoAccount(), u"/home/documents"_s);
    // These three are lambdas, not stored pointers, because the page, its holder and its state are
    // all replaced when the second visit begins.
    const auto page = [&] {
        return window->routerView() ? window->routerView()->findChild<GlobalDocumentsManagement *>()
                                    : nullptr;
    };
    const auto userState = [&]() -> const global_documents::DocumentsLoadedState * {
        return page() ? std::get_if<global_documents::DocumentsLoadedState>(&page()->bloc()->state())
                      : nullptr;
    };
    const auto names = [&] {
        QStringList out;
        if (const auto *s = userState())
            for (const auto &entry : s->documents)
                out << entry.name();
        return out;
    };
    ASSERT_TRUE(
        waitUntil([&] { return userState() && !userState()->loading && names().contains(u"My Files"_s); }));
    EXPECT_TRUE(names().contains(u"Cases"_s));
    EXPECT_EQ(page()->screen()->body()->shown(), DocumentsScreenBody::Shown::areas);
    const std::weak_ptr<GlobalDocumentsBloc> firstHolder = page()->bloc();

    // Its results become snack bars and its failures the error dialog.
    const auto mine = *std::find_if(userState()->documents.cbegin(), userState()->documents.cend(),
                                    [](const DocumentEntity &e) { return e.name() == u"My Files"_s; });
    page()->bloc()->add(global_documents::LoadDocumentsEvent{.folder = mine});
    ASSERT_TRUE(
        waitUntil([&] { return userState() && userState()->currentFolder && !userState()->loading; }));
    // The event names no parent, so the folder has to be open first. The later wait for
    // Depositions in the list shows that it was created there.
    page()->bloc()->add(documents::CreateFoldersEvent{{u"Depositions"_s}});
    ASSERT_TRUE(waitUntil([&] {
        return window->overlay()->currentSnackBar() &&
               window->overlay()->currentSnackBar()->text() == u"New Folder has been created"_s;
    }));
    ASSERT_TRUE(waitUntil([&] { return names().contains(u"Depositions"_s); }));
    // Set after the first creation so that one succeeds, and limited to POST so that reads of the
    // same path are not matched.
    service.injectFault({.path = u"users/{uid}/folders"_s, .method = "POST", .status = 500});
    // Taken before the failing request, so an error shown earlier cannot satisfy the wait.
    const auto shownBefore = errorsShown->shown.size();
    page()->bloc()->add(documents::CreateFoldersEvent{{u"Refused"_s}});
    ASSERT_TRUE(waitUntil([&] { return errorsShown->shown.size() > shownBefore; }));

    // Leaving closes the holder; the next visit starts at the root with a new one.
    go(u"/home/cases"_s);
    ASSERT_TRUE(waitUntil([&] { return firstHolder.expired() || firstHolder.lock()->isClosed(); }));
    go(u"/home/documents"_s);
    ASSERT_TRUE(
        waitUntil([&] { return userState() && !userState()->loading && names().contains(u"My Files"_s); }));
    // If the first holder is gone, lock() gives null and the new one differs from it; if it still
    // lingers closed, the two must be different objects.
    EXPECT_NE(page()->bloc(), firstHolder.lock());
    EXPECT_FALSE(userState()->currentFolder);
}

} // namespace
} // namespace vesparo::test
