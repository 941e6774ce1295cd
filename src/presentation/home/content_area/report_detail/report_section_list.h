#pragma once

#include "domain/enums/access_type.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <optional>

namespace vesparo {

// The rows of the section list: each header of the working copy, whether its section may be edited and
// which one is selected.
class ReportSectionListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportSectionListModel)
public:
    enum Role { EditableRole = Qt::UserRole + 1, SelectedRole };

    explicit ReportSectionListModel(QObject *parent = nullptr);

    // Resets only when the rows differ; a change of the selection alone repaints two rows.
    void setRows(QList<QString> headers, QList<bool> editable, std::optional<int> selected);
    // Moves one row as a drop does (the target counted before the move); false when out of range.
    bool moveRow(int from, int to);

    const QList<QString> &headers() const { return m_headers; }
    std::optional<int> selected() const { return m_selected; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<QString> m_headers;
    QList<bool> m_editable;
    std::optional<int> m_selected;
};

// Paints one row (`ReportSectionItem`): the header, dark blue and bold when selected; Edit and Delete
// when the row's section is editable and the row is selected or hovered (greyed under read access, absent
// without access); a drag handle in reorder mode, grey while the order is being saved.
class ReportSectionItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportSectionItemDelegate)
public:
    static constexpr int kRowHeight = 52;
    static constexpr int kIconSize = 20;

    explicit ReportSectionItemDelegate(QObject *parent = nullptr);

    enum class Part { Row, Edit, Delete, Handle };
    // The part of the row at `rect` under `pos`, given what the row shows.
    Part partAt(const QRect &rect, const QPoint &pos, bool actionsShown, bool reordering) const;
    static QRect editRect(const QRect &row);
    static QRect deleteRect(const QRect &row);
    static QRect handleRect(const QRect &row);

    void setHovered(int row) { m_hovered = row; }
    void setReordering(bool reordering, bool saving)
    {
        m_reordering = reordering;
        m_saving = saving;
    }
    void setAccess(AccessType access) { m_access = access; }
    bool actionsShownFor(const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_hovered = -1;
    bool m_reordering = false;
    bool m_saving = false;
    AccessType m_access = AccessType::none;
};

// The section list: a row tap chooses a section, Edit and Delete act on the row's section, and in
// reorder mode a row dragged by its handle is dropped at a new place.
class ReportSectionList final : public QListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportSectionList)
public:
    explicit ReportSectionList(QWidget *parent = nullptr);

    ReportSectionListModel *sectionModel() const { return m_model; }
    ReportSectionItemDelegate *sectionDelegate() const { return m_delegate; }
    void setMode(bool reordering, bool saving, AccessType access);
    // The drop place (a row index counted before the move) for a drag released at `pos`.
    int dropIndexAt(const QPoint &pos) const;

Q_SIGNALS:
    void rowTapped(int row);
    void editClicked(int row);
    void deleteClicked(int row);
    // A row was dragged from `from` and dropped before the row that was at `to`.
    void rowMoved(int from, int to);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void setHoveredRow(int row);

    ReportSectionListModel *m_model;
    ReportSectionItemDelegate *m_delegate;
    bool m_reordering = false;
    bool m_saving = false;
    AccessType m_access = AccessType::none;
    int m_dragRow = -1;
    int m_dropIndex = -1;
};

} // namespace vesparo
