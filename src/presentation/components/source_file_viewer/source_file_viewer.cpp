/*
 * Stacks a header with the file's name and the caller's actions over a body that shows a loading
 * line, a "--" label or the page list. The setters store their value and let rebuildHeader,
 * updateBody or fixItemExtent work out the result from the members, so callers may set things in
 * different orders. Pages are laid out once the viewer is visible and has a page height. Scrolling
 * by the user is turned into a page number and reported, while jumps made from code hold the
 * signal back. A click on a page opens a PageZoomView over the whole window.
 */
#include "presentation/components/source_file_viewer/source_file_viewer.h"

#include "presentation/components/icon_button.h"
#include "presentation/components/my_loading_fading_line.h"
#include "presentation/components/source_file_viewer/page_image_cache.h"
#include "presentation/components/source_file_viewer/source_page_style.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace source_page_style;

namespace {

constexpr QRgb kEdgeLine = 0xFFE0E0E0;
constexpr QRgb kHeaderBackground = 0xFFEEEEEE;

IconButtonLook headerButton(const QString &iconName, const QString &tooltip)
{
    return {.icon = iconName, .color = QColor::fromRgba(kAccent), .tooltip = tooltip, .fixedSize = {40, 40}};
}

} // namespace

SourceFileViewer::SourceFileViewer(QWidget *parent, PageImageCache *cache)
    : QWidget(parent)
    , m_cache(cache ? cache : PageImageCache::shared())
{
    auto *layout = new QVBoxLayout(this);
    // One pixel is left free at each side for the edge lines that paintEvent draws; the children
    // would cover them otherwise.
    layout->setContentsMargins(1, 0, 1, 0);
    layout->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setAutoFillBackground(true);
    QPalette pal = m_header->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(kHeaderBackground));
    m_header->setPalette(pal);
    auto *headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(10, 6, 10, 6);
    headerLayout->setSpacing(0);
    headerLayout->addSpacing(10);
    auto *docIcon = new QLabel(m_header);
    docIcon->setPixmap(icon(u"description", QColor::fromRgba(kAccent)).pixmap(20, 20));
    headerLayout->addWidget(docIcon);
    headerLayout->addSpacing(10);
    m_title = new QLabel(u"--"_s, m_header);
    // A file's name is the uploader's text, never markup.
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    setForeground(m_title, QColor::fromRgba(kAccent));
    // The label takes the width the buttons leave; its text is cut to fit that width.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_title->setMinimumWidth(1);
    m_title->installEventFilter(this);
    headerLayout->addWidget(m_title, 1);
    headerLayout->addSpacing(2);
    m_dockBack = makeIconButton(headerButton(u"fullscreen_exit"_s, u"Dock Back"_s), m_header);
    m_popOut = makeIconButton(headerButton(u"open_in_new"_s, u"Pop Out"_s), m_header);
    headerLayout->addWidget(m_dockBack);
    headerLayout->addWidget(m_popOut);
    headerLayout->addSpacing(2);
    m_close = makeIconButton(headerButton(u"close"_s, u"Close"_s), m_header);
    headerLayout->addWidget(m_close);
    // The buttons are connected once and read the stored action at each click, so a setter can
    // replace an action without connecting again.
    connect(m_dockBack, &QToolButton::clicked, this, [this] {
        if (m_onDockBack)
            m_onDockBack();
    });
    connect(m_popOut, &QToolButton::clicked, this, [this] {
        if (m_onPopOut)
            m_onPopOut();
    });
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    layout->addWidget(m_header);

    m_body = new QStackedWidget(this);
    m_loadingLine = new MyLoadingFadingLine(std::chrono::milliseconds(500), m_body);
    m_noSource = new QLabel(u"--"_s, m_body);
    m_noSource->setAlignment(Qt::AlignCenter);
    setForeground(m_noSource, QColor::fromRgba(kMyLightTheme.secondaryText));
    m_list = new SourcePageList(m_cache, m_body);
    m_body->addWidget(m_loadingLine);
    m_body->addWidget(m_noSource);
    m_body->addWidget(m_list);
    layout->addWidget(m_body, 1);

    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &SourceFileViewer::onScrollChanged);
    connect(m_list, &SourcePageList::pageClicked, this, &SourceFileViewer::openZoom);
    rebuildHeader();
    updateBody();
}

