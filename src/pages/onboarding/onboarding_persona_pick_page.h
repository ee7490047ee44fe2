#pragma once

#include "data/persona_role.h"
#include "state/onboarding/accounts_to_read_controller.h"
#include "state/onboarding/persona_pick_controller.h"
#include "widgets/onboarding/self_description_card.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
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
// Continue (one at a time) saves the pick through the page's PersonaPickController (the state
// rebuilt, the profession on the profile, the introduction marked complete) and goes to the
// walker. A failure of the state writes or of the introduction shows "We couldn't save your pick.
// Try again.".
class OnboardingPersonaPickPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kSaveFailed = PersonaPickController::kSaveFailed;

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
        // What the accounts to read are read and connected through; each section shown gets a
        // controller of its own over them.
        AccountsToReadController::Inputs accountsToRead = AccountsToReadController::overService();
        // The save; the page takes it over. Null: one over the provider and the two clients
        // above.
        std::unique_ptr<PersonaPickController> controller = {};
    };

    explicit OnboardingPersonaPickPage(Params params, QWidget* parent = nullptr);
    ~OnboardingPersonaPickPage() override;

    [[nodiscard]] std::optional<PersonaAccountType> accountType() const { return m_accountType; }
    [[nodiscard]] const PersonaRole* pickedRole() const { return m_role; }
    [[nodiscard]] PersonaPickController* controller() const { return m_controller; }
    [[nodiscard]] bool isSaving() const { return m_controller->isSaving(); }
    [[nodiscard]] const std::optional<QString>& errorText() const
    {
        return m_controller->errorText();
    }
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
    void rebuildRoles();
    void rebuildPreview();
    void refreshAccountTiles();
    void refreshRoleTiles();
    void refreshPreviewState();

    Params m_params;
    PersonaPickController* m_controller = nullptr;
    QPointer<VerticalOnboardingProvider> m_provider;
    std::optional<PersonaAccountType> m_accountType;
    const PersonaRole* m_role = nullptr;
    QString m_search;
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
