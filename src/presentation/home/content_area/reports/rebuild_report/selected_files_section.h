#pragma once

#include <QStyledItemDelegate>
#include <QWidget>

#include <memory>

class QLabel;
class QListView;
class QStackedWidget;
class QStandardItemModel;

namespace vesparo {

class DirectoryBloc;

// The files chosen on a `DirectoryBloc`, one row each; unless read-only each row has a remove mark that
// lets the file go. A loading line until the selection is loaded.
class SelectedFilesSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectedFilesSection)
public:
    SelectedFilesSection(std::shared_ptr<DirectoryBloc> directory, bool readOnly, QWidget *parent = nullptr);
    ~SelectedFilesSection() override;

    bool showsLoading() const;
    bool showsNothingSelected() const;
    QListView *listView() const { return m_list; }
    // The remove mark of a row, in list coordinates.
    QRect removeRect(int row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();

    std::shared_ptr<DirectoryBloc> m_directory;
    bool m_readOnly;
    QStackedWidget *m_stack;
    QWidget *m_loading;
    QLabel *m_none;
    QListView *m_list;
    QStandardItemModel *m_model;
};

} // namespace vesparo
