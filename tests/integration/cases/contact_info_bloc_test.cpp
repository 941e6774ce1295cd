/*
 * Drives the holder of a case's contact sheets against the demo service and checks the states it
 * passes through, the requests the service received and what the store then holds. Tests add load
 * and save events to one bloc; a state log records what it shows and the service's journal what it
 * sent. Both are emptied once a case is loaded, so indexes and counts start at the event under
 * test. A save needs a loaded case: it reads the stored one again, merges in the changed fields,
 * posts the whole case and reloads it. Injected faults and direct edits of the store play a
 * failing service and another client.
 */
#include "bloc/contact_info/contact_info_bloc.h"
#include "cases/case_store.h"
#include "core/iso8601.h"
#include "core/message_error.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/contact_info_repository.h"
#include "data/services/dio_exception.h"
#include "store/demo_seed.h"

#include "integration/account/account_fixture.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Both ids must exist in the seeded store, since storedCase throws for an unknown one and load
// waits for its case to arrive.
const QString carter = u"case-carter"_s, lopez = u"case-lopez"_s;

// Every key of a sent sheet, in the order the service reads them.
const QStringList kSheetKeys{u"id"_s,
                             u"owner_id"_s,
                             u"first_name"_s,
                             u"middle_name"_s,
                             u"last_name"_s,
                             u"date_of_birth"_s,
                             u"date_of_death"_s,
                             u"gender"_s,
                             u"address1"_s,
                             u"address2"_s,
                             u"address_city"_s,
                             u"address_province"_s,
                             u"address_state"_s,
                             u"address_zip_code"_s,
                             u"address_country"_s,
                             u"phone_number"_s,
                             u"mobile_number"_s,
                             u"email"_s,
                             u"social_security_number"_s,
                             u"veteran_file_number"_s,
                             u"married_status"_s,
                             u"married_date"_s,
                             u"divorced_date"_s,
                             u"divorced_state"_s};

// The contact holder of one case shell against the demo service, signed in as the demo user.
class ContactInfoBlocTest : public test::AccountFixture {
protected:
    // The user is signed in before the repositories and the bloc are made. The log is attached to
    // a finished bloc, and the journal is emptied last so that requests made while setting up do
    // not count in a test.
    void SetUp() override
    {
        AccountFixture::SetUp();
        signInAs(local::demoAccount());
        auto auth = makeAuthRepository();
        bloc = ContactInfoBloc::create<ContactInfoBloc>(
            auth, std::make_shared<ContactInfoRepository>(auth, api), clock);
        log = std::make_unique<test::StateLog<ContactInfoBloc>>(bloc);
        service.journal().clear();
    }

    // Runs in the reverse order of SetUp: the log goes before the bloc it watches, and the bloc is
    // closed and released before the base fixture is taken down.
    void TearDown() override
    {
        log.reset();
        bloc->close();
        bloc.reset();
        AccountFixture::TearDown();
    }

    // Gives a reference into the service's own store, so a test can change a case behind the
    // bloc's back, as another client would, without a request in the journal. An unknown id
    // throws, which fails the test.
    local::CaseRecord &storedCase(const QString &id)
    {
        for (auto &c : service.store().data().cases) {
            if (c.id == id)
                return c;
        }
        throw std::logic_error("no such case");
    }

    // Loads `caseId` and waits for its loaded state.
    void load(const QString &caseId)
    {
        bloc->add(LoadContactInfoEvent{caseId, true});
        // Checks the id and the flag together: a loaded state of the previous case, or one still
        // covered by progress, does not end the wait. A failed ASSERT returns from this helper
        // alone, and the calling test goes on.
        ASSERT_TRUE(test::waitUntil([&] {
            const auto *loaded = std::get_if<ContactInfoLoadedState>(&bloc->state());
            return loaded && loaded->caseId == caseId && !loaded->loading;
        }));
        // From here states[0] is the first state of the next event, and the request counts no
        // longer include this load.
        log->states.clear();
        service.journal().clear();
    }