SourceFileViewer::~SourceFileViewer()
{
    // The zoom view is a child of the window, not of this widget, so it would outlive the viewer.
    // The QPointer is null if it has already closed and deleted itself.
    if (m_zoom)
        m_zoom->deleteLater();
}

std::optional<int> SourceFileViewer::pageForOffset(double offset, double itemExtent, qint64 numOfPages)
{
    // With no page the clamp below would have its upper bound under its lower one: report no page.
    if (numOfPages < 1 || !(itemExtent > 0))
        return std::nullopt;
    // With an extent of 1000, offset 1499 rounds to index 1 and gives page 2, while 1500 rounds to
    // 2 and gives page 3: the page changes when half of the item above has gone.
    const double index = std::round(offset / itemExtent); // halves away from zero
    const double page = std::clamp(1.0 + index, 1.0, double(numOfPages));
    return int(page);
}

int SourceFileViewer::startIndex(std::optional<int> page) { return page && *page >= 1 ? *page - 1 : 0; }

// A width of 620 gives about 600 * 1.29 + 30 = 804. A width of 0 or less still gives 4, so the
// result stays above zero, as fixItemExtent demands.
int SourceFileViewer::pageHeightForWidth(int width) { return int((std::max(0, width) - 20) * 1.29 + 30); }

int SourceFileViewer::itemExtent() const { return m_list->itemExtent(); }

void SourceFileViewer::setFile(std::optional<FileEntity> file)
{
    m_file = std::move(file);
    // m_file is set before the list is told: a shorter file can shrink the scroll range and move
    // the bar, and onScrollChanged then reads the page count from m_file. The item height stays as
    // it was.
    m_list->setFile(m_file);
    rebuildHeader();
    updateBody();
}

void SourceFileViewer::setInitialPage(std::optional<int> page)
{
    // The same page given twice does nothing, even if the user has scrolled away in between.
    if (page == m_initialPage)
        return;
    m_initialPage = page;
    const int index = startIndex(page);
    // Set at once, ahead of the delayed jump, so currentPage() already answers with the page asked
    // for. It is not checked against the file's page count.
    m_currentPage = index + 1;
    // Before the first showing the start offset comes from the page given then.
    if (itemExtent() <= 0)
        return;
    // After the next frame, so a list that is being laid out has its range.
    QPointer<SourceFileViewer> self(this);
    QTimer::singleShot(0, this, [self, index] {
        if (self && self->itemExtent() > 0)
            self->jumpToIndex(index);
    });
}

void SourceFileViewer::setPageHeight(int height)
{
    // Once the item height has been fixed, a new page height is stored but changes nothing on
    // screen.
    m_pageHeight = height;
    fixItemExtent();
}

void SourceFileViewer::setLoading(bool loading)
{
    m_loading = loading;
    updateBody();
}

void SourceFileViewer::setOnClose(std::function<void()> action)
{
    m_onClose = std::move(action);
    rebuildHeader();
}

void SourceFileViewer::setOnPopOut(std::function<void()> action)
{
    m_onPopOut = std::move(action);
    rebuildHeader();
}

void SourceFileViewer::setOnDockBack(std::function<void()> action)
{
    m_onDockBack = std::move(action);
    rebuildHeader();
}

bool SourceFileViewer::hasHeader() const { return bool(m_onClose); }

bool SourceFileViewer::isShowingLoading() const { return m_body->currentWidget() == m_loadingLine; }

bool SourceFileViewer::isShowingNoSource() const { return m_body->currentWidget() == m_noSource; }

QString SourceFileViewer::headerTitle() const { return m_titleText; }

void SourceFileViewer::rebuildHeader()
{
    // The close action decides whether the header shows at all. The other two buttons sit inside
    // it, so without a close action they stay hidden even when their own actions are set.
    m_header->setVisible(bool(m_onClose));
    m_dockBack->setVisible(bool(m_onDockBack));
    m_popOut->setVisible(bool(m_onPopOut));
    m_titleText = m_file ? m_file->name : u"--"_s;
    elideTitle();
}

