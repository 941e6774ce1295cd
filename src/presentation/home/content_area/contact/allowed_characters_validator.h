#pragma once

#include <QValidator>

namespace vesparo {

// Keeps only the allowed characters of what is typed or pasted: the others are dropped one by one, so a
// pasted "+1 (555) 010-0100 ext" still leaves its digits and signs instead of being refused whole.
class AllowedCharactersValidator final : public QValidator {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AllowedCharactersValidator)
public:
    // Digits and these extra characters.
    explicit AllowedCharactersValidator(QString extra, QObject *parent = nullptr);

    bool allows(QChar c) const;
    QString strip(const QString &text) const;

    State validate(QString &input, int &pos) const override;

private:
    QString m_extra;
};

} // namespace vesparo
