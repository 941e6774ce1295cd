/*
 * Exercises the report detail bloc: loading a report, editing, adding, deleting and reordering its
 * sections, its chat and its source files. Tests add events, wait until the bloc is idle, then
 * look at the recorded states and at the fake repository's log of calls. The fake's stored report
 * is both what a load returns and what a write changes, so a test can alter it directly to play
 * another person saving between the two. One-shot values have to be looked for among the recorded
 * states, since the last state may no longer hold them. Two table tests call the bloc's static
 * rules without creating a bloc.
 */
#include "bloc/report_detail/report_detail_bloc.h"
#include "core/clock.h"
#include "core/message_error.h"
#include "data/datasources/remote/chat_socket/chat_protocol.h"
#include "data/datasources/remote/chat_socket/chat_socket_channel.h"
#include "data/repositories/report_detail_repository.h"

#include "support/test_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using namespace report_detail;

// Keeps one report per id in memory and applies the section calls to it, as the service does.
class FakeReportDetailRepository final : public ReportDetailRepository {
public:
    // With null dependencies and an empty URL the base has nothing to work with, so a further
    // repository call made by the bloc needs an override here first.
    FakeReportDetailRepository()
        : ReportDetailRepository(nullptr, nullptr, nullptr, nullptr, QUrl())
    {}

    QCoro::Task<std::optional<ReportEntity>> getReportDetail(QString, QString reportId) override
    {
        ++loads;
        // An unknown id gives no report, which differs from a known report without sections.
        // Asking with contains first keeps the lookup from inserting an entry.
        if (!reports.contains(reportId))
            co_return std::nullopt;
        // Returns a copy, so the bloc's report does not follow later changes to the stored one.
        // The tests with a second person depend on this.
        co_return reports.value(reportId);
    }
    QCoro::Task<> upsertMarkdownSection(QString, QString markdown, QString reportId, QString header) override
    {
        // Throws before the call is logged and before anything is changed, so calls lists just the
        // writes that were accepted.
        if (failWrites)
            throw MessageError(u"Write refused"_s);
        calls << u"put "_s + header + u": "_s + markdown;
        auto &sections = reports[reportId].markdown;
        // A known header gets its new text in place and keeps its position. The header itself
        // stays as it is, even when the text starts with another heading.
        for (auto &s : sections) {
            if (s.header == header) {
                s.markdown = markdown;
                co_return;
            }
        }
        // An unknown header goes to the end with the old count as its third value: a fifth section
        // gets 4.
        sections.append({header, markdown, qint64(sections.size()), u"ready"_s});
    }
    QCoro::Task<> deleteMarkdownSection(QString, QString reportId, QString header) override
    {
        calls << u"delete "_s + header;
        // A header that is not there changes nothing, though the call is still logged.
        reports[reportId].markdown.removeIf([&](const auto &s) { return s.header == header; });
        co_return;
    }
    QCoro::Task<> updateMarkdownSectionOrder(QString, QList<QString> headers, QString reportId) override
    {
        calls << u"order "_s + headers.join(u',');
        // The list is rebuilt from the given headers, so a section that is not named is lost:
        // "B,A" sent for A,B,C leaves B and A, and an empty list leaves no section at all.
        QList<MarkdownSection> ordered;
        for (const auto &h : headers) {
            for (const auto &s : reports[reportId].markdown) {
                if (s.header == h)
                    ordered << s;
            }
        }
        reports[reportId].markdown = ordered;
        co_return;
    }
    QCoro::Task<MentionFiles> getUserAndCaseFiles(QString) override { co_return MentionFiles{}; }
    QCoro::Task<QList<Conversation>> getConversations(QString) override { co_return QList<Conversation>(); }
    // Drops just the current channel. The channels list still holds it, so a test can make an old
    // channel emit after a newer one has replaced it.
    void disconnectWS() override { channel.reset(); }
    // Channels that never connect: every question opens a new one.
    QCoro::Task<> connectWS() override
    {
        channel = std::make_shared<ChatSocketChannel>(QUrl(u"ws://127.0.0.1:9"_s));
        channels << channel;
        co_return;
    }
    std::shared_ptr<ChatSocketChannel> getWSMessages() const override
    {
        // Before connectWS or after disconnectWS there is no channel, and the caller gets the same
        // error text as from a send that throws.
        if (!channel)
            throw MessageError(QString::fromLatin1(chat::kNotConnected));
        return channel;
    }
    QCoro::Task<std::optional<QString>> createConversation(QString, QString name, QString) override
    {
        calls << u"create "_s + name;
        // The id is fixed, so a later question can be seen to rename this conversation rather than
        // create another.
        co_return u"conv-1"_s;
    }
    QCoro::Task<std::optional<QString>> updateConversation(QString, QString id, QString name,
                                                           QString) override
    {
        calls << u"rename "_s + name;
        co_return id;
    }
    QCoro::Task<bool> sendWSMessage(QString, QString, QString message, QString, QString) override
    {
        // The short sleep makes the task suspend, so the bloc really has to wait for the outcome
        // of the send.
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        if (sendThrows)
            throw MessageError(QString::fromLatin1(chat::kNotConnected));
        // Logged for a false result as well: the entry tells that the call was made, not that the
        // question went out.
        calls << u"send "_s + message;
        co_return sendResult;
    }
    // Gives a message without looking at the send settings, so the bloc has a local question to
    // show even when the send fails.
    std::optional<QuestionMessage> newQuestionMessage(const QString &, const QString &conversationId,
                                                      const QString &message, const QString &questionId,
                                                      const QString &) const override
    {
        QuestionMessage question;
        question.conversationId = conversationId;
        question.message = message;
        question.questionId = questionId;
        return question;
    }
    QCoro::Task<std::optional<FileEntity>> getSourceFile(QString fileId) override
    {
        // The first file answers late, after the second.
        if (fileId == u"f1"_s)
            co_await QCoro::sleepFor(std::chrono::milliseconds(30));
        FileEntity file;
        file.id = fileId;
        co_return file;
    }