// Cut in the middle, so that a long name keeps both its start and its extension.
void SourceFileViewer::elideTitle()
{
    // The label ignores its text's width in the layout, so setting the shorter text does not
    // resize it and start the filter again. The tooltip gives the whole name only when something
    // was cut.
    const QString shown = m_title->fontMetrics().elidedText(m_titleText, Qt::ElideMiddle, m_title->width());
    m_title->setText(shown);
    m_title->setToolTip(shown == m_titleText ? QString() : m_titleText);
}

bool SourceFileViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_title && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        elideTitle();
    return QWidget::eventFilter(watched, event);
}

void SourceFileViewer::updateBody()
{
    QWidget *shown = m_list;
    // Loading and a missing file come first, since the proxy can be read only once there is a
    // file. An address of blanks alone counts as empty.
    if (m_loading || !m_file)
        shown = m_loadingLine;
    // Its pages would never arrive: the loading line would run for ever.
    else if (m_file->proxy.trimmed().isEmpty())
        shown = m_noSource;
    m_body->setCurrentWidget(shown);
}

void SourceFileViewer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The widget already counts as visible when this event arrives, so the isVisible() test in
    // fixItemExtent passes here.
    fixItemExtent();
}

// The item height is taken once, the first time the viewer shows with a page height, and kept
// afterwards so that a resized window does not move the pages under the reader.
void SourceFileViewer::fixItemExtent()
{
    if (m_list->itemExtent() > 0 || m_pageHeight <= 0 || !isVisible())
        return;
    const int index = startIndex(m_initialPage);
    m_currentPage = index + 1;
    // The list's items are 20 pixels higher than the page height. For initial page 3 and height
    // 800 the extent is 820 and the start offset 2 * 820 = 1640; the product is taken in 64 bits
    // and capped to an int.
    const int extent = m_pageHeight + 20;
    m_list->setItemExtent(extent,
                          int(std::min<qint64>(qint64(index) * extent, std::numeric_limits<int>::max())));
}

void SourceFileViewer::jumpToIndex(int index)
{
    QScrollBar *bar = m_list->verticalScrollBar();
    // Blocked so that onScrollChanged does not report the jump as the user's scroll. This also
    // keeps the scroll area from reacting, so the list has to be repainted and updated by hand
    // below.
    const QSignalBlocker blocker(bar);
    // The last pages may not reach the top of the view, because the offset stops at the bar's
    // maximum.
    bar->setValue(int(std::min<qint64>(qint64(index) * itemExtent(), bar->maximum())));
    m_list->viewport()->update();
    // The page list learns of the move although the signal was held back.
    m_list->setFile(m_file);
}

void SourceFileViewer::onScrollChanged()
{
    if (itemExtent() <= 0 || !m_file)
        return;
    const auto page = pageForOffset(m_list->verticalScrollBar()->value(), itemExtent(), m_file->numOfPages);
    // The bar moves by pixels, so most steps stay on the same page; the caller hears of a page
    // once, when it changes.
    if (!page || *page == m_currentPage)
        return;
    m_currentPage = *page;
    if (m_onPageChanged)
        m_onPageChanged(*page);
}

void SourceFileViewer::openZoom(int page)
{
    const QImage image = m_cache->image(m_list->pageUrl(page));
    // A page without an image opens nothing and leaves a zoom view that is already open alone.
    if (image.isNull())
        return;
    // A view that is replaced is deleted without emitting closed, so it does not pull the focus
    // back to the list.
    if (m_zoom)
        m_zoom->deleteLater();
    m_zoom = new PageZoomView(image, QString::number(page), window());
    // Closing the page gives the keys back to the pages it was opened from.
    connect(m_zoom, &PageZoomView::closed, m_list, [this] {
        // A hidden list is left alone: it would otherwise take the focus later, when it is shown
        // again.
        if (m_list->isVisible())
            m_list->setFocus(Qt::OtherFocusReason);
    });
    m_zoom->show();
    // Raised above the window's other children, and focused so that Escape and the zoom keys reach
    // it.
    m_zoom->raise();
    m_zoom->setFocus();
}

void SourceFileViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The white shows wherever the children leave room; the two lines fall in the margins set in
    // the constructor.
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor::fromRgba(kEdgeLine));
    painter.drawLine(0, 0, 0, height());
    painter.drawLine(width() - 1, 0, width() - 1, height());
}

} // namespace vesparo
