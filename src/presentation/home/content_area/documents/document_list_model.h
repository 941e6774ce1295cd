#pragma once

#include "domain/entities/documents/document_entity.h"

#include <QAbstractListModel>

namespace vesparo {

// The entries of a folder for the grid and the list. A new list with the same ids in the same places
// updates only the rows whose entry changed, so a status change repaints one row; any other change
// resets the model.
class DocumentListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DocumentListModel)
public:
    explicit DocumentListModel(QObject *parent = nullptr);
    ~DocumentListModel() override;

    void setDocuments(const QList<DocumentEntity> &documents);
    const QList<DocumentEntity> &documents() const { return m_documents; }
    const DocumentEntity &at(int row) const { return m_documents.at(row); }
    // Every row repaints (the selection or the width changed).
    void refreshAll();

    // The entry of an index of a `DocumentListModel`, or null.
    static const DocumentEntity *entryAt(const QModelIndex &index);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<DocumentEntity> m_documents;
};

} // namespace vesparo
