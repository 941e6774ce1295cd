#pragma once

#include <QTextBrowser>

#include <optional>

class QTextDocument;

namespace vesparo {

struct LinkTarget;

// Read-only view of markdown written by the service (report sections, template previews, chat answers).
// Raw HTML shows as text, images are never fetched, and no link opens by itself: citations and viewer
// links are handed out through `sourceFileClicked`; other links open in the browser only over http(s)
// or mail through the safe opener. Text stays selectable.
class MarkdownView final : public QTextBrowser {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MarkdownView)
public:
    struct Options {
        // Grow to the content's height for the given width (chat items, sections inside a scroll area)
        // instead of scrolling inside.
        bool autoHeight = false;
        // The document viewer whose links are citations; empty means the configured one.
        QString viewerBaseUrl;
    };

    explicit MarkdownView(QWidget *parent = nullptr);
    explicit MarkdownView(Options options, QWidget *parent = nullptr);
    ~MarkdownView() override;

    // Parses once; resizing only lays the text out again.
    void setMarkdown(const QString &markdown);
    const QString &markdownText() const { return m_markdown; }

    bool autoHeight() const { return m_options.autoHeight; }
    void setAutoHeight(bool on);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The same loading rules for places that paint markdown themselves (e.g. item delegates).
    static void loadMarkdown(QTextDocument &document, const QString &markdown);
    // Reads one more part of a long text after what the view shows: read apart, so a long text never
    // blocks the window in one go.
    void appendMarkdownPart(const QString &part);
    // Rich tooltip of a citation: name and page in bold, the snippet below.
    static QString citationToolTip(const LinkTarget &citation);

Q_SIGNALS:
    // A citation or a bare viewer link was clicked; name and snippet only come with a citation.
    void sourceFileClicked(const QString &fileId, const QString &page, const std::optional<QString> &fileName,
                           const std::optional<QString> &snippet);

protected:
    bool viewportEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void activate(const QString &href);
    QString viewerBaseUrl() const;
    void applyAutoHeight();
    void forgetHeight();

    Options m_options;
    QString m_markdown;
    QString m_pressedHref;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = 0;
};

} // namespace vesparo
