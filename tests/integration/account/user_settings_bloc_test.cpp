/*
 * Exercises the settings bloc against the demo service, from the first load to changes of groups,
 * organizations, shared access, email and name. A test creates a bloc and attaches a log, then
 * adds events and reads the states. An operation usually adds a loading state and then a result,
 * while a settings load adds just its result. Failures come as an error inside the updated state,
 * not as a state of their own, so the checks read error beside the flags. Some tests change the
 * demo store directly, to play another client.
 */
#include "bloc/user_settings/user_settings_bloc.h"
#include "core/message_error.h"
#include "data/repositories/user_settings_repository.h"
#include "data/services/error_handling_service.h"

#include "account_fixture.h"
#include "teams/team_store.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

class UserSettingsBlocTest : public test::AccountFixture {
protected:
    // A function and not a member, because tests choose when the bloc is made and some need a
    // second one with nothing cached.
    std::shared_ptr<UserSettingsBloc> newBloc()
    {
        return UserSettingsBloc::create<UserSettingsBloc>(
            std::make_shared<UserSettingsRepository>(makeAuthRepository(), api, api, provider));
    }

    // Loads as the given user and returns the first loaded state.
    UserSettingsUpdatedState load(test::StateLog<UserSettingsBloc> &stateLog, UserSettingsBloc &bloc)
    {
        // Counted before the event is added, so the wait is met by this load and not by states
        // already in the log.
        const auto before = stateLog.states.size();
        bloc.add(LoadUserSettingsEvent{});
        EXPECT_TRUE(stateLog.waitForCount(before + 1));
        // Returned as a copy: the log is a vector, and a later emission may move its elements.
        return std::get<UserSettingsUpdatedState>(stateLog.states.back());
    }

    static const UserSettingsUpdatedState &updated(const UserSettingsState &state)
    {
        return std::get<UserSettingsUpdatedState>(state);
    }
    static QString errorText(const UserSettingsUpdatedState &state)
    {
        return ErrorHandlingService().getErrorMsg(state.error);
    }

    const local::SeedAccount &demo = local::demoAccount();
};

TEST_F(UserSettingsBlocTest, LoadAfterSignInFillsSettingsProfileAndModules)
{
    const struct {
        const local::SeedAccount &account;
        UserModulesEntity modules;
        QString practicing;
    } rows[] = {
        {local::demoAccount(), {true, true, true, true, true, true, true}, u"legal"_s},
        {local::secondAccount(), {true, true, true, false, false, false, false}, u"medical"_s},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.account.name.toStdString());
        signInAs(row.account);
        auto bloc = newBloc();
        test::StateLog stateLog(bloc);
        const auto state = load(stateLog, *bloc);
        EXPECT_FALSE(state.error);
        EXPECT_EQ(state.settings.name, row.account.name);
        EXPECT_EQ(state.settings.email, row.account.email);
        EXPECT_EQ(state.settings.ownerId, row.account.userId);
        EXPECT_EQ(state.profile.practicing, row.practicing);
        EXPECT_EQ(state.modules, row.modules);
        EXPECT_EQ(stateLog.states.size(), 1u) << "a load shows no loading state";
    }
}

TEST_F(UserSettingsBlocTest, AFailedPartOfTheLoadStoresNothing)
{
    signInAs(demo);
    auto bloc = newBloc();
    test::StateLog stateLog(bloc);
    ASSERT_EQ(load(stateLog, *bloc).modules.cases, true);
    // The successful load is wiped first; the empty settings and modules expected below then show
    // that the second load stored nothing.
    bloc->add(ClearUserSettingsEvent{});
    ASSERT_TRUE(stateLog.waitFor<UserSettingsInitial>());

    local::Fault profileDown;
    profileDown.path = u"users/{uid}/profile"_s;
    profileDown.status = 503;
    service.injectFault(profileDown);
    service.journal().clear();
    const auto failed = load(stateLog, *bloc);
    EXPECT_EQ(errorText(failed), u"503 Service Unavailable"_s);
    EXPECT_EQ(received(u"users/{uid}/setting"_s).size(), 1) << "the settings came back";
    EXPECT_EQ(failed.settings, UserSettingsEntity{}) << "but were not stored";
    EXPECT_EQ(failed.modules, UserModulesEntity{});
    EXPECT_FALSE(failed.loading);
}

