// Writes made from a copy older than the service's, through the real pages against the local service,
// with another person's client beside the one under test: the other person saves, this client reads again
// where its page would, then saves. What the other person stored is kept, or this user is asked (or told it
// is gone) before anything is written; the service's journal says what was sent.
#include "bloc/auth/auth_bloc.h"
#include "bloc/case_list/case_list_bloc.h"
#include "data/models/request/update_case_permission_request/update_case_permission_request.h"
#include "data/models/request/update_user_settings_request/update_user_settings_request.h"
#include "data/models/response/get_user_settings_response/get_user_settings_response.h"
#include "local_service.h"
#include "presentation/app/app_scope.h"
#include "presentation/app/my_app.h"
#include "presentation/components/access_control_item.h"
#include "presentation/components/access_control_window.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/warning_dialog.h"
#include "presentation/home/case_detail/case_detail_shell.h"
#include "presentation/home/cases/case_list_actions.h"
#include "presentation/home/cases/case_list_model.h"
#include "presentation/home/cases/case_list_view.h"
#include "presentation/home/cases/cases_screen.h"
#include "presentation/home/cases/cases_screen_desktop.h"
#include "presentation/home/cases/share_case_window.h"
#include "presentation/home/cases/share_item.h"
#include "presentation/home/cases/share_item_delegate.h"
#include "presentation/home/content_area/contact/contact_information_section.h"
#include "presentation/home/content_area/contact/contact_management.h"
#include "presentation/home/content_area/contact/contact_text_field.h"
#include "presentation/home/content_area/contact/current_address_section.h"
#include "presentation/home/content_area/contact/edit_contact_area.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "presentation/home/home_base.h"
#include "presentation/home/home_menu/settings/main_content_area.h"
#include "presentation/home/home_menu/settings/settings_window.h"
#include "presentation/home/navigation_area/user_settings_button.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/snack_bar.h"
#include "route/app_router.h"
#include "route/router_view.h"
#include "store/demo_seed.h"

#include "support/other_client.h"
#include "support/screenshots.h"
#include "support/test_support.h"
#include "ui/road_fixture.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

const QString kCase = u"case-carter"_s;
const QString kContactPage = u"/home/cases/case-carter/contact"_s;

class OlderCopyCasesRoadTest : public test::RoadFixture {
protected:
    // The second user may write the demo user's case.
    void seed() override
    {
        for (auto &grant : service.store().data().caseGrants) {
            if (grant.caseId == kCase && grant.userId == local::secondAccount().userId)
                grant.access = local::Access::all(u"write"_s);
        }
    }

    AppScope &scope() const { return *window->appScope(); }

    local::CaseRecord *storedCase()
    {
        for (auto &c : service.store().data().cases) {
            if (c.id == kCase)
                return &c;
        }
        return nullptr;
    }
    QString stored(const QString &key)
    {
        auto *c = storedCase();
        return c ? c->contact.value(key).toString() : QString();
    }
    // The case writes this client's user sent, oldest first, as the service's journal holds them.
    QList<QJsonObject> sentCases(const local::SeedAccount &by) const
    {
        QList<QJsonObject> bodies;
        for (const auto &r : service.journal().matching(u"users/{uid}/case"_s, "POST")) {
            if (r.path.contains(by.userId))
                bodies << QJsonDocument::fromJson(r.body).object();
        }
        return bodies;
    }

