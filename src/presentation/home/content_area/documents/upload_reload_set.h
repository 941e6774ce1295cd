#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace vesparo {

// What the documents screens read of the application's upload queue: the ids of the folders into which an
// upload has finished and that no screen has reloaded yet, and the removal of one of them.
class UploadReloadSet : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UploadReloadSet)
public:
    explicit UploadReloadSet(QObject *parent = nullptr)
        : QObject(parent)
    {}
    ~UploadReloadSet() override = default;

    // None while the queue is not in its loaded state.
    virtual std::optional<QList<QString>> reloadFolderIds() const = 0;
    virtual void removeFromReloadFolders(const QString &folderId) = 0;

Q_SIGNALS:
    // A new state of the queue.
    void stateChanged();
};

// A reload set over two functions, for whoever builds a screen without the queue's holder at hand.
class FunctionUploadReloadSet final : public UploadReloadSet {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FunctionUploadReloadSet)
public:
    FunctionUploadReloadSet(std::function<std::optional<QList<QString>>()> ids,
                            std::function<void(const QString &)> remove, QObject *parent = nullptr)
        : UploadReloadSet(parent)
        , m_ids(std::move(ids))
        , m_remove(std::move(remove))
    {}
    std::optional<QList<QString>> reloadFolderIds() const override { return m_ids ? m_ids() : std::nullopt; }
    void removeFromReloadFolders(const QString &folderId) override
    {
        if (m_remove)
            m_remove(folderId);
    }
    void notify() { Q_EMIT stateChanged(); }

private:
    std::function<std::optional<QList<QString>>()> m_ids;
    std::function<void(const QString &)> m_remove;
};

} // namespace vesparo
