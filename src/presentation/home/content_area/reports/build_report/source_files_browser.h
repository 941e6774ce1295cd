#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace vesparo {

class DirectoryBloc;
class FlowLayout;

namespace build_report {

class FileListView;

// The path bar of the source file picker: "Documents", then each folder down to the open one; each
// entry opens its folder from what was already fetched.
class FilePathArea final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilePathArea)
public:
    FilePathArea(std::shared_ptr<DirectoryBloc> directory, QWidget *parent = nullptr);
    ~FilePathArea() override;
    void update();
    QStringList entries() const;
    // Presses the entry at `index` (0: the root).
    void press(int index);

private:
    std::shared_ptr<DirectoryBloc> m_directory;
    FlowLayout *m_flow;
};

// The folders of a folder as tiles; each opens its folder fetched anew. An empty folder says so.
class FoldersView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FoldersView)
public:
    FoldersView(std::shared_ptr<DirectoryBloc> directory, QWidget *parent = nullptr);
    ~FoldersView() override;
    void update();
    // 80 below 480 px of window width, 120 below 870, else 150.
    static int tileWidth(int windowWidth);
    QList<QToolButton *> tiles() const;
    QLabel *emptyLabel() const { return m_empty; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::shared_ptr<DirectoryBloc> m_directory;
    QWidget *m_tiles;
    FlowLayout *m_flow;
    QLabel *m_empty;
    int m_tileWidth = 0;
};

// The picker's body over a `DirectoryBloc`: a loading view, then the path bar above the tiles (a folder
// of folders only) or the list, under a white veil while a folder loads; nothing in any other state.
class SourceFilesBrowser final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SourceFilesBrowser)
public:
    enum class Loading { circle, line };
    // `listOnly` shows the list in every folder (the rebuild form's explorer).
    SourceFilesBrowser(std::shared_ptr<DirectoryBloc> directory, Loading loading, bool listOnly,
                       QWidget *parent = nullptr);
    ~SourceFilesBrowser() override;

    FilePathArea *pathArea() const { return m_path; }
    FoldersView *foldersView() const { return m_folders; }
    FileListView *fileListView() const { return m_list; }
    QWidget *veil() const { return m_veil; }
    bool showsLoading() const;
    bool showsTiles() const;
    bool showsList() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();

    std::shared_ptr<DirectoryBloc> m_directory;
    bool m_listOnly;
    QStackedWidget *m_stack;
    QWidget *m_loading;
    QWidget *m_nothing;
    QWidget *m_loaded;
    FilePathArea *m_path;
    QStackedWidget *m_body;
    FoldersView *m_folders;
    FileListView *m_list;
    QWidget *m_veil;
};

} // namespace build_report
} // namespace vesparo
