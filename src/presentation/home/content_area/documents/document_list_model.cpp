/*
 * Holds a folder's entries as a flat list for item views. A new list either patches the changed
 * rows in place or resets the model; a view gets a row's name through data() and the whole entry
 * through entryAt().
 */
#include "presentation/home/content_area/documents/document_list_model.h"

namespace vesparo {

DocumentListModel::DocumentListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

DocumentListModel::~DocumentListModel() = default;

void DocumentListModel::setDocuments(const QList<DocumentEntity> &documents)
{
    // Rows match when both id and kind agree, so a file and a folder with equal ids count as
    // different. The size test comes first and keeps the indexing below in range.
    bool sameIds = documents.size() == m_documents.size();
    for (qsizetype i = 0; sameIds && i < documents.size(); ++i)
        sameIds =
            documents[i].id() == m_documents[i].id() && documents[i].isFile() == m_documents[i].isFile();
    if (!sameIds) {
        beginResetModel();
        m_documents = documents;
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < documents.size(); ++i) {
        if (documents[i] == m_documents[i])
            continue;
        // Stored before the signal, because views read the row again while handling it.
        m_documents[i] = documents[i];
        const auto changed = index(int(i));
        Q_EMIT dataChanged(changed, changed);
    }
}

void DocumentListModel::refreshAll()
{
    if (!m_documents.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_documents.size()) - 1));
}

const DocumentEntity *DocumentListModel::entryAt(const QModelIndex &index)
{
    const auto *model = qobject_cast<const DocumentListModel *>(index.model());
    if (!model || !index.isValid() || index.row() >= model->m_documents.size())
        return nullptr;
    // Points into the model's own list, so it must not be kept past the next setDocuments().
    return &model->m_documents.at(index.row());
}

int DocumentListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_documents.size());
}

QVariant DocumentListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_documents.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_documents.at(index.row()).name();
    return {};
}

} // namespace vesparo