    ContactManagement *contactPage() const
    {
        return window->routerView() ? window->routerView()->findChild<ContactManagement *>() : nullptr;
    }
    bool contactShown() const
    {
        auto *p = contactPage();
        return p && p->view() == ContactManagement::View::editor && p->isVisible() &&
               !p->editor()->isCovered();
    }
    EditContactArea *editor() const { return contactPage()->editor(); }
    // The case shell's contact holder holds this case, loaded and not loading.
    bool sheetLoaded() const
    {
        auto *shell = window->routerView()->findChild<CaseDetailShell *>();
        const auto *s =
            shell ? std::get_if<ContactInfoLoadedState>(&shell->contactInfoBloc()->state()) : nullptr;
        return s && s->caseId == kCase && !s->loading;
    }
    QLineEdit *address1() const { return editor()->addressSection()->address1()->lineEdit(); }
    QLineEdit *middleName() const { return editor()->contactSection()->middleName()->lineEdit(); }
    void type(QLineEdit *field, const QString &text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    void openContact()
    {
        ASSERT_TRUE(window->router()->go(kContactPage));
        ASSERT_TRUE(test::waitUntil([&] { return contactShown(); }));
    }

    // Picks a tab of the case as the mouse does.
    void pickTab(CaseDetailShell::Tab tab)
    {
        auto *shell = window->routerView()->findChild<CaseDetailShell *>();
        ASSERT_TRUE(shell);
        QTest::mouseClick(shell->tabBar(), Qt::LeftButton, {}, shell->tabBar()->tabRect(tab).center());
        const QString segment = CaseDetailShell::tabSegments().at(tab);
        ASSERT_TRUE(test::waitUntil([&] { return location().endsWith(u'/' + segment); }));
    }
    // To the case's documents and back: the contact page is made again and its case read again.
    void documentsAndBack()
    {
        pickTab(CaseDetailShell::documentsTab);
        pickTab(CaseDetailShell::contactTab);
        ASSERT_TRUE(test::waitUntil([&] { return contactShown(); }));
    }

    // Another person's client saves `changes` (wire key to value) of the client's sheet of the case.
    void otherSaves(test::OtherClient &other, const QList<std::pair<QString, QString>> &changes)
    {
        other.contactBloc->add(LoadContactInfoEvent{kCase, true});
        ASSERT_TRUE(test::waitUntil([&] {
            const auto *s = std::get_if<ContactInfoLoadedState>(&other.contactBloc->state());
            return s && !s->loading;
        }));
        const CaseEntity loaded = std::get<ContactInfoLoadedState>(other.contactBloc->state()).caseEntity;
        SaveContactInfoEvent save;
        save.contact = ContactInfoBloc::sheetsOf(loaded).contact;
        save.contactSpouse = ContactInfoBloc::sheetsOf(loaded).spouse;
        save.organizationId = loaded.organizationId;
        for (const auto &[key, value] : changes) {
            if (key == u"address1"_s)
                save.contact.address1 = value;
            else if (key == u"middle_name"_s)
                save.contact.middleName = value;
            save.changedContactFields << key;
        }
        other.contactBloc->add(save);
        ASSERT_TRUE(test::waitUntil([&] {
            return std::all_of(changes.cbegin(), changes.cend(),
                               [&](const auto &change) { return stored(change.first) == change.second; });
        }));
    }

    // The question of the overlay that starts with `message`.
    WarningDialog *question(const QString &message) const
    {
        for (auto *route : window->overlay()->routes()) {
            auto *asked = qobject_cast<WarningDialog *>(route->content());
            if (asked && asked->message().startsWith(message) && !route->isFinished())
                return asked;
        }
        return nullptr;
    }

    // A person takes longer than the 3 s in which the case list drops a second load.
    void signInAgain(const local::SeedAccount &account)
    {
        if (m_landed.isValid() && m_landed.elapsed() < kCaseListReloadMs)
            QTest::qWait(int(kCaseListReloadMs - m_landed.elapsed()));
        signIn(account);
        m_landed.start();
    }
    HomeBase *home() const { return qobject_cast<HomeBase *>(window->routerView()->homeShell()); }

    void shoot(const QString &name) { test::saveScreenshot(window.get(), name); }

    static constexpr qint64 kCaseListReloadMs = CaseListBloc::kReloadIntervalMs + 500;
    QElapsedTimer m_landed;
};

// How this client comes to hold an older copy of the sheet before it saves.
enum class Reload {
    tabSwitch,     // to Documents and back: the sheet is made again and its case read again
    restoredDraft, // a refused session signed the user out; the kept changes are opened after signing in
};

struct ContactRow {
    const char *what;
    Reload reload;
};

class OlderContactCopy : public OlderCopyCasesRoadTest, public ::testing::WithParamInterface<ContactRow> {};

// Both change Address 1; the other person also the middle name, which this user left alone. This user's
// save asks, naming the address and what the other person stored in it, and sends nothing until "Yes";
// then the address is this user's and the middle name stays the other person's.
TEST_P(OlderContactCopy, AFieldBothChangedIsAskedAboutAndAFieldLeftAloneKeepsTheOtherPersonsValue)
{
    const ContactRow row = GetParam();
    startApp();
    signInAgain(local::demoAccount());
    closeHomeWindows();
    openContact();
    type(address1(), u"7 Oak Road"_s);

    test::OtherClient sam(local::secondAccount());
    ASSERT_TRUE(sam.signedIn);

    if (row.reload == Reload::tabSwitch) {
        otherSaves(sam, {{u"address1"_s, u"12 Sam Street"_s}, {u"middle_name"_s, u"Quincy"_s}});
        documentsAndBack();
        ASSERT_TRUE(test::waitUntil([&] { return middleName()->text() == u"Quincy"_s; }))
            << "a field left alone follows the reload";
        EXPECT_EQ(address1()->text(), u"7 Oak Road"_s) << "the typed one is put back";
    } else {
        refuseTheSession();
        QTest::mouseClick(editor()->saveButton(), Qt::LeftButton);
        expectSessionExpired();
        otherSaves(sam, {{u"address1"_s, u"12 Sam Street"_s}, {u"middle_name"_s, u"Quincy"_s}});
        signInAgain(local::demoAccount());
        ASSERT_TRUE(test::waitUntil([&] { return home() && home()->invitationWindow(); }));
        QTest::mouseClick(home()->invitationWindow(), Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_TRUE(test::waitUntil([&] { return question(UnsavedDrafts::kKeptQuestion) != nullptr; }));
        QTest::mouseClick(question(UnsavedDrafts::kKeptQuestion)->yesButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return location() == kContactPage && contactShown(); }));
        ASSERT_TRUE(test::waitUntil([&] { return address1()->text() == u"7 Oak Road"_s; }));
        EXPECT_EQ(middleName()->text(), u"Quincy"_s);
    }
    const auto sentBefore = sentCases(local::demoAccount()).size();

