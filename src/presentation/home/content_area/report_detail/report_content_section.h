#pragma once

#include "domain/entities/report/markdown_section.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace vesparo {

class MarkdownView;
class MyCircleLoading;
class MyLoadingFadingLine;

// What a followed citation passes on: the file id, the page as written, and the file's name and the
// quoted passage when the link carries them.
using SourceFileCallback =
    std::function<void(const QString &fileId, const QString &page, const std::optional<QString> &fileName,
                       const std::optional<QString> &snippet)>;

// The rendered text of the selected section, selectable for copying, with its citations clickable. A
// section being rebuilt shows a grey bar at its left and "Rebuilding Section..." above its text; while
// its own save or delete runs, a white veil with the loading line covers it.
class ReportContentSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportContentSection)
public:
    explicit ReportContentSection(SourceFileCallback onClickSourceFile, QWidget *parent = nullptr);
    ~ReportContentSection() override;

    // Renders `section` unless it is the one shown already (the same key and text).
    void setSection(const MarkdownSection &section, int key);
    void clear();
    // The header whose save or delete runs, if any.
    void setBusyHeader(const std::optional<QString> &header);

    const std::optional<MarkdownSection> &section() const { return m_section; }
    // Whether the whole section text has been rendered (a long one is rendered in parts).
    bool isComplete() const { return m_pendingParts.isEmpty(); }

    // Splits markdown into parts of about `target` characters at blank lines between blocks, never inside
    // a code fence, a table or a list, so that each part renders as it would in the whole.
    static QStringList splitIntoParts(const QString &markdown, qsizetype target);
    static constexpr qsizetype kPartSize = 8 * 1024;
    MarkdownView *markdownView() const { return m_view; }
    bool isPendingShown() const;
    QWidget *pendingNotice() const { return m_pending; }
    // Room kept free at the top right (the floating action bar), from the right edge: neither the notice
    // nor the first line of the text runs under it.
    void setTopRightReserve(int width);
    bool isBusyShown() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void renderNextPart(quint64 generation);
    void keepFirstBlockClear();

    SourceFileCallback m_onClickSourceFile;
    QStringList m_pendingParts;
    quint64 m_generation = 0;
    std::optional<MarkdownSection> m_section;
    int m_key = -1;
    int m_topRightReserve = 0;
    QWidget *m_pending;
    MarkdownView *m_view;
    QWidget *m_veil;
};

} // namespace vesparo
