#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace vesparo {

class DocumentsTree;
class FlowLayout;

// The breadcrumb above a documents body: the root, the folders down to the open one (each reopens its
// cached listing when pressed), then the open file and its page. Wraps instead of cutting a long path.
class FilePathArea final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilePathArea)
public:
    explicit FilePathArea(DocumentsTree *tree, QWidget *parent = nullptr);
    ~FilePathArea() override;

    // The texts of the items, chevrons left out, in order.
    QStringList crumbTexts() const;
    // The pressable crumbs, root first.
    QList<QLabel *> crumbs() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();

    QPointer<DocumentsTree> m_tree;
    FlowLayout *m_flow;
};

} // namespace vesparo
