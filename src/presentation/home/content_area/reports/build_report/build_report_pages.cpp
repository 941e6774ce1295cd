/*
 * Builds the four pages of the report wizard: introduction, template choice, custom instruction
 * and review. Navigation and choices leave a page through the callbacks given to its constructor;
 * the pages never switch to one another. The first two are refreshed through setState, while the
 * other two take their content once, when constructed. On the template page a pick is only
 * reported: the marked tile and row follow when setState brings the new selection back. The
 * helpers at the top give the pages a shared look for titles, buttons and button rows.
 */
#include "presentation/home/content_area/reports/build_report/build_report_pages.h"

#include "core/app_config.h"
#include "domain/entities/report/report_templates_map.h"
#include "domain/enums/report_type.h"
#include "presentation/components/hover_to_enlarged_img.h"
#include "presentation/components/info_tooltip.h"
#include "presentation/components/my_circle_loading.h"
#include "presentation/home/content_area/reports/build_report/build_report_logic.h"
#include "presentation/home/content_area/reports/build_report/report_template_item.h"
#include "presentation/home/content_area/reports/build_report/report_type_item.h"
#include "presentation/home/content_area/reports/build_report/report_type_row.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"
#include "utils/url_launcher.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

QLabel *title(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(kMyLightTheme.titleLarge());
    setForeground(label, kMyLightTheme.color(kMyLightTheme.strongText));
    return label;
}

QLabel *bold(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(textFont(text_styles::kBodyBold));
    return label;
}

QString buttonStyle(bool enabled)
{
    const QColor back = kMyLightTheme.color(enabled ? kMyLightTheme.primary : kMyLightTheme.disabledGrey);
    return u"QPushButton { background: %1; color: white; border: none; border-radius: 8px; font-weight: 500; }"_s
        .arg(back.name());
}

// A white spinner standing in for a busy button's text.
void setBusy(QPushButton *button, bool busy, const QString &text)
{
    // The spinner is looked up among the button's children, so the first busy call makes one and
    // later calls reuse it; a button that was never busy has none.
    auto *spinner = button->findChild<MyCircleLoading *>();
    if (busy && !spinner) {
        spinner = new MyCircleLoading(button);
        spinner->setColor(Qt::white);
        spinner->setFixedSize(20, 20);
    }
    if (spinner) {
        // The button has no layout, so the spinner is centred by hand: at 250 by 40 it goes to
        // 115, 10. A later resize would not move it, so this relies on the fixed size wizardButton
        // sets.
        spinner->move((button->width() - 20) / 2, (button->height() - 20) / 2);
        // A child made after its parent is on screen stays hidden until it is shown explicitly, so
        // a new spinner needs this call too.
        spinner->setVisible(busy);
    }
    button->setText(busy ? QString() : text);
}

// A null `back` is left out, while `forward` must exist. The row comes back without a parent, so
// the caller has to add it to a layout, which then owns it.
QHBoxLayout *buttonRow(QPushButton *back, QPushButton *forward)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    if (back)
        row->addWidget(back);
    row->addSpacing(16);
    row->addWidget(forward);
    return row;
}

} // namespace

QPushButton *wizardButton(const QString &text, QWidget *parent, QSize size)
{
    auto *button = new QPushButton(text, parent);
    button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    setWizardButtonEnabled(button, true);
    return button;
}

// The style sheet carries one fixed background colour and no disabled rule, so setEnabled alone
// would stop the clicks but leave the old colour; here both change together.
void setWizardButtonEnabled(QPushButton *button, bool enabled)
{
    button->setEnabled(enabled);
    button->setStyleSheet(buttonStyle(enabled));
}

// Introduction

