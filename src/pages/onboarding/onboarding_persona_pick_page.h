#pragma once

#include "data/persona_role.h"
#include "widgets/onboarding/self_description_card.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class AccountsToReadSection;
class DioClient;
class ElegantTextField;
class PrimaryButton;
class QVBoxLayout;
class SelfDescriptionCard;
class StyledTextLabel;
class TextController;
class ThemeProvider;
class VerticalOnboardingProvider;

// "/onboarding/persona-pick": who the workspace is for ("For myself" or "For a business or
// group"), the role among the catalogue roles offered for that account type (searchable by label,
// profession type and aliases) or "Something else", then a preview of the role with optional
// context (business name and website, a self-description with dictation, the accounts to read).
//
// Continue (one at a time) rebuilds the vertical onboarding state from scratch (reset, vertical
// "default", "role", "accountType", completed), stores the profession on the profile (PUT
// "/user/profile"; never during an onboarding demonstration, and its failure is ignored), marks
// the introduction complete with everything collected and goes to the walker. A failure of the
// state writes or of the introduction shows "We couldn't save your pick. Try again.".
class OnboardingPersonaPickPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kSaveFailed = "We couldn't save your pick. Try again.";

    struct Params {
        VerticalOnboardingProvider* provider = nullptr;
        std::function<void(const QString& route)> go;
        ThemeProvider* theme = nullptr;
        // The walker client; null: the onboarding client (the demonstration's while one runs).
        DioClient* walkerClient = nullptr;
        // The profile client; required once the pick is saved (the builder hands the shared
        // one).
        DioClient* profileClient = nullptr;
        // The introduction's dictation (the builder hands the speech service's).
        SelfDescriptionCard::Dictation dictation;
    };

    explicit OnboardingPersonaPickPage(Params params, QWidget* parent = nullptr);
    ~OnboardingPersonaPickPage() override;

    [[nodiscard]] std::optional<PersonaAccountType> accountType() const { return m_accountType; }
    [[nodiscard]] const PersonaRole* pickedRole() const { return m_role; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_error; }
    [[nodiscard]] const QStringList& platforms() const { return m_platforms; }
    // The roles the grid shows now.
    [[nodiscard]] QList<const PersonaRole*> shownRoles() const;
    [[nodiscard]] QString searchText() const { return m_search; }
    [[nodiscard]] TextController* businessName() const { return m_businessName; }
    [[nodiscard]] TextController* website() const { return m_website; }
    [[nodiscard]] TextController* introduction() const { return m_introduction; }
    [[nodiscard]] PrimaryButton* continueButton() const { return m_continue; }

    void chooseAccountType(PersonaAccountType type);
    void setSearch(const QString& text);
    void pickRole(const PersonaRole& role);
    void submit();

private:
    QCoro::Task<void> runContinue();
    QCoro::Task<void> commitAndAdvance(const PersonaRole* role);
    void rebuildRoles();
    void rebuildPreview();
    void refreshAccountTiles();
    void refreshRoleTiles();
    void refreshPreviewState();

    Params m_params;
    QPointer<VerticalOnboardingProvider> m_provider;
    std::optional<PersonaAccountType> m_accountType;
    const PersonaRole* m_role = nullptr;
    bool m_saving = false;
    QString m_search;
    std::optional<QString> m_error;
    QStringList m_platforms{QStringLiteral("twitter")};
    TextController* m_businessName = nullptr;
    TextController* m_website = nullptr;
    TextController* m_introduction = nullptr;

    QList<QWidget*> m_accountTiles;
    QVBoxLayout* m_roleSlot = nullptr;
    QWidget* m_roleSection = nullptr;
    QWidget* m_roleGrid = nullptr;
    QVBoxLayout* m_roleGridSlot = nullptr;
    QVBoxLayout* m_previewSlot = nullptr;
    QWidget* m_preview = nullptr;
    StyledTextLabel* m_errorLine = nullptr;
    PrimaryButton* m_continue = nullptr;
};