    // A save of the loaded case whose sheets carry other ids, as a page might.
    static SaveContactInfoEvent saveOf(const QString &firstName, const QString &lastName)
    {
        SaveContactInfoEvent save;
        save.contact.id = u"forged"_s;
        save.contact.ownerId = u"someone-else"_s;
        save.contact.firstName = firstName;
        save.contact.lastName = lastName;
        save.contact.addressState = u"Ontario"_s;
        save.contactSpouse.id = u"forged"_s;
        save.contactSpouse.firstName = u"Mary"_s;
        save.contactSpouse.lastName = u"Carter"_s;
        save.organizationId = u"org-demo"_s;
        // Gender is listed as changed although no value is set, which stands for a field the user
        // emptied: a stored "male" goes out as null. A field missing from these lists goes back as
        // stored, whatever the sheet holds.
        save.changedContactFields = {u"first_name"_s, u"last_name"_s, u"address_state"_s, u"gender"_s};
        save.changedSpouseFields = {u"first_name"_s, u"last_name"_s, u"gender"_s};
        return save;
    }

    // A save posts to the path without a case id, a load reads the path that ends in the id, so
    // the two helpers count writes and reads apart.
    QList<local::ReceivedRequest> posts() const { return received(u"users/{uid}/case"_s); }
    QList<local::ReceivedRequest> gets(const QString &caseId) const
    {
        return received(u"users/{uid}/case/"_s + caseId);
    }

    std::shared_ptr<ContactInfoBloc> bloc;
    // Declared after the bloc, so it is destroyed first even when TearDown did not release it.
    std::unique_ptr<test::StateLog<ContactInfoBloc>> log;
};

TEST_F(ContactInfoBlocTest, ALoadShowsProgressThenTheCaseWithBothSheets)
{
    bloc->add(LoadContactInfoEvent{carter, true});
    // With the loading flag set, one load gives two states: progress at index 0 and the case at
    // index 1.
    ASSERT_TRUE(log->waitForCount(2));
    ASSERT_TRUE(std::holds_alternative<ContactInfoLoadingState>(log->states[0]));
    const auto *loaded = std::get_if<ContactInfoLoadedState>(&log->states[1]);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->caseId, carter);
    EXPECT_FALSE(loaded->loading);
    EXPECT_FALSE(loaded->saveSuccess);
    EXPECT_EQ(loaded->caseEntity.contact.firstName, u"John"_s);
    EXPECT_EQ(loaded->caseEntity.contact.addressCountry, u"United States"_s);
    EXPECT_EQ(loaded->caseEntity.contactSpouse.firstName, u"Mary"_s);
    // One request brings both the contact's and the spouse's sheet.
    EXPECT_EQ(gets(carter).size(), 1);

    // Without the loading flag the next case comes straight in.
    bloc->add(LoadContactInfoEvent{lopez, false});
    ASSERT_TRUE(log->waitForCount(3));
    EXPECT_EQ(std::get<ContactInfoLoadedState>(log->states[2]).caseId, lopez);
}

TEST_F(ContactInfoBlocTest, ALoadWithoutACaseInTheAnswerOrWithoutAUserEndsAtTheLoadingState)
{
    local::Fault fault;
    fault.path = u"users/{uid}/case/"_s + carter;
    // The status is a success, so the load does not fail as a request; what it lacks is the case
    // in the body.
    fault.status = 200;
    fault.body = R"({"status": "success"})";
    service.injectFault(fault);
    bloc->add(LoadContactInfoEvent{carter, true});
    ASSERT_TRUE(test::waitUntil([&] { return gets(carter).size() == 1; }));
    // That no further state comes cannot be waited for, so the test gives the bloc time after the
    // request and then counts.
    settle();
    ASSERT_EQ(log->states.size(), 1);
    EXPECT_TRUE(std::holds_alternative<ContactInfoLoadingState>(bloc->state()));

    // Signed out: no request at all; a save has no case to send.
    test::await(provider->logout());
    // Emptied after the logout, so that the zero below speaks of the load and the save alone.
    service.journal().clear();
    bloc->add(LoadContactInfoEvent{lopez, false});
    bloc->add(saveOf(u"John"_s, u"Carter"_s));
    settle();
    EXPECT_EQ(requests(), 0);
    // The one state is still the loading state of the first part; neither event added another.
    EXPECT_EQ(log->states.size(), 1);
}