BuildReportHomePage::BuildReportHomePage(std::function<void()> forward, std::function<void()> onVideo,
                                         QWidget *parent, std::function<void()> retry)
    : QWidget(parent)
    , m_build(wizardButton(u"Build Report"_s, this, {250, 40}))
    , m_failure(new QLabel(kTemplatesFailed, this))
    , m_retry(new QPushButton(u"Try Again"_s, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(24);
    m_picture = new HoverToEnlargedImg(
        kPictureHeight, kPicturePath,
        [onVideo] {
            if (onVideo)
                onVideo();
            openExternalUrl(QUrl(AppConfig::instance().buildReportVideoUrl()));
        },
        this);
    m_picture->setToolTip(u"Watch the introduction"_s);
    auto *text = new QLabel(
        u"Effortlessly generate detailed legal medical review reports from your files. Use standard "
        u"guidelines or "
        u"tailor them to your case needs. Get a fully formatted PDF or Word document with citations to your "
        u"original evidence, saving you hours of valuable time."_s,
        this);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setMaximumWidth(450);
    // Centred by stretches, not by an alignment flag: an aligned item gets its one-line size hint and
    // the wrapped lines are cut off.
    auto *textRow = new QHBoxLayout;
    textRow->addStretch();
    // The text's factor of 100 against 0 gives it the width first, up to its maximum of 450, and
    // the two stretches share the rest: a row of 850 px leaves about 200 on each side.
    textRow->addWidget(text, 100);
    textRow->addStretch();
    layout->addStretch();
    layout->addWidget(m_picture, 0, Qt::AlignCenter);
    layout->addLayout(textRow);
    layout->addWidget(m_build, 0, Qt::AlignCenter);
    m_failure->setWordWrap(true);
    m_failure->setAlignment(Qt::AlignCenter);
    setForeground(m_failure, kMyLightTheme.color(kMyLightTheme.error));
    layout->addWidget(m_failure);
    m_retry->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_retry, 0, Qt::AlignCenter);
    layout->addStretch();
    // `forward` is called without a check, so it must hold a function; `retry` may be empty, and
    // its button then does nothing.
    connect(m_build, &QPushButton::clicked, this, [forward] { forward(); });
    connect(m_retry, &QPushButton::clicked, this, [retry] {
        if (retry)
            retry();
    });
    // The page starts out loading, so the button spins and takes no click until the owner reports
    // the outcome through setState.
    setState(false, true);
}

BuildReportHomePage::~BuildReportHomePage() = default;

void BuildReportHomePage::setState(bool hasTemplates, bool loading, bool failed)
{
    setWizardButtonEnabled(m_build, hasTemplates && !loading);
    setBusy(m_build, loading, u"Build Report"_s);
    // Loading outranks a failure: while another attempt runs, the message and its button are away,
    // and they return only if setState reports a failure again.
    m_failure->setVisible(failed && !loading);
    m_retry->setVisible(failed && !loading);
}

// Template choice