    // The text has a fixed form that the tests compare against: header "A" gets "# A", a blank
    // line and "text".
    static ReportEntity report(const QString &id, const QStringList &headers)
    {
        ReportEntity r;
        r.id = id;
        r.caseId = u"case-1"_s;
        for (const auto &h : headers)
            r.markdown.append({h, u"# "_s + h + u"\n\ntext"_s, 0, u"ready"_s});
        return r;
    }

    QHash<QString, ReportEntity> reports;
    QStringList calls;
    bool failWrites = false;
    // A send can fail in two ways: by this exception, or by returning sendResult as false without
    // one.
    bool sendThrows = false;
    bool sendResult = true;
    int loads = 0;
    std::shared_ptr<ChatSocketChannel> channel;
    QList<std::shared_ptr<ChatSocketChannel>> channels;
};

class ReportDetailBlocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three shapes of report: four sections for moves and deletes, one section for switching
        // reports, and none for the case without a selection.
        repository->reports.insert(u"r1"_s, FakeReportDetailRepository::report(u"r1"_s, abcd));
        repository->reports.insert(u"r2"_s, FakeReportDetailRepository::report(u"r2"_s, {u"X"_s}));
        repository->reports.insert(u"empty"_s, FakeReportDetailRepository::report(u"empty"_s, {}));
        // Copies the state on each signal, so states keeps the full sequence, errors included.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, [this] { states.push_back(bloc->state()); });
    }
    // Closes the bloc while the list its signal handler writes to still exists: states is declared
    // last and is therefore destroyed first.
    void TearDown() override { bloc->close(); }

    // Adds the events and waits until every one of them has had its full effect.
    void run(std::vector<ReportDetailEvent> events)
    {
        // The events are added together before the wait, so a later one may be queued while an
        // earlier one still runs. A test that needs the first to have finished calls run twice.
        for (auto &event : events)
            bloc->add(std::move(event));
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(test::waitUntil([&] { return bloc->isIdle(); }));
    }
    void open(const QString &reportId) { run({LoadReportDetailEvent{u"case-1"_s, reportId}}); }

    // Throws when the latest state is an error, so a test that uses it also relies on a loaded
    // state having followed the error.
    const ReportDetailLoadedState &loaded() const { return std::get<ReportDetailLoadedState>(bloc->state()); }
    // The order of the sections themselves. While reordering, displayedHeaders shows the moved
    // order and this one does not change until the save.
    QStringList headers() const
    {
        QStringList out;
        for (const auto &s : loaded().markdownSections)
            out << s.header;
        return out;
    }
    // Takes the size of states noted before an action. Error states are left out, so positions in
    // the result need not match those in states.
    std::vector<ReportDetailLoadedState> loadedSince(size_t from) const
    {
        std::vector<ReportDetailLoadedState> out;
        for (size_t i = from; i < states.size(); ++i) {
            if (const auto *s = std::get_if<ReportDetailLoadedState>(&states[i]))
                out.push_back(*s);
        }
        return out;
    }

    const QStringList abcd{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
    // Declared before the bloc because the bloc's initializer uses it, and members are initialized
    // in the order of declaration.
    std::shared_ptr<FakeReportDetailRepository> repository = std::make_shared<FakeReportDetailRepository>();
    std::shared_ptr<ReportDetailBloc> bloc =
        ReportDetailBloc::create<ReportDetailBloc>(repository, Clock::system());
    std::vector<ReportDetailState> states;
};

