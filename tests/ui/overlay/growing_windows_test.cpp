// Windows whose content grows after they opened, opened through the overlay as the program opens them:
// each follows what its content asks for, so that nothing is squeezed, cut or drawn over its neighbours.
#include "bloc/user_settings/user_settings_bloc.h"
#include "presentation/components/info_tooltip.h"
#include "presentation/home/cases/create_case_window.h"
#include "presentation/home/content_area/documents/label_chip.h"
#include "presentation/home/content_area/documents/organize_label_window.h"
#include "presentation/home/content_area/report_detail/add_markdown_section_window.h"

#include "support/screenshots.h"
#include "ui/app_session_fixture.h"
#include "ui/documents/documents_views_fixture.h"
#include "ui/ui_test_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// A part of a window as the window shows it: its rectangle in the test window's coordinates.
QRect shown(const QWidget *part, const QWidget *window)
{
    return QRect(part->mapTo(window, QPoint(0, 0)), part->size());
}

// What is wrong with the parts' places: one outside the window (cut), two on top of each other, or one
// smaller than it asks to be. Empty when all is well.
QString faults(const QList<QWidget *> &parts, QWidget *dialog, QWidget *window)
{
    // What the user sees of the window: the part of it inside its frame's view, within the main window.
    const QWidget *view = dialog->parentWidget() ? dialog->parentWidget() : dialog;
    const QRect box = shown(dialog, window).intersected(shown(view, window)).intersected(window->rect());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        auto *a = parts[i];
        const QString name =
            a->objectName().isEmpty() ? QString::fromLatin1(a->metaObject()->className()) : a->objectName();
        if (!a->isVisible())
            return name + u" is hidden"_s;
        if (!box.contains(shown(a, window)))
            return name + u" is cut off"_s;
        const int wanted =
            a->hasHeightForWidth() ? a->heightForWidth(a->width()) : a->minimumSizeHint().height();
        if (a->height() < wanted)
            return name + u" is %1 px high, below the %2 it needs"_s.arg(a->height()).arg(wanted);
        for (qsizetype j = i + 1; j < parts.size(); ++j) {
            if (shown(a, window).intersects(shown(parts[j], window)))
                return name + u" overlaps part %1"_s.arg(j);
        }
    }
    return {};
}

struct Case {
    const char *name;
    // Opens the window over `ui` as its opener does.
    std::function<QWidget *(test::UiTestWindow &)> open;
    // What the user does that makes the content grow, and when it has.
    std::function<void(QWidget *)> grow;
    std::function<bool(QWidget *)> grown;
    // The controls that must each show whole and apart; the fields among them keep their height.
    std::function<QList<QWidget *>(QWidget *)> parts;
    // Anything else the grown window must show; empty when it does.
    std::function<QString(QWidget *)> also = {};
};

class GrowingWindowsTest : public test::AppSessionFixture, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        QCoreApplication::processEvents();
        AppSessionFixture::TearDown();
    }
};