TEST_F(UserSettingsBlocTest, NobodySignedInSendsNothingAndACreateWithoutAnIdStillSucceeds)
{
    auto bloc = newBloc();
    test::StateLog stateLog(bloc);
    const auto empty = load(stateLog, *bloc);
    EXPECT_EQ(empty.settings, UserSettingsEntity{});
    EXPECT_EQ(empty.modules, UserModulesEntity{});
    bloc->add(LoadUserOrganizationsEvent{});
    ASSERT_TRUE(stateLog.waitForCount(3));
    EXPECT_TRUE(updated(stateLog.states[1]).loadingOrganizationScreen);
    EXPECT_TRUE(updated(stateLog.states[2]).organizations.isEmpty());
    EXPECT_EQ(requests(), 0);

    signInAs(demo);
    local::Fault noGroup;
    noGroup.path = u"users/{uid}/groups"_s;
    // Limits the fault to the create: a GET on the same path would still get its real answer, so
    // the reload can fill in the list.
    noGroup.method = "POST";
    noGroup.status = 200;
    noGroup.body = R"({"group": null})";
    service.injectFault(noGroup);
    bloc->add(CreateGroupEvent{u"Zeta"_s});
    ASSERT_TRUE(stateLog.waitForCount(5));
    const auto created = updated(stateLog.states.back());
    EXPECT_TRUE(created.createGroupSuccess);
    // Success does not depend on the group in the reply: a null group leaves createdGroup empty
    // with the flag still set.
    EXPECT_FALSE(created.createdGroup);
    EXPECT_EQ(created.groups.size(), 2) << "the list was reloaded";
}

// The session's number comes back as a state of its own, every time it is asked for: two answers in a
// row are still two states.
TEST_F(UserSettingsBlocTest, TheSessionsMobileNumberAnswersEachRequest)
{
    auto bloc = newBloc();
    test::StateLog stateLog(bloc);
    // Counts the states flagged as an answer to LoadUserMobileEvent, since the settings load in
    // between adds to the same log. Adding a bool adds 0 or 1.
    const auto answers = [&] {
        qsizetype count = 0;
        for (const auto &state : stateLog.states)
            count += std::get_if<UserSettingsUpdatedState>(&state) &&
                     std::get<UserSettingsUpdatedState>(state).userMobileLoaded;
        return count;
    };
    bloc->add(LoadUserMobileEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return answers() == 1; }));
    EXPECT_EQ(updated(stateLog.states.back()).userMobile, std::nullopt) << "nobody is signed in";

    signInAs(demo);
    ASSERT_TRUE(load(stateLog, *bloc).settings.ownerId == demo.userId);
    // The two answers hold the same number; with the one from before sign-in they make three, so
    // neither may be dropped as a repeat.
    bloc->add(LoadUserMobileEvent{});
    bloc->add(LoadUserMobileEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return answers() == 3; }));
    EXPECT_EQ(updated(stateLog.states.back()).userMobile, demo.phone);
    EXPECT_FALSE(updated(stateLog.states.back()).error);
    EXPECT_EQ(updated(stateLog.states.back()).settings.ownerId, demo.userId) << "the loaded record stays";
}