TEST_F(ContactInfoBlocTest, ASaveSendsTheWholeCaseWithTheStoredIdsAndKeepsWhatThePageDoesNotEdit)
{
    // Values another client stored, which the page neither shows nor edits.
    auto &stored = storedCase(carter);
    // Written before the load, so the bloc's copy and the stored case agree and the save finds no
    // change by another client.
    stored.contact.insert(u"divorced_state"_s, u"Nevada"_s);
    stored.contactSpouse.insert(u"date_of_birth"_s, u"1970-01-02T00:00:00.000Z"_s);
    stored.contactSpouse.insert(u"social_security_number"_s, u"123-45-6789"_s);
    stored.contactSpouse.insert(u"address_city"_s, u"Springfield"_s);
    load(carter);
    // A copy, because the save replaces the bloc's state and a reference into it would not last.
    const auto loadedCase = std::get<ContactInfoLoadedState>(bloc->state()).caseEntity;

    // A first name that ends in a blank names the case with two blanks.
    bloc->add(saveOf(u"Johnny "_s, u"Carter"_s));
    // One save gives three states: the case covered by progress, the same with the success flag,
    // and the reloaded case with both flags off.
    ASSERT_TRUE(log->waitForCount(3));
    const auto &s0 = std::get<ContactInfoLoadedState>(log->states[0]);
    const auto &s1 = std::get<ContactInfoLoadedState>(log->states[1]);
    const auto &s2 = std::get<ContactInfoLoadedState>(log->states[2]);
    EXPECT_TRUE(s0.loading && !s0.saveSuccess);
    EXPECT_TRUE(s1.loading && s1.saveSuccess);
    EXPECT_TRUE(!s2.loading && !s2.saveSuccess) << "the reload brings the stored case";
    EXPECT_EQ(s2.caseEntity.contact.firstName, u"Johnny "_s);
    EXPECT_EQ(gets(carter).size(), 2) << "the stored case read before the save, and the reload after it";

    ASSERT_EQ(posts().size(), 1);
    const QJsonObject body = bodyOf(posts().first());
    const QJsonObject contact = body.value(u"contact"_s).toObject();
    const QJsonObject spouse = body.value(u"contact_spouse"_s).toObject();
    // Equal counts together with every key being found mean the same set: 24 keys in each sheet,
    // none missing and none extra. Empty fields must therefore be sent as null and not left out.
    EXPECT_EQ(contact.keys().size(), kSheetKeys.size());
    EXPECT_EQ(spouse.keys().size(), kSheetKeys.size());
    for (const auto &key : kSheetKeys) {
        EXPECT_TRUE(contact.contains(key)) << key.toStdString();
        EXPECT_TRUE(spouse.contains(key)) << key.toStdString();
    }
    // The page sent "forged" and "someone-else"; the ids of the loaded case and the signed-in user
    // must win, or the save would point the sheets at other records.
    EXPECT_EQ(contact.value(u"id"_s).toString(), loadedCase.contact.id);
    EXPECT_EQ(contact.value(u"owner_id"_s).toString(), local::demoAccount().userId);
    EXPECT_EQ(spouse.value(u"id"_s).toString(), loadedCase.contactSpouse.id);
    EXPECT_EQ(spouse.value(u"owner_id"_s).toString(), local::demoAccount().userId);
    EXPECT_EQ(body.value(u"id"_s).toString(), carter);
    EXPECT_EQ(body.value(u"name"_s).toString(), u"Johnny  Carter"_s);
    EXPECT_EQ(body.value(u"organization_id"_s).toString(), u"org-demo"_s);
    EXPECT_EQ(body.value(u"date_created"_s).toString(), u"2024-02-05T14:30:00.000Z"_s)
        << "the creation time goes back as the same instant";
    // The bloc was given the fixture's clock, so the stamp can be compared exactly as long as that
    // clock stands still between the save and this line.
    EXPECT_EQ(body.value(u"date_updated"_s).toString(), iso8601::toLocalString(clock->now()));
    EXPECT_EQ(contact.value(u"address_state"_s).toString(), u"Ontario"_s);
    // What the page does not edit goes back as stored instead of empty.
    EXPECT_EQ(contact.value(u"divorced_state"_s).toString(), u"Nevada"_s);
    EXPECT_EQ(spouse.value(u"social_security_number"_s).toString(), u"123-45-6789"_s);
    EXPECT_EQ(spouse.value(u"address_city"_s).toString(), u"Springfield"_s);
    EXPECT_EQ(spouse.value(u"date_of_birth"_s).toString(), u"1970-01-02T00:00:00.000Z"_s);
    // Looks into the store as well, since the request body alone does not show what the service
    // kept.
    EXPECT_EQ(storedCase(carter).contact.value(u"divorced_state"_s).toString(), u"Nevada"_s);
    // And what it edits goes as the page sent it, empty fields as null.
    EXPECT_TRUE(contact.value(u"gender"_s).isNull());
    EXPECT_TRUE(spouse.value(u"gender"_s).isNull());
}