TEST(ReportDetailRules, ReorderMovesOneEntryAsADropDoesAndIgnoresIndicesOutOfRange)
{
    struct Case {
        int from, to;
        QStringList expected;
    };
    const QStringList start{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
    // The target is a gap between entries, so 0 to 4 are valid for four entries, while the source
    // must be 0 to 3. Moving 0 to 3 takes A out, leaving B,C,D; the gap then lies at 2, which
    // gives B,C,A,D.
    const Case cases[] = {
        {0, 3, {u"B"_s, u"C"_s, u"A"_s, u"D"_s}}, // the target counts before the move
        {0, 4, {u"B"_s, u"C"_s, u"D"_s, u"A"_s}},
        {3, 0, {u"D"_s, u"A"_s, u"B"_s, u"C"_s}},
        {1, 1, start},
        {-1, 0, start},
        {4, 0, start},
        {0, 5, start},
        {0, -1, start},
    };
    for (const auto &c : cases) {
        QStringList list = start;
        ReportDetailBloc::reorder(c.from, c.to, list);
        EXPECT_EQ(list, c.expected) << c.from << " -> " << c.to;
    }
}

TEST(ReportDetailRules, SelectionAfterADelete)
{
    struct Case {
        const char *what;
        std::optional<int> selected;
        int deleted, remaining;
        std::optional<int> expected;
    };
    // A delete at or above the selected section moves the selection up by one, but not below 0; a
    // delete further down leaves it. Selected 2 with 0 deleted gives 1, and selected 0 with 0
    // deleted stays 0. With nothing remaining there is no selection.
    const Case cases[] = {
        {"selected first of three", 0, 0, 2, 0}, {"selected middle of three", 1, 1, 2, 0},
        {"selected last of three", 2, 2, 2, 1},  {"above the selected one", 2, 0, 2, 1},
        {"below the selected one", 0, 2, 2, 0},  {"the only section left", 0, 0, 0, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReportDetailBloc::selectionAfterDelete(c.selected, c.deleted, c.remaining), c.expected)
            << c.what;
}

TEST_F(ReportDetailBlocTest, LoadMarksItsFirstEmissionAndSelectsTheFirstSection)
{
    open(u"r1"_s);
    const auto all = loadedSince(0);
    // Three is a lower limit: the test fixes what the first and the later emissions carry, not how
    // many there are.
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all.front().loadingReportDetail, u"r1"_s);
    EXPECT_TRUE(all.front().isLoading);
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_FALSE(all[i].loadingReportDetail) << i;
    EXPECT_EQ(loaded().selectedSectionIndex, 0);
    EXPECT_EQ(loaded().displayedHeaders, abcd);
    EXPECT_FALSE(loaded().isLoading);

    open(u"empty"_s);
    // No selection at all, rather than index 0, which would point past an empty list.
    EXPECT_FALSE(loaded().selectedSectionIndex);
    EXPECT_TRUE(loaded().markdownSections.isEmpty());
}

TEST_F(ReportDetailBlocTest, ReloadingTheSameReportKeepsTheChatInputAndAnotherReportClearsIt)
{
    open(u"r1"_s);
    // Puts the page into a state with chat text, an open panel and both modes on, so the reload
    // has something to keep and something to reset.
    run({SaveChatInputStateEvent{u"half a question"_s, {}, 6}, StartTallixEvent{}, StartReorderEvent{},
         EditMarkdownSectionEvent{}});
    open(u"r1"_s);
    EXPECT_EQ(loaded().chatInputText, u"half a question"_s);
    EXPECT_EQ(loaded().chatInputOffset, 6);
    // The modes do not survive a reload.
    EXPECT_FALSE(loaded().showTallix);
    EXPECT_FALSE(loaded().isReordering);
    EXPECT_FALSE(loaded().isEditing);

    open(u"r2"_s);
    EXPECT_EQ(loaded().chatInputText, QString());
    EXPECT_EQ(loaded().chatInputOffset, 0);
    EXPECT_EQ(headers(), QStringList{u"X"_s});
}

TEST_F(ReportDetailBlocTest, SelectingTheSelectedSectionEmitsNothingAndAnotherShowsAfterABusyState)
{
    open(u"r1"_s);
    const auto before = states.size();
    // Index 0 is already selected, and 7 and -1 are out of range for four sections. None of the
    // three may emit.
    run({SelectSectionEvent{0}, SelectSectionEvent{7}, SelectSectionEvent{-1}});
    EXPECT_EQ(states.size(), before);

    run({EditMarkdownSectionEvent{}, SelectSectionEvent{2}});
    const auto all = loadedSince(before);
    // The first state comes from entering edit mode, the second is busy and still shows the old
    // selection, and the third has the new selection with editing ended.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(all[1].markdownSectionBusy);
    EXPECT_EQ(all[1].selectedSectionIndex, 0);
    EXPECT_FALSE(all[2].markdownSectionBusy);
    EXPECT_EQ(all[2].selectedSectionIndex, 2);
    EXPECT_FALSE(all[2].isEditing);
}

TEST_F(ReportDetailBlocTest, EachOneShotFlagHoldsInExactlyOneEmission)
{
    open(u"r1"_s);
    struct Case {
        const char *what;
        ReportDetailEvent event;
        // Pointers to members let one loop check different fields: bool flags here, optional texts
        // in the next list.
        std::vector<bool ReportDetailLoadedState::*> flags;
        std::vector<std::optional<QString> ReportDetailLoadedState::*> texts;
    };
    // The rows run one after the other on the same report without a reload, so each builds on the
    // sections and the selection left by those before it.
    const Case cases[] = {
        {"select", SelectSectionEvent{1}, {&ReportDetailLoadedState::markdownSectionBusy}, {}},
        {"add",
         AddMarkdownSectionEvent{u"E"_s, std::nullopt},
         {&ReportDetailLoadedState::addingMarkdownSection, &ReportDetailLoadedState::addedMarkdownSection},
         {}},
        {"edit",
         FinishEditingMarkdownSectionEvent{u"A"_s, u"# A\n\nnew"_s},
         {&ReportDetailLoadedState::finishedMarkdownUpdate},
         {&ReportDetailLoadedState::updatingHeader}},
        {"delete",
         DeleteMarkdownSectionEvent{u"B"_s},
         {&ReportDetailLoadedState::deletedMarkdownSection},
         {&ReportDetailLoadedState::deletingHeader}},
        {"source file", SelectSourceFileEvent{u"f1"_s, 3}, {&ReportDetailLoadedState::loadingSourceFile}, {}},
    };
    for (const auto &c : cases) {
        const auto from = states.size();
        run({c.event});
        const auto all = loadedSince(from);
        // Exactly one state may carry the flag. A count of 0 means it was not raised, and more
        // than one means it was not reset in the next state.
        for (auto flag : c.flags)
            EXPECT_EQ(std::count_if(all.begin(), all.end(), [&](const auto &s) { return s.*flag; }), 1)
                << c.what;
        for (auto text : c.texts)
            EXPECT_EQ(
                std::count_if(all.begin(), all.end(), [&](const auto &s) { return (s.*text).has_value(); }),
                1)
                << c.what;
        // Progress values must be gone by the last state. The flags for a finished action are left
        // out here, because the last state may be the one that carries them.
        EXPECT_FALSE(all.back().markdownSectionBusy || all.back().addingMarkdownSection ||
                     all.back().loadingSourceFile || all.back().updatingHeader || all.back().deletingHeader)
            << c.what;
    }
    // Reorder: saving (still in reorder mode) and finished, once each.
    run({StartReorderEvent{}, ChangeOrderEvent{0, 2}});
    // Taken after the move, so that the states from entering the mode and from the move are not
    // counted.
    const auto from = states.size();
    run({FinishReorderEvent{}});
    const auto all = loadedSince(from);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0].savingSectionOrder);
    EXPECT_TRUE(all[0].isReordering);
    EXPECT_TRUE(all[1].finishedSectionReorder);
    EXPECT_FALSE(all[1].savingSectionOrder);
    EXPECT_FALSE(all[1].isReordering);
}

