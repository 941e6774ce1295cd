/*
 * Runs a CaseListBloc against the demo service with a signed-in demo user and checks both what the
 * bloc shows and what reaches the service. A test hands events to the bloc through the fixture,
 * which waits until the work is done and records the emitted states. The tests then compare those
 * states, the final state, the service's journal of requests and its stored records. Failures are
 * provoked by injecting answers into the service, and errors the bloc passes on are caught by an
 * observer. Time moves only when a test advances the clock.
 */
#include "bloc/case_list/case_list_bloc.h"
#include "core/iso8601.h"
#include "core/message_error.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/case_list_repository.h"
#include "data/services/dio_exception.h"
#include "store/demo_seed.h"

#include "support/session_fixture.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vesparo {
namespace {

using namespace case_list;

// The demo user's cases (see demo_seed.h), by id.
const QString carter = u"case-carter"_s, lopez = u"case-lopez"_s, kim = u"case-kim"_s,
              stone = u"case-stone"_s, patel = u"case-patel"_s;

// Keeps the exceptions themselves, not their text, so that a test can rethrow one and check its
// type. It is installed as the global observer, which holds a plain pointer to it, so it has to
// outlive that registration.
struct ErrorLog final : BlocObserver {
    QList<std::exception_ptr> errors;
    void onError(BlocBase &, std::exception_ptr error) override { errors.push_back(error); }
};

class CaseListBlocTest : public test::SessionFixture {
protected:
    // The order matters. The journal is cleared after sign-in, so request counts start at zero for
    // the test itself. The observer is in place before the bloc exists. The connection comes last,
    // so the bloc's initial state is not recorded and states[0] is the first one an event causes.
    void SetUp() override
    {
        SessionFixture::SetUp();
        useDemoServiceAndGateway();
        signIn(local::demoAccount().phone, local::demoAccount().smsCode);
        service.journal().clear();
        BlocObserver::setGlobal(&observer);
        auto auth = makeAuthRepository();
        bloc = CaseListBloc::create<CaseListBloc>(auth, std::make_shared<CaseListRepository>(auth, api, api),
                                                  clock);
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { states.push_back(loaded()); });
    }

    // Undoes SetUp from the inside out: the bloc is closed and released while the observer, the
    // service and this fixture still exist. The global observer is then reset because it points at
    // a member that is destroyed with the fixture.
    void TearDown() override
    {
        bloc->close();
        bloc.reset();
        BlocObserver::setGlobal(nullptr);
        SessionFixture::TearDown();
    }

    // Returns a copy, so a value taken before an event stays unchanged by it. A state of another
    // kind reads as a default-constructed loaded state.
    CaseListLoadedState loaded() const
    {
        const auto *state = std::get_if<CaseListLoadedState>(&bloc->state());
        return state ? *state : CaseListLoadedState{};
    }

    // Adds the event and lets the holder finish it and every load it queues.
    void handle(CaseListEvent event)
    {
        bloc->add(std::move(event));
        // A timeout here ends only this helper, not the test that called it, so later expectations
        // still run and may fail as a consequence.
        ASSERT_TRUE(test::waitUntil([this] { return bloc->isIdle() && !loaded().loading; }));
    }

    static QStringList ids(const QList<CaseListElementEntity> &cases)
    {
        QStringList out;
        for (const auto &c : cases)
            out << c.id;
        return out;
    }
    QStringList visible() const { return ids(loaded().cases); }
    qsizetype fetches() const { return received(u"users/{uid}/cases"_s).size(); }
    // Counts the recorded states with the given flag set, since states was last cleared. A result
    // of 1 therefore also shows that the flag was not carried into the states of the reload that
    // follows.
    qsizetype flagged(bool CaseListLoadedState::*flag) const
    {
        return std::count_if(states.cbegin(), states.cend(), [flag](const auto &s) { return s.*flag; });
    }
    // Status 200 makes the request itself succeed, so whatever goes wrong afterwards comes from
    // reading the body.
    void answerListWith(const QByteArray &body)
    {
        local::Fault fault;
        fault.path = u"users/{uid}/cases"_s;
        fault.status = 200;
        fault.body = body;
        service.injectFault(fault);
    }
    // Looks at the service's own records rather than the bloc's list. The result points into that
    // store, so use it before the cases change again; it is null when no case has the name.
    const local::CaseRecord *serviceCase(const QString &name)
    {
        for (const auto &c : service.store().data().cases) {
            if (c.name == name)
                return &c;
        }
        return nullptr;
    }

