#pragma once

#include "state/supporters/keld_card_controller.h"
#include "theme/ui/kit/phase_binding.h"

#include <QWidget>

#include <memory>

class AppScaffold;
class PageStates;
class ScreenFrame;

// "My Keld Card": the leader's support card with its QR code and link, its generation and
// regeneration (asked first: the old link stops working), copying the link and saving the QR
// image. Without the right to manage supporters no generation is offered.
class MyKeldCardPage final : public QWidget {
    Q_OBJECT
public:
    explicit MyKeldCardPage(std::unique_ptr<KeldCardController> controller,
                            QWidget* parent = nullptr);
    ~MyKeldCardPage() override;

    [[nodiscard]] KeldCardController* controller() const { return m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    [[nodiscard]] AppScaffold* scaffold() const;
    // Whether the frame offers "Regenerate Card" now.
    [[nodiscard]] bool offersRegenerate() const;
    // The regenerate question and, on a yes, the generation.
    QCoro::Task<void> confirmRegenerate();

private:
    [[nodiscard]] QWidget* buildNoCard();
    [[nodiscard]] QWidget* buildCard();

    KeldCardController* m_controller = nullptr;
    PageStates* m_states = nullptr;
    ScreenFrame* m_frame = nullptr;
};