TEST_F(ReportDetailBlocTest, ChangeOrderMovesTheReorderListAndOutOfRangeStillEmitsItUnchanged)
{
    open(u"r1"_s);
    run({StartReorderEvent{}, ChangeOrderEvent{0, 3}});
    EXPECT_EQ(loaded().displayedHeaders, (QStringList{u"B"_s, u"C"_s, u"A"_s, u"D"_s}));
    EXPECT_EQ(headers(), abcd) << "the sections wait for Save";
    const auto before = states.size();
    // Unlike a selection out of range, which emits nothing, a move out of range emits one state
    // with the list as it was.
    run({ChangeOrderEvent{9, 0}});
    EXPECT_EQ(states.size(), before + 1);
    EXPECT_EQ(loaded().displayedHeaders, (QStringList{u"B"_s, u"C"_s, u"A"_s, u"D"_s}));

    run({FinishReorderEvent{}});
    // The save sends the complete list of headers, not the single move.
    EXPECT_EQ(repository->calls, QStringList{u"order B,C,A,D"_s});
    EXPECT_EQ(headers(), (QStringList{u"B"_s, u"C"_s, u"A"_s, u"D"_s}));
}

TEST_F(ReportDetailBlocTest, AFinishOutsideReorderModeSavesNothing)
{
    open(u"r1"_s);
    // Straight after a load the reorder list is empty: saving it would wipe every section.
    run({FinishReorderEvent{}});
    EXPECT_TRUE(repository->calls.isEmpty());
    EXPECT_EQ(headers(), abcd);
    EXPECT_EQ(loaded().displayedHeaders, abcd);
    EXPECT_FALSE(loaded().isReordering);

    // Nor after the mode was left: the moves were cancelled.
    run({StartReorderEvent{}, ChangeOrderEvent{0, 4}});
    run({CancelReorderEvent{}});
    run({FinishReorderEvent{}});
    EXPECT_TRUE(repository->calls.isEmpty());
    EXPECT_EQ(loaded().displayedHeaders, abcd);
}

TEST_F(ReportDetailBlocTest, AddAndEditWriteTheSectionTextUnderTheRightHeader)
{
    open(u"r1"_s);
    // Without a body the bloc fills in a default text. In both cases it puts the header as a
    // heading and a blank line in front.
    run({AddMarkdownSectionEvent{u"Costs"_s, std::nullopt}, AddMarkdownSectionEvent{u"Notes"_s, u"Body"_s}});
    EXPECT_EQ(repository->calls,
              (QStringList{u"put Costs: # Costs\n\nNew section content"_s, u"put Notes: # Notes\n\nBody"_s}));
    EXPECT_EQ(headers().last(), u"Notes"_s);
    EXPECT_EQ(loaded().selectedSectionIndex, 0) << "the view selects the new section";

    repository->calls.clear();
    run({EditMarkdownSectionEvent{}, FinishEditingMarkdownSectionEvent{u"A"_s, u"# Renamed\n\nnew text"_s}});
    EXPECT_EQ(repository->calls, QStringList{u"put A: # Renamed\n\nnew text"_s});
    // The header is the key of the section: a new heading inside the text does not rename it.
    EXPECT_EQ(loaded().markdownSections[0].header, u"A"_s);
    EXPECT_FALSE(loaded().isEditing);
}

