// Renders the shared controls and the overlay at a wide and a narrow width to PNG files, for a look
// by eye. Runs only when VESPARO_SCREENSHOT_DIR names a folder:
//     VESPARO_SCREENSHOT_DIR=/tmp/shots build/ci/tests/ui_screenshots --gtest_filter='Screenshots.*'
#include "presentation/components/general_bottom_sheet.h"
#include "presentation/components/hover_button.h"
#include "presentation/components/hover_to_enlarged_icon.h"
#include "presentation/components/hover_to_enlarged_img.h"
#include "presentation/components/icon_view.h"
#include "presentation/components/info_tooltip.h"
#include "presentation/components/multi_email_input.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/my_loading_fading_line.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/components/protected_files_warning_dialog.h"
#include "presentation/components/safe_popup_menu_button.h"
#include "presentation/components/warning_dialog.h"
#include "utils/material_icons.h"

#include "support/screenshots.h"
#include "ui/ui_test_window.h"

#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vesparo {
namespace {

// Lays the given widgets side by side at their own widths: the stretch added after the last one
// takes the spare width, so they stay together at the left. The layout belongs to the new widget,
// so each child added to it becomes that widget's child and is deleted with it.
QWidget *row(QWidget *parent, std::initializer_list<QWidget *> widgets, int spacing = 16)
{
    auto *w = new QWidget(parent);
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (auto *child : widgets)
        layout->addWidget(child);
    layout->addStretch(1);
    return w;
}

// The label has no parent yet; the caller must put it in a layout, which then takes it over. The
// property is set before the label is shown, because a style sheet rule that selects on a property
// is not applied again by itself when the property changes later.
QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setProperty("variant", u"secondary"_s);
    return label;
}

// Builds the icon and text first and hands them to the button as its content. The callback is
// empty because the card is only looked at, while still giving the button something to call.
QWidget *choiceCard(const QString &iconName, const QString &text)
{
    const auto &t = kMyLightTheme;
    auto *inner = new QWidget;
    auto *layout = new QHBoxLayout(inner);
    layout->setContentsMargins(16, 12, 20, 12);
    layout->setSpacing(10);
    layout->addWidget(new IconView(iconName, 24, t.color(t.primary)));
    auto *label = new QLabel(text);
    layout->addWidget(label);
    return new HoverButton([] {}, t.color(t.disabledGrey), inner);
}

// The controls that the test drives after the page is built. The pointers do not own anything: the
// widgets belong to the test window's page, so a Gallery must not be used after its window is
// gone.
struct Gallery {
    SafePopupMenuButton *menu = nullptr;
    InfoTooltip *info = nullptr;
};

