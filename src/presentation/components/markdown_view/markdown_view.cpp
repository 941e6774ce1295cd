/*
 * Turns service markdown into a prepared QTextDocument and shows it read-only. Text passes through
 * loadMarkdown, which replaces images and then colors links, before setMarkdown swaps the finished
 * document into the view or appendMarkdownPart copies it onto the end. A clicked link runs from
 * mouseReleaseEvent through anchorClicked to activate, which classifies it and either emits
 * sourceFileClicked or passes the address to openServiceTextLink. In auto-height mode
 * heightForWidth measures the document and keeps the last result, which setMarkdown, font or style
 * changes and a switch of mode discard through forgetHeight.
 */
#include "presentation/components/markdown_view/markdown_view.h"

#include "core/app_config.h"
#include "presentation/components/markdown_view/citation_link.h"
#include "utils/markdown_features.h"
#include "utils/url_launcher.h"

#include <QAbstractTextDocumentLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolTip>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

const QColor kLinkBlue(0x21, 0x96, 0xF3);

// Service text may name images anywhere (local files, devices, data: blobs): none is ever loaded.
class ServiceTextDocument final : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

// Qt's image handler reads an image's file by its name when no resource gave it one, whatever
// `loadResource` says; so service text keeps no image at all: each becomes its alternative text.
void dropImages(QTextDocument &document)
{
    struct Image {
        int position;
        int length;
        QString alt;
    };
    QList<Image> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                images.append({fragment.position(), fragment.length(),
                               fragment.charFormat().stringProperty(QTextFormat::ImageAltText)});
        }
    }
    // Replaced from the last image to the first, because an alternative text of another length
    // shifts everything behind it. With images at 5 and 20, changing 20 first leaves position 5
    // valid.
    for (auto it = images.crbegin(); it != images.crend(); ++it) {
        QTextCursor cursor(&document);
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        // Each image is one character; images side by side of one format are one fragment.
        cursor.insertText(it->alt.repeated(it->length), QTextCharFormat());
    }
}

} // namespace

MarkdownView::MarkdownView(QWidget *parent)
    : MarkdownView(Options{}, parent)
{}

MarkdownView::MarkdownView(Options options, QWidget *parent)
    : QTextBrowser(parent)
    , m_options(std::move(options))
{
    // With link opening off, QTextBrowser only emits anchorClicked and does not navigate, so
    // activate alone decides what a link does.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                            Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The document is made a child of the view; setMarkdown relies on that parent to recognize
    // documents it may delete.
    setDocument(new ServiceTextDocument(this));
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        // The raw href as written: from the mouse release, or from the link focused by keyboard.
        QString href = m_pressedHref;
        if (href.isEmpty())
            href = textCursor().charFormat().anchorHref();
        if (href.isEmpty())
            href = url.toString(QUrl::FullyEncoded);
        activate(href);
    });
    // Needed here as well, since setAutoHeight returns early when the mode equals the one already
    // passed in the options.
    applyAutoHeight();
}

MarkdownView::~MarkdownView() = default;

void MarkdownView::loadMarkdown(QTextDocument &document, const QString &markdown)
{
    document.setUndoRedoEnabled(false);
    readMarkdown(document, markdown);
    // Must come before the links are collected: swapping images for text moves the positions
    // recorded below.
    dropImages(document);
    // Links in blue whatever the palette; collected first so formatting does not disturb the walk.
    QList<std::pair<int, int>> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor())
                links.append({fragment.position(), fragment.position() + fragment.length()});
        }
    }
    QTextCharFormat blue;
    blue.setForeground(kLinkBlue);
    for (const auto &[start, end] : links) {
        QTextCursor cursor(&document);
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        // Merging changes the foreground alone, so the link's address and any bold or italic stay.
        cursor.mergeCharFormat(blue);
    }
}

void MarkdownView::appendMarkdownPart(const QString &part)
{
    QTextDocument read;
    loadMarkdown(read, part);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // Opens a new paragraph first, so the part's first line does not run on from the last one
    // shown.
    cursor.insertBlock();
    cursor.insertFragment(QTextDocumentFragment(&read));
}

// File name, page and snippet are escaped because the tooltip is rich text: "a<b.pdf" would
// otherwise be read as markup. Without a snippet the title stays on one line; with one, a table
// 220 wide makes the longer text wrap.
QString MarkdownView::citationToolTip(const LinkTarget &citation)
{
    const QString title = u"<b style=\"color:white\">"_s +
                          citation.fileName.value_or(QString()).toHtmlEscaped() + u" (Page "_s +
                          citation.page.toHtmlEscaped() + u")</b>"_s;
    if (!citation.snippet || citation.snippet->isEmpty())
        return u"<p style=\"white-space:nowrap; margin:0\">"_s + title + u"</p>"_s;
    return u"<table width=\"220\" cellspacing=\"0\" cellpadding=\"0\"><tr><td>"_s + title +
           u"<p style=\"color:white; margin-top:10px; margin-bottom:0\">"_s +
           citation.snippet->toHtmlEscaped() + u"</p></td></tr></table>"_s;
}

