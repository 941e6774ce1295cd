/*
 * Collects the case documents for the first report and starts the building of it. Files arrive by
 * drop or by dialog, both are checked by FirstReportFiles, and each accepted file goes to the bloc
 * as its own upload event. The bloc's page state then drives everything visible: onState fills the
 * list, shows the notice, swaps the form for the building view and opens the final dialog once.
 * The drop area handles just the drag itself and its look, and hands over paths without judging
 * them.
 */
#include "presentation/create_report/pages/upload_files_page.h"

#include "bloc/create_report/create_report_bloc.h"
#include "bloc/user_event/user_event_bloc.h"
#include "bloc/user_event/user_event_names.h"
#include "core/message_error.h"
#include "data/datasources/local/file_range_reader.h"
#include "data/services/error_handling_service.h"
#include "presentation/components/icon_view.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/components/notice_dialog.h"
#include "presentation/create_report/create_report_navigation_screen.h"
#include "presentation/create_report/create_report_page_frame.h"
#include "presentation/create_report/first_report_files.h"
#include "presentation/create_report/pages/first_report_upload_list.h"
#include "presentation/file_upload/file_upload_utils.h"
#include "presentation/overlay/overlay_dialogs.h"
#include "presentation/overlay/overlay_host.h"
#include "presentation/signup/signup_widgets.h"
#include "route/app_router.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QDebug>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace first_report;

namespace {

// Plain text is set explicitly because QLabel otherwise guesses, and a text that looks like markup
// would be rendered instead of shown as written. The label wraps; callers set the alignment where
// they need another one.
QLabel *plain(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    setForeground(label, color);
    return label;
}

// Straight-line blend per channel: 0 gives the first colour, 1 the second. Red going from 1.0 to
// 0.5 is 0.75 halfway. The alpha of both is ignored and the result is opaque.
QColor mix(const QColor &a, const QColor &b, qreal at)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * at),
                            float(a.greenF() + (b.greenF() - a.greenF()) * at),
                            float(a.blueF() + (b.blueF() - a.blueF()) * at));
}

} // namespace

// Builds the area at rest. The cloud sits in the layout at a fixed size first; paintStrength then
// takes over its size, colours and the button's style.
FirstReportDropArea::FirstReportDropArea(QWidget *parent)
    : QFrame(parent)
{
    const auto &t = kMyLightTheme;
    setObjectName(u"FirstReportDropArea"_s);
    setAcceptDrops(true);
    setFixedHeight(kHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    column->addStretch(1);
    m_cloud = new IconView(u"cloud_upload"_s, 64, t.color(t.primary), this);
    m_cloud->setFixedSize(72, 72);
    column->addWidget(m_cloud, 0, Qt::AlignHCenter);
    m_line = plain(u"Drag and drop files here"_s, textFont(text_styles::kLeadMedium), t.color(t.text), this);
    m_line->setAlignment(Qt::AlignCenter);
    column->addWidget(m_line);
    m_or = plain(u"or"_s, t.bodyMedium(), t.color(t.secondaryText), this);
    m_or->setAlignment(Qt::AlignCenter);
    column->addWidget(m_or);
    m_choose = new QPushButton(icon(u"upload", Qt::white), u"Choose Files"_s, this);
    m_choose->setObjectName(u"ChooseFilesButton"_s);
    m_choose->setCursor(Qt::PointingHandCursor);
    m_choose->setMinimumWidth(160);
    column->addWidget(m_choose, 0, Qt::AlignHCenter);
    auto *formats = plain(u"Supported formats: PDF, DOC, DOCX, TXT, TIF, TIFF\nMax file size: 2GB"_s,
                          t.bodyMedium(), t.color(t.secondaryText), this);
    formats->setAlignment(Qt::AlignCenter);
    column->addWidget(formats);
    column->addStretch(1);
    connect(m_choose, &QPushButton::clicked, this, &FirstReportDropArea::chooseClicked);

    m_shadow = new QGraphicsDropShadowEffect(this);
    m_shadow->setOffset(0, 4);
    m_shadow->setColor(QColor(16, 24, 40, 0));
    m_shadow->setBlurRadius(16);
    // The widget owns the effect from here on; m_shadow is kept to change its colour and switch it
    // on and off.
    setGraphicsEffect(m_shadow);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(200);
    // The animation does nothing but supply numbers between 0 and 1; the whole look is worked out
    // from each of them in paintStrength.
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { paintStrength(value.toReal()); });
    // Has to come last: it uses the shadow, the cloud, the "or" label and the button, which must
    // all exist by now.
    paintStrength(0);
}