// Fills the page from top to bottom and returns the two controls that need opening later. The
// window must outlive the result. Everything else is reached only through the page, since no later
// step touches it.
Gallery buildGallery(test::UiTestWindow &w)
{
    const auto &t = kMyLightTheme;
    Gallery g;
    auto *layout = w.pageLayout;
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(18);

    auto *title = new QLabel(u"Shared controls"_s);
    title->setFont(t.titleLarge());
    setForeground(title, t.color(t.primary));
    layout->addWidget(title);

    auto *outlined = new QPushButton(u"Cancel"_s);
    outlined->setProperty("variant", u"outlined"_s);
    auto *text = new QPushButton(u"Learn more"_s);
    text->setProperty("variant", u"text"_s);
    auto *disabled = new QPushButton(u"Save"_s);
    disabled->setEnabled(false);
    // The entries cover the different looks in one picture: plain items, a divider, an item with
    // its own icon colour and a disabled one. onSelected stays empty, as no entry is chosen.
    g.menu = new SafePopupMenuButton(
        {.icon = icon(u"more_vert"),
         .tooltip = u"More"_s,
         .itemBuilder =
             [] {
                 return QList<PopupMenuEntry>{
                     PopupMenuItem{.value = 1, .text = u"Open"_s, .iconName = u"open_in_new"_s},
                     PopupMenuItem{.value = 2, .text = u"Share"_s, .iconName = u"share"_s},
                     PopupMenuDivider{},
                     PopupMenuItem{.value = 3,
                                   .text = u"Delete"_s,
                                   .iconName = u"delete"_s,
                                   .iconColor = kMyLightTheme.color(kMyLightTheme.error)},
                     PopupMenuItem{
                         .value = 4, .text = u"Archived"_s, .iconName = u"archive"_s, .enabled = false},
                 };
             },
         .onSelected = {}});
    // Only the closed button is shown, so its builder can return an empty list. The name ends in
    // an underscore because export is a C++ keyword.
    auto *export_ = new SafePopupMenuButton({.icon = icon(u"ios_share", t.color(t.primary)),
                                             .itemBuilder = [] { return QList<PopupMenuEntry>{}; },
                                             .showExportLabel = true});
    layout->addWidget(
        row(w.page, {new QPushButton(u"Create Case"_s), outlined, text, disabled, g.menu, export_}));

    g.info = new InfoTooltip(u"How are credits counted?"_s,
                             u"Each report uses the credits of the case's organization. Rebuilding a report "
                             u"counts as a new one."_s);
    layout->addWidget(g.info);

    layout->addWidget(caption(u"Hover and loading"_s));
    // The two chat icons take the same sizes, 24 and 28, and differ only in the callback: the
    // first has one and the second has none.
    layout->addWidget(row(w.page, {choiceCard(u"gavel"_s, u"Legal practitioner"_s),
                                   choiceCard(u"medical_services"_s, u"Medical reviewer"_s),
                                   new HoverToEnlargedIcon(u"chat_bubble"_s, 24, 28, [] {}),
                                   new HoverToEnlargedIcon(u"chat_bubble"_s, 24, 28, {}), new MyCircleLoading,
                                   new MyLoadingFadingLine}));
    layout->addWidget(row(w.page, {new HoverToEnlargedImg(120, u":/missing.png"_s, [] {})}));

    layout->addWidget(caption(u"Invite by e-mail"_s));
    auto *emails = new MultiEmailInput({}, u"Enter emails separated by commas"_s);
    layout->addWidget(emails);
    // Sends key events rather than setting the text, so the field's own key handling runs for each
    // character. Both addresses here end with a comma.
    QTest::keyClicks(emails->field(), u"jane@firm.com,omar.haddad@clinic.org,"_s);
    // This third entry has no domain and no closing comma, so it stands for an address still being
    // typed.
    QTest::keyClicks(emails->field(), u"wei.zhang@"_s);
    // Gets the same arguments but no typing, so the picture shows the untouched input below the
    // filled one.
    layout->addWidget(new MultiEmailInput({}, u"Enter emails separated by commas"_s));
    layout->addStretch(1);
    return g;
}

// Adds the window's current width to the name, as in controls_1280 and controls_800, so the second
// pass does not reuse the names of the first.
void save(test::UiTestWindow &w, const QString &name)
{
    test::saveScreenshot(w.window.get(), name + u'_' + QString::number(w.window->width()));
}

