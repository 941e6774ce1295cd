#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace vesparo {

class AuthBloc;

// Section text that was typed but not saved when its editor went without the user closing it: the
// identity service refused the session (signing the user out), or the page was taken away. It is kept in
// memory only, for the user who typed it, and comes back when that user opens the same section's editor
// again. A sign-out the user asked for, and the sign-in of anybody else, drop every draft.
class SectionDrafts final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SectionDrafts)
public:
    struct Key {
        QString caseId;
        QString reportId;
        QString header;
        bool operator==(const Key &) const = default;
    };
    struct Draft {
        // The section's text as the editor first opened it, against which a later save checks the stored
        // one; absent when the user already chose to write over whatever is stored.
        std::optional<QString> openedWith;
        // What "Save" would have sent.
        QString markdown;
        bool operator==(const Draft &) const = default;
    };

    explicit SectionDrafts(std::shared_ptr<AuthBloc> auth, QObject *parent = nullptr);
    ~SectionDrafts() override;

    // Kept for the user signed in last, unless that user has signed out since.
    void keep(const Key &key, Draft draft);
    // The draft of `key`, handed over once, and only to the user who typed it.
    std::optional<Draft> take(const Key &key);
    bool isEmpty() const { return m_drafts.isEmpty(); }

private:
    void onAuthState();

    std::shared_ptr<AuthBloc> m_auth;
    // Whose drafts these are: the user signed in last, kept across a refused session.
    std::optional<QString> m_owner;
    QList<std::pair<Key, Draft>> m_drafts;
};

} // namespace vesparo