TEST_P(GrowingWindowsTest, AWindowFollowsItsContentAsItGrows)
{
    signInAs(local::demoAccount());
    startSignedIn();
    test::FakeTree tree(DocumentsTree::Kind::caseTree);
    tree.setState(test::fields({}));

    const Case cases[] = {
        {"New Case, its organization hint opened inline",
         [&](test::UiTestWindow &ui) -> QWidget * {
             auto *window = new CreateCaseWindow(scope->userSettingsBloc(), {});
             ui.host->showDialog(window);
             return window;
         },
         [](QWidget *w) { QTest::mouseClick(w->findChild<InfoTooltip *>()->header(), Qt::LeftButton); },
         [](QWidget *w) { return w->findChild<InfoTooltip *>()->inlineBox()->isVisible(); },
         [](QWidget *w) -> QList<QWidget *> {
             auto *c = static_cast<CreateCaseWindow *>(w);
             auto *tip = w->findChild<InfoTooltip *>();
             return {c->firstNameField(), c->lastNameField(), c->organizationChooser(), tip->header(),
                     tip->inlineBox(),    c->cancelButton(),  c->createButton()};
         },
         [](QWidget *w) {
             // The box spans the window's column, as the fields do, 8 px below the hint's title.
             auto *tip = w->findChild<InfoTooltip *>();
             const QRect box = shown(tip->inlineBox(), w);
             const QRect field = shown(static_cast<CreateCaseWindow *>(w)->firstNameField(), w);
             const QRect title = shown(tip->header(), w);
             if (box.left() != field.left() || box.right() != field.right())
                 return u"the box spans %1..%2, the column %3..%4"_s.arg(box.left())
                     .arg(box.right())
                     .arg(field.left())
                     .arg(field.right());
             if (box.top() - title.bottom() - 1 != 8)
                 return u"the box is %1 px below the title"_s.arg(box.top() - title.bottom() - 1);
             return QString();
         }},
        {"New Section, refusing a header that exists",
         [](test::UiTestWindow &ui) -> QWidget * {
             auto *window = new AddMarkdownSectionWindow({u"Summary"_s, u"Treatment History"_s}, {});
             ui.host->showDialog(window);
             return window;
         },
         [](QWidget *w) {
             auto *s = static_cast<AddMarkdownSectionWindow *>(w);
             QTest::keyClicks(s->field(), u"Treatment History"_s);
             QTest::mouseClick(s->addButton(), Qt::LeftButton);
         },
         [](QWidget *w) { return static_cast<AddMarkdownSectionWindow *>(w)->errorLabel()->isVisible(); },
         [](QWidget *w) -> QList<QWidget *> {
             auto *s = static_cast<AddMarkdownSectionWindow *>(w);
             return {s->field(), s->errorLabel(), s->cancelButton(), s->addButton()};
         }},
        {"the label window, its chips wrapping onto more rows",
         [&](test::UiTestWindow &ui) -> QWidget * {
             auto s = test::fields({});
             s.allLabels = LabelSet({u"Billing"_s, u"Imaging"_s});
             tree.setState(s);
             return OrganizeLabelWindow::open(ui.page, *test::file(u"f1"_s, u"scan.pdf"_s).file(), &tree);
         },
         [&](QWidget *) {
             // The user's labels arrive after the window opened (it asks for them as it opens).
             QList<QString> labels;
             for (int i = 0; i < 24; ++i)
                 labels << u"Label number %1"_s.arg(i, 2, 10, QLatin1Char('0'));
             auto s = test::fields({});
             s.allLabels = LabelSet(labels);
             tree.setState(s);
         },
         [](QWidget *w) { return static_cast<OrganizeLabelWindow *>(w)->chips().size() == 24; },
         [](QWidget *w) -> QList<QWidget *> {
             auto *l = static_cast<OrganizeLabelWindow *>(w);
             return {w->findChild<QScrollArea *>(), l->cancelButton(), l->saveButton()};
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::UiTestWindow ui({GetParam(), 800});
        QWidget *window = c.open(ui);
        ASSERT_TRUE(window);
        ASSERT_TRUE(test::waitUntil([&] { return window->isVisible(); }));
        QCoreApplication::processEvents();
        QMap<QWidget *, int> fieldHeights;
        for (auto *part : c.parts(window)) {
            if (qobject_cast<QLineEdit *>(part) || qobject_cast<QComboBox *>(part))
                fieldHeights[part] = part->height();
        }
        // What the user has yet to bring up (the hint's box, the message) is not there as it opens.
        QList<QWidget *> openedParts;
        for (auto *part : c.parts(window)) {
            if (part->isVisible())
                openedParts << part;
        }
        EXPECT_EQ(faults(openedParts, window, ui.window.get()), QString()) << "as it opened";
        const int openedHeight = window->height();

        c.grow(window);
        ASSERT_TRUE(test::waitUntil([&] { return c.grown(window); }));
        EXPECT_TRUE(test::waitUntil([&] { return window->height() > openedHeight; }))
            << "the window grows: " << window->height() << " as it opened and now";
        EXPECT_TRUE(test::waitUntil([&] {
            return faults(c.parts(window), window, ui.window.get()).isEmpty();
        })) << faults(c.parts(window), window, ui.window.get()).toStdString();
        if (c.also) {
            EXPECT_EQ(c.also(window), QString());
        }
        for (auto [field, height] : fieldHeights.asKeyValueRange())
            EXPECT_EQ(field->height(), height) << field->metaObject()->className() << " keeps its height";
        test::saveScreenshot(ui.window.get(), u"growing_%1_%2"_s.arg(&c - cases).arg(GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, GrowingWindowsTest, ::testing::Values(800, 470),
                         [](const auto &instance) { return std::to_string(instance.param); });

} // namespace
} // namespace vesparo