TEST_F(UserSettingsBlocTest, EachGroupAndOrganizationOperationSetsItsFlagInExactlyOneState)
{
    signInAs(demo);
    auto bloc = newBloc();
    test::StateLog stateLog(bloc);
    load(stateLog, *bloc);
    // Read when the event is built: the grant does not exist until the share row has run, so an id
    // taken while the table is set up would be empty.
    const auto grantId = [&] { return updated(bloc->state()).allCasesPermissions.value(0).id; };

    using Flag = bool UserSettingsFlags::*;
    // The rows run in order on one bloc and build on each other. Sharing must come before the
    // change of access, group-litigation is renamed, invited to and shared with before it is
    // deleted, and org-demo is left last because the rows before it still work on it. Each event
    // is a function so that it is made when its row runs.
    const struct {
        const char *name;
        std::function<UserSettingsEvent()> event;
        Flag flag;                   // null: an operation without a flag
        bool reloadsMembers = false; // its flag state is followed by a member reload
    } rows[] = {
        {"create group", [] { return CreateGroupEvent{u"alpha2"_s}; },
         &UserSettingsFlags::createGroupSuccess},
        {"rename group",
         [] {
             return UpdateGroupEvent{u"group-litigation"_s, u"Alpha"_s};
         },
         &UserSettingsFlags::updateGroupSuccess},
        {"invite to group",
         [] {
             return InviteToGroupEvent{u"group-litigation"_s, {u"New.Person@Example.test"_s}};
         },
         &UserSettingsFlags::inviteToGroupSuccess, true},
        {"remove from group",
         [] {
             return RemoveFromGroupEvent{u"group-litigation"_s, u"group-litigation-user-second"_s};
         },
         &UserSettingsFlags::removeFromGroupSuccess, true},
        {"share all cases", [] { return ShareAllCasesPermissionToGroupEvent{u"group-litigation"_s}; },
         nullptr},
        {"change all-cases access",
         [&] {
             return UpdateAllCasesPermissionEvent{grantId(),
                                                  {AccessType::write, AccessType::read, AccessType::none}};
         },
         &UserSettingsFlags::updateShareAllCasesPermissionSuccess},
        {"leave group",
         [] {
             return LeaveGroupEvent{u"group-medical"_s, u"group-medical-user-demo"_s};
         },
         &UserSettingsFlags::leaveGroupSuccess},
        {"delete group", [] { return DeleteGroupEvent{u"group-litigation"_s}; },
         &UserSettingsFlags::deleteGroupSuccess},
        {"create organization", [] { return CreateOrganizationEvent{u"Acme"_s}; },
         &UserSettingsFlags::createdOrganizationSuccess},
        {"rename organization",
         [] {
             return UpdateOrganizationEvent{u"org-demo"_s, u"W&O"_s};
         },
         &UserSettingsFlags::updateOrganizationSuccess},
        {"invite to organization",
         [] {
             return InviteToOrganizationEvent{u"org-demo"_s, {u"x@example.test"_s}};
         },
         &UserSettingsFlags::inviteToOrganizationSuccess, true},
        {"remove from organization",
         [] {
             return RemoveFromOrganizationEvent{u"org-demo"_s, u"org-demo-user-second"_s};
         },
         &UserSettingsFlags::removeFromOrganizationSuccess, true},
        {"leave organization",
         [] {
             return LeaveOrganizationEvent{u"org-demo"_s, u"org-demo-user-demo"_s};
         },
         &UserSettingsFlags::leaveOrganizationSuccess},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const auto start = stateLog.states.size();
        bloc->add(row.event());
        // A plain operation gives two states, loading and result; a row with a member reload gives
        // the same pair again, four in all.
        const std::size_t expected = row.reloadsMembers ? 4 : 2;
        ASSERT_TRUE(stateLog.waitForCount(start + expected));
        ASSERT_TRUE(stateLog.waitForIdle());
        ASSERT_EQ(stateLog.states.size(), start + expected);

        std::vector<UserSettingsUpdatedState> states;
        for (auto i = start; i < stateLog.states.size(); ++i)
            states.push_back(updated(stateLog.states[i]));
        for (const auto &s : states)
            EXPECT_FALSE(s.error) << errorText(s).toStdString();
        EXPECT_TRUE(states[0].loading);
        EXPECT_FALSE(states[1].loading);
        if (row.flag) {
            // The flag must be set in the result state and in no other, so the states of a member
            // reload have to come with it cleared.
            int set = 0;
            for (const auto &s : states)
                set += s.*row.flag;
            EXPECT_EQ(set, 1);
            EXPECT_TRUE(states[1].*row.flag);
        }
        if (row.reloadsMembers) {
            EXPECT_TRUE(states[2].loading);
            EXPECT_FALSE(states[3].loading);
            // Comparing the pointers tells whether a map was replaced. After a group invitation
            // groupMembers differs (false) and organizationMembers is the same object (true); the
            // two bools being unequal means that one was replaced and the other kept.
            EXPECT_NE(states[3].groupMembers.get() == states[1].groupMembers.get(),
                      states[3].organizationMembers.get() == states[1].organizationMembers.get())
                << "exactly one member map was replaced";
        }
    }

    // Spot checks of what the operations left behind.
    QStringList names;
    for (const auto &state : stateLog.states) {
        if (const auto *s = std::get_if<UserSettingsUpdatedState>(&state); s && s->updateGroupSuccess) {
            for (const auto &group : s->groups)
                names << group.name;
        }
    }
    // By lower-cased name, alpha2 comes before medical reviewers; by plain code units the capital
    // M would put Medical Reviewers ahead of alpha2.
    EXPECT_EQ(names, (QStringList{u"Alpha"_s, u"alpha2"_s, u"Medical Reviewers"_s}))
        << "sorted by lower-cased name";
    const auto created = stateLog.all<UserSettingsUpdatedState>();
    const auto withGroup = std::find_if(created.begin(), created.end(),
                                        [](const auto &s) { return s.createdGroup.has_value(); });
    ASSERT_NE(withGroup, created.end());
    EXPECT_EQ(withGroup->createdGroup->name, u"alpha2"_s);
    EXPECT_TRUE(withGroup->createdGroup->isOwner);
    const auto &last = updated(bloc->state());
    ASSERT_EQ(last.groups.size(), 1) << "left one group and deleted the other";
    EXPECT_EQ(last.groups[0].name, u"alpha2"_s);
    EXPECT_EQ(last.organizations.size(), 1);
    EXPECT_EQ(last.organizations.value(0).name, u"Acme"_s);
    // The organization list no longer has org-demo, while the member map keeps the entry loaded
    // earlier.
    ASSERT_TRUE(last.organizationMembers->contains(u"org-demo"_s));
}