CustomizeReportPage::CustomizeReportPage(std::function<void(ReportTemplate)> onChoice,
                                         std::function<void()> back,
                                         std::function<void(ReportTemplate)> forward, QWidget *parent)
    : QWidget(parent)
    , m_onChoice(std::move(onChoice))
    , m_forward(std::move(forward))
    , m_content(new QWidget(this))
    , m_templates(new QListWidget(m_content))
    , m_back(wizardButton(u"Go Back"_s, m_content))
    , m_next(wizardButton(u"Next Step"_s, m_content))
    , m_noTemplates(new QLabel(u"No report templates available"_s, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    layout->addWidget(m_noTemplates, 1, Qt::AlignCenter);

    auto *content = new QVBoxLayout(m_content);
    auto *head = new QHBoxLayout;
    head->addWidget(title(u"Select Your Report Type"_s, m_content));
    head->addStretch();
    m_credits = new InfoTooltip(
        u"How credits work?"_s,
        u"Each report costs credits. If you subscribe to our starter plan ($250/mo), that's about $41.67 "
        u"per credit."_s,
        m_content);
    head->addWidget(m_credits, 0, Qt::AlignTop);
    content->addLayout(head);
    // Wider than 600 px the tiles share the row; narrower, each is 125 px and the row scrolls sideways.
    m_tileScroll = new ReportTypeRow(
        [](const ReportTypeRow &row) { return row.viewport()->width() > kShareTilesAbove; }, m_content);
    content->addWidget(m_tileScroll);
    m_templates->setFrameShape(QFrame::NoFrame);
    m_templates->setSpacing(4);
    m_templates->setMouseTracking(true);
    m_templates->setResizeMode(QListView::Adjust);
    m_templates->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_templates->setItemDelegate(new ReportTemplateItem(m_templates));
    m_templates->setStyleSheet(u"QListWidget { background: transparent; outline: none; }"_s);
    content->addWidget(m_templates, 1);
    content->addLayout(buttonRow(m_back, m_next));

    // While a template request runs, a spinner lies over the whole page.
    m_busy = new QWidget(this);
    // The overlay belongs to no layout, so setState and resizeEvent give it the page's rectangle.
    // Its alpha of 120 out of 255 leaves the page visible beneath.
    m_busy->setAttribute(Qt::WA_StyledBackground);
    m_busy->setStyleSheet(u"background: rgba(255, 255, 255, 120);"_s);
    auto *busyLayout = new QVBoxLayout(m_busy);
    busyLayout->addWidget(new MyCircleLoading(m_busy), 0, Qt::AlignCenter);
    m_busy->hide();

    connect(m_templates, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row n shows m_shown[n], and -1 means no current row. A row that is already selected is
        // not reported again. The callback takes its template by value, so the copy outlives
        // m_shown should setState replace that list during the call.
        if (row >= 0 && row < m_shown.size() && (!m_selected || m_shown[row].id != m_selected->id))
            m_onChoice(m_shown[row]);
    });
    connect(m_back, &QPushButton::clicked, this, [back] { back(); });
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (m_selected)
            m_forward(*m_selected);
    });
    m_noTemplates->hide();
}

CustomizeReportPage::~CustomizeReportPage() = default;

void CustomizeReportPage::setState(const ReportTemplatesMap &map,
                                   const std::optional<ReportTemplate> &selected, bool loading)
{
    m_selected = selected;
    // Nothing to choose from: say so rather than spin for ever.
    const bool missing = !selected || map.isEmpty() || !map.contains(selected->reportType);
    // Having no selection or an empty map is not logged; a selected type that the map lacks is,
    // with the keys it does have.
    if (selected && !map.isEmpty() && !map.contains(selected->reportType)) {
        qWarning().noquote() << u"Report type \""_s + selected->reportType +
                                    u"\" not found in the templates map"_s;
        qWarning().noquote() << u"   Available keys: "_s + map.keys().join(u", "_s);
    }
    m_content->setVisible(!missing);
    m_noTemplates->setVisible(missing);
    // Past this point a selection exists and its type is in the map; the dereferences of
    // `selected` below depend on it.
    if (missing)
        return;

    // Type tiles, in the map's order, also for types without templates.
    m_tileScroll->clearTiles();
    for (const auto &[type, list] : map.entries()) {
        auto *tile = m_tileScroll->addTile(type, !list.isEmpty());
        tile->setSelected(type == selected->reportType);
        // The click handler captures its own copy of the type's first template, since `list`
        // belongs to the caller's map. For a type without templates it holds nothing and a click
        // has no effect.
        const auto first = list.isEmpty() ? std::nullopt : std::optional(list.first());
        connect(tile, &QAbstractButton::clicked, this, [this, first] {
            if (first)
                m_onChoice(*first);
        });
    }

    // The selected type's templates; the selected one is marked.
    const QSignalBlocker blocker(m_templates);
    // Signals stay blocked to the end of the method, so emptying the list and setting its current
    // item cannot pass through currentRowChanged as a choice by the user.
    m_templates->clear();
    m_shown = map.value(selected->reportType);
    for (const auto &t : m_shown) {
        // The name "Summary" with 2 credits becomes "Summary  - 2 Credits".
        const QString titleText = t.name + build_report::creditsText(t.credits);
        auto *item = new QListWidgetItem(titleText + u'\n' + t.description, m_templates);
        const bool isSelected = t.id == selected->id;
        item->setData(ReportTemplateItem::TitleRole, titleText);
        item->setData(ReportTemplateItem::DescriptionRole, t.description);
        item->setData(ReportTemplateItem::CustomBadgeRole, t.accessType == u"custom");
        item->setData(ReportTemplateItem::SelectedRole, isSelected);
        if (isSelected)
            m_templates->setCurrentItem(item);
    }

    m_back->setEnabled(!loading);
    setWizardButtonEnabled(m_next, !loading);
    setBusy(m_next, loading, u"Next Step"_s);
    // Sized before it shows, then raised above its siblings, so that clicks meet the overlay and
    // not the page beneath.
    m_busy->setGeometry(rect());
    m_busy->setVisible(loading);
    m_busy->raise();
}