    ErrorLog observer;
    std::shared_ptr<CaseListBloc> bloc;
    QList<CaseListLoadedState> states;
};

TEST_F(CaseListBlocTest, UnforcedReloadsWithinThreeSecondsAreDropped)
{
    struct Step {
        std::chrono::milliseconds after;
        CaseListEvent event;
        bool fetches;
        const char *why;
    };
    // On a running clock the steps fall at 0, 0, 2900, 3000, 3000, 3000, 5999 and 6000 ms, and the
    // running total of fetches is 1, 1, 1, 2, 3, 3, 3, 4. The limit is inclusive: a gap of exactly
    // 3000 ms loads again. A forced load skips the limit but restarts it, which is why 5999 is
    // still too early.
    const std::vector<Step> steps{
        {0ms, LoadCaseListEvent{}, true, "the first load"},
        {0ms, SelectCaseEvent{carter}, false, "a selection"},
        {2900ms, LoadCaseListEvent{}, false, "2.9 s after the last load"},
        {100ms, LoadCaseListEvent{}, true, "exactly 3 s after it"},
        {0ms, LoadCaseListEvent{true, true}, true, "forced"},
        {0ms, ClearCaseListEvent{}, false, "sign-out"},
        {2999ms, LoadCaseListEvent{}, false, "a clear keeps the time of the last load"},
        {1ms, LoadCaseListEvent{}, true, "3 s after the forced load"},
    };
    qsizetype expected = 0;
    for (const auto &step : steps) {
        clock->advance(step.after);
        const auto before = states.size();
        // Taken before the event so that a dropped load can be shown to leave the selection alone,
        // although a load that runs without keeping it would clear it.
        const auto selected = loaded().selectedCaseId;
        handle(step.event);
        expected += step.fetches ? 1 : 0;
        EXPECT_EQ(fetches(), expected) << step.why;
        if (std::holds_alternative<LoadCaseListEvent>(step.event) && !step.fetches) {
            EXPECT_EQ(states.size(), before) << step.why << ": a dropped load emits nothing";
            EXPECT_EQ(loaded().selectedCaseId, selected) << step.why;
        }
    }
    // The load at 3 s kept no selection, and its loading state already showed that.
    ASSERT_GE(states.size(), 4);
    // The first load emits two states, loading and loaded, so index 2 is the selection. The
    // dropped load adds none, which makes index 3 the loading state of the load at 3 s.
    EXPECT_EQ(states[2].selectedCaseId, carter);
    EXPECT_TRUE(states[3].loading);
    EXPECT_FALSE(states[3].selectedCaseId);
    EXPECT_EQ(visible(), (QStringList{stone, carter, patel, kim, lopez}));
}

TEST_F(CaseListBlocTest, SearchFilterAndSortShapeTheVisibleList)
{
    handle(LoadCaseListEvent{});
    // Latest update first, the date the rows show, although Stone and Carter were created first.
    EXPECT_EQ(visible(), (QStringList{stone, carter, patel, kim, lopez}));

    struct Step {
        CaseListEvent event;
        QStringList expected;
    };
    // The steps build on each other. Picking the sort already in use flips its direction, so date
    // goes from descending to ascending, and the second name step reverses the first. Picking the
    // other sort keeps the direction that sort had: date is still ascending when it returns after
    // name. The search text is trimmed and matched without regard to case, and an empty text
    // brings back the filter and sort from before, here others by name descending.
    const std::vector<Step> steps{
        {ChangeSortingTypeEvent{CaseListSortingType::date}, {lopez, kim, patel, carter, stone}},
        {ChangeSortingTypeEvent{CaseListSortingType::name}, {kim, stone, carter, lopez, patel}},
        {ChangeSortingTypeEvent{CaseListSortingType::name}, {patel, lopez, carter, stone, kim}},
        {ChangeSelectedCaseSourcesEvent{{CaseSource::self}}, {lopez, carter, kim}},
        {ChangeSelectedCaseSourcesEvent{{CaseSource::others}}, {patel, stone}},
        // A search ignores filter and sort and keeps the service's order.
        {SearchTextEvent{u"  aR "_s}, {carter, lopez}},
        {SearchTextEvent{u""_s}, {patel, stone}},
        {ChangeSortingTypeEvent{CaseListSortingType::date}, {patel, stone}},
        {ChangeSelectedCaseSourcesEvent{{CaseSource::self, CaseSource::others}},
         {lopez, kim, patel, carter, stone}},
    };
    for (const auto &step : steps) {
        handle(step.event);
        EXPECT_EQ(visible(), step.expected);
    }
    // Each sort remembers its own direction: name was last flipped to descending, date to
    // ascending.
    EXPECT_EQ(loaded().sorting,
              (CaseListSorting{CaseListSortingType::date, TextSortingType::dsc, DateSortingType::asc}));

    // With no source chosen nothing is shown, and a hidden case stays selected.
    handle(SelectCaseEvent{carter});
    handle(ChangeSelectedCaseSourcesEvent{{}});
    EXPECT_TRUE(visible().isEmpty());
    ASSERT_TRUE(loaded().selectedCase);
    EXPECT_EQ(loaded().selectedCase->id, carter);
    // Sorting, filtering, selecting and searching work without fetching the list again; the one
    // request is the load at the start.
    EXPECT_EQ(fetches(), 1);
}