// A save that names the text its editor opened with is sent only while the stored section still holds that
// text; otherwise nothing is written and the state says what is stored now.
TEST_F(ReportDetailBlocTest, ASaveExpectingAnotherTextThanTheStoredOneSendsNothingAndSaysWhatIsStored)
{
    struct Case {
        const char *what;
        std::optional<QString> storedBefore; // none: the section is gone
        std::optional<QString> expected;
        bool sent;
    };
    const Case cases[] = {
        {"unchanged since it opened", u"# A\n\ntext"_s, u"# A\n\ntext"_s, true},
        {"someone else saved meanwhile", u"# A\n\ntheirs"_s, u"# A\n\ntext"_s, false},
        {"someone else deleted it", std::nullopt, u"# A\n\ntext"_s, false},
        {"no expectation: written as it is", u"# A\n\ntheirs"_s, std::nullopt, true},
    };
    for (const auto &c : cases) {
        // Restores the report, since the row before may have changed or removed section A.
        repository->reports.insert(u"r1"_s, FakeReportDetailRepository::report(u"r1"_s, abcd));
        open(u"r1"_s);
        // Changed after the load, so the bloc's copy still has the old text while the stored one
        // differs. This is what happens when another person saves in between.
        auto &sections = repository->reports[u"r1"_s].markdown;
        if (c.storedBefore)
            sections[0].markdown = *c.storedBefore;
        else
            sections.removeFirst();
        repository->calls.clear();
        const auto from = states.size();
        run({EditMarkdownSectionEvent{},
             FinishEditingMarkdownSectionEvent{u"A"_s, u"# A\n\nmine"_s, c.expected}});
        EXPECT_EQ(repository->calls, c.sent ? QStringList{u"put A: # A\n\nmine"_s} : QStringList()) << c.what;
        // The report of a conflict is one-shot, so the recorded states are searched, and the
        // counter shows that it came once.
        std::optional<SectionChangedElsewhere> reported;
        int reports = 0;
        for (const auto &state : loadedSince(from)) {
            if (state.sectionChangedElsewhere) {
                reported = state.sectionChangedElsewhere;
                ++reports;
            }
        }
        if (c.sent) {
            EXPECT_FALSE(reported) << c.what;
            EXPECT_TRUE(loaded().finishedMarkdownUpdate) << c.what;
            // The checks below are for refused saves.
            continue;
        }
        ASSERT_TRUE(reported) << c.what;
        EXPECT_EQ(reported->header, u"A"_s) << c.what;
        // One comparison covers both conflicts: the other person's text when the section was
        // changed, and no value when it was deleted.
        EXPECT_EQ(reported->storedMarkdown, c.storedBefore) << c.what;
        EXPECT_TRUE(loaded().isEditing) << c.what << ": the editor stays open";
        EXPECT_EQ(reports, 1) << c.what << ": reported once";
    }
}

