#pragma once

#include "domain/entities/report/markdown_section.h"

#include <QFrame>
#include <QStringList>
#include <QTextCharFormat>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextCursor;
class QTextDocument;
class QTextEdit;
class QTimer;
class QToolButton;

namespace vesparo {

class SectionTextEdit;

// Edits the markdown of one report section as rich text. The section's level-1 heading is kept out of the
// editable text and put back on save; a long section opens in chunks that load as the user scrolls near
// the end, and the chunks never loaded go back exactly as they came.
class ReportSectionEditing final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportSectionEditing)
public:
    static constexpr qsizetype kChunkLimit = 40000;
    static constexpr int kLoadMoreDistance = 200;
    static constexpr int kLoadMoreDelayMs = 100;
    // A paste that takes longer than a frame goes in over several turns of the event loop, the window
    // painted and the progress shown between them.
    static constexpr int kPasteFrameMs = 16;

    explicit ReportSectionEditing(MarkdownSection section, QWidget *parent = nullptr);
    ~ReportSectionEditing() override;

    // What Save would send now.
    QString assembledMarkdown() const;
    // The document as Save writes it: the heading back in front, and the line breaks that open or close a
    // block (markdown has no way to write them) left out.
    std::unique_ptr<QTextDocument> documentToSave() const;

    QString heading() const { return m_heading; }
    // A paste is being read; it goes in once all of it was, and the text is read-only until then.
    bool isPasting() const { return bool(m_paste); }
    int loadedChunks() const { return m_index + 1; }
    bool hasMoreChunks() const { return m_hasMore; }
    QTextEdit *editor() const;
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

public Q_SLOTS:
    // The covering veil shows while the holder saves this section.
    void setUpdatingHeader(const QString &header);
    void save();
    void cancel();
    // Inserts markdown in place of the selection, short citation links expanded: at once when it reads
    // within a frame, otherwise once it has been read over several turns of the event loop.
    void pasteMarkdown(const QString &markdown);

Q_SIGNALS:
    void finishEditing(const QString &header, const QString &markdown);
    void cancelEditing();
    void closed(bool saved);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class SectionTextEdit;

    void setEditorContent();
    // Brings what the last edit touched into a shape markdown can hold, as part of that edit. Runs once an
    // edit is complete, and never after an undo or a redo, which give back a shape already clean.
    void normaliseEdit();
    void undoOrRedo(bool undo);
    void showFormatAt(const QTextCharFormat &format);
    void maybeLoadMore();
    void appendNextChunk();
    // Loads the next `count` chunks, keeping the undo history as it was.
    void appendChunks(int count);
    // Loads every chunk still unloaded, keeping the selection where it was.
    void loadTheRest();
    // Loads every chunk still unloaded and selects the whole section.
    void selectWholeSection();
    QWidget *buildToolbar();
    void toggleCharFormat(const std::function<bool(const QTextCharFormat &)> &isOn,
                          const std::function<void(QTextCharFormat &, bool)> &apply);
    // Takes the selection's emphasis and code back to plain text, keeping its images and link addresses.
    void clearFormatting();
    void setHeadingLevel(int level);
    // Reads the pending paste's parts for a frame's time, then lets the window paint, until all are read
    // and it goes in.
    void readPaste();
    void finishPaste();

    struct PendingPaste;

    MarkdownSection m_section;
    QStringList m_chunks;
    QStringList m_joins;
    int m_index = 0;
    bool m_hasMore = false;
    bool m_loading = false;
    bool m_closed = false;
    QString m_heading;

    SectionTextEdit *m_editor = nullptr;
    QWidget *m_loadingRow = nullptr;
    QWidget *m_pasteRow = nullptr;
    QProgressBar *m_pasteProgress = nullptr;
    QTimer *m_pasteTimer = nullptr;
    std::unique_ptr<PendingPaste> m_paste;
    QWidget *m_veil = nullptr;
    QComboBox *m_headingPicker = nullptr;
    QToolButton *m_boldButton = nullptr;
    QToolButton *m_italicButton = nullptr;
    QToolButton *m_strikeButton = nullptr;
    QToolButton *m_codeButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QTimer *m_loadTimer = nullptr;
    // The characters changed since the last normalisation; empty when `m_dirtyFrom > m_dirtyTo`.
    int m_dirtyFrom = 0;
    int m_dirtyTo = -1;
    bool m_normalising = false;
    // An undo or a redo is under way: what it gives back is not cleaned up again.
    bool m_undoing = false;
    // Counts the steps of loaded parts that undo or redo passed.
    int m_partSteps = 0;
};

} // namespace vesparo