TEST_F(CaseListBlocTest, TheSelectedCaseCarriesTheUsersOwnGrant)
{
    // Selecting before any load stores the id alone. There is no case to go with it yet, so access
    // to a feature is none.
    handle(SelectCaseEvent{stone});
    EXPECT_EQ(loaded().selectedCaseId, stone);
    EXPECT_FALSE(loaded().selectedCase) << "nothing is loaded yet";
    EXPECT_EQ(selectedCaseAccess(bloc->state(), FeatureType::document), AccessType::none);
    // The first argument keeps the selection, the second would force the load. With the id kept,
    // the loaded list can now supply the selected case.
    handle(LoadCaseListEvent{true, false});
    ASSERT_TRUE(loaded().selectedCase);

    struct Row {
        QString id;
        PermissionType type;
        AccessEntity access;
    };
    // Access values are in the order document, report, contact. Stone, for example, allows writing
    // documents and reading reports but gives no access to contacts. The rows cover an owned case,
    // one shared with the user and one shared through a group.
    const std::vector<Row> rows{
        {carter, PermissionType::owner, {AccessType::write, AccessType::write, AccessType::write}},
        {stone, PermissionType::user, {AccessType::write, AccessType::read, AccessType::none}},
        {patel, PermissionType::group, {AccessType::read, AccessType::none, AccessType::write}},
    };
    for (const auto &row : rows) {
        handle(SelectCaseEvent{row.id});
        ASSERT_TRUE(loaded().selectedCase) << row.id.toStdString();
        EXPECT_EQ(loaded().selectedCase->permission.type, row.type) << row.id.toStdString();
        for (auto feature : {FeatureType::document, FeatureType::report, FeatureType::contact})
            EXPECT_EQ(selectedCaseAccess(bloc->state(), feature), row.access.of(feature))
                << row.id.toStdString();
    }
    // An id that is not in the list replaces the selection and also drops the case selected
    // before, so the two fields cannot describe different cases.
    handle(SelectCaseEvent{u"case-unknown"_s});
    EXPECT_EQ(loaded().selectedCaseId, u"case-unknown"_s);
    EXPECT_FALSE(loaded().selectedCase);
}