TEST_F(UserSettingsBlocTest, InvitationsAreReloadedUnderTheirGroupAndAnUnchangedModulesRefreshEmitsNothing)
{
    signInAs(demo);
    auto bloc = newBloc();
    test::StateLog stateLog(bloc);
    load(stateLog, *bloc);

    bloc->add(InviteToGroupEvent{u"group-litigation"_s, {u"New.Person@Example.test"_s}});
    ASSERT_TRUE(stateLog.waitForCount(5));
    const auto members = updated(stateLog.states.back()).groupMembers->value(u"group-litigation"_s);
    EXPECT_TRUE(std::any_of(members.cbegin(), members.cend(), [](const GroupMember &m) {
        return m.email == u"new.person@example.test"_s && m.status == MemberStatus::pending;
    }));

    const auto count = stateLog.states.size();
    bloc->add(RefreshUserModulesEvent{});
    // One modules request came from the load and the second from the refresh. Waiting for it first
    // matters: an unchanged state count proves nothing while the refresh has not run.
    ASSERT_TRUE(test::waitUntil([&] { return received(u"users/{uid}/modules"_s).size() == 2; }));
    ASSERT_TRUE(stateLog.waitForIdle());
    EXPECT_EQ(stateLog.states.size(), count);

    // Changes the module in the store, as if the service had switched it off, so this refresh has
    // a difference to report.
    service.store().user(demo.userId).modules.insert(u"groups"_s, false);
    bloc->add(RefreshUserModulesEvent{});
    ASSERT_TRUE(stateLog.waitForCount(count + 1));
    EXPECT_FALSE(updated(stateLog.states.back()).modules.groups);
}

