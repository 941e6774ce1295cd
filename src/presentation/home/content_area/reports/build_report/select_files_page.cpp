/*
 * Lets the user pick source files and move on once the choice holds no protected ones. The
 * directory bloc owns the selection: the buttons send it events or call the page's callbacks, and
 * render rewrites the button texts and states whenever the bloc reports a change. Load failures go
 * to the error callback from render as well.
 */
#include "presentation/home/content_area/reports/build_report/select_files_page.h"

#include "bloc/directory/directory_bloc.h"
#include "presentation/components/protected_files_warning_dialog.h"
#include "presentation/home/content_area/reports/build_report/build_report_pages.h"
#include "presentation/home/content_area/reports/build_report/source_files_browser.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/overlay/overlay_route.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo::build_report {

// The browser is built from m_directory, not from the parameter, which has been moved from by
// then. This relies on m_directory being declared before m_browser.
SelectFilesPage::SelectFilesPage(std::shared_ptr<DirectoryBloc> directory, std::function<void()> forward,
                                 std::function<void()> back, std::function<void(std::exception_ptr)> onError,
                                 QWidget *parent)
    : QWidget(parent)
    , m_directory(std::move(directory))
    , m_forward(std::move(forward))
    , m_back(std::move(back))
    , m_onError(std::move(onError))
    , m_browser(new SourceFilesBrowser(m_directory, SourceFilesBrowser::Loading::circle, false, this))
    , m_left(wizardButton(u"Go Back"_s, this, {160, 40}))
    , m_select(wizardButton(QString(), this, {160, 40}))
{
    setObjectName(u"selectFilesPage"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    auto *title = new QLabel(u"Select The Source Files"_s, this);
    title->setFont(kMyLightTheme.titleLarge());
    setForeground(title, kMyLightTheme.color(kMyLightTheme.strongText));
    layout->addWidget(title);
    layout->addWidget(m_browser, 1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_left);
    row->addSpacing(16);
    row->addWidget(m_select);
    layout->addLayout(row);

    // One button has two jobs. The bloc's state at the moment of the click picks between them, by
    // the same count that render uses for the text: with files selected it clears them, otherwise
    // it goes back.
    connect(m_left, &QPushButton::clicked, this, [this] {
        const auto *state = std::get_if<directory::DirectoryLoadedState>(&m_directory->state());
        if (state && !state->selectedFileIds.isEmpty())
            m_directory->add(directory::ClearAllSelectedFilesEvent{});
        else if (m_back)
            m_back();
    });
    connect(m_select, &QPushButton::clicked, this, &SelectFilesPage::pressSelect);
    connect(m_directory.get(), &BlocBase::stateChanged, this, &SelectFilesPage::render);
    render();
}

SelectFilesPage::~SelectFilesPage() = default;

void SelectFilesPage::render()
{
    const auto &state = m_directory->state();
    if (const auto *error = std::get_if<directory::DirectoryErrorState>(&state)) {
        // Each failure is told once, however often the page repaints.
        if (error->error != m_shownError) {
            // Stored before the callback runs, so a render set off from inside it does not report
            // the same failure again. Exception pointers compare by the object they refer to, so a
            // newly thrown error is reported even if its message is the same.
            m_shownError = error->error;
            if (m_onError)
                m_onError(error->error);
        }
    }
    const auto *loaded = std::get_if<directory::DirectoryLoadedState>(&state);
    const qsizetype count = loaded ? loaded->selectedFileIds.size() : 0;
    m_left->setText(count > 0 ? u"Clear All Selected"_s : u"Go Back"_s);
    m_select->setVisible(loaded != nullptr);
    m_select->setText(u"Select "_s + QString::number(count) + u" file(s)"_s);
    setWizardButtonEnabled(m_select, count > 0);
}

void SelectFilesPage::pressSelect()
{
    const auto *loaded = std::get_if<directory::DirectoryLoadedState>(&m_directory->state());
    // Checked against the current state again, not against how the button was last drawn.
    if (!loaded || loaded->selectedFileIds.isEmpty())
        return;
    QStringList protectedNames;
    // One protected file is enough to hold the step; all of them are collected so the notice can
    // name them together.
    for (const auto &file : loaded->selectedFiles) {
        if (file.status == u"protected")
            protectedNames << file.name;
    }
    if (protectedNames.isEmpty()) {
        if (m_forward)
            m_forward();
        return;
    }
    auto *host = OverlayHost::of(this);
    if (!host)
        return;
    // The dialog's callback needs the route, but the route exists only once showDialog has
    // returned. The shared holder is captured empty and filled afterwards, and its QPointer turns
    // null if the route is destroyed first.
    auto route = std::make_shared<QPointer<OverlayRoute>>();
    auto *dialog = new ProtectedFilesWarningDialog(protectedNames, [route] {
        if (*route)
            (*route)->pop();
    });
    *route = host->showDialog(dialog);
}

} // namespace vesparo::build_report