TEST_F(CaseListBlocTest, CreatingACaseAddsItsFolderAndReportsOnce)
{
    handle(LoadCaseListEvent{});
    // Clearing both records here leaves just the effects of the creation, so the single fetch
    // expected below is the reload and not the load above.
    states.clear();
    service.journal().clear();
    handle(CreateCaseEvent{u"Ada"_s, u"Byron"_s, u"org-demo"_s});

    const auto *created = serviceCase(u"Ada Byron"_s);
    ASSERT_TRUE(created);
    // Has to hold before the search below, whose result is dereferenced without a check for the
    // end.
    ASSERT_EQ(flagged(&CaseListLoadedState::createCaseSuccess), 1);
    const auto success =
        *std::find_if(states.cbegin(), states.cend(), [](const auto &s) { return s.createCaseSuccess; });
    EXPECT_EQ(success.selectedCaseId, created->id);
    // The success state is still loading because the reload has yet to run. It is also the state
    // that carries the new id, as the reload clears the selection.
    EXPECT_TRUE(success.loading);
    qsizetype folders = 0;
    for (const auto &f : service.store().data().folders)
        folders += f.parentId == created->id && f.name == u"My Folder"_s ? 1 : 0;
    EXPECT_EQ(folders, 1);

    // The forced reload lists the case and, keeping no selection, clears it.
    EXPECT_EQ(fetches(), 1);
    EXPECT_TRUE(visible().contains(created->id));
    EXPECT_FALSE(loaded().selectedCaseId);

    const auto posted = service.journal().matching(u"users/{uid}/case"_s, "POST");
    ASSERT_EQ(posted.size(), 1);
    // Builds the contact part of the request with all fields but the names, id and owner set to
    // null. The body is compared byte for byte, so key order and explicit nulls count too.
    const auto sheet = [](const QByteArray &first, const QByteArray &last) -> QByteArray {
        return R"({"id":"","owner_id":"user-demo","first_name":")" + first +
               R"(","middle_name":null,)"
               R"("last_name":")" +
               last +
               R"(","date_of_birth":null,"date_of_death":null,"gender":null,)"
               R"("address1":null,"address2":null,"address_city":null,"address_province":null,)"
               R"("address_state":null,"address_zip_code":null,"address_country":null,"phone_number":null,)"
               R"("mobile_number":null,"email":null,"social_security_number":null,"veteran_file_number":null,)"
               R"("married_status":null,"married_date":null,"divorced_date":null,"divorced_state":null})";
    };
    // The spouse is sent as a sheet with empty names, not as null. Both dates come from the test
    // clock and are equal, and the name joins first and last name with a space.
    EXPECT_EQ(posted[0].body, R"({"contact":)" + sheet("Ada", "Byron") + R"(,"contact_spouse":)" +
                                  sheet("", "") +
                                  R"(,"date_created":"2026-01-15T09:00:00.000",)"
                                  R"("date_updated":"2026-01-15T09:00:00.000","id":"","name":"Ada Byron",)"
                                  R"("owner_id":"user-demo","organization_id":"org-demo"})");
}

TEST_F(CaseListBlocTest, AFailedFolderStepKeepsTheNewCaseSelectedWithoutFlagOrReload)
{
    handle(LoadCaseListEvent{});
    states.clear();
    // The case is posted first and its folder second, so failing the folder request leaves a case
    // that already exists on the service. It is not taken back.
    local::Fault fault;
    fault.path = u"users/{uid}/folders"_s;
    fault.status = 500;
    service.injectFault(fault);
    handle(CreateCaseEvent{u"Ada"_s, u"Byron"_s, u"org-demo"_s});

    const auto *created = serviceCase(u"Ada Byron"_s);
    ASSERT_TRUE(created) << "the case exists without its folder";
    EXPECT_EQ(loaded().selectedCaseId, created->id);
    EXPECT_TRUE(loaded().error);
    EXPECT_EQ(flagged(&CaseListLoadedState::createCaseSuccess), 0);
    // Still the first load: a creation that stops halfway does not reload, so the new id stays
    // selected.
    EXPECT_EQ(fetches(), 1);
    ASSERT_EQ(observer.errors.size(), 1);
    EXPECT_THROW(std::rethrow_exception(observer.errors[0]), DioException);
}

TEST_F(CaseListBlocTest, ACreateAnswerWithoutAUsableCaseEndsLoadingWithAnError)
{
    handle(LoadCaseListEvent{});
    // The first four answers lack a usable id: no case, a null case, no id and an empty id. The
    // last has an id but a date that cannot be parsed.
    for (const QByteArray answer :
         {R"({"status":"success"})", R"({"case":null})", R"({"case":{"name":"Ada Byron"}})",
          R"({"case":{"id":"","name":"Ada Byron"}})",
          R"({"case":{"id":"case-x","date_created":"yesterday"}})"}) {
        states.clear();
        observer.errors.clear();
        local::Fault fault;
        fault.path = u"users/{uid}/case"_s;
        fault.method = "POST";
        fault.status = 200;
        fault.body = answer;
        service.injectFault(fault);
        handle(CreateCaseEvent{u"Ada"_s, u"Byron"_s, u"org-demo"_s});
        EXPECT_FALSE(loaded().loading) << answer.constData();
        EXPECT_TRUE(loaded().error) << answer.constData();
        EXPECT_EQ(flagged(&CaseListLoadedState::createCaseSuccess), 0);
        ASSERT_EQ(observer.errors.size(), 1) << "passed on to be shown";
        // A bad date surfaces as the parser's own error, while a missing or empty id becomes a
        // MessageError.
        if (answer.contains("yesterday"))
            EXPECT_THROW(std::rethrow_exception(observer.errors[0]), iso8601::FormatError);
        else
            EXPECT_THROW(std::rethrow_exception(observer.errors[0]), MessageError);
    }
    EXPECT_EQ(fetches(), 1);
    // Without a case id there is no parent for a folder, so the second request is not made.
    EXPECT_TRUE(received(u"users/{uid}/folders"_s).isEmpty());
}

