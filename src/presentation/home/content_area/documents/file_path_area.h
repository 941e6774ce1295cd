#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>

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

    // The page the open file's viewer shows at its top: the bar follows it rather than the page last
    // chosen in the page list, until another file or page is chosen.
    void setPageInView(int page);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();

    QPointer<DocumentsTree> m_tree;
    FlowLayout *m_flow;
    QLabel *m_pageLabel = nullptr;
    std::optional<int> m_pageInView;
    // The open file and page that `m_pageInView` was reported under.
    std::optional<std::pair<QString, int>> m_pageChoice;
};

} // namespace vesparo