void MarkdownView::setMarkdown(const QString &markdown)
{
    m_markdown = markdown;
    // Parsed into a fresh document without a layout, so the import does not lay out as it goes.
    auto *fresh = new ServiceTextDocument(this);
    // A new document does not know the view's font, so it is set before the text is read and laid
    // out.
    fresh->setDefaultFont(font());
    loadMarkdown(*fresh, markdown);
    QTextDocument *old = document();
    // The caret's width lives in the document's layout: a new document would bring the caret back.
    const int caret = cursorWidth();
    setDocument(fresh);
    setCursorWidth(caret);
    // Deletion waits for the event loop, so code still running on the old document, such as a link
    // click that led to this call, does not lose it midway.
    if (old && old->parent() == this)
        old->deleteLater();
    forgetHeight();
}

void MarkdownView::setAutoHeight(bool on)
{
    if (m_options.autoHeight == on)
        return;
    m_options.autoHeight = on;
    applyAutoHeight();
}

// In auto-height mode the scroll bars go and the vertical policy becomes Fixed, so the layout
// takes the height from the view's own answer. The height-for-width flag makes layouts ask for it
// per width.
void MarkdownView::applyAutoHeight()
{
    const auto policy = m_options.autoHeight ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setVerticalScrollBarPolicy(policy);
    setHorizontalScrollBarPolicy(policy);
    QSizePolicy sizing(QSizePolicy::Expanding,
                       m_options.autoHeight ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    sizing.setHeightForWidth(m_options.autoHeight);
    setSizePolicy(sizing);
    forgetHeight();
}

void MarkdownView::forgetHeight()
{
    // No real width equals -1, so the next heightForWidth call has to measure again.
    m_cachedWidth = -1;
    if (m_options.autoHeight)
        updateGeometry();
}

bool MarkdownView::hasHeightForWidth() const { return m_options.autoHeight; }

// Lays the document out at the asked width and rounds its height up, so the last line is not cut:
// without a frame, a text height of 120.3 gives 121. Layouts ask repeatedly for the same width,
// which the cache answers without a new layout.
int MarkdownView::heightForWidth(int width) const
{
    if (!m_options.autoHeight)
        return QTextBrowser::heightForWidth(width);
    if (width == m_cachedWidth)
        return m_cachedHeight;
    const int frame = 2 * frameWidth();
    QTextDocument *doc = document();
    const qreal shownWidth = doc->textWidth();
    doc->setTextWidth(std::max(0, width - frame));
    m_cachedHeight = int(std::ceil(doc->size().height())) + frame;
    m_cachedWidth = width;
    // Asked about another width than the one shown: keep the shown layout.
    if (shownWidth > 0 && shownWidth != doc->textWidth())
        doc->setTextWidth(shownWidth);
    return m_cachedHeight;
}

QSize MarkdownView::sizeHint() const
{
    const QSize base = QTextBrowser::sizeHint();
    if (!m_options.autoHeight)
        return base;
    // A view that has no width yet is measured at the base hint's width instead.
    const int width = this->width() > 0 ? this->width() : base.width();
    return {base.width(), heightForWidth(width)};
}

QSize MarkdownView::minimumSizeHint() const
{
    if (!m_options.autoHeight)
        return QTextBrowser::minimumSizeHint();
    // Sets no lower bound of its own; the Fixed vertical policy keeps the height at the hint.
    return {0, 0};
}

void MarkdownView::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    // A new width can wrap the text to another height. Asking for a new layout only on a mismatch
    // lets the resizing settle once the height fits.
    if (m_options.autoHeight && heightForWidth(width()) != height())
        updateGeometry();
}

void MarkdownView::changeEvent(QEvent *event)
{
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // The document keeps its own default font, so the view's new one has to be handed on
        // before the height is measured again.
        document()->setDefaultFont(font());
        forgetHeight();
    }
}

bool MarkdownView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString href = anchorAt(help->pos());
        // Away from any link the default target is External, which takes the branch that hides the
        // tooltip.
        const LinkTarget target = href.isEmpty() ? LinkTarget{} : parseCitationLink(href, viewerBaseUrl());
        if (target.kind == LinkTarget::Kind::Citation)
            QToolTip::showText(help->globalPos(), citationToolTip(target), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QTextBrowser::viewportEvent(event);
}

void MarkdownView::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class emits anchorClicked from within its release handling, so the href must be set
    // before that call. Clearing it afterwards keeps a later keyboard activation from reusing the
    // last clicked link.
    m_pressedHref = anchorAt(event->position().toPoint());
    QTextBrowser::mouseReleaseEvent(event);
    m_pressedHref.clear();
}

QString MarkdownView::viewerBaseUrl() const
{
    return m_options.viewerBaseUrl.isEmpty() ? AppConfig::instance().documentViewerUrl()
                                             : m_options.viewerBaseUrl;
}

void MarkdownView::activate(const QString &href)
{
    const LinkTarget target = parseCitationLink(href, viewerBaseUrl());
    switch (target.kind) {
    case LinkTarget::Kind::Citation:
        Q_EMIT sourceFileClicked(target.fileId, target.page, target.fileName, target.snippet);
        return;
    // A path such as "/abc/3" on the viewer's host gives file id "abc" and page "3", with neither
    // name nor snippet to pass on.
    case LinkTarget::Kind::ViewerPage:
        Q_EMIT sourceFileClicked(target.fileId, target.page, std::nullopt, std::nullopt);
        return;
    case LinkTarget::Kind::External:
        // Refused addresses (file:, javascript:, custom handlers, mail that names a file) do nothing.
        openServiceTextLink(QUrl(href, QUrl::StrictMode));
        return;
    }
}

} // namespace vesparo