TEST_F(CaseListBlocTest, DeletingAndLeavingReportOnceAndReload)
{
    handle(LoadCaseListEvent{});
    struct Step {
        CaseListEvent event;
        bool CaseListLoadedState::*flag;
        QString gone;
    };
    // Deleting is tried on an owned case; leaving is tried with a direct grant and with a group's
    // grant, each named by its grant id.
    const std::vector<Step> steps{
        {DeleteCaseEvent{kim}, &CaseListLoadedState::deleteCaseSuccess, kim},
        {DisconnectCaseEvent{stone, u"grant-stone-dana"_s}, &CaseListLoadedState::disconnectCaseSuccess,
         stone},
        {DisconnectCaseEvent{patel, u"grant-patel-medical"_s}, &CaseListLoadedState::disconnectCaseSuccess,
         patel},
    };
    for (const auto &step : steps) {
        states.clear();
        const auto before = fetches();
        handle(step.event);
        EXPECT_EQ(flagged(step.flag), 1);
        EXPECT_EQ(fetches(), before + 1) << "a forced reload";
        EXPECT_FALSE(visible().contains(step.gone));
    }
    EXPECT_FALSE(serviceCase(u"Alex Kim"_s));
    EXPECT_TRUE(serviceCase(u"Emma Stone"_s)) << "leaving keeps the other user's case";
}

TEST_F(CaseListBlocTest, WithNobodySignedInNothingIsSentOrReported)
{
    handle(LoadCaseListEvent{});
    // Logging out after a load leaves known cases in the bloc, so it is the missing user that
    // stops the operations. The records are cleared afterwards to drop the traffic and states of
    // the load and logout.
    test::await(provider->logout());
    service.journal().clear();
    states.clear();
    handle(CreateCaseEvent{u"Ada"_s, u"Byron"_s, u"org-demo"_s});
    handle(DeleteCaseEvent{kim});
    handle(DisconnectCaseEvent{stone, u"grant-stone-dana"_s});
    EXPECT_TRUE(states.isEmpty());
    EXPECT_TRUE(service.journal().requests().isEmpty());
    EXPECT_TRUE(serviceCase(u"Alex Kim"_s));
}

TEST_F(CaseListBlocTest, RowsAreReadLenientlyButAWrongTypeFailsTheWholeAnswer)
{
    // The row has no permission and an unreadable date. It is still accepted: the user's own case
    // counts as owned, with default access and an empty grant id, and the date falls back to the
    // epoch.
    answerListWith(R"({"cases":[{"id":"c1","name":"Bare","owner_id":"user-demo","date_updated":"soon"}]})");
    handle(LoadCaseListEvent{});
    ASSERT_EQ(loaded().cases.size(), 1);
    const auto bare = loaded().cases[0];
    EXPECT_EQ(bare.permission.type, PermissionType::owner);
    EXPECT_EQ(bare.permission.access, AccessEntity{});
    EXPECT_EQ(bare.permission.id, u""_s);
    EXPECT_EQ(bare.dateUpdated.toMSecsSinceEpoch(), 0);

    // One wrong type is enough: a number as name, a boolean as access or an object in place of the
    // list. In the first body the valid row c2 is not shown either, so an answer is taken whole or
    // not at all.
    for (const QByteArray body :
         {R"({"cases":[{"id":"c2","name":"Fine"},{"id":"c3","name":7}]})",
          R"({"cases":[{"id":"c2","permission":{"access":{"report":true}}}]})", R"({"cases":{"id":"c2"}})"}) {
        answerListWith(body);
        // Forced, because the clock stands still in this test and an unforced load would be
        // dropped as too early.
        handle(LoadCaseListEvent{false, true});
        EXPECT_TRUE(loaded().error) << body.constData();
        EXPECT_EQ(visible(), QStringList{u"c1"_s}) << "the list as loaded before";
    }
    // A missing list, a null one and an empty one all mean no cases. Each replaces the old rows
    // and clears the error left by the failed answers.
    for (const QByteArray body : {R"({})", R"({"cases":null})", R"({"cases":[]})"}) {
        answerListWith(body);
        handle(LoadCaseListEvent{false, true});
        EXPECT_FALSE(loaded().error);
        EXPECT_TRUE(loaded().cases.isEmpty()) << body.constData();
    }
}

} // namespace
} // namespace vesparo