QList<ReportTypeItem *> CustomizeReportPage::typeTiles() const { return m_tileScroll->tiles(); }

// isHidden reads the overlay's own flag, so the answer holds even while the page itself is not on
// screen; isVisible would then be false.
bool CustomizeReportPage::isBusy() const { return !m_busy->isHidden(); }

void CustomizeReportPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_busy)
        m_busy->setGeometry(rect());
}

// Custom instructions

CustomInstructionPage::CustomInstructionPage(const QString &instruction, std::function<void(QString)> forward,
                                             std::function<void()> back, QWidget *parent)
    : QWidget(parent)
    , m_field(new QPlainTextEdit(this))
    , m_count(new QLabel(this))
    , m_preview(wizardButton(u"Preview"_s, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title(u"Customize Your Instructions"_s, this));
    layout->addWidget(new QLabel(u"Report Instructions:"_s, this));
    m_field->setPlaceholderText(u"Enter your custom instructions for the report..."_s);
    m_field->setStyleSheet(u"QPlainTextEdit { border: 1px solid %1; border-radius: 8px; }"_s.arg(
        cssColour(kMyLightTheme.disabledGrey)));
    m_field->setPlainText(instruction.left(kMaxLength));
    layout->addWidget(m_field, 1);
    m_count->setAlignment(Qt::AlignRight);
    layout->addWidget(m_count);
    auto *goBack = wizardButton(u"Go Back"_s, this);
    layout->addLayout(buttonRow(goBack, m_preview));
    const auto update = [this] {
        QString text = m_field->toPlainText();
        if (text.size() > kMaxLength) {
            text.truncate(kMaxLength);
            // setPlainText emits textChanged, which would run this handler again from inside
            // itself. The cut takes the end of the whole text, wherever the caret was: a paste in
            // the middle that goes 10 over drops the last 10 characters.
            const QSignalBlocker blocker(m_field);
            m_field->setPlainText(text);
            m_field->moveCursor(QTextCursor::End);
        }
        m_count->setText(u"%1/%2"_s.arg(text.size()).arg(kMaxLength));
        setWizardButtonEnabled(m_preview, !text.trimmed().isEmpty());
    };
    connect(m_field, &QPlainTextEdit::textChanged, this, update);
    // The starting text was set before the connection, so the count and the button get their first
    // state here.
    update();
    connect(goBack, &QPushButton::clicked, this, [back] { back(); });
    connect(m_preview, &QPushButton::clicked, this, [this, forward] {
        // Blanks around the text count towards the limit shown, but are stripped before it is
        // passed on.
        const QString text = m_field->toPlainText().trimmed();
        if (!text.isEmpty())
            forward(text);
    });
}

CustomInstructionPage::~CustomInstructionPage() = default;

// Review