    QTest::mouseClick(editor()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return question(ContactManagement::kChangedElsewhereQuestion); }));
    const QString asked = question(ContactManagement::kChangedElsewhereQuestion)->message();
    EXPECT_TRUE(asked.contains(u"Current Address, Address 1: 12 Sam Street"_s)) << asked.toStdString();
    EXPECT_FALSE(asked.contains(u"Middle Name"_s)) << "left alone, so not asked about";
    shoot(u"older_copy_contact_asked_1280"_s);
    EXPECT_EQ(sentCases(local::demoAccount()).size(), sentBefore) << "nothing sent before the answer";
    EXPECT_EQ(stored(u"address1"_s), u"12 Sam Street"_s);

    // "No": the typed text stays, nothing is sent.
    QTest::mouseClick(question(ContactManagement::kChangedElsewhereQuestion)->noButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !question(ContactManagement::kChangedElsewhereQuestion); }));
    EXPECT_EQ(address1()->text(), u"7 Oak Road"_s);
    EXPECT_EQ(sentCases(local::demoAccount()).size(), sentBefore);

    // Asked again, "Yes": this user's address over the other person's, their middle name kept.
    QTest::mouseClick(editor()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return question(ContactManagement::kChangedElsewhereQuestion); }));
    QTest::mouseClick(question(ContactManagement::kChangedElsewhereQuestion)->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return sentCases(local::demoAccount()).size() == sentBefore + 1; }));
    const QJsonObject sent = sentCases(local::demoAccount()).last().value(u"contact"_s).toObject();
    EXPECT_EQ(sent.value(u"address1"_s).toString(), u"7 Oak Road"_s);
    EXPECT_EQ(sent.value(u"middle_name"_s).toString(), u"Quincy"_s);
    ASSERT_TRUE(test::waitUntil([&] { return stored(u"address1"_s) == u"7 Oak Road"_s; }));
    EXPECT_EQ(stored(u"middle_name"_s), u"Quincy"_s);
}