// Every write under a header or of the order is judged against the stored report, read just before it:
// what another person stored since the page's copy is kept, or the state says what is stored, and
// nothing is sent until the user agrees.
TEST_F(ReportDetailBlocTest, WritesFromAnOlderCopyKeepWhatAnotherPersonStored)
{
    struct Case {
        const char *what;
        std::vector<ReportDetailEvent> before; // Dana's page, before the other person writes
        // Changes the stored list directly, so it leaves no entry in calls and the bloc hears
        // nothing of it.
        std::function<void(QList<MarkdownSection> &)> otherPerson;
        std::vector<ReportDetailEvent> write;
        // The exact calls the write may cause. An empty list means that it was held back.
        QStringList sent;
        // Gets a merged state, not the last one, so that it can see one-shot values from earlier
        // emissions.
        std::function<void(const ReportDetailLoadedState &)> check;
    };
    const auto section = [](const QString &h, const QString &text) {
        return MarkdownSection{h, u"# "_s + h + u"\n\n"_s + text, 0, u"ready"_s};
    };
    // These helpers count on the fresh order A,B,C,D, with A at 0 and C and D at 2 and 3.
    const auto changeA = [](QList<MarkdownSection> &s) { s[0].markdown = u"# A\n\ntheirs"_s; };
    const auto removeA = [](QList<MarkdownSection> &s) { s.removeFirst(); };
    const auto addE = [&](QList<MarkdownSection> &s) { s.append(section(u"E"_s, u"theirs"_s)); };
    // Turns A,B,C,D into A,B,D,C. A move from 2 to 4 gives the same list: without C it is A,B,D,
    // and gap 4 has become 3. In the row where the user made that move, nothing conflicts and the
    // order is sent without a question.
    const auto swapCD = [](QList<MarkdownSection> &s) { s.swapItemsAt(2, 3); };
    // Rows whose name begins with dots continue the one before: the user was told what is stored
    // and has agreed, and the event carries that agreement.
    const Case cases[] = {
        {"an added header another person added meanwhile",
         {},
         addE,
         {AddMarkdownSectionEvent{u"E"_s, u"mine"_s}},
         {},
         [](const ReportDetailLoadedState &s) {
             // The state hands back the header together with the typed body, so the refused text
             // is not lost.
             EXPECT_EQ(s.sectionHeaderTaken, (SectionHeaderTaken{u"E"_s, u"mine"_s}));
             EXPECT_FALSE(s.addedMarkdownSection);
             EXPECT_EQ(s.markdownSections.last().markdown, u"# E\n\ntheirs"_s) << "the stored one is shown";
         }},
        {"a deleted section another person changed",
         {},
         changeA,
         {DeleteMarkdownSectionEvent{u"A"_s}},
         {},
         [](const ReportDetailLoadedState &s) {
             // Carries the stored text. The next row passes exactly this text back in the event,
             // which is how the bloc knows what the user agreed to delete.
             EXPECT_EQ(s.deleteChangedElsewhere, (DeleteChangedElsewhere{u"A"_s, u"# A\n\ntheirs"_s}));
             EXPECT_FALSE(s.deletedMarkdownSection);
             EXPECT_EQ(s.markdownSections.first().markdown, u"# A\n\ntheirs"_s);
         }},
        {"... deleted once the user agreed to its new text",
         {},
         changeA,
         {DeleteMarkdownSectionEvent{u"A"_s, u"# A\n\ntheirs"_s}},
         {u"delete A"_s},
         [](const ReportDetailLoadedState &s) { EXPECT_TRUE(s.deletedMarkdownSection); }},
        {"a deleted section another person deleted",
         {},
         removeA,
         {DeleteMarkdownSectionEvent{u"A"_s}},
         {},
         [](const ReportDetailLoadedState &s) {
             // The section is already gone, so no delete is sent, yet the outcome counts as a
             // success.
             EXPECT_TRUE(s.deletedMarkdownSection) << "what the user asked for holds";
             EXPECT_EQ(s.markdownSections.size(), 3);
         }},
        {"an order after another person added a section",
         {StartReorderEvent{}, ChangeOrderEvent{0, 4}},
         addE,
         {FinishReorderEvent{}},
         {},
         [](const ReportDetailLoadedState &s) {
             // Leaves just this lambda when it fails, which is enough to keep the next line from
             // reading an empty optional.
             ASSERT_TRUE(s.orderNotSaved);
             EXPECT_EQ(s.orderNotSaved->why, OrderNotSaved::Why::sectionsChanged);
             // The moves were made on a different set of sections, so the mode ends and the moves
             // are dropped: the list below is the stored order with E at its end.
             EXPECT_FALSE(s.isReordering);
             EXPECT_EQ(s.displayedHeaders, (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}));
         }},
        {"an order after another person removed a section",
         {StartReorderEvent{}, ChangeOrderEvent{0, 4}},
         removeA,
         {FinishReorderEvent{}},
         {},
         [](const ReportDetailLoadedState &s) {
             ASSERT_TRUE(s.orderNotSaved);
             EXPECT_EQ(s.orderNotSaved->why, OrderNotSaved::Why::sectionsChanged);
         }},
        {"an order after another person saved another order",
         {StartReorderEvent{}, ChangeOrderEvent{0, 4}},
         swapCD,
         {FinishReorderEvent{}},
         {},
         [](const ReportDetailLoadedState &s) {
             ASSERT_TRUE(s.orderNotSaved);
             EXPECT_EQ(s.orderNotSaved->why, OrderNotSaved::Why::orderChanged);
             // The next row passes this list in its FinishReorderEvent, as agreement to replace
             // that order and no other.
             EXPECT_EQ(s.orderNotSaved->storedOrder, (QStringList{u"A"_s, u"B"_s, u"D"_s, u"C"_s}));
             EXPECT_TRUE(s.isReordering) << "the user is asked first";
             // The set of sections is the same, so the user's own moves are kept while the
             // question is open: A still stands at the end.
             EXPECT_EQ(s.displayedHeaders, (QStringList{u"B"_s, u"C"_s, u"D"_s, u"A"_s}));
         }},
        {"... saved once the user agreed to replace it",
         {StartReorderEvent{}, ChangeOrderEvent{0, 4}},
         swapCD,
         {FinishReorderEvent{QStringList{u"A"_s, u"B"_s, u"D"_s, u"C"_s}}},
         {u"order B,C,D,A"_s},
         [](const ReportDetailLoadedState &s) { EXPECT_TRUE(s.finishedSectionReorder); }},
        {"an order another person saved the same",
         {StartReorderEvent{}, ChangeOrderEvent{2, 4}},
         swapCD,
         {FinishReorderEvent{}},
         {u"order A,B,D,C"_s},
         [](const ReportDetailLoadedState &s) { EXPECT_TRUE(s.finishedSectionReorder); }},
        {"an edit of a section another person deleted",
         {EditMarkdownSectionEvent{}},
         removeA,
         {FinishEditingMarkdownSectionEvent{u"A"_s, u"# A\n\nmine"_s, u"# A\n\ntext"_s}},
         {},
         [](const ReportDetailLoadedState &s) {
             // No stored text tells that the section is gone, not that it is empty.
             EXPECT_EQ(s.sectionChangedElsewhere, (SectionChangedElsewhere{u"A"_s, std::nullopt}));
         }},
        {"... added again once the user agreed",
         {EditMarkdownSectionEvent{}},
         removeA,
         {FinishEditingMarkdownSectionEvent{u"A"_s, u"# A\n\nmine"_s, std::nullopt, true}},
         {u"put A: # A\n\nmine"_s},
         [](const ReportDetailLoadedState &s) { EXPECT_TRUE(s.finishedMarkdownUpdate); }},
        {"... unless another person added it again meanwhile",
         {EditMarkdownSectionEvent{}},
         [](QList<MarkdownSection> &s) { s[0].markdown = u"# A\n\nback"_s; },
         {FinishEditingMarkdownSectionEvent{u"A"_s, u"# A\n\nmine"_s, std::nullopt, true}},
         {},
         [](const ReportDetailLoadedState &s) {
             // The agreement was to add a deleted section again. The section is there with a text
             // the user has not seen, so the bloc refuses and reports that text.
             EXPECT_EQ(s.sectionChangedElsewhere, (SectionChangedElsewhere{u"A"_s, u"# A\n\nback"_s}));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        repository->reports.insert(u"r1"_s, FakeReportDetailRepository::report(u"r1"_s, abcd));
        open(u"r1"_s);
        // The order of the next lines matters: the page takes its copy and makes its moves, then
        // the stored report changes, and just then does the write go out. With the change made
        // before the load, the copy would be up to date and there would be no conflict.
        run(c.before);
        c.otherPerson(repository->reports[u"r1"_s].markdown);
        // Cleared here so that the comparison below sees nothing but the calls of the write.
        repository->calls.clear();
        const auto from = states.size();
        run(c.write);
        EXPECT_EQ(repository->calls, c.sent);
        // The one-shot values hold in one emission; the last one shows the report as it is kept.
        ReportDetailLoadedState merged = loaded();
        // Begins with the last state and fills in a missing optional from the earliest state that
        // has one; the flags are true if one of the states had them. Lists, selection and modes
        // are not merged, so they show how things ended.
        for (const auto &state : loadedSince(from)) {
            merged.sectionHeaderTaken =
                merged.sectionHeaderTaken ? merged.sectionHeaderTaken : state.sectionHeaderTaken;
            merged.deleteChangedElsewhere =
                merged.deleteChangedElsewhere ? merged.deleteChangedElsewhere : state.deleteChangedElsewhere;
            merged.orderNotSaved = merged.orderNotSaved ? merged.orderNotSaved : state.orderNotSaved;
            merged.sectionChangedElsewhere = merged.sectionChangedElsewhere ? merged.sectionChangedElsewhere
                                                                            : state.sectionChangedElsewhere;
            merged.deletedMarkdownSection |= state.deletedMarkdownSection;
            merged.addedMarkdownSection |= state.addedMarkdownSection;
            merged.finishedSectionReorder |= state.finishedSectionReorder;
            merged.finishedMarkdownUpdate |= state.finishedMarkdownUpdate;
        }
        c.check(merged);
    }
}

TEST_F(ReportDetailBlocTest, DeleteRepairsTheSelection)
{
    open(u"r1"_s);
    run({SelectSectionEvent{3}});
    // Deleting the selected D at 3 moves the selection to 2, where C is.
    run({DeleteMarkdownSectionEvent{u"D"_s}});
    EXPECT_EQ(loaded().selectedSectionIndex, 2) << "the new last one";
    // A stood above the selection, so the index drops from 2 to 1 and still means C.
    run({DeleteMarkdownSectionEvent{u"A"_s}});
    EXPECT_EQ(loaded().selectedSectionIndex, 1) << "the same section, one up";
    EXPECT_EQ(loaded().selectedSection()->header, u"C"_s);
    // Leaves B alone, selected at 0. Deleting that one too ends the selection.
    run({DeleteMarkdownSectionEvent{u"C"_s}});
    run({DeleteMarkdownSectionEvent{u"B"_s}});
    EXPECT_FALSE(loaded().selectedSectionIndex);
    EXPECT_TRUE(loaded().markdownSections.isEmpty());
    // Nothing selected: a delete is ignored.
    const auto before = states.size();
    run({DeleteMarkdownSectionEvent{u"B"_s}});
    EXPECT_EQ(states.size(), before);
}

TEST_F(ReportDetailBlocTest, AFailedSaveReportsAnErrorThenTheReportAsItWasWithTheEditorStillOpen)
{
    open(u"r1"_s);
    repository->failWrites = true;
    const auto from = states.size();
    run({EditMarkdownSectionEvent{}, FinishEditingMarkdownSectionEvent{u"A"_s, u"# A\n\nlost?"_s}});
    // At least three states: edit mode, the error and the loaded state after it. The error is
    // looked for second from the end.
    ASSERT_GE(states.size(), from + 3);
    const auto *error = std::get_if<ReportDetailErrorState>(&states[states.size() - 2]);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->chat) << "a failure of the report, not of its chat";
    // An error replaces the loaded state, so the bloc emits the loaded state again, with editing
    // still on and the section's old text.
    EXPECT_TRUE(loaded().isEditing);
    EXPECT_FALSE(loaded().finishedMarkdownUpdate);
    EXPECT_EQ(loaded().markdownSections[0].markdown, u"# A\n\ntext"_s);
}

