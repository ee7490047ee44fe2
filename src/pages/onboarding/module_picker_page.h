#pragma once

#include <QWidget>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <functional>
#include <memory>

class AreasPickerCard;
class DioClient;
class OnboardingWalkerApi;
class ThemeProvider;
struct SubstepResult;

// "/onboarding/module-picker": the areas picker in the onboarding frame (no back control). Its
// commit goes to "/onboarding/substep/module-picker/picker/commit" on the shared client (also
// during a demonstration), one at a time, then to the walker; a failure keeps the picks and shows
// "Couldn't save your selections. Please try again.".
class ModulePickerPage final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::function<void(const QString& route)> go;
        ThemeProvider* theme = nullptr;
        // The commit's client; required (the builder hands the shared one).
        DioClient* client = nullptr;
        // The card's generation; null: the onboarding client's.
        std::shared_ptr<const OnboardingWalkerApi> cardApi;
        // The user's name for the strip's greeting; empty for none.
        QString userName;
    };

    static constexpr auto kCommitFailed = "Couldn't save your selections. Please try again.";

    explicit ModulePickerPage(Params params, QWidget* parent = nullptr);

    [[nodiscard]] bool isCommitting() const { return m_committing; }
    [[nodiscard]] AreasPickerCard* card() const { return m_card; }

    void commit(const SubstepResult& result);

private:
    QCoro::Task<void> runCommit(nlohmann::ordered_json outputs);

    Params m_params;
    bool m_committing = false;
    AreasPickerCard* m_card = nullptr;
};

// "/onboarding/team-invites": the invitations card in the onboarding frame; the card's done goes
// to the walker. Back asks the walker to step back (on the onboarding client): true goes to the
// walker, a refusal or failure hides the back control.
class TeamInvitesPage final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::function<void(const QString& route)> go;
        ThemeProvider* theme = nullptr;
        // null: the onboarding client (the demonstration's while one runs).
        DioClient* client = nullptr;
        // The user's name for the strip's greeting; empty for none.
        QString userName;
    };

    explicit TeamInvitesPage(Params params, QWidget* parent = nullptr);

    [[nodiscard]] bool canGoBack() const { return m_canGoBack; }
    [[nodiscard]] QWidget* shell() const { return m_shell; }

    void back();

private:
    QCoro::Task<void> runBack();

    Params m_params;
    bool m_canGoBack = true;
    bool m_goingBack = false;
    QWidget* m_shell = nullptr;
};