INSTANTIATE_TEST_SUITE_P(Reloads, OlderContactCopy,
                         ::testing::Values(ContactRow{"TabSwitch", Reload::tabSwitch},
                                           ContactRow{"RestoredDraft", Reload::restoredDraft}),
                         [](const auto &row) { return std::string(row.param.what); });

// The case went while the sheet was open (its owner deleted it): the save says so and sends nothing, which
// would have made the case again.
TEST_F(OlderCopyCasesRoadTest, ASaveOfADeletedCaseSaysItIsGone)
{
    startApp();
    signInAgain(local::secondAccount());
    openContact();
    type(address1(), u"7 Oak Road"_s);

    test::OtherClient owner(local::demoAccount());
    ASSERT_TRUE(owner.signedIn);
    test::await(owner.api->deleteCase(kCase, local::demoAccount().userId));
    ASSERT_EQ(storedCase(), nullptr);

    QTest::mouseClick(editor()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] {
        auto *notice = dialog<NoticeDialog>();
        return notice && notice->message() == ContactInfoBloc::kGoneMessage;
    }));
    shoot(u"older_copy_contact_gone_1280"_s);
    EXPECT_TRUE(sentCases(local::secondAccount()).isEmpty());
    EXPECT_EQ(storedCase(), nullptr) << "not made again";
    EXPECT_EQ(address1()->text(), u"7 Oak Road"_s);
}

// The owner lowers the person's contact access while they type, and raises it again: the sheet follows
// both ways, the raise as soon as the person shows the case's page again (another tab and back), with
// what they typed still there to save.
TEST_F(OlderCopyCasesRoadTest, AccessRaisedAgainIsUsableAfterATabSwitch)
{
    const auto setContactAccess = [this](const QString &level) {
        for (auto &grant : service.store().data().caseGrants) {
            if (grant.caseId == kCase && grant.userId == local::secondAccount().userId)
                grant.access.contact = level;
        }
    };
    startApp();
    signInAgain(local::secondAccount());
    openContact();
    type(address1(), u"7 Oak Road"_s);

    setContactAccess(u"read"_s);
    QTest::mouseClick(editor()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog<NoticeDialog>() != nullptr; }));
    EXPECT_EQ(dialog<NoticeDialog>()->title(), ContactManagement::kNoWriteAccessTitle);
    QTest::mouseClick(dialog<NoticeDialog>()->okButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] {
        return contactShown() && !editor()->saveButton()->isVisibleTo(window.get()) &&
               editor()->unsavedPanel()->isVisibleTo(window.get());
    }));

    setContactAccess(u"write"_s);
    const auto caseReads = [&] {
        return service.journal().matching(u"users/{uid}/case/case-carter"_s, "GET").size();
    };
    const auto readBefore = caseReads();
    documentsAndBack();
    // Clicked once the sheet has read its case again and the button is laid out, as a person sees it: a
    // button shown again has no width until the next layout pass.
    ASSERT_TRUE(test::waitUntil([&] {
        return contactShown() && caseReads() > readBefore && sheetLoaded() &&
               editor()->saveButton()->isVisibleTo(window.get()) &&
               !editor()->saveButton()->rect().isEmpty() &&
               !editor()->unsavedPanel()->isVisibleTo(window.get());
    }));
    EXPECT_EQ(address1()->text(), u"7 Oak Road"_s);
    shoot(u"older_copy_access_raised_1280"_s);
    QTest::mouseClick(editor()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return stored(u"address1"_s) == u"7 Oak Road"_s; }));

    // And lowered again, seen on the next tab switch without a refused write.
    setContactAccess(u"read"_s);
    documentsAndBack();
    ASSERT_TRUE(test::waitUntil(
        [&] { return contactShown() && !editor()->saveButton()->isVisibleTo(window.get()); }));
}

