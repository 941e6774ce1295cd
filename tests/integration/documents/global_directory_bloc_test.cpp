#include "bloc/global_directory/global_directory_bloc.h"

#include "documents_fixture.h"

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

using namespace global_directory;
using test::entryNamed;
using test::namesOf;

FileSelection mention(const QString &id, const QString &name) { return {id, name, true}; }

class GlobalDirectoryBlocTest : public test::SelectionHolderTest<GlobalDirectoryBloc> {
protected:
    GlobalDirectoryEvent toggle(const QString &id) const override { return SelectFileEvent{{id, id, false}}; }
    QStringList open(const QString &name)
    {
        return run({LoadDirectoryEvent{entryNamed(loaded().documents, name)}});
    }
    // Each chosen file's name, with "@" when it was chosen by mention.
    QStringList chosen() const
    {
        QStringList out;
        for (const auto &file : loaded().selectedFiles)
            out << (file.selectedByMention ? u"@"_s : QString()) + file.name;
        return out;
    }
    void openForms()
    {
        run({LoadDirectoryEvent{{}, true, false, true}});
        open(u"My Files"_s);
        open(u"Forms"_s);
    }
};

TEST_F(GlobalDirectoryBlocTest, BrowsesTheUsersTreeAndPicksOnlyReadyFiles)
{
    EXPECT_EQ(run({LoadDirectoryEvent{{}, true, false, true}}),
              (QStringList{u"screen"_s, u"loaded+directoryLoaded"_s}));
    EXPECT_EQ(namesOf(loaded().documents), (QStringList{u"My Files"_s, u"Cases"_s}));
    EXPECT_EQ(open(u"My Files"_s), (QStringList{u"loaded+loading"_s, u"loaded+directoryLoaded"_s}));
    open(u"Forms"_s);

    // A queued file and one whose status reads "Ready" are listed, but only the ready one is taken, and
    // they do not keep the folder from counting as all chosen.
    EXPECT_EQ(run({SelectAllCurrentFilesEvent{}}), QStringList{u"loaded+changed"_s});
    EXPECT_EQ(chosen(), QStringList{u"Retainer Agreement.pdf"_s});
    EXPECT_TRUE(loaded().allCurrentFilesSelected);
    EXPECT_EQ(run({SelectAllCurrentFilesEvent{}}), QStringList{u"loaded"_s}) << "the count did not move";
    EXPECT_EQ(run({UnselectAllCurrentFilesEvent{}}), QStringList{u"loaded+changed"_s});

    // The search is trimmed, ignores case, and hides folders as well as files.
    run({SearchTextEvent{u"  w-9 "_s}});
    EXPECT_EQ(namesOf(loaded().documents), QStringList{u"W-9 Form.pdf"_s});
    run({SearchTextEvent{u"OLD"_s}});
    EXPECT_EQ(namesOf(loaded().documents), QStringList{u"Old Forms"_s});

    // A fresh start forgets the choice and the search, and begins at the root.
    run({SelectFileEvent{mention(u"file-retainer"_s, u"Retainer Agreement.pdf"_s)}});
    EXPECT_EQ(chosen(), QStringList{u"@Retainer Agreement.pdf"_s});
    run({LoadDirectoryEvent{{}, false, false, true}});
    EXPECT_TRUE(loaded().selectedFiles.isEmpty());
    EXPECT_EQ(namesOf(loaded().documents), (QStringList{u"My Files"_s, u"Cases"_s}));
}

TEST_F(GlobalDirectoryBlocTest, MentionsComeAndGoWithoutTouchingChoicesMadeByHand)
{
    openForms();
    const auto retainer = mention(u"file-retainer"_s, u"Retainer Agreement.pdf"_s);
    const auto w9 = mention(u"file-demo-w9"_s, u"W-9 Form.pdf"_s);
    struct Step {
        GlobalDirectoryEvent event;
        QStringList emitted;
        QStringList chosen;
        const char *why;
    };
    const std::vector<Step> steps{
        {ReplaceSelectedMentionedFilesEvent{{retainer}},
         {u"loaded+selecting"_s, u"loaded+changed"_s},
         {u"@Retainer Agreement.pdf"_s},
         "a mention comes in"},
        {ReplaceSelectedMentionedFilesEvent{{w9}},
         {u"loaded+selecting"_s, u"loaded"_s},
         {u"@W-9 Form.pdf"_s},
         "one mention for another: the count, and so the flag, stays"},
        {ReplaceSelectedMentionedFilesEvent{{w9, retainer}},
         {u"loaded+selecting"_s, u"loaded+changed"_s},
         {u"@W-9 Form.pdf"_s, u"@Retainer Agreement.pdf"_s},
         "two mentions"},
        {SelectAllCurrentFilesEvent{},
         {u"loaded"_s},
         {u"@W-9 Form.pdf"_s, u"Retainer Agreement.pdf"_s},
         "ticking turns the ready one into a plain choice"},
        {ReplaceSelectedMentionedFilesEvent{{}},
         {u"loaded+selecting"_s, u"loaded+changed"_s},
         {u"Retainer Agreement.pdf"_s},
         "mentions go, the plain choice stays"},
        {ReplaceSelectedMentionedFilesEvent{{retainer}},
         {u"loaded+selecting"_s, u"loaded"_s},
         {u"Retainer Agreement.pdf"_s},
         "a mention of a file chosen by hand adds nothing and leaves it unmarked"},
    };
    for (const auto &step : steps) {
        EXPECT_EQ(run({step.event}), step.emitted) << step.why;
        EXPECT_EQ(chosen(), step.chosen) << step.why;
    }

    // A conversation's files replace the choice with the ready ones, as plain choices; empty ids are
    // never asked for.
    EXPECT_EQ(run({LoadSelectedFilesByFileIdsEvent{{u"file-retainer"_s, u""_s, u"file-demo-scan"_s}}}),
              (QStringList{u"loaded+selecting"_s, u"loaded"_s}));
    EXPECT_EQ(chosen(), QStringList{u"Retainer Agreement.pdf"_s});
    EXPECT_EQ(service.journal().matching(u"users/{uid}/files/{ids}"_s).constLast().path,
              u"users/user-demo/files/file-retainer,file-demo-scan"_s);
    const auto asked = requests(u"users/{uid}/files/{ids}"_s);
    run({LoadSelectedFilesByFileIdsEvent{{}}});
    EXPECT_TRUE(chosen().isEmpty());
    EXPECT_EQ(requests(u"users/{uid}/files/{ids}"_s), asked);
    EXPECT_EQ(requests(u"users/{uid}/files"_s), 0);
}

// The error is said, then the choice as the failure left it, so that nothing waits on a load that ended.
TEST_F(GlobalDirectoryBlocTest, AFailureEmitsTheErrorThenWhatIsHeld)
{
    run({LoadDirectoryEvent{{}, true}});
    FolderEntity never;
    never.id = u"folder-never"_s;
    EXPECT_EQ(run({LoadDirectoryEvent{never, false, true}}),
              (QStringList{u"loaded+loading"_s, u"error"_s, u"loaded"_s}));
    answerNext(u"users/{uid}/folders_and_files"_s, 500);
    EXPECT_EQ(run({LoadDirectoryEvent{{}, true}}), (QStringList{u"screen"_s, u"error"_s, u"loaded"_s}));
}

} // namespace
} // namespace vesparo
