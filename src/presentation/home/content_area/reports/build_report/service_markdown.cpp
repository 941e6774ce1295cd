/*
 * Builds a read-only text browser for a piece of Markdown and hands link clicks to openExternalUrl
 * instead of following them.
 */
#include "presentation/home/content_area/reports/build_report/service_markdown.h"

#include "utils/url_launcher.h"

#include <QTextBrowser>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace vesparo::build_report {

QWidget *makeServiceMarkdownView(const QString &markdown, QWidget *parent)
{
    auto *view = new QTextBrowser(parent);
    view->setObjectName(u"serviceMarkdown"_s);
    view->setFrameShape(QFrame::NoFrame);
    // With this off the browser does not load the target in place, which would replace the text,
    // but it still emits anchorClicked, and the handler below relies on that signal.
    view->setOpenLinks(false);
    view->setOpenExternalLinks(false);
    view->document()->setDocumentMargin(16);
    // GitHub's dialect without the underline extension, and without raw HTML.
    const auto features = QTextDocument::MarkdownFeatures(
        (int(QTextDocument::MarkdownDialectGitHub) & ~0x4000) | int(QTextDocument::MarkdownNoHTML));
    view->document()->setMarkdown(markdown, features);
    QObject::connect(view, &QTextBrowser::anchorClicked, view, [](const QUrl &url) { openExternalUrl(url); });
    return view;
}

} // namespace vesparo::build_report