// The owner changes a person's access from two clients: this one's share window still shows the grant as
// it was. A level this client left goes back as the other client stored it; a level both changed is asked
// about, naming what the other client set, and written only on "Yes".
TEST_F(OlderCopyCasesRoadTest, AnAccessChangeFromAnOlderShareWindowKeepsTheOtherClientsLevels)
{
    const QString grantId = u"grant-carter-sam"_s;
    const auto storedGrant = [&]() -> local::Access {
        for (const auto &g : service.store().data().caseGrants) {
            if (g.id == grantId)
                return g.access;
        }
        return {};
    };
    startApp();
    signInAgain(local::demoAccount());
    closeHomeWindows();
    auto *cases = page<CasesScreen>();
    ASSERT_TRUE(cases && cases->desktop());
    CaseListView *list = cases->desktop()->list();
    ASSERT_TRUE(test::waitUntil([&] { return list->caseModel()->rowCount() > 0; }));
    int row = -1;
    for (int i = 0; i < list->caseModel()->cases().size(); ++i) {
        if (list->caseModel()->cases().at(i).id == kCase)
            row = i;
    }
    ASSERT_GE(row, 0);
    list->scrollTo(list->caseModel()->index(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->menuButtonRect(row).center());
    CaseListActions *actions = cases->desktop()->actions();
    ASSERT_TRUE(test::waitUntil([&] { return actions->rowMenu() && actions->rowMenu()->isVisible(); }));
    for (auto *entry : actions->rowMenu()->findChildren<QAbstractButton *>()) {
        if (entry->text() == u"Share"_s) {
            QTest::mouseClick(entry, Qt::LeftButton);
            break;
        }
    }
    ShareCaseWindow *share = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        share = dialog<ShareCaseWindow>();
        return share && share->granteeArea() == share->granteeList();
    }));
    const auto openAccess = [&]() -> AccessControlWindow * {
        int at = -1;
        for (int i = 0; i < share->grantees()->rowCount(); ++i) {
            if (share->grantees()->itemAt(i).permissionId == grantId)
                at = i;
        }
        if (at < 0)
            return nullptr;
        const QRect rect = share->granteeList()->visualRect(share->grantees()->index(at));
        QTest::mouseClick(share->granteeList()->viewport(), Qt::LeftButton, {},
                          ShareItemDelegate::accessButton(rect).center());
        AccessControlWindow *opened = nullptr;
        return test::waitUntil([&] { return (opened = dialog<AccessControlWindow>()) != nullptr; }) ? opened
                                                                                                    : nullptr;
    };
    const auto choose = [&](AccessControlItem *item, AccessType level) {
        QTest::mouseClick(item->levelButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return item->menu() != nullptr; }));
        const int index = level == AccessType::read ? 0 : level == AccessType::write ? 1 : 2;
        QTest::mouseClick(item->menu()->findChildren<QAbstractButton *>().at(index), Qt::LeftButton);
    };
    test::OtherClient owner(local::demoAccount());
    ASSERT_TRUE(owner.signedIn);
    const auto ownerSets = [&](const QString &document, const QString &report, const QString &contact) {
        UpdateCasePermissionRequest request{AccessRequest{document, report, contact}};
        test::await(
            owner.api->updateCasePermissionById(kCase, grantId, request, local::demoAccount().userId));
    };

    // The other client lowers the contact level; this one, from the older list, the documents level.
    ownerSets(u"write"_s, u"write"_s, u"read"_s);
    AccessControlWindow *access = openAccess();
    ASSERT_TRUE(access);
    EXPECT_EQ(access->access().contact, AccessType::write) << "the older copy";
    choose(access->item(FeatureType::document), AccessType::read);
    QTest::mouseClick(access->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return storedGrant().document == u"read"_s; }));
    EXPECT_EQ(storedGrant(), (local::Access{u"read"_s, u"write"_s, u"read"_s})) << "their contact level kept";
    const auto sent = service.journal().matching(u"users/{uid}/case/case-carter/permissions/*"_s, "POST");
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(
        QJsonDocument::fromJson(sent.last().body).object().value(u"access"_s).toObject().value(u"contact"_s),
        u"read"_s);

    // Both change the contact level while the access window is open.
    ASSERT_TRUE(test::waitUntil([&] { return share->granteeArea() == share->granteeList(); }));
    access = openAccess();
    ASSERT_TRUE(access);
    ownerSets(u"read"_s, u"write"_s, u"none"_s);
    choose(access->item(FeatureType::contact), AccessType::write);
    QTest::mouseClick(access->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return question(ShareCaseWindow::kAccessChangedElsewhere); }));
    EXPECT_TRUE(question(ShareCaseWindow::kAccessChangedElsewhere)->message().endsWith(u"Contact: None"_s));
    shoot(u"older_copy_access_asked_1280"_s);
    EXPECT_EQ(storedGrant().contact, u"none"_s) << "nothing sent before the answer";
    QTest::mouseClick(question(ShareCaseWindow::kAccessChangedElsewhere)->yesButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return storedGrant().contact == u"write"_s; }));
    EXPECT_EQ(storedGrant(), (local::Access{u"read"_s, u"write"_s, u"write"_s}));
}

