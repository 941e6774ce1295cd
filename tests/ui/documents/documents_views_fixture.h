/*
 * Gives the documents tests a scripted tree and builders for its contents. A test makes entries
 * with folder() and file(), wraps them in a loaded state with fields() and passes that to
 * FakeTree::setState(), which stores it and signals the views to read it back. Requests travel the
 * other way: loads, events and tracked names are only recorded, so the state stays as it is until
 * the test writes the next one.
 */
#pragma once

#include "presentation/home/content_area/documents/documents_tree.h"

#include "ui/ui_test_window.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace vesparo::test {

// A tree whose loaded state the test writes and whose events it reads: the views are written over the
// tree interface, so they are tested against every state directly.
class FakeTree final : public DocumentsTree {
public:
    explicit FakeTree(Kind kind, QString userId = QStringLiteral("user-1"))
        : DocumentsTree(kind, std::move(userId))
    {
        setTracker([this](const QString &name) { tracked << name; });
    }

    std::optional<DocumentsTreeFields> state;
    // Independent of state: setState() clears it, so a test that wants the loading look sets it
    // afterwards and emits stateChanged itself.
    bool loadingState = false;
    QString caseId = QStringLiteral("case-1");
    AccessType access = AccessType::write;

    struct Load {
        std::optional<DocumentEntity> folder;
        bool fullLoading, useCache, silent;
    };
    QList<Load> loads;
    int silentReloads = 0;
    QList<documents::DocumentsEvent> events;
    QStringList tracked;

    // Both fields are written before the signal, because listeners read the tree while it is being
    // emitted. Passing nullopt makes a tree that is neither loaded nor loading.
    void setState(std::optional<DocumentsTreeFields> fields)
    {
        state = std::move(fields);
        loadingState = false;
        Q_EMIT stateChanged();
    }
    void setAccess(AccessType a)
    {
        access = a;
        Q_EMIT accessChanged();
    }
    // Picks out the events of one type in the order they were sent. E has to be one of the
    // variant's alternatives, or get_if does not compile.
    template <typename E> QList<E> sent() const
    {
        QList<E> result;
        for (const auto &e : events)
            if (const auto *x = std::get_if<E>(&e))
                result << *x;
        return result;
    }

    // Points into state, so it is good only until the state is next replaced or reset.
    const DocumentsTreeFields *loaded() const override { return state ? &*state : nullptr; }
    bool isLoadingState() const override { return loadingState; }
    // The user's tree has no case, and a case tree names one only while it holds a state.
    std::optional<QString> loadedCaseId() const override
    {
        return isCaseTree() && state ? std::optional(caseId) : std::nullopt;
    }
    void load(std::optional<DocumentEntity> folder, bool fullLoading, bool useCache, bool silent) override
    {
        loads << Load{std::move(folder), fullLoading, useCache, silent};
    }
    // A call without a loaded state is not counted, which the polling test relies on.
    void reloadSilently() override
    {
        if (state)
            ++silentReloads;
    }
    void send(documents::DocumentsEvent event) override { events << std::move(event); }

protected:
    AccessType caseAccess() const override { return access; }
};

inline QDateTime utc(int y, int m, int d, int h = 12)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0), QTimeZone::utc());
}

inline DocumentEntity folder(const QString &id, const QString &name, std::optional<QString> permission = {},
                             const QString &parentId = QStringLiteral("case-1"))
{
    FolderEntity f;
    f.id = id;
    f.name = name;
    f.parentId = parentId;
    f.permission = std::move(permission);
    f.dateCreated = utc(2024, 3, 7);
    return DocumentEntity(f);
}

inline DocumentEntity file(const QString &id, const QString &name,
                           const QString &status = QStringLiteral("ready"), QList<QString> labels = {},
                           std::optional<QString> permission = {})
{
    FileEntity f;
    f.id = id;
    f.name = name;
    f.status = status;
    f.labels = std::move(labels);
    FileEntity::sortLabels(f.labels);
    f.permission = std::move(permission);
    f.dateCreated = utc(2024, 3, 7);
    f.sourceFile = QStringLiteral("https://files.example/") + id;
    f.numOfPages = 3;
    return DocumentEntity(f);
}

// A loaded state at `current` (none: the root) holding `documents`.
inline DocumentsTreeFields fields(QList<DocumentEntity> documents, std::optional<DocumentEntity> current = {})
{
    DocumentsTreeFields s;
    s.documents = std::move(documents);
    s.currentFolder = current;
    // The path begins with the root, written as nullopt, and gains at most one folder, whatever
    // parent that folder names.
    s.fullPath = {std::nullopt};
    if (current)
        s.fullPath << current;
    // Gathers each label once, in the order it is first met. Files labelled {a, b} and {b, c} give
    // a, b, c.
    QList<QString> labels;
    for (const auto &d : s.documents)
        if (const auto *f = d.file())
            for (const auto &l : f->labels)
                if (!labels.contains(l))
                    labels << l;
    s.folderLabels = LabelSet(labels);
    // The filter starts with all the labels in it, so it hides nothing until a test narrows it.
    s.filterLabels = s.folderLabels;
    s.allLabels = s.folderLabels;
    s.browsingType = labels.isEmpty() ? DocumentBrowsingType::grid : DocumentBrowsingType::list;
    return s;
}

} // namespace vesparo::test