TEST_F(UserSettingsBlocTest, AnEmailChangeGoesThroughItsCodeAndKeepsTheName)
{
    signInAs(demo);
    auto bloc = newBloc();
    test::StateLog stateLog(bloc);
    load(stateLog, *bloc);

    const QString address = u"Dana.New@Demo.test"_s;
    bloc->add(SendNewEmailVerificationCodeEvent{address});
    ASSERT_TRUE(stateLog.waitForCount(3));
    EXPECT_TRUE(updated(stateLog.states.back()).newEmailVerificationCodeSent);

    // A wrong code fails the event and queues no write.
    bloc->add(VerifyEmailEvent{address, u"000000"_s});
    ASSERT_TRUE(stateLog.waitForCount(5));
    const auto refused = updated(stateLog.states.back());
    EXPECT_EQ(errorText(refused), u"Verification failed"_s);
    EXPECT_FALSE(refused.loading || refused.verifyNewEmailSuccess);

    const auto code = service.store().emailCode(address);
    ASSERT_TRUE(code);
    bloc->add(VerifyEmailEvent{address, *code});
    // One state from the load, two from sending the code and two from the refusal come before
    // these, so the accepted code fills indexes 5 to 8: the verification's pair, then the pair of
    // the email update it sets off.
    ASSERT_TRUE(stateLog.waitForCount(9));
    const std::vector<UserSettingsUpdatedState> tail{updated(stateLog.states[5]), updated(stateLog.states[6]),
                                                     updated(stateLog.states[7]),
                                                     updated(stateLog.states[8])};
    EXPECT_TRUE(tail[0].loading);
    EXPECT_TRUE(tail[1].verifyNewEmailSuccess);
    EXPECT_TRUE(tail[2].loading);
    EXPECT_TRUE(tail[3].updateEmailSuccess);
    EXPECT_EQ(tail[3].settings.email, u"dana.new@demo.test"_s);
    EXPECT_EQ(tail[3].settings.name, demo.name);
    // The path ending in setting is read and the one ending in settings is written. One write in
    // the whole test means that the refused code sent none.
    EXPECT_EQ(received(u"users/{uid}/settings"_s).size(), 1);
}

TEST_F(UserSettingsBlocTest, ANameChangeWithNoRecordCachedLoadsItFirstAndFailsWhenItCannot)
{
    signInAs(demo);
    {
        auto bloc = newBloc();
        test::StateLog stateLog(bloc);
        bloc->add(UpdateDisplayNameEvent{u"Dana Q"_s});
        // Two states although the record had to be fetched first: the inner load shows no state of
        // its own.
        ASSERT_TRUE(stateLog.waitForCount(2));
        const auto done = updated(stateLog.states.back());
        EXPECT_TRUE(done.updateDisplayNameSuccess);
        EXPECT_EQ(done.settings.name, u"Dana Q"_s);
        EXPECT_EQ(done.settings.email, demo.email) << "the stored address was sent back, not wiped";
        const auto writes = received(u"users/{uid}/settings"_s);
        ASSERT_EQ(writes.size(), 1);
        // The write carries more than the name, here the phone number as well, which is why a name
        // change needs the loaded record first.
        EXPECT_EQ(bodyOf(writes[0]).value(u"mobile_number"_s).toString(), demo.phone);
    }

    // Drops the write of the block above from the journal, or the check for no writes would find
    // it. The fault hits the read, and the new bloc has no record to fall back on.
    service.journal().clear();
    local::Fault settingsDown;
    settingsDown.path = u"users/{uid}/setting"_s;
    settingsDown.status = 500;
    service.injectFault(settingsDown);
    auto bloc = newBloc();
    test::StateLog stateLog(bloc);
    bloc->add(UpdateEmailEvent{u"other@demo.test"_s});
    ASSERT_TRUE(stateLog.waitForCount(2));
    EXPECT_EQ(errorText(updated(stateLog.states.back())), u"500 Internal Server Error"_s);
    EXPECT_TRUE(received(u"users/{uid}/settings"_s).isEmpty()) << "nothing written without the record";
    EXPECT_EQ(service.store().user(demo.userId).name, u"Dana Q"_s);
}