// Takes eight pictures at each width, sixteen in all. Each pass builds a fresh window, and each
// overlay is closed before the next opens, so that a picture shows one state only. A failed ASSERT
// leaves the whole test, so a failure at 1280 also skips 800.
TEST(Screenshots, ControlsFamily)
{
    for (const int width : {1280, 800}) {
        test::UiTestWindow w({width, 800});
        auto g = buildGallery(w);
        // Delivers the events already posted while the page was built, such as layout requests,
        // before the first picture.
        QCoreApplication::processEvents();
        save(w, u"controls"_s);

        g.menu->showMenu();
        save(w, u"menu"_s);
        g.menu->hideMenu();

        // The hint is opened by a click in the narrow window and by the pointer in the wide one:
        // 800 is below 870 and takes the click, 1280 takes the enter event.
        if (width < 870) {
            QTest::mouseClick(g.info->header(), Qt::LeftButton, {}, QPoint(20, 8));
        } else {
            // Sending the event straight to the header needs no real pointer. sendEvent returns
            // only after delivery, so the event can live on the stack.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(g.info->header(), &enter);
        }
        // One condition serves both branches: either the hint is shown or the control has
        // expanded. The animation wait comes after it, since before the opening has begun there
        // may be nothing to wait for.
        ASSERT_TRUE(test::waitUntil([&] { return g.info->isHintShown() || g.info->isExpanded(); }));
        ASSERT_TRUE(test::waitForAnimations(w.window.get()));
        save(w, u"info"_s);
        // Sent at both widths, although only the wide one had an enter event before it.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(g.info->header(), &leave);

        w.host->showDialog(new NoticeDialog(
            u"Error"_s,
            u"500 Case not found. The case may have been deleted by its owner, or you may no longer "
            u"have access to it."_s));
        save(w, u"notice"_s);
        w.host->closeAll();

        // Both callbacks are empty because neither answer is chosen; closeAll takes the dialog
        // away.
        w.host->showDialog(new WarningDialog(u"Are you sure you want to delete this case? Its documents and "
                                             u"reports are removed as well."_s,
                                             {}, {}));
        save(w, u"warning"_s);
        w.host->closeAll();

        // Seven long names, numbered 1 to 7 through the %1 place, show how the dialog copes with a
        // list rather than a single file.
        QStringList files;
        for (int i = 1; i <= 7; ++i)
            files << u"Discharge summary %1 - St. Mary's Hospital.pdf"_s.arg(i);
        w.host->showDialog(new ProtectedFilesWarningDialog(files, {}));
        save(w, u"protected"_s);
        w.host->closeAll();

        auto *filters = new QWidget;
        auto *flow = new QHBoxLayout(filters);
        flow->setContentsMargins(24, 0, 24, 0);
        for (const auto &label : {u"Medical records"_s, u"Billing"_s, u"Imaging"_s, u"Correspondence"_s}) {
            auto *chip = new QPushButton(label);
            chip->setProperty("variant", u"outlined"_s);
            flow->addWidget(chip);
        }
        flow->addStretch(1);
        // The sheet and the snack bar are shown together so that one picture has both. They are
        // then removed by two calls, so that the drawer's picture carries only its own message.
        w.host->showBottomSheet(new GeneralBottomSheet(u"Filter Documents By Labels"_s, filters));
        w.host->showSnackBar(u"The selected Case has been deleted"_s);
        save(w, u"sheet"_s);
        w.host->closeAll();
        w.host->clearSnackBars();

        auto *drawer = new QFrame;
        drawer->setProperty("variant", u"drawer"_s);
        drawer->setFixedWidth(240);
        auto *items = new QVBoxLayout(drawer);
        // Only the first element spells out std::pair. The element type is deduced from it, and
        // the plain braces after it convert to that type, so the first one must keep its explicit
        // form.
        for (const auto &[name, label] : {std::pair{u"people"_s, u"Cases"_s},
                                          {u"folder_open"_s, u"Documents"_s},
                                          {u"menu_book"_s, u"Research"_s},
                                          {u"support"_s, u"Support"_s}}) {
            items->addWidget(
                row(drawer, {new IconView(name, 22, kMyLightTheme.color(kMyLightTheme.secondaryText)),
                             new QLabel(label)}));
        }
        items->addStretch(1);
        // The drawer and the error message are the last state of the pass and are not closed here;
        // they go with the window when the loop body ends.
        w.host->showDrawer(drawer);
        w.host->showSnackBar(u"Failed to process file scan.pdf: the file cannot be read"_s,
                             SnackBarStyle::Error);
        save(w, u"drawer"_s);
    }
}

} // namespace
} // namespace vesparo