TEST_F(ContactInfoBlocTest, AFailedSaveReportsTheErrorThenUncoversTheSameCaseAndReloadsNothing)
{
    struct Case {
        const char *what;
        int status;
        QByteArray body;
        // Tells the two kinds of failure apart: a refusal by status arrives as a DioException,
        // while a 200 whose body is of no use arrives as a MessageError with the bloc's own text.
        bool isMessage;
    };
    const std::vector<Case> cases{
        {"the service refuses", 500, {}, false},
        {"the answer carries no case", 200, R"({"status": "success"})", true},
        {"the answer's case has no id", 200, R"({"case": {"name": "x"}})", true},
    };
    load(carter);
    // The whole state is kept, so the last state of each round can be compared with it in one
    // step.
    const auto before = std::get<ContactInfoLoadedState>(bloc->state());
    for (const auto &c : cases) {
        log->states.clear();
        service.journal().clear();
        local::Fault fault;
        fault.path = u"users/{uid}/case"_s;
        // Limits the fault to the write. The read that a save makes first still succeeds, so the
        // failure comes from the POST.
        fault.method = "POST";
        fault.status = c.status;
        fault.body = c.body;
        service.injectFault(fault);
        bloc->add(saveOf(u"John"_s, u"Carter"_s));
        ASSERT_TRUE(log->waitForCount(3)) << c.what;
        // The third state has come, but a wrong reload would follow it; the pause gives such a
        // request or a fourth state time to show.
        settle();
        ASSERT_EQ(log->states.size(), 3) << c.what;
        EXPECT_TRUE(std::get<ContactInfoLoadedState>(log->states[0]).loading) << c.what;
        const auto *failed = std::get_if<ContactInfoErrorState>(&log->states[1]);
        ASSERT_TRUE(failed) << c.what;
        try {
            // The error travels as an exception pointer, so its type can be told only by throwing
            // it again. A type caught by neither handler leaves the test body and fails the test.
            std::rethrow_exception(failed->error);
        } catch (const MessageError &e) {
            EXPECT_TRUE(c.isMessage) << c.what;
            EXPECT_EQ(e.text(), ContactInfoBloc::kNotSavedMessage);
        } catch (const DioException &) {
            EXPECT_FALSE(c.isMessage) << c.what;
        }
        EXPECT_EQ(log->states[2], ContactInfoState(before)) << c.what << ": the same case, not covered";
        EXPECT_EQ(gets(carter).size(), 1)
            << c.what << ": the read before the save, no reload after a failure";
    }
}

