/*
 * Drives a MultiEmailInput with keys, paste and clicks, and checks its chips, the text still in
 * its field and its two signals. A comma or Enter turns an acceptable address into a chip; text
 * that is refused stays in the field and makes the validation false. The fixture's spies record
 * emailsChanged and validationChanged, and most checks read only the latest emission. Tests that
 * count emissions must therefore clear the spies first.
 */
#include "presentation/components/email_chip.h"
#include "presentation/components/multi_email_input.h"

#include "ui/ui_test_window.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

struct EmailInputFixture : ::testing::Test {
    void SetUp() override
    {
        input = new MultiEmailInput({u"Boss@Firm.com"_s}, u"Enter emails separated by commas"_s);
        w.pageLayout->addWidget(input);
        w.pageLayout->addStretch(1);
        chips = std::make_unique<QSignalSpy>(input, &MultiEmailInput::emailsChanged);
        validation = std::make_unique<QSignalSpy>(input, &MultiEmailInput::validationChanged);
        input->field()->setFocus();
    }

    void type(const QString &text) { QTest::keyClicks(input->field(), text); }
    void key(Qt::Key k) { QTest::keyClick(input->field(), k); }
    // The signal carries the verdict and the list of valid addresses. At least one emission must
    // have been recorded, because last() needs a non-empty list.
    std::pair<bool, QStringList> lastValidation() const
    {
        const auto args = validation->last();
        return {args[0].toBool(), args[1].toStringList()};
    }

    test::UiTestWindow w;
    MultiEmailInput *input = nullptr;
    std::unique_ptr<QSignalSpy> chips;
    std::unique_ptr<QSignalSpy> validation;
};

TEST_F(EmailInputFixture, CommaMakesAChipAndEmptiesTheField)
{
    type(u"jane@firm.com,"_s);
    EXPECT_EQ(input->emails(), QStringList{u"jane@firm.com"_s});
    EXPECT_TRUE(input->field()->text().isEmpty());
    EXPECT_EQ(chips->last()[0].toStringList(), QStringList{u"jane@firm.com"_s});
    EXPECT_EQ(lastValidation(), std::pair(true, QStringList{u"jane@firm.com"_s}));
    EXPECT_TRUE(input->field()->placeholderText().isEmpty()); // the hint only while there are no chips
    ASSERT_EQ(input->chipViews().size(), 1);
    EXPECT_EQ(input->chipViews()[0]->email(), u"jane@firm.com"_s);
}

TEST_F(EmailInputFixture, DuplicatesInOtherCaseAndExcludedAddressesNeverBecomeChips)
{
    type(u"jane@firm.com,"_s);
    type(u"JANE@firm.com,"_s);
    EXPECT_EQ(input->emails(), QStringList{u"jane@firm.com"_s});
    // A refused duplicate stays in the field together with its comma, so the user can still
    // correct it.
    EXPECT_EQ(input->field()->text(), u"JANE@firm.com,"_s);
    EXPECT_FALSE(lastValidation().first); // the pending text blocks, chips or not

    input->field()->clear();
    // The excluded address is tried with both confirming keys, Enter and then a comma, and neither
    // may make a chip.
    type(u"boss@FIRM.com"_s);
    key(Qt::Key_Return);
    type(u","_s);
    EXPECT_EQ(input->emails(), QStringList{u"jane@firm.com"_s});
    EXPECT_FALSE(lastValidation().first);
}