// A group's access to all cases changed from an older copy: a level left alone goes back as another client
// stored it meanwhile; a level both changed, or a grant that is gone, sends nothing and says why.
TEST_F(UserSettingsBlocTest, AnAllCasesAccessChangeFromAnOlderCopyKeepsWhatWasStoredMeanwhile)
{
    signInAs(demo);
    auto bloc = newBloc();
    test::StateLog stateLog(bloc);
    load(stateLog, *bloc);
    bloc->add(ShareAllCasesPermissionToGroupEvent{u"group-litigation"_s});
    ASSERT_TRUE(test::waitUntil([&] { return !updated(bloc->state()).allCasesPermissions.isEmpty(); }));
    const GroupPermissionEntity opened = updated(bloc->state()).allCasesPermissions.value(0);
    ASSERT_FALSE(opened.id.isEmpty());
    // Points into the store's list, so that the test can change the grant as another client would
    // and read what was written. It must not be used once the list is cleared at the end.
    local::AllCasesGrant *stored = nullptr;
    for (auto &g : service.store().data().allCasesGrants) {
        if (g.id == opened.id)
            stored = &g;
    }
    ASSERT_TRUE(stored);
    const auto writes = [&] {
        return service.journal().matching(u"users/{uid}/cases/permissions/*"_s, "POST").size();
    };
    // Waits for the end of an operation: a new state that is no longer loading and meets the given
    // condition. Asking for a new state matters in the last case, where the state before it
    // already has an error.
    const auto settle = [&](const auto &done) {
        const auto before = stateLog.states.size();
        EXPECT_TRUE(test::waitUntil([&] {
            return stateLog.states.size() > before && !updated(stateLog.states.back()).loading &&
                   done(updated(stateLog.states.back()));
        }));
    };

    // Another client changes the contact level; this one the documents level, from its older copy.
    stored->access.contact = u"write"_s;
    // The change starts from the opened copy, in which contact still has its old value. Since mine
    // and the third argument of the event agree on contact, the bloc can tell that this level was
    // left alone and send the stored one in its place; document differs from the copy, so it goes
    // out as changed.
    AccessEntity mine = opened.access;
    mine.document = AccessType::write;
    bloc->add(UpdateAllCasesPermissionEvent{opened.id, mine, opened.access});
    settle([](const auto &s) { return s.updateShareAllCasesPermissionSuccess; });
    EXPECT_EQ(stored->access.document, u"write"_s);
    EXPECT_EQ(stored->access.contact, u"write"_s) << "the other client's level kept";

    // Both change the report level: nothing sent, and told.
    const auto before = writes();
    // A newer copy, taken after the first change, so report is the one level that differs both in
    // mine and in the store: write here, none there.
    const AccessEntity base = updated(bloc->state()).allCasesPermissions.value(0).access;
    stored->access.report = u"none"_s;
    mine = base;
    mine.report = AccessType::write;
    bloc->add(UpdateAllCasesPermissionEvent{opened.id, mine, base});
    settle([](const auto &s) { return s.error != nullptr; });
    EXPECT_EQ(errorText(updated(bloc->state())), UserSettingsBloc::kAllCasesAccessChangedElsewhere);
    EXPECT_EQ(writes(), before);
    EXPECT_EQ(stored->access.report, u"none"_s);

    // Gone.
    service.store().data().allCasesGrants.clear();
    // The answer is a message and no POST, so the bloc has to find out that the grant is gone
    // before it writes.
    bloc->add(UpdateAllCasesPermissionEvent{opened.id, mine, base});
    settle([](const auto &s) { return s.error != nullptr; });
    EXPECT_EQ(errorText(updated(bloc->state())), UserSettingsBloc::kAllCasesAccessGone);
    EXPECT_EQ(writes(), before);
}