FirstReportDropArea::~FirstReportDropArea() = default;

// Draws the area for one strength, 0 at rest and 1 with files held over it. Nothing is remembered
// between calls, so any value can follow any other. At 0.5 the border is already 3 px, the
// shadow's alpha 20, the cloud 68 px, the "or" at 75 % and the button's alpha round(255 * 0.85) =
// 217.
void FirstReportDropArea::paintStrength(qreal s)
{
    const auto &t = kMyLightTheme;
    const QColor border = mix(t.color(kThemeColours.idleGrey), t.color(kThemeColours.primaryDark), s);
    const QColor fill = mix(Qt::white, t.color(kThemeColours.primaryTint), s);
    // A dashed border has no half pixels to ease through, so its width jumps once, at the middle.
    const int width = s >= 0.5 ? 3 : 2;
    setStyleSheet(
        u"#FirstReportDropArea { background: %1; border: %2px dashed %3; border-radius: 12px; }"_s.arg(
            fill.name(), QString::number(width), border.name()));
    // Effects stay off while idle: an area at rest draws its children directly.
    m_shadow->setColor(QColor(16, 24, 40, int(40 * s)));
    m_shadow->setEnabled(s > 0);
    // Grows from 64 to 72 px inside a box of 72, so the rest of the area does not move.
    const int size = 64 + int(8 * s);
    m_cloud->setMinimumSize(size, size);
    m_cloud->setMaximumSize(size, size);
    // "or" fades to half, the button to 70 % and 95 % of its size.
    QColor orInk = kMyLightTheme.color(kMyLightTheme.secondaryText);
    orInk.setAlphaF(float(1.0 - 0.5 * s));
    setForeground(m_or, orInk);
    const QColor accent = kMyLightTheme.color(kMyLightTheme.primary);
    // At rest the button's own sheet is emptied, which gives it back the look it inherits. The
    // font size is rounded to whole pixels: at 0.5 it is 13.65 and stays 14, at 1 it is 13.3 and
    // becomes 13.
    m_choose->setStyleSheet(
        s > 0 ? u"QPushButton { background: rgba(%1, %2, %3, %4); font-size: %5px; }"_s.arg(accent.red())
                    .arg(accent.green())
                    .arg(accent.blue())
                    .arg(qRound(255 * (1.0 - 0.3 * s)))
                    .arg(qRound(14 * (1.0 - 0.05 * s)))
              : QString());
}

// Called repeatedly during a drag, so an unchanged value returns at once; otherwise each call
// would start the 200 ms run over again.
void FirstReportDropArea::setDragging(bool dragging)
{
    if (m_dragging == dragging)
        return;
    m_dragging = dragging;
    // A run towards the other end may still be going, as when files leave soon after they arrive.
    // It is stopped before the ends are exchanged.
    m_animation->stop();
    m_animation->setStartValue(dragging ? 0.0 : 1.0);
    m_animation->setEndValue(dragging ? 1.0 : 0.0);
    m_animation->start();
    // The texts follow at once; the look eases in.
    m_line->setText(dragging ? u"Release to upload files"_s : u"Drag and drop files here"_s);
    m_cloud->setName(dragging ? u"cloud_done"_s : u"cloud_upload"_s);
}

void FirstReportDropArea::dragEnterEvent(QDragEnterEvent *event)
{
    // Read once per arrival: on X11 every read asks the source again.
    m_draggedPaths = FileUploadUtils::droppedLocalFiles(event->mimeData());
    // Without a local file the drag is refused before anything is asked of acceptDropAsCopy.
    // Ignoring the event leaves the area at rest.
    if (m_draggedPaths.isEmpty() || !FileUploadUtils::acceptDropAsCopy(event)) {
        event->ignore();
        return;
    }
    setDragging(true);
}

void FirstReportDropArea::dragMoveEvent(QDragMoveEvent *event)
{
    // Every move proposes the source's action again.
    if (!FileUploadUtils::acceptDropAsCopy(event))
        setDragging(false);
}