TEST_F(ContactInfoBlocTest, ASaveThatEndsAfterAMoveToAnotherCaseLeavesThatCaseHeld)
{
    load(carter);
    // The save answers late; the router's load of Lopez arrives meanwhile and waits behind it.
    service.injectFault({.path = u"users/{uid}/case"_s, .method = "POST", .delayMs = 400});
    bloc->add(saveOf(u"John"_s, u"Carter"_s));
    // Once the POST has arrived, its 400 ms delay keeps the save running, so the load added next
    // is sure to come in the middle of it.
    ASSERT_TRUE(test::waitUntil([&] { return posts().size() == 1; }));
    bloc->add(LoadContactInfoEvent{lopez, true});
    ASSERT_TRUE(log->waitForIdle());

    // The success still shows; the save's reload of Carter does not replace Lopez.
    const auto loaded = log->all<ContactInfoLoadedState>();
    // Index 0 is the covered case and index 1 the success, both of Carter; Lopez comes after them.
    ASSERT_GE(loaded.size(), 3u);
    EXPECT_TRUE(loaded.at(1).saveSuccess);
    EXPECT_EQ(loaded.at(1).caseId, carter);
    const auto *held = std::get_if<ContactInfoLoadedState>(&bloc->state());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->caseId, lopez);
    EXPECT_EQ(held->caseEntity.id, lopez);
    EXPECT_EQ(gets(carter).size(), 1) << "the read before the save, and no reload after it";

    // Without a move the reload brings the stored case back.
    bloc->add(saveOf(u"Maria"_s, u"Lopez"_s));
    ASSERT_TRUE(log->waitForIdle());
    // The journal was not emptied since Carter's load, so three reads add up: the load of Lopez,
    // the read before this save and the reload after it.
    EXPECT_EQ(gets(lopez).size(), 3);
    EXPECT_FALSE(std::get<ContactInfoLoadedState>(bloc->state()).loading);
}

// Another client saved the case after this one loaded it. A field this save did not change goes back as
// that client stored it, without a question; a field both changed is asked about, nothing is sent, and a
// save made over it afterwards (its base now what the question showed) is written.
TEST_F(ContactInfoBlocTest, ASaveAfterAnotherClientsSaveKeepsTheirFieldsAndAsksAboutFieldsBothChanged)
{
    load(carter);
    // Changed after the load, so the bloc's copy lacks both values and only the read before the
    // save can bring them in.
    storedCase(carter).contact.insert(u"middle_name"_s, u"Quincy"_s);
    storedCase(carter).contactSpouse.insert(u"email"_s, u"mary@example.com"_s);

    SaveContactInfoEvent save = saveOf(u"John"_s, u"Carter"_s);
    save.contact.middleName = std::nullopt; // as the page still shows it
    save.contact.address1 = u"7 Oak Road"_s;
    // The lists decide what counts as a change. The unset middle name is not in them, so it is
    // taken as not edited and "Quincy" survives.
    save.changedContactFields = {u"address1"_s};
    save.changedSpouseFields = {};
    bloc->add(save);
    ASSERT_TRUE(test::waitUntil([&] { return posts().size() == 1; }));
    ASSERT_TRUE(log->waitForIdle());
    QJsonObject body = bodyOf(posts().first());
    QJsonObject contact = body.value(u"contact"_s).toObject();
    EXPECT_EQ(contact.value(u"address1"_s).toString(), u"7 Oak Road"_s);
    EXPECT_EQ(contact.value(u"middle_name"_s).toString(), u"Quincy"_s) << "left alone, so as stored now";
    // The sheet has no gender here either, but the field is not listed as changed, so the stored
    // value is sent instead of null.
    EXPECT_EQ(contact.value(u"gender"_s).toString(), u"male"_s);
    EXPECT_EQ(body.value(u"contact_spouse"_s).toObject().value(u"email"_s).toString(), u"mary@example.com"_s);
    EXPECT_EQ(body.value(u"name"_s).toString(), u"John Carter"_s);

    // Both change the address: the other client first.
    const auto opened = ContactInfoBloc::sheetsOf(std::get<ContactInfoLoadedState>(bloc->state()).caseEntity);
    storedCase(carter).contact.insert(u"address1"_s, u"9 Pine Lane"_s);
    log->states.clear();
    service.journal().clear();
    save.contact.address1 = u"8 Elm Street"_s;
    // Three values now meet: the base says "7 Oak Road", the store "9 Pine Lane" and the save "8
    // Elm Street". Store and save both differ from the base, so the bloc has to ask.
    save.base = opened;
    bloc->add(save);
    // Two states here instead of three: the covered case, then the case with the question.
    ASSERT_TRUE(log->waitForCount(2));
    settle();
    ASSERT_EQ(log->states.size(), 2);
    const auto &asked = std::get<ContactInfoLoadedState>(log->states[1]);
    ASSERT_TRUE(asked.changedElsewhere);
    EXPECT_EQ(asked.changedElsewhere->contactFields, QStringList{u"address1"_s});
    EXPECT_TRUE(asked.changedElsewhere->spouseFields.isEmpty());
    EXPECT_EQ(asked.changedElsewhere->stored.contact.address1, u"9 Pine Lane"_s);
    EXPECT_FALSE(asked.loading || asked.saveSuccess);
    EXPECT_EQ(asked.caseEntity.contact.address1, u"7 Oak Road"_s)
        << "still the case the page was filled from";
    EXPECT_TRUE(posts().isEmpty());

    // Saved over it: written, and the rest as stored.
    save.base = asked.changedElsewhere->stored;
    bloc->add(save);
    ASSERT_TRUE(test::waitUntil([&] { return posts().size() == 1; }));
    ASSERT_TRUE(log->waitForIdle());
    EXPECT_EQ(storedCase(carter).contact.value(u"address1"_s).toString(), u"8 Elm Street"_s);
    EXPECT_EQ(storedCase(carter).contact.value(u"middle_name"_s).toString(), u"Quincy"_s);
    EXPECT_FALSE(std::get<ContactInfoLoadedState>(bloc->state()).changedElsewhere);
}