// A rename of a group or an organization from an older copy: another person's rename, or the team gone,
// sends nothing and says why; a rename over an unchanged name goes through.
TEST_F(UserSettingsBlocTest, ARenameFromAnOlderCopyNeverReplacesAnotherPersonsRename)
{
    signInAs(demo);
    auto bloc = newBloc();
    test::StateLog stateLog(bloc);
    load(stateLog, *bloc);
    auto &teams = service.store().data();
    const auto settled = [&](std::size_t before) {
        return test::waitUntil(
            [&] { return stateLog.states.size() > before && !updated(stateLog.states.back()).loading; });
    };
    const auto renames = [&] { return service.journal().matching(u"users/{uid}/*"_s, "POST").size(); };
    const QString groupId = u"group-litigation"_s, orgId = u"org-demo"_s;
    // The return type must be spelled out as a reference; a deduced one would be a copy, and a
    // rename through it would not reach the store. The record is looked up at each call and must
    // exist, so this may not be called once the group is deleted.
    const auto group = [&]() -> local::GroupRecord & {
        return *std::find_if(teams.groups.begin(), teams.groups.end(),
                             [&](const auto &g) { return g.id == groupId; });
    };
    const auto organization = [&]() -> local::OrganizationRecord & {
        return *std::find_if(teams.organizations.begin(), teams.organizations.end(),
                             [&](const auto &o) { return o.id == orgId; });
    };
    // Copies taken before anything is renamed; they serve as the older names that the first two
    // events carry.
    const QString groupName = group().name, orgName = organization().name;

    struct Row {
        const char *what;
        std::function<UserSettingsEvent()> event;
        std::function<void()> meanwhile;
        QString told; // empty: stored
    };
    const Row rows[] = {
        {"group renamed by another",
         [&] {
             return UpdateGroupEvent{groupId, u"Mine"_s, groupName};
         },
         [&] { group().name = u"Theirs"_s; }, UserSettingsBloc::kRenamedElsewhere.arg(u"Theirs"_s)},
        {"organization renamed by another",
         [&] {
             return UpdateOrganizationEvent{orgId, u"Mine"_s, orgName};
         },
         [&] { organization().name = u"Theirs"_s; }, UserSettingsBloc::kRenamedElsewhere.arg(u"Theirs"_s)},
        {"organization unchanged meanwhile",
         [&] {
             // Relies on the row before: its refused rename left the organization called Theirs,
             // so the older name matches the stored one and the rename goes out.
             return UpdateOrganizationEvent{orgId, u"Mine"_s, u"Theirs"_s};
         },
         [] {}, QString()},
        {"group gone",
         [&] {
             // The group was called Theirs when it was deleted, so a differing name cannot be the
             // cause of the refusal.
             return UpdateGroupEvent{groupId, u"Again"_s, u"Theirs"_s};
         },
         [&] { service.store().teams().deleteGroup(demo.userId, groupId); }, UserSettingsBloc::kGroupGone},
    };
    for (const Row &row : rows) {
        row.meanwhile();
        const auto before = stateLog.states.size();
        const auto sent = renames();
        bloc->add(row.event());
        ASSERT_TRUE(settled(before)) << row.what;
        const auto &last = updated(stateLog.states.back());
        if (row.told.isEmpty()) {
            EXPECT_EQ(last.error, nullptr) << row.what;
            EXPECT_EQ(renames(), sent + 1) << row.what;
        } else {
            EXPECT_EQ(errorText(last), row.told) << row.what;
            EXPECT_EQ(renames(), sent) << row.what << ": nothing sent";
        }
    }
    EXPECT_EQ(organization().name, u"Mine"_s);
}

} // namespace
} // namespace vesparo