void FirstReportDropArea::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
    // Forgotten with the drag, so that a later drop cannot be given the files of this one.
    m_draggedPaths.clear();
    setDragging(false);
}

void FirstReportDropArea::dropEvent(QDropEvent *event)
{
    // First of all, so the area returns to rest on every way out, including the early return
    // below.
    setDragging(false);
    // The files read while dragging: many sources quit as soon as they have sent the drop, and reading
    // from one that has gone waits seconds for nothing.
    QStringList paths = m_draggedPaths;
    if (paths.isEmpty())
        paths = FileUploadUtils::droppedLocalFiles(event->mimeData());
    // Emptied before the signal goes out. The receivers work on the local copy, and the next drag
    // starts with nothing left over.
    m_draggedPaths.clear();
    if (paths.isEmpty() || !FileUploadUtils::acceptDropAsCopy(event))
        return;
    Q_EMIT filesDropped(paths);
}

// Builds form, building view and footer once, then wires them to the bloc. Later changes only
// show, hide, fill or resize these widgets. The last two calls bring the page in line with the
// present layout and state, as the signals tell of later changes only.
UploadFilesPage::UploadFilesPage(CreateReportContext context, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
{
    const auto &t = kMyLightTheme;
    setObjectName(u"UploadFilesPage"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_frame = new CreateReportPageFrame(870, this);
    root->addWidget(m_frame);
    connect(m_frame, &CreateReportPageFrame::closeClicked, this,
            [this] { showSkipCaseSetupDialog(this, m_context.router); });
    auto *column = m_frame->column();

    // The form and the building view further down are siblings in the frame's column; onState
    // shows one of them at a time.
    m_body = new QWidget(column);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(16);
    body->addWidget(signupTitle(u"Upload Case Documents"_s, m_body));
    body->addWidget(
        plain(u"Upload relevant documents for your case to help generate a comprehensive report."_s,
              textFont(text_styles::kLead), t.color(t.secondaryText), m_body));
    m_dropArea = new FirstReportDropArea(m_body);
    body->addWidget(m_dropArea);

    m_notice = new QFrame(m_body);
    m_notice->setObjectName(u"UploadingNotice"_s);
    m_notice->setStyleSheet(
        u"#UploadingNotice { background: %1; border: 1px solid %2; border-radius: 8px; }"_s.arg(
            cssColour(kThemeColours.warningSurface), cssColour(kThemeColours.warning)));
    auto *notice = new QHBoxLayout(m_notice);
    notice->setContentsMargins(16, 12, 16, 12);
    notice->setSpacing(12);
    notice->addWidget(new IconView(u"info_outline"_s, 22, t.color(kThemeColours.warning), m_notice), 0,
                      Qt::AlignTop);
    notice->addWidget(
        plain(u"Files are being uploaded. Please wait and do not close this window until upload "
              u"is complete."_s,
              t.bodyMedium(), t.color(kThemeColours.warningText), m_notice),
        1);
    body->addWidget(m_notice);

    m_listBox = new QFrame(m_body);
    m_listBox->setObjectName(u"UploadedFilesBox"_s);
    m_listBox->setStyleSheet(
        u"#UploadedFilesBox { background: white; border: 1px solid %1; border-radius: 12px; }"_s.arg(
            t.color(t.lightGrey).name()));
    auto *listBox = new QVBoxLayout(m_listBox);
    listBox->setContentsMargins(1, 12, 1, 4);
    listBox->setSpacing(4);
    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(16, 0, 16, 0);
    headerRow->addWidget(new IconView(u"folder"_s, 22, t.color(t.primary), m_listBox));
    m_header = plain(QString(), textFont(text_styles::kBodyLargeSemiBold), t.color(t.text), m_listBox);
    headerRow->addWidget(m_header, 1);
    listBox->addLayout(headerRow);
    // The model gets a function and not the service, so it knows nothing of the context. The
    // pointer is copied into it, and when the context has no error service a temporary one makes
    // the text.
    m_model = new FirstReportUploadModel(
        [errors = m_context.errors](const std::exception_ptr &error) {
            return errors ? errors->getErrorMsg(error) : ErrorHandlingService().getErrorMsg(error);
        },
        this);
    m_list = new QListView(m_listBox);
    m_list->setObjectName(u"FirstReportUploadList"_s);
    m_list->setModel(m_model);
    auto *delegate = new FirstReportUploadDelegate(m_list);
    // With selection and focus switched off below, the cross is what a row offers to the mouse;
    // the view passes mouse releases on to the delegate, which does the hit test.
    m_list->setItemDelegate(delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMouseTracking(true);
    // Rows differ in height, since uploading and failed ones carry extra lines. Scrolling by
    // pixels avoids jumping a whole row at a time.
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMinimumHeight(72);
    listBox->addWidget(m_list);
    body->addWidget(m_listBox);
    m_frame->content()->addWidget(m_body);

    m_building = new QWidget(column);
    auto *building = new QVBoxLayout(m_building);
    building->setContentsMargins(0, 80, 0, 0);
    building->setSpacing(16);
    building->addWidget(new MyCircleLoading(m_building), 0, Qt::AlignHCenter);
    auto *buildingText = plain(u"Building your report..."_s, textFont(text_styles::kLead),
                               t.color(t.secondaryText), m_building);
    buildingText->setAlignment(Qt::AlignCenter);
    building->addWidget(buildingText);
    m_frame->content()->addWidget(m_building);
    m_frame->content()->addStretch(1);

    m_footerRow = new QWidget(m_frame->footer());
    m_footerRow->setMaximumWidth(870);
    auto *footer = new QHBoxLayout(m_footerRow);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(12);
    footer->addStretch(1);
    m_back = new QPushButton(u"Back"_s, m_footerRow);
    m_back->setObjectName(u"UploadFilesBack"_s);
    m_back->setProperty("variant", u"outlined"_s);
    m_back->setCursor(Qt::PointingHandCursor);
    setButtonHeight(m_back, 48);
    footer->addWidget(m_back);
    m_build = new BusyButton(u"Build Report"_s, m_footerRow);
    m_build->setObjectName(u"BuildReportButton"_s);
    setButtonHeight(m_build, 48);
    footer->addWidget(m_build);
    m_frame->footerLayout()->addWidget(m_footerRow);

    connect(m_dropArea, &FirstReportDropArea::filesDropped, this, &UploadFilesPage::handleDroppedFiles);
    connect(m_dropArea, &FirstReportDropArea::chooseClicked, this, &UploadFilesPage::chooseFiles);
    // The row stays until the bloc's next state comes without it; nothing is taken out of the
    // model here.
    connect(delegate, &FirstReportUploadDelegate::removeRequested, this, [this](const QString &uploadId) {
        m_context.bloc->add(RemoveCreateReportUploadedFileEvent{uploadId});
    });
    // Leaving is refused while the report is being created, tested on the state itself and not on
    // the button's look.
    connect(m_back, &QPushButton::clicked, this, [this] {
        const auto &page = m_context.bloc->pageState();
        if (page && !page->creatingReport)
            m_context.bloc->add(NavigateToPreviousPageEvent{});
    });
    // Needs at least one file, no upload under way and no report in creation. onState enables the
    // button by the same three conditions, so a change to one belongs in both places.
    connect(m_build, &QPushButton::clicked, this, [this] {
        const auto &page = m_context.bloc->pageState();
        if (!page || page->uploadedFiles.isEmpty() || page->isUploading || page->creatingReport)
            return;
        m_context.bloc->add(CreateReportRequestEvent{});
        // Taken at once: a second press before the flow answers sends nothing more.
        m_build->setAllowed(false);
        // Back is held as well, so the page cannot be left between the request and the first
        // answer. onState sets both buttons from the state again.
        m_back->setEnabled(false);
    });
    connect(m_frame, &CreateReportPageFrame::layoutChanged, this, &UploadFilesPage::applyLayout);
    connect(m_context.bloc.get(), &BlocBase::stateChanged, this, &UploadFilesPage::onState);
    applyLayout(m_frame->isNarrow());
    onState();
}

UploadFilesPage::~UploadFilesPage() = default;

// Runs at construction and on each layout change, in either direction, so each branch also undoes
// what the other one set.
void UploadFilesPage::applyLayout(bool narrow)
{
    auto *footer = static_cast<QHBoxLayout *>(m_footerRow->layout());
    // Narrow: the two share the bar; wide: fixed sizes at the right of the row.
    footer->setStretch(0, narrow ? 0 : 1);
    // setFixedWidth sets the minimum and the maximum together. Wide wants just that, 100 and 150
    // px. Narrow uses it to lift the maximum and must then put the minimum back to 0, or each
    // button would demand the largest width Qt allows.
    m_back->setFixedWidth(narrow ? QWIDGETSIZE_MAX : 100);
    m_build->setFixedWidth(narrow ? QWIDGETSIZE_MAX : 150);
    if (narrow) {
        m_back->setMinimumWidth(0);
        m_build->setMinimumWidth(0);
        m_back->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_build->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Equal factors divide the bar evenly. The spacer in front, item 0, has had its factor set
        // to 0 above, so it claims no share.
        footer->setStretchFactor(m_back, 1);
        footer->setStretchFactor(m_build, 1);
    } else {
        footer->setStretchFactor(m_back, 0);
        footer->setStretchFactor(m_build, 0);
    }
}

// Shows the whole page state anew and can run any number of times with the same result; the one
// thing that must not repeat is the final dialog, which m_reportCreatedShown guards.
void UploadFilesPage::onState()
{
    const auto &page = m_context.bloc->pageState();
    if (!page)
        return;
    m_body->setVisible(!page->creatingReport);
    m_building->setVisible(page->creatingReport);
    m_notice->setVisible(page->isUploading);
    m_listBox->setVisible(!page->uploadedFiles.isEmpty());
    m_header->setText(u"Uploaded Files ("_s + QString::number(page->uploadedFiles.size()) + u')');
    // Comes before the measuring below, which asks the view for the height of the rows now in the
    // model.
    m_model->setRows(page->uploadedFiles);
    int height = 0;
    for (int i = 0; i < m_model->rowCount(); ++i)
        height += m_list->sizeHintForRow(i);
    // Grows with its rows between two limits. One finished row is 48 px, so 52 becomes 72; ten of
    // them make 484, which is cut to 420, and the list scrolls from there.
    m_list->setFixedHeight(std::clamp(height + 4, 72, 420));

    m_back->setEnabled(!page->creatingReport);
    // Busy covers an upload as well as the creation, while Back above is held by the creation
    // alone: the user may go back while files are still uploading.
    m_build->setBusy(page->isUploading || page->creatingReport);
    m_build->setAllowed(!page->uploadedFiles.isEmpty() && !page->isUploading && !page->creatingReport);

    // The dialog opens when the flag turns from false to true. Further states with the flag still
    // set open no second one, and once the flag has been reset the next report can open it again.
    if (page->reportCreated && !m_reportCreatedShown)
        showReportCreated();
    m_reportCreatedShown = page->reportCreated;
}

// Reports the event for tracking and then shows the dialog, in that order, so the tracking does
// not depend on an overlay being there to show anything.
void UploadFilesPage::showReportCreated()
{
    const auto &page = m_context.bloc->pageState();
    // A missing page state counts as no template chosen. The conditional makes a copy, which the
    // reference keeps alive to the end of the method.
    const auto &chosen = page ? page->selectedReportTemplate : std::optional<ReportTemplate>();
    if (m_context.events) {
        // Asking for the current route is done only when the router has one; otherwise the path
        // stays empty. A missing template is reported as "Unknown" in both fields.
        const QString path =
            m_context.router.hasLocation() ? m_context.router.current().location.path : QString();
        m_context.events->add(
            TrackGeneralEvent{path, user_event_names::kReportCreated.toString(),
                              JsonMap{{u"report_type"_s, chosen ? chosen->reportType : u"Unknown"_s},
                                      {u"report_name"_s, chosen ? chosen->name : u"Unknown"_s}}});
    }
    auto *host = OverlayHost::of(this);
    if (!host)
        return;
    auto *dialog =
        new NoticeDialog(u"Report Creation Started"_s,
                         u"Your report has been successfully queued for processing. You will be notified "
                         u"once your report is ready."_s);
    dialog->setObjectName(u"ReportCreatedDialog"_s);
    // Copied because the handler belongs to the dialog, not to the page, and must work even if the
    // page is gone by then.
    const CreateReportContext context = m_context;
    connect(dialog, &NoticeDialog::okPressed, dialog, [context] {
        // The flag is cleared before the move to home, so the bloc no longer announces a report
        // that the user has already confirmed.
        context.bloc->add(ResetReportCreatedFlagEvent{});
        context.router.goNamed(u"home"_s);
    });
    // A click beside the dialog does not close it: the reset and the navigation hang on its OK
    // button and would be skipped otherwise.
    host->showDialog(dialog, OverlayOptions{.dismissible = false});
}

// Checks the drop as a whole, then passes on its files one by one. The drop is tracked before the
// check, so refused ones count too.
void UploadFilesPage::handleDroppedFiles(const QStringList &paths)
{
    m_context.track(user_event_names::kSignupDragdropUploadTriggered.toString());
    const auto checked = FirstReportFiles::check(paths);
    // Either of the two bad outcomes refuses the entire drop with a popup; no file of it is
    // uploaded, not even those that would be acceptable alone.
    if (checked.outcome == FirstReportFiles::Outcome::unsupportedType) {
        FileUploadUtils::showUnsupportedFileTypePopup(this, FirstReportFiles::extensions());
        return;
    }
    if (checked.outcome == FirstReportFiles::Outcome::tooLarge) {
        FileUploadUtils::showFileTooLargePopup(this);
        return;
    }
    auto *host = OverlayHost::of(this);
    for (const auto &path : checked.paths) {
        const QString name = QFileInfo(path).fileName();
        // The progress message is optional: without an overlay host the files are still processed.
        if (host)
            host->showSnackBar(u"Processing "_s + name + u"..."_s, SnackBarStyle::Normal,
                               std::chrono::seconds(2));
        QString failure;
        // Each file stands alone: a failure is shown for that file and the loop goes on to the
        // next. Success leaves through continue, so the lines after the handlers are reached only
        // with a failure text.
        try {
            PickedFile file = FileRangeReader::pickedFile(path);
            m_context.bloc->add(UploadCreateReportFileEvent{std::move(file)});
            continue;
        } catch (const MessageError &e) {
            failure = e.text();
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        qDebug().noquote() << u"Error processing dropped file "_s + name + u": "_s + failure;
        showSnackBar(this, u"Failed to process file "_s + name + u": "_s + failure, SnackBarStyle::Error);
    }
}

// Opens the dialog supplied by the context. The press is tracked even when the context has none
// and nothing opens.
void UploadFilesPage::chooseFiles()
{
    m_context.track(user_event_names::kSignupPlaceholderUploadButtonClicked.toString());
    if (!m_context.pickFiles)
        return;
    // The answer may come after the page was closed. The guarded pointer is null by then and the
    // paths are dropped.
    QPointer<UploadFilesPage> self(this);
    m_context.pickFiles(this, [self](const QStringList &paths) {
        if (self)
            self->handlePickedPaths(paths);
    });
}

// Takes the same way as a drop, without its own tracking and without the "Processing" message. An
// empty list means nothing was picked and passes without a popup.
void UploadFilesPage::handlePickedPaths(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    // The dialog lets a name of any kind be typed: the kinds are checked again here.
    const auto checked = FirstReportFiles::check(paths);
    if (checked.outcome == FirstReportFiles::Outcome::unsupportedType) {
        FileUploadUtils::showUnsupportedFileTypePopup(this, FirstReportFiles::extensions());
        return;
    }
    if (checked.outcome == FirstReportFiles::Outcome::tooLarge) {
        FileUploadUtils::showFileTooLargePopup(this);
        return;
    }
    for (const auto &path : checked.paths) {
        try {
            PickedFile file = FileRangeReader::pickedFile(path);
            m_context.bloc->add(UploadCreateReportFileEvent{std::move(file)});
        } catch (const std::exception &e) {
            const QString name = QFileInfo(path).fileName();
            const QString failure = dynamic_cast<const MessageError *>(&e)
                                        ? static_cast<const MessageError &>(e).text()
                                        : QString::fromUtf8(e.what());
            showSnackBar(this, u"Failed to process file "_s + name + u": "_s + failure, SnackBarStyle::Error);
        }
    }
}

} // namespace vesparo
