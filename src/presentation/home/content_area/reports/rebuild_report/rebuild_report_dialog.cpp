/*
 * Lets the user run a report again with another choice of source files. `RebuildReportDialog`
 * obtains a `DirectoryBloc`, loads the selected case's root into it and asks it to select the
 * report's files. The form and the file selection window work on that same bloc, so a change made
 * in the window shows in the form without being handed back. On "Rebuild" the form passes the
 * instruction and the selected ids to the submit callback; the dialog asks to be closed through a
 * signal. A separate window takes the form's place in telling the user that no rebuilds are left.
 */
#include "presentation/home/content_area/reports/rebuild_report/rebuild_report_dialog.h"

#include "bloc/case_list/case_list_bloc.h"
#include "bloc/directory/directory_bloc.h"
#include "presentation/home/content_area/reports/build_report/build_report_pages.h"
#include "presentation/home/content_area/reports/build_report/source_files_browser.h"
#include "presentation/home/content_area/reports/rebuild_report/rebuild_report_logic.h"
#include "presentation/home/content_area/reports/rebuild_report/selected_files_section.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"
#include "utils/url_launcher.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

// Qt draws a style sheet background on a QWidget subclass only with `WA_StyledBackground` set. The
// rule names the object, so the white and the round corners do not spread to the child widgets.
QWidget *panel(QWidget *self, int width)
{
    self->setObjectName(u"rebuildPanel"_s);
    self->setAttribute(Qt::WA_StyledBackground);
    self->setStyleSheet(u"#rebuildPanel { background: white; border-radius: 12px; }"_s);
    self->setFixedWidth(width);
    return self;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(kMyLightTheme.titleMedium());
    setForeground(label, kMyLightTheme.color(kMyLightTheme.strongText));
    return label;
}

} // namespace

// Form

RebuildReportWindow::RebuildReportWindow(ReportEntity report, RebuildSubmit onSubmit,
                                         std::shared_ptr<DirectoryBloc> directory, QWidget *parent)
    : QWidget(parent)
    , m_report(std::move(report))
    , m_onSubmit(std::move(onSubmit))
    , m_directory(std::move(directory))
    , m_instruction(m_report.instruction)
    , m_title(heading(rebuild_report::formTitle(m_report.version), this))
    , m_edit(new QToolButton(this))
    , m_selected(new SelectedFilesSection(m_directory, true, this))
    , m_cancel(new QPushButton(u"Cancel"_s, this))
    , m_rebuild(wizardButton(u"Rebuild"_s, this))
{
    panel(this, 450);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    layout->addWidget(m_title);
    auto *text = new QLabel(u"Are you unsatisfied with the result? Let's try it again."_s, this);
    text->setWordWrap(true);
    layout->addWidget(text);

    auto *box = new QFrame(this);
    box->setObjectName(u"sourceFilesBox"_s);
    box->setStyleSheet(u"#sourceFilesBox { background: %1; border-radius: 8px; }"_s.arg(
        cssColour(kMyLightTheme.surfaceTint)));
    auto *boxLayout = new QVBoxLayout(box);
    auto *labelRow = new QHBoxLayout;
    auto *label = new QLabel(u"Source Files:"_s, box);
    label->setFont(textFont(text_styles::kBodyBold));
    labelRow->addWidget(label);
    labelRow->addStretch();
    m_edit->setParent(box);
    m_edit->setIcon(icon(u"edit", kMyLightTheme.color(kMyLightTheme.primary)));
    m_edit->setToolTip(u"Edit"_s);
    m_edit->setAutoRaise(true);
    m_edit->setCursor(Qt::PointingHandCursor);
    labelRow->addWidget(m_edit);
    boxLayout->addLayout(labelRow);
    m_selected->setParent(box);
    // Fixed, so that the form keeps its height however many files are selected.
    m_selected->setFixedHeight(150);
    boxLayout->addWidget(m_selected);
    layout->addWidget(box);

    auto *row = new QHBoxLayout;
    m_cancel->setIcon(icon(u"cancel", kMyLightTheme.color(kMyLightTheme.secondaryText)));
    m_cancel->setFlat(true);
    m_cancel->setStyleSheet(
        u"QPushButton { background: transparent; border: none; color: %1; padding: 0 8px; }"
        u"QPushButton:hover { background: %2; border-radius: 8px; }"_s.arg(
            cssColour(kMyLightTheme.text), cssColour(kMyLightTheme.surfaceTint)));
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setFixedHeight(40);
    row->addWidget(m_cancel);
    row->addStretch();
    row->addWidget(m_rebuild);
    layout->addLayout(row);

    connect(m_edit, &QToolButton::clicked, this, &RebuildReportWindow::openSelectFilesWindow);
    connect(m_cancel, &QPushButton::clicked, this, &RebuildReportWindow::cancelled);
    // The button is never disabled, so the check is made at the press itself. It also ensures that
    // the state is the loaded one, without which the `std::get` below would throw.
    connect(m_rebuild, &QPushButton::clicked, this, [this] {
        if (!canRebuild() || !m_onSubmit)
            return;
        const auto &state = std::get<directory::DirectoryLoadedState>(m_directory->state());
        QList<QString> ids;
        // Read at the press, so the ids are the selection as it stands now and not the list the
        // report came with.
        for (const auto &file : state.selectedFiles)
            ids.append(file.id);
        m_onSubmit(m_instruction.trimmed(), ids);
    });
    // Selecting a file, clearing the selection and the end of a fetch can each change the answer
    // of `canRebuild`, so the button's look follows every state change; the call below sets it for
    // the state already there.
    connect(m_directory.get(), &BlocBase::stateChanged, this, &RebuildReportWindow::render);
    render();
}