TEST_F(ReportDetailBlocTest, ACitationOpensItsFileAtThePageAndTheLaterOfTwoWins)
{
    open(u"r1"_s);
    // Both are queued at once, and the fake answers f1 about 30 ms later than f2. If the last
    // answer to arrive were taken, f1 would replace the file chosen later.
    run({SelectSourceFileEvent{u"f1"_s, 3}, SelectSourceFileEvent{u"f2"_s, 7}});
    ASSERT_TRUE(loaded().sourceFile);
    EXPECT_EQ(loaded().sourceFile->id, u"f2"_s);
    EXPECT_EQ(loaded().sourceFilePage, 7);
    run({CloseSourceFileEvent{}});
    EXPECT_FALSE(loaded().sourceFile);
    // The page number is cleared together with the file.
    EXPECT_FALSE(loaded().sourceFilePage);
}

TEST_F(ReportDetailBlocTest, AQuestionThatWasNotSentEndsAnsweringWithTheErrorAndKeepsTheLocalQuestion)
{
    struct Case {
        bool throws;
        bool sent;
        QString error;
    };
    // The first row fails by an exception, whose text is shown as it is. In the second the
    // repository merely returns false, and the bloc supplies a text of its own.
    const QList<Case> cases{
        {true, false, QString::fromLatin1(chat::kNotConnected)},
        // No token or no user: nothing went out.
        {false, false, u"The question could not be sent. Please sign in again and retry."_s},
    };
    for (const auto &c : cases) {
        open(u"r1"_s);
        repository->sendThrows = c.throws;
        repository->sendResult = c.sent;
        const auto from = states.size();
        run({AskQuestionEvent{u"Why?"_s}});
        QStringList errors;
        // Goes through states directly, since loadedSince leaves out the errors this loop is
        // looking for.
        for (auto i = from; i < states.size(); ++i) {
            if (const auto *e = std::get_if<ReportDetailErrorState>(&states[i])) {
                EXPECT_TRUE(e->chat) << "a failure of the chat alone";
                try {
                    std::rethrow_exception(e->error);
                } catch (const std::exception &x) {
                    errors << QString::fromUtf8(x.what());
                }
            }
        }
        // Comparing whole lists also proves that the failure was reported just once.
        EXPECT_EQ(errors, QStringList{c.error});
        EXPECT_FALSE(loaded().isAnswering);
        ASSERT_EQ(loaded().messages.size(), 1);
        EXPECT_EQ(loaded().messages.first()->message, u"Why?"_s);
        // Another report starts the next case without a conversation.
        open(u"r2"_s);
    }
}