ReviewPage::ReviewPage(const ReportTemplate &selected, const QList<FileEntity> &files,
                       const QString &instruction, qint64 credits, std::function<void()> build,
                       std::function<void()> back, QWidget *parent)
    : QWidget(parent)
    , m_build(wizardButton(u"BUILD"_s, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(title(u"Review"_s, this));

    auto *area = new QHBoxLayout;
    area->addWidget(bold(u"Practice Area:"_s, this));
    auto *typeIcon = new QLabel(this);
    typeIcon->setPixmap(
        icon(getReportTypeIcon(selected.reportType), kMyLightTheme.color(kMyLightTheme.primary))
            .pixmap(20, 20));
    area->addWidget(typeIcon);
    area->addWidget(new QLabel(getReportTypeName(selected.reportType), this));
    area->addStretch();
    layout->addLayout(area);

    auto *creditRow = new QHBoxLayout;
    creditRow->addWidget(bold(u"Credits Required:"_s, this));
    creditRow->addWidget(new QLabel(QString::number(credits), this));
    creditRow->addStretch();
    layout->addLayout(creditRow);

    const QString typed = instruction.trimmed();
    // What the user typed wins. Without it a read-only template shows its own description, and any
    // other template shows nothing, in which case the heading is left out too.
    m_instructionText = !typed.isEmpty()    ? typed
                        : selected.readOnly ? selected.description.trimmed()
                                            : QString();
    if (!m_instructionText.isEmpty()) {
        m_instructionLabel = typed.isEmpty() ? u"Report Instruction:"_s : u"Your Custom Instructions:"_s;
        layout->addWidget(bold(m_instructionLabel, this));
        auto *text = new QLabel(m_instructionText, this);
        text->setWordWrap(true);
        // QLabel would otherwise guess the format, and typed text that looks like HTML would be
        // rendered instead of shown as written.
        text->setTextFormat(Qt::PlainText);
        layout->addWidget(text);
    }

    m_countLine = u"A total of "_s + QString::number(files.size()) +
                  u" file(s) have been selected to build \""_s + selected.name + u"\":"_s;
    auto *count = new QLabel(m_countLine, this);
    count->setWordWrap(true);
    count->setTextFormat(Qt::PlainText);
    layout->addWidget(count);

    if (!files.isEmpty()) {
        // The chosen files, one row each; a plain list view keeps long selections cheap.
        auto *list = new QListWidget(this);
        list->setObjectName(u"ReviewFileList"_s);
        list->setFrameShape(QFrame::NoFrame);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        // A long name is cut in the middle, keeping its end, rather than widening the page: each row asks
        // for no width of its own, so a row is as wide as the list.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setTextElideMode(Qt::ElideMiddle);
        const QIcon fileIcon = icon(u"description", kMyLightTheme.color(kMyLightTheme.secondaryText));
        // The taller of text and icon, plus 8: a 17 px line over a 16 px icon gives 25. With no
        // icon size set its height is -1, so the font decides.
        const int rowHeight = std::max(list->fontMetrics().height(), list->iconSize().height()) + 8;
        for (const auto &file : files) {
            auto *item = new QListWidgetItem(fileIcon, file.name, list);
            item->setToolTip(file.name);
            item->setSizeHint(QSize(1, rowHeight));
        }
        layout->addWidget(list, 1);
    } else {
        // Takes the place of the list, so that the buttons stay at the bottom.
        layout->addStretch(1);
    }
    auto *goBack = wizardButton(u"Go Back"_s, this);
    layout->addLayout(buttonRow(goBack, m_build));
    setWizardButtonEnabled(m_build, !files.isEmpty());
    connect(goBack, &QPushButton::clicked, this, [back] { back(); });
    // Only the flag is captured, because `files` is a reference that need not outlive the
    // constructor. The page is a snapshot: another selection of files needs a new page.
    connect(m_build, &QPushButton::clicked, this, [build, hasFiles = !files.isEmpty()] {
        if (hasFiles)
            build();
    });
}

ReviewPage::~ReviewPage() = default;

QString ReviewPage::countLine() const { return m_countLine; }

} // namespace vesparo