RebuildReportWindow::~RebuildReportWindow() = default;

// Asked both for the button's look and at the press, so the two follow one rule: a loaded state,
// no fetch of the selection under way and at least one file selected.
bool RebuildReportWindow::canRebuild() const
{
    const auto *state = std::get_if<directory::DirectoryLoadedState>(&m_directory->state());
    // While the report's own files are still being fetched the selection is not what will be sent.
    return state && !state->selectedFilesloading && !state->selectedFiles.isEmpty();
}

void RebuildReportWindow::render()
{
    const bool enabled = canRebuild();
    // Stays pressable so that a press is simply without effect, as the grey look says.
    m_rebuild->setStyleSheet(
        u"QPushButton { background: %1; color: white; border: none; border-radius: 8px; font-weight: 500; }"_s
            .arg(kMyLightTheme.color(enabled ? kMyLightTheme.primary : kMyLightTheme.disabledGrey).name()));
    m_rebuild->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Opens the file selection above the form on the same bloc, so picks take effect at once and there
// is no separate copy to cancel. Outside an overlay host nothing opens.
void RebuildReportWindow::openSelectFilesWindow()
{
    auto *host = OverlayHost::of(this);
    if (!host)
        return;
    auto *window = new SelectFilesWindow(m_directory);
    // The route can be gone before "Done" is pressed, and the QPointer then reads null. The window
    // is the context of the connection below, so the handler goes when the window does.
    QPointer<OverlayRoute> route = host->showDialog(window);
    connect(window, &SelectFilesWindow::done, window, [route] {
        if (route)
            route->pop();
    });
}

// File selection

SelectFilesWindow::SelectFilesWindow(std::shared_ptr<DirectoryBloc> directory, QWidget *parent)
    : QWidget(parent)
    , m_explorer(new build_report::SourceFilesBrowser(
          directory, build_report::SourceFilesBrowser::Loading::line, true, this))
    , m_selected(new SelectedFilesSection(directory, false, this))
    , m_done(wizardButton(u"Done"_s, this))
{
    // Both parts get the same bloc: what is picked in the explorer above appears in the selected
    // files below through its state. The explorer runs in list-only mode, so it never shows
    // folders as tiles.
    panel(this, 600);
    m_explorer->setObjectName(u"SourceFilesExplorer"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    layout->addWidget(heading(u"Edit Source Files"_s, this));
    m_explorer->setFixedHeight(350);
    layout->addWidget(m_explorer);
    auto *divider = new QFrame(this);
    divider->setProperty("variant", u"divider"_s);
    divider->setFixedHeight(1);
    layout->addWidget(divider);
    m_selected->setFixedHeight(150);
    layout->addWidget(m_selected);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_done);
    layout->addLayout(row);
    // Carries no result, as the choice already lies in the shared bloc; the opener only has to
    // close the window.
    connect(m_done, &QPushButton::clicked, this, &SelectFilesWindow::done);
}

SelectFilesWindow::~SelectFilesWindow() = default;

// Dialog

RebuildReportDialog::RebuildReportDialog(ReportEntity report, RebuildSubmit onSubmit, Services services,
                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"RebuildReportDialog"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto *cases = services.caseList
                            ? std::get_if<case_list::CaseListLoadedState>(&services.caseList->state())
                            : nullptr;
    // Without a loaded case list, a selected case and a way to make a bloc there is nothing to
    // show. The dialog then stays empty, `m_directory` stays null and closing is requested.
    if (!cases || !cases->selectedCase || !services.makeDirectory) {
        qWarning().noquote() << u"Rebuild report dialog opened without a selected case"_s;
        closeLater();
        return;
    }
    m_directory = services.makeDirectory();
    // The case id goes in with this first load; the loads that the path bar and the tiles add
    // later leave that field empty.
    m_directory->add(directory::LoadDirectoryEvent{cases->selectedCase->id, std::nullopt, true, false});
    // An empty list would ask for nothing: skip the fetch.
    const auto ids = rebuild_report::reportFileIds(report.fileIds);
    if (!ids.isEmpty())
        m_directory->add(directory::SelectByFileIdsEvent{ids});
    // `report` is moved away here, so its file ids have to be read before this line.
    m_form = new RebuildReportWindow(std::move(report), std::move(onSubmit), m_directory, this);
    layout->addWidget(m_form);
    connect(m_form, &RebuildReportWindow::cancelled, this, &RebuildReportDialog::closeLater);
}

RebuildReportDialog::~RebuildReportDialog()
{
    // Null when the constructor gave up early. Child widgets are destroyed only after this body,
    // so the form still exists, holding its own share of the bloc, while the bloc is closed.
    if (m_directory)
        m_directory->close();
}

// The request goes out from the event loop, not from within the call. The constructor needs this,
// since nobody can have connected to `closeRequested` before it returns.
void RebuildReportDialog::closeLater()
{
    if (m_closing)
        return;
    // Set once and not cleared, so two quick presses on "Cancel" still give a single request.
    m_closing = true;
    // With the dialog as context, the timer's call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] { Q_EMIT closeRequested(); });
}

// Limit

RebuildReportLimitWindow::RebuildReportLimitWindow(qint64 version, QString supportEmail, QWidget *parent)
    : QWidget(parent)
    , m_title(heading(rebuild_report::limitTitle(version), this))
    , m_message(wizardButton(u"Message Us"_s, this, {140, 40}))
{
    panel(this, 450);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    layout->addWidget(m_title);
    auto *text =
        new QLabel(u"You have used all your available chances to rebuild reports. Please contact us for "
                   u"further support."_s,
                   this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_message);
    layout->addLayout(row);
    // The address is captured by value, because the parameter ends with the constructor. An empty
    // one opens no mail, but the window still asks to be closed.
    connect(m_message, &QPushButton::clicked, this, [this, supportEmail] {
        if (!supportEmail.isEmpty())
            openExternalUrl(QUrl(u"mailto:"_s + supportEmail));
        Q_EMIT closeRequested();
    });
}

RebuildReportLimitWindow::~RebuildReportLimitWindow() = default;

} // namespace vesparo
