/*
 * Declares two collapsible panels, one around the folder explorer and one around the list of
 * chosen files. A panel is built from a title, an icon name and a content widget; its height, open
 * state and callback are handed over afterwards in one Options value. The chosen files sit in a
 * section that pairs a list view with its own model and holds the shared GlobalDirectoryBloc.
 */
#pragma once

#include <QAbstractListModel>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QListView;
class QStackedWidget;
class QToolButton;

namespace vesparo {

class GlobalDirectoryBloc;
class IconView;
class MyLoadingFadingLine;
// Incomplete here, so code that copies, reads or destroys a list of these has to include the full
// definition.
struct FileSelection;
struct ResearchContext;

namespace research {

class SourceFilesExplorer;

// A panel with a 51 px header that opens and shuts its content.
class ExpandablePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 51;
    struct Options {
        double expandedHeight = 0;
        bool isExpanded = true;
        bool isCollapsible = true;
        // Empty by default, so test it before the call: calling an empty std::function throws
        // std::bad_function_call.
        std::function<void(bool)> onExpansionChanged = {};
    };
    ExpandablePanel(const QString &title, const QString &iconName, QWidget *content,
                    QWidget *parent = nullptr);
    void setOptions(Options options);
    // The open state has no field of its own; it is part of m_options, which setOptions receives
    // as a whole.
    bool isExpanded() const { return m_options.isExpanded; }
    QWidget *header() const { return m_header; }
    QWidget *content() const { return m_content; }
    QToolButton *arrow() const { return m_arrow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggle();
    Options m_options;
    QWidget *m_header;
    QToolButton *m_arrow;
    QWidget *m_content;
};

// "Source Files": the explorer of the user's folders.
class SourceFilesArea final : public ExpandablePanel {
    Q_OBJECT
public:
    SourceFilesArea(const ResearchContext &context, QWidget *parent = nullptr);
    SourceFilesExplorer *explorer() const { return m_explorer; }

private:
    SourceFilesExplorer *m_explorer;
};

// The chosen files, each with a remove button.
class SelectedFilesModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setFiles(const QList<FileSelection> &files);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Refers to the model's own list. Take a copy before doing anything that may lead to setFiles.
    const QList<FileSelection> &files() const { return m_files; }

private:
    QList<FileSelection> m_files;
};

class SelectedFilesSection final : public QWidget {
    Q_OBJECT
public:
    SelectedFilesSection(const ResearchContext &context, QWidget *parent = nullptr);
    QListView *list() const { return m_list; }
    SelectedFilesModel *model() const { return m_model; }
    // 0 nothing chosen, 1 loading, 2 the list.
    int page() const;
    // The remove button's rectangle of a row, in the list's viewport.
    QRect removeRect(int row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    // Shared ownership: the holder cannot be destroyed while this section exists.
    std::shared_ptr<GlobalDirectoryBloc> m_directory;
    QStackedWidget *m_stack;
    QListView *m_list;
    SelectedFilesModel *m_model;
};

// "Selected Files".
class SelectedFilesArea final : public ExpandablePanel {
    Q_OBJECT
public:
    SelectedFilesArea(const ResearchContext &context, QWidget *parent = nullptr);
    SelectedFilesSection *section() const { return m_section; }

private:
    SelectedFilesSection *m_section;
};

} // namespace research
} // namespace vesparo
