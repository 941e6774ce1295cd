/*
 * Serves a flat list of usage entries to a table view, one row per entry, with every cell
 * formatted on request from the stored copy. Replacing the list resets the whole model, while
 * switching the credits caption touches one header section only.
 */
#include "presentation/home/subscription/shared/usage_table_model.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QFont>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace vesparo {

UsageTableModel::UsageTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

UsageTableModel::~UsageTableModel() = default;

void UsageTableModel::setHistory(const QList<UsageHistoryEntity> &history)
{
    // An equal list causes no reset, which would make the view drop its current state for nothing.
    if (history == m_history)
        return;
    beginResetModel();
    m_history = history;
    endResetModel();
}

int UsageTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a cell, and cells in a flat table have no children.
    return parent.isValid() ? 0 : int(m_history.size());
}

int UsageTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant UsageTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_history.size())
        return {};
    const auto &e = m_history.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return QLocale(QLocale::English, QLocale::UnitedStates).toString(e.date, u"yyyy/MM/dd"_s);
        case 1:
            return e.user;
        case 2:
            return e.caseName;
        case 3:
            return e.reportType;
        case 4:
            return e.reportName;
        default:
            return QString::number(e.credits);
        }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::FontRole:
        if (index.column() == kColumns - 1) {
            // Only the weight is set, so the delegate fills in family and size from the view's own
            // font.
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

void UsageTableModel::setCompactCredits(bool compact)
{
    if (compact == m_compactCredits)
        return;
    m_compactCredits = compact;
    Q_EMIT headerDataChanged(Qt::Horizontal, kColumns - 1, kColumns - 1);
}

QVariant UsageTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return {};
    const bool compact = m_compactCredits && section == kColumns - 1;
    // In compact mode the icon goes out under the decoration role and the display role below
    // yields no text, so the two never stand side by side.
    if (role == Qt::DecorationRole && compact)
        return icon(u"payments", kMyLightTheme.color(kMyLightTheme.text));
    if (role != Qt::DisplayRole)
        return {};
    if (compact)
        return QString();
    // Must hold kColumns entries in the same order as the columns in data(), because section is
    // only checked against kColumns.
    static const QStringList captions{u"Date"_s,        u"User"_s,        u"Case"_s,
                                      u"Report Type"_s, u"Report Name"_s, u"Credits"_s};
    return captions.at(section);
}

} // namespace vesparo
