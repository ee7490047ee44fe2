#pragma once

#include "state/social/review_controllers.h"
#include "theme/ui/kit/phase_binding.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class ElegantTextField;
class PrimaryButton;
class ScreenFrame;
class SingleEntityScreenContext;
class TextActionButton;

// One customer review: the header with the stars, the text and the posted reply, and the
// drafted reply in an editable field with "Approve & post", "Regenerate" and "Skip" (or read
// only without the right to manage). Publishes the review as "reviews.detail".
class ReviewDetailPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Taken over.
        std::unique_ptr<ReviewDetailController> controller;
        ScreenContextRegistrar::Lookup screenContext;
        // The location the page is shown at (its snapshot's path).
        QString path;
        // Closes the page when it can; false when there is nothing to go back to.
        std::function<bool(QWidget* page)> close;
        // Hands an outside address to the system.
        std::function<bool(const QUrl& address)> openExternal;
    };

    explicit ReviewDetailPage(Environment environment, QWidget* parent = nullptr);
    ~ReviewDetailPage() override;

    [[nodiscard]] ReviewDetailController& controller() const { return *m_controller; }
    // Present while the review carries a draft and the page shows it.
    [[nodiscard]] ElegantTextField* draftField() const;
    [[nodiscard]] PrimaryButton* approveButton() const;
    [[nodiscard]] const SingleEntityScreenContext& screenContext() const
    {
        return *m_screenContext;
    }

    void approve();
    void skip();
    void regenerate();

private:
    // Shows the controller's phase with its title and back control.
    void showPhase();
    // The body's phase for the controller's: a review the service lacks is the empty phase.
    [[nodiscard]] PageStates::Phase shownPhase() const;
    [[nodiscard]] QString phaseTitle() const;
    void syncBusy();
    [[nodiscard]] QWidget* buildUnavailable();
    [[nodiscard]] QWidget* buildBody(const Review& review);
    [[nodiscard]] QWidget* buildHeader(const Review& review);
    [[nodiscard]] QWidget* buildBodyCard(const Review& review);
    [[nodiscard]] QWidget* buildDraftCard(const Review& review);

    std::unique_ptr<ReviewDetailController> m_controller;
    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PhaseSource m_phases;
    QPointer<ElegantTextField> m_field;
    QPointer<PrimaryButton> m_approve;
    QPointer<TextActionButton> m_regenerate;
    QPointer<TextActionButton> m_skip;
    // Last: cleared before the members its builder reads.
    std::unique_ptr<SingleEntityScreenContext> m_screenContext;
};