TEST_F(ReportDetailBlocTest, OnlyTheHeldSocketsEndIsReported)
{
    // A message handler is a plain function pointer, so the lambda below cannot capture and can
    // reach only a variable with static storage.
    static QStringList logged;
    // A static list outlives the test, so a repeated run in the same process would start with old
    // messages.
    logged.clear();
    QLoggingCategory::setFilterRules(u"vesparo.chat.socket=true"_s);
    const auto previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { logged << message; });
    open(u"r1"_s);
    // Separate runs, so the first question is finished before the second opens its own channel and
    // replaces the first.
    run({AskQuestionEvent{u"One"_s}});
    run({AskQuestionEvent{u"Two"_s}});
    ASSERT_EQ(repository->channels.size(), 2);
    // The channels do not connect, so the end is emitted by hand, first on the replaced channel.
    Q_EMIT repository->channels.first()->ended();
    // Read before the second channel ends; afterwards it would be impossible to tell which end
    // caused the message.
    const bool oldEndLogged = !logged.filter(u"ws: onDone"_s).isEmpty();
    Q_EMIT repository->channels.last()->ended();
    const bool heldEndLogged = !logged.filter(u"ws: onDone"_s).isEmpty();
    // The handler and the filter rules are put back before the expectations, so that their output
    // takes the normal way.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(oldEndLogged);
    EXPECT_TRUE(heldEndLogged);
    EXPECT_EQ(repository->calls.filter(u"send"_s), (QStringList{u"send One"_s, u"send Two"_s}));
    // One conversation is created for the first question, and the second renames it.
    EXPECT_EQ(repository->calls.filter(u"create"_s), QStringList{u"create One"_s});
    EXPECT_EQ(repository->calls.filter(u"rename"_s), QStringList{u"rename Two"_s});
}

} // namespace
} // namespace vesparo
