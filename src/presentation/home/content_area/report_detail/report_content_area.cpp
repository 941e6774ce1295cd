/*
 * Lays out the reading pane of a report: one Layers child holds the section text, the floating
 * action bar and the veil, and a fixed strip of links sits below it. The pane keeps no copy of the
 * report; showState pushes each state into the children and then has Layers work out their
 * geometry, since they are in no layout. Clicks leave through the two callbacks and the two
 * signals, and the owner turns them into a new state.
 */
#include "presentation/home/content_area/report_detail/report_content_area.h"

#include "bloc/report_detail/report_detail_bloc.h"
#include "presentation/components/my_loading_fading_line.h"
#include "presentation/home/content_area/report_detail/action_bar.h"
#include "presentation/home/content_area/report_detail/report_content_section.h"
#include "utils/button_text.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace report_detail;

namespace {

// The translucent white veil over the content area while a section is chosen or added.
class ContentVeil final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(255, 255, 255, 150));
    }
};

QPushButton *navLink(const QString &name, QStringView iconName, QWidget *parent)
{
    auto *link = new QPushButton(parent);
    link->setObjectName(name);
    link->setProperty("variant", u"text"_s);
    link->setCursor(Qt::PointingHandCursor);
    link->setMaximumWidth(360);
    link->setIcon(icon(iconName, kMyLightTheme.color(kMyLightTheme.primary)));
    return link;
}

} // namespace

// The section fills it, the action bar floats over its top right corner and the veil over all of it.
class ReportContentArea::Layers final : public QWidget {
public:
    using QWidget::QWidget;
    ReportContentSection *body = nullptr;
    QWidget *bar = nullptr;
    QWidget *veil = nullptr;

    // Runs on a resize, on changes of the bar and at the end of showState. The null checks matter
    // because the children are created before the constructor assigns these pointers.
    void place()
    {
        if (body)
            body->setGeometry(rect());
        if (bar) {
            bar->adjustSize();
            // In an area 800 wide, a bar 150 wide goes to x = 800 - 150 - 20 = 630. The reserve
            // set below is then 150 + 20 + 8 = 178, which leaves 8 pixels between text and bar.
            bar->move(width() - bar->width() - 20, 10);
            bar->raise();
            // The section's first line and its "Rebuilding Section..." notice stay clear of the bar. Hidden
            // is asked, not visible: the area may not be on screen yet when it is first placed.
            if (body)
                body->setTopRightReserve(bar->isHidden() ? 0 : bar->width() + 20 + 8);
        }
        if (veil) {
            veil->setGeometry(rect());
            // Raised after the bar, so that the veil covers the bar as well as the text.
            veil->raise();
        }
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }
    // The bar changes its width on its own (the export menu learns the report, shows or hides).
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // place() resizes the bar, which can send it further events; m_placing keeps those from
        // entering place() again.
        if (watched == bar && !m_placing &&
            (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show ||
             event->type() == QEvent::Hide)) {
            m_placing = true;
            place();
            m_placing = false;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    bool m_placing = false;
};

// The initialisers depend on the member order in the header: m_layers comes first as the parent of
// the others, and m_veil comes before the line it holds.
ReportContentArea::ReportContentArea(std::function<void(const QString &, const QString &)> onCitation,
                                     std::function<void()> onCopy, QWidget *parent)
    : QWidget(parent)
    , m_layers(new Layers(this))
    , m_content(new ReportContentSection(
          [onCitation = std::move(onCitation)](const QString &fileId, const QString &page,
                                               const std::optional<QString> &,
                                               const std::optional<QString> &) {
              if (onCitation)
                  onCitation(fileId, page);
          },
          m_layers))
    , m_actionBar(new ActionBar(std::move(onCopy), m_layers))
    , m_previous(nullptr)
    , m_next(nullptr)
    , m_veil(new ContentVeil(m_layers))
    , m_veilLine(new MyLoadingFadingLine(std::chrono::milliseconds(500), m_veil))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_layers->body = m_content;
    m_layers->bar = m_actionBar;
    m_layers->veil = m_veil;
    // The filter compares against `bar`, so the pointer is assigned before the filter is
    // installed.
    m_actionBar->installEventFilter(m_layers);
    auto *veilLayout = new QVBoxLayout(m_veil);
    veilLayout->addWidget(m_veilLine, 0, Qt::AlignCenter);
    m_veil->hide();
    column->addWidget(m_layers, 1);

    auto *navBar = new QWidget(this);
    navBar->setObjectName(u"sectionNavBar"_s);
    navBar->setFixedHeight(50);
    auto *nav = new QHBoxLayout(navBar);
    nav->setContentsMargins(12, 0, 12, 0);
    m_previous = navLink(u"previousSection"_s, u"chevron_left", navBar);
    m_next = navLink(u"nextSection"_s, u"chevron_right", navBar);
    // Right to left puts the icon after the text, so the chevron sits at the outer edge.
    m_next->setLayoutDirection(Qt::RightToLeft);
    nav->addWidget(m_previous);
    nav->addStretch(1);
    nav->addWidget(m_next);
    column->addWidget(navBar);

    connect(m_previous, &QPushButton::clicked, this, &ReportContentArea::previousClicked);
    connect(m_next, &QPushButton::clicked, this, &ReportContentArea::nextClicked);
}

ReportContentArea::~ReportContentArea() = default;

void ReportContentArea::showState(const ReportDetailLoadedState &state)
{
    const MarkdownSection *section = state.selectedSection();
    if (section) {
        m_content->setSection(*section, *state.selectedSectionIndex);
        // Comes after setSection, because the section compares this header with the one it has
        // just stored. A running delete takes precedence over a running update.
        m_content->setBusyHeader(state.deletingHeader ? state.deletingHeader : state.updatingHeader);
    } else {
        m_content->clear();
    }
    m_actionBar->setVisible(section && !state.isEditing);
    // No selection becomes -1, which hides both links. With three sections, index 0 offers only
    // the next one, and index 2 only the previous one, since 2 + 1 < 3 fails.
    const int selected = state.selectedSectionIndex.value_or(-1);
    const bool hasPrevious = section && selected > 0;
    const bool hasNext = section && selected + 1 < state.markdownSections.size();
    m_previous->setVisible(hasPrevious);
    m_next->setVisible(hasNext);
    if (hasPrevious)
        m_previous->setText(buttonText(state.markdownSections.at(selected - 1).header));
    if (hasNext)
        m_next->setText(buttonText(state.markdownSections.at(selected + 1).header));

    m_veil->setVisible(state.markdownSectionBusy || state.addingMarkdownSection);
    m_veilLine->setVisible(state.addingMarkdownSection);
    // Last, because the room kept free in the text depends on whether the bar was just shown or
    // hidden.
    m_layers->place();
}

} // namespace vesparo
