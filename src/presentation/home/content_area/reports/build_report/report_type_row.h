#pragma once

#include <QScrollArea>

#include <functional>

namespace vesparo {

class ReportTypeItem;

// The row of report type tiles. While `shares` holds, the tiles share the row's width equally and the row
// never scrolls; otherwise each tile is 125 px wide and the row scrolls sideways, taking the bar's height
// only then. The row lays itself out again when its own width changes; a rule that reads something else
// (the window) asks for it with `relayout`.
class ReportTypeRow final : public QScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportTypeRow)
public:
    using ShareRule = std::function<bool(const ReportTypeRow &row)>;

    explicit ReportTypeRow(ShareRule shares, QWidget *parent = nullptr);
    ~ReportTypeRow() override;

    // A tile at the end of the row, shown at once so that a rebuilt row never paints empty in between.
    ReportTypeItem *addTile(const QString &reportType, bool hasTemplates);
    void clearTiles();
    const QList<ReportTypeItem *> &tiles() const { return m_tiles; }

    bool isSharing() const { return m_sharing; }
    void relayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ShareRule m_shares;
    QWidget *m_row;
    QList<ReportTypeItem *> m_tiles;
    bool m_sharing = false;
};

} // namespace vesparo
