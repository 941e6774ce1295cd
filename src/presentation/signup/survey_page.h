#pragma once

#include "presentation/signup/signup_context.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace vesparo {

class LabeledField;
class RadioTile;
class SignupPageFrame;

// Step 2: how the user found the service, the professional background and the monthly case volume.
// Each choice is saved the moment it is made; Next only moves on, except for a typed "Others" referrer,
// which is saved with the move.
class SurveyPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SurveyPage)
public:
    explicit SurveyPage(SignupContext context, QWidget *parent = nullptr);
    ~SurveyPage() override;

    struct Option {
        QString id;
        QString label;
    };
    static const QList<Option> &referrerOptions();
    static const QList<Option> &practicingOptions();
    static const QList<Option> &volumeOptions();

    SignupPageFrame *frame() const { return m_frame; }
    // The tile of an option of "referrer", "practicing" or "volume".
    RadioTile *tile(const QString &questionId, const QString &optionId) const;
    LabeledField *specifyField() const { return m_specify; }
    std::optional<QString> selectedReferrer() const { return m_referrer; }
    std::optional<QString> selectedPracticing() const { return m_practicing; }
    std::optional<QString> selectedVolume() const { return m_volume; }
    bool canProceed() const;

private:
    QWidget *question(const QString &questionId, const QString &text, const QList<Option> &options);
    void choose(const QString &questionId, const QString &optionId);
    void onState();
    void updateValuesFromState();
    void refresh();
    void next();

    SignupContext m_context;
    SignupPageFrame *m_frame;
    LabeledField *m_specify = nullptr;
    QList<RadioTile *> m_tiles;
    std::optional<QString> m_referrer;
    std::optional<QString> m_practicing;
    std::optional<QString> m_volume;
    bool m_edited = false;
};

} // namespace vesparo