// The same user changes the e-mail address from another client while this one's settings window is open,
// then saves a new name here: the address stays the one stored by the other client.
TEST_F(OlderCopyCasesRoadTest, ANameSavedFromAnOlderSettingsWindowKeepsTheAddressStoredMeanwhile)
{
    startApp();
    signInAgain(local::demoAccount());
    closeHomeWindows();
    UserSettingsButton *button = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        button = window->findChild<UserSettingsButton *>();
        return button && button->isVisible();
    }));
    QTest::mouseClick(button, Qt::LeftButton);
    MainContentArea *settings = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        auto *w = dialog<SettingsWindow>();
        settings = w ? w->mainContent() : nullptr;
        return settings && settings->isVisible() && !settings->nameField()->text().isEmpty();
    }));

    test::OtherClient elsewhere(local::demoAccount());
    ASSERT_TRUE(elsewhere.signedIn);
    const QString uid = local::demoAccount().userId;
    auto stored = test::await(elsewhere.api->getUserSettings(uid));
    ASSERT_TRUE(stored.setting);
    UpdateUserSettingsRequest request{uid, stored.setting->name.value_or(QString()),
                                      stored.setting->mobileNumber.value_or(QString()), u"new@example.com"_s};
    test::await(elsewhere.api->updateUserSettings(request, uid));

    QLineEdit *name = settings->nameField();
    QTest::mouseClick(name, Qt::LeftButton);
    name->selectAll();
    QTest::keyClicks(name, u"Dana Renamed"_s);
    service.journal().clear();
    QTest::mouseClick(settings->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil(
        [&] { return !service.journal().matching(u"users/{uid}/settings"_s, "POST").isEmpty(); }));
    const QJsonObject sent =
        QJsonDocument::fromJson(service.journal().matching(u"users/{uid}/settings"_s, "POST").last().body)
            .object();
    EXPECT_EQ(sent.value(u"name"_s).toString(), u"Dana Renamed"_s);
    EXPECT_EQ(sent.value(u"email"_s).toString(), u"new@example.com"_s) << "as stored by the other client";
}

} // namespace
} // namespace vesparo