TEST_F(EmailInputFixture, EnterAndPendingTextCount)
{
    type(u"a@x.com"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(input->emails(), QStringList{u"a@x.com"_s});
    EXPECT_TRUE(input->field()->text().isEmpty());

    type(u" b@x.com"_s); // typed, not confirmed
    // Unconfirmed text counts too once it is a valid address, with the space before it trimmed.
    EXPECT_EQ(input->getAllValidEmails(), (QStringList{u"a@x.com"_s, u"b@x.com"_s}));
    EXPECT_EQ(lastValidation(), std::pair(true, QStringList{u"a@x.com"_s, u"b@x.com"_s}));
    type(u"@"_s);
    EXPECT_EQ(lastValidation(), std::pair(false, QStringList{u"a@x.com"_s}));
}

TEST_F(EmailInputFixture, BackspaceInTheEmptyFieldRemovesChipsFromTheEnd)
{
    type(u"a@x.com,b@x.com,"_s);
    ASSERT_EQ(input->emails(), (QStringList{u"a@x.com"_s, u"b@x.com"_s}));
    type(u"c"_s);
    key(Qt::Key_Backspace); // edits the text only
    EXPECT_EQ(input->emails().size(), 2);
    key(Qt::Key_Backspace);
    EXPECT_EQ(input->emails(), QStringList{u"a@x.com"_s});
    // The event is built by hand to set its auto-repeat flag, the last argument. A held Backspace
    // that has emptied the text thus stops before the chips, and only a new press removes one.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Backspace, {}, QString(), true); // a repeat is ignored
    QApplication::sendEvent(input->field(), &repeat);
    EXPECT_EQ(input->emails(), QStringList{u"a@x.com"_s});
    key(Qt::Key_Backspace);
    EXPECT_TRUE(input->emails().isEmpty());
    EXPECT_EQ(input->field()->placeholderText(), u"Enter emails separated by commas"_s);
}

TEST_F(EmailInputFixture, PasteOfThreeAddressesTakesOnlyTheFirst)
{
    QApplication::clipboard()->setText(u"a@x.com, b@x.com, c@x.com"_s);
    QTest::keySequence(input->field(), QKeySequence::Paste);
    EXPECT_EQ(input->emails(), QStringList{u"a@x.com"_s});
    // The first comma ends the first address; the rest stays as pending text, without its leading
    // space.
    EXPECT_EQ(input->field()->text(), u"b@x.com, c@x.com"_s);
    EXPECT_FALSE(lastValidation().first); // "b@x.com, c@x.com" is not one address
}

TEST_F(EmailInputFixture, ClearEmailsReportsEmptyThenInvalid)
{
    type(u"a@x.com,b@x"_s);
    // Both spies are emptied so that the counts below cover clearEmails alone.
    chips->clear();
    validation->clear();
    input->clearEmails();
    ASSERT_EQ(chips->size(), 1);
    EXPECT_TRUE(chips->last()[0].toStringList().isEmpty());
    // Chips and pending text both vanish, yet validation is reported once, with the final state:
    // an empty input is not valid.
    ASSERT_EQ(validation->size(), 1);
    EXPECT_EQ(lastValidation(), std::pair(false, QStringList{}));
    EXPECT_TRUE(input->field()->text().isEmpty());
    EXPECT_TRUE(input->chipViews().isEmpty());
}

TEST_F(EmailInputFixture, DisabledFieldStillLetsChipsBeRemoved)
{
    type(u"a@x.com,b@x.com,"_s);
    input->setInputEnabled(false);
    // These keys must leave no trace, since the field is disabled; the chip's close button below
    // still works.
    type(u"c@x.com,"_s);
    EXPECT_TRUE(input->field()->text().isEmpty());
    input->chipViews()[0]->closeButton()->click();
    EXPECT_EQ(input->emails(), QStringList{u"b@x.com"_s});
}

TEST_F(EmailInputFixture, ChipsWrapToFurtherLines)
{
    w.window->resize(500, 400);
    for (int i = 0; i < 6; ++i)
        type(u"someone.%1@example.com,"_s.arg(i));
    QCoreApplication::processEvents();
    const auto views = input->chipViews();
    ASSERT_EQ(views.size(), 6);
    // Six addresses of 21 characters do not fit side by side at this width, so the last chip must
    // lie lower than the first.
    EXPECT_GT(views.last()->y(), views.first()->y());
    EXPECT_GE(input->field()->width(), 200);
    EXPECT_LE(input->geometry().right(), w.page->width());
}

TEST_F(EmailInputFixture, TheFieldReachesTheRightEdgeAndTheHintFitsAgainAfterAnInvite)
{
    // The invite box of the organization page: 525 wide.
    input->setFixedWidth(525);
    QCoreApplication::processEvents();
    // Allows the field to end up to 9 pixels short of the contents' right edge, but not past the
    // box: with that edge at 524, it may end no earlier than 515.
    const auto fieldReachesTheEdge = [&] {
        const QRect field = input->field()->geometry();
        return field.right() >= input->contentsRect().right() - 8 - 1 && field.right() <= input->width();
    };
    EXPECT_TRUE(fieldReachesTheEdge());

    // A click on the right part of the box lands in the field, and what is typed there stays in the box.
    input->field()->clearFocus();
    const QPoint right(input->width() - 20, input->field()->geometry().center().y());
    // The click below is addressed to the box itself, so this checks separately that the field is
    // what lies at that point.
    EXPECT_EQ(input->childAt(right), input->field());
    QTest::mouseClick(input, Qt::LeftButton, {}, right);
    // Focus was cleared before the click, so having it now is the click's doing.
    EXPECT_TRUE(input->field()->hasFocus());
    type(u"a.very.long.address.typed.past.the.middle.of.the.box@some-long-domain.example.com"_s);
    QCoreApplication::processEvents();
    // The long address has to scroll inside the field instead of pushing its edge out of the box.
    EXPECT_TRUE(fieldReachesTheEdge());

    // After an invite the field is emptied and the whole hint shows again.
    input->field()->clear();
    type(u"a@x.com,b@x.com,"_s);
    input->clearEmails();
    QCoreApplication::processEvents();
    const QLineEdit *field = input->field();
    // Chips share the box with the field, so clearing them must give the width back: room for the
    // whole hint and 8 pixels more.
    EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(field->placeholderText()) + 8);
    EXPECT_TRUE(fieldReachesTheEdge());
}

} // namespace
} // namespace vesparo