// The case went (deleted by its owner) while the sheet was open: the save says so and sends nothing, which
// would have made the case again.
TEST_F(ContactInfoBlocTest, ASaveOfACaseTheServiceNoLongerHoldsSaysItIsGone)
{
    load(carter);
    // Deleted in the store itself, so the bloc still holds the case and learns of the loss from
    // the read before its save.
    service.store().cases().deleteCase(local::demoAccount().userId, carter);
    bloc->add(saveOf(u"John"_s, u"Carter"_s));
    ASSERT_TRUE(log->waitForCount(3));
    const auto *failed = std::get_if<ContactInfoErrorState>(&log->states[1]);
    ASSERT_TRUE(failed);
    try {
        std::rethrow_exception(failed->error);
    } catch (const MessageError &e) {
        EXPECT_EQ(e.text(), ContactInfoBloc::kGoneMessage);
    } catch (...) {
        ADD_FAILURE() << "not said to be gone";
    }
    EXPECT_TRUE(posts().isEmpty());
}

TEST_F(ContactInfoBlocTest, ASaveNeedsTheCaseOfTheLastLoad)
{
    // Before any load there is nothing to send.
    bloc->add(saveOf(u"John"_s, u"Carter"_s));
    settle();
    EXPECT_TRUE(posts().isEmpty());
    // Not even a progress state: the save is dropped before it shows anything.
    EXPECT_TRUE(log->states.empty());

    // A failed load of another case leaves the previous case held, which is not the one being edited.
    load(carter);
    local::Fault fault;
    fault.path = u"users/{uid}/case/"_s + lopez;
    fault.status = 500;
    service.injectFault(fault);
    bloc->add(LoadContactInfoEvent{lopez, true});
    ASSERT_TRUE(log->waitFor<ContactInfoErrorState>());
    // The bloc still holds Carter while the last load asked for Lopez. Without that check Maria
    // Lopez's values would be written into Carter's case.
    bloc->add(saveOf(u"Maria"_s, u"Lopez"_s));
    settle();
    EXPECT_TRUE(posts().isEmpty());
    // The dropped save leaves the error of the failed load on show.
    EXPECT_TRUE(std::holds_alternative<ContactInfoErrorState>(bloc->state()));
}

} // namespace
} // namespace vesparo
