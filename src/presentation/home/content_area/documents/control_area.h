#pragma once

#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace vesparo {

class ControlButton;
class DocumentsTree;

// The column of actions at the left of a documents screen: upload, new folder, delete folder, and for
// an open file download and delete. Which buttons show, and whether they work, follows the tree's gate;
// with no button the column is hidden altogether.
class ControlArea final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ControlArea)
public:
    explicit ControlArea(DocumentsTree *tree, QWidget *parent = nullptr);
    ~ControlArea() override;

    QList<ControlButton *> buttons() const;
    // Rebuilds the buttons for the tree's current state and the window's width.
    void rebuild();

private:
    void uploadFile();
    void newFolder();
    void deleteFolder();
    void downloadFile();
    void deleteFile();
    // Rebuilds when the window crossed the narrow width since the last build.
    void followWindowWidth();

    QPointer<DocumentsTree> m_tree;
    QScrollArea *m_scroll;
    QWidget *m_column;
    QVBoxLayout *m_columnLayout;
    bool m_narrow = false;
};

} // namespace vesparo
