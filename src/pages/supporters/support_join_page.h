#pragma once

#include "state/supporters/support_join_controller.h"
#include "theme/ui/kit/phase_binding.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class PageStates;

// "Support Leader": the leader of the card in the route, the pledge, then the offer to register
// as the leader's office bot or go home. A card that cannot be read or names no leader shows the
// error with "Try Again", never a broken page.
class SupportJoinPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Required; the page takes it over.
        std::unique_ptr<SupportJoinController> controller;
        // Replaces the current location.
        std::function<void(const QString& location)> go;
    };

    explicit SupportJoinPage(Environment environment, QWidget* parent = nullptr);
    ~SupportJoinPage() override;

    [[nodiscard]] SupportJoinController* controller() const { return m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }

private:
    void refresh();
    [[nodiscard]] QWidget* buildInitial();
    [[nodiscard]] QWidget* buildConfirmed();
    [[nodiscard]] QWidget* buildLeaderCard();

    Environment m_env;
    SupportJoinController* m_controller = nullptr;
    PageStates* m_states = nullptr;
    PhaseSource m_phases;
};
