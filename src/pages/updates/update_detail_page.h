#pragma once

#include "models/social_update.h"
#include "state/updates/update_detail_controllers.h"
#include "theme/ui/kit/phase_binding.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class PageStates;
class ScreenFrame;
class QVBoxLayout;
class SingleEntityScreenContext;
class StyledTextLabel;
struct RouterState;

// The story timeline card of an update: the earlier developments, newest or oldest first, ten
// until "Show all", each opened in place with what was captured about it.
class StoryTimelineSection final : public QWidget {
    Q_OBJECT
public:
    // Takes the controller over.
    explicit StoryTimelineSection(std::unique_ptr<StoryTimelineController> controller,
                                  QWidget* parent = nullptr);
    ~StoryTimelineSection() override;

    [[nodiscard]] StoryTimelineController& controller() const { return *m_controller; }

private:
    void rebuild();

    std::unique_ptr<StoryTimelineController> m_controller;
    QVBoxLayout* m_layout = nullptr;
    QStringList m_expanded;
};

// One update as a column of cards: who posted it, what the assistant makes of it, what it would
// do next, the story timeline, the picture, the quoted post, what was said, the source, how it
// travelled, and the row that tells the assistant the item missed the mark.
class UpdateDetailPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Required; the page takes it over.
        std::unique_ptr<OffTargetFeedbackController> feedback;
        // The timeline of an update; none leaves the card out.
        std::function<std::unique_ptr<StoryTimelineController>(const SocialUpdate&)> timeline;
        // Pushes a location (a new conversation); default: NavigationSink.
        std::function<void(const QString& location)> push;
        // Opens an outside web address; default: the desktop's handler.
        std::function<void(const QUrl& url)> openExternal;
        // Asks for the off-target text; none when cancelled. Default: the design system's
        // sheet. The callback gets the send function, which answers whether to close.
        std::function<void(QWidget* context, std::function<QCoro::Task<bool>(QString)> send)>
            askOffTarget;
    };

    UpdateDetailPage(SocialUpdate update, Environment environment, QWidget* parent = nullptr);
    ~UpdateDetailPage() override;

    [[nodiscard]] const SocialUpdate& update() const { return m_update; }
    [[nodiscard]] OffTargetFeedbackController& feedback() const { return *m_env.feedback; }
    // Opens `url` only when it is an http or https address.
    void openLink(const QString& url);
    // The off-target sheet.
    void openOffTarget();

private:
    [[nodiscard]] QWidget* buildBody();
    [[nodiscard]] QWidget* buildHeader();
    [[nodiscard]] QWidget* buildSeeing();
    [[nodiscard]] QWidget* buildNext();
    [[nodiscard]] QWidget* buildQuoted();
    [[nodiscard]] QWidget* buildTranscript();
    [[nodiscard]] QWidget* buildSaid();
    [[nodiscard]] QWidget* buildSource();
    [[nodiscard]] QWidget* buildEngagement();
    [[nodiscard]] QWidget* buildOffTarget();
    void syncOffTarget();

    SocialUpdate m_update;
    Environment m_env;
    QPointer<QWidget> m_offTargetSlot;
};

// "/updates/:id": the update loaded by id, a skeleton while it loads, "Update unavailable" when
// there is none. Publishes "updates.detail" while an update is shown.
class UpdateDetailByIdPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Required; the page takes it over.
        std::unique_ptr<UpdateByIdController> controller;
        // Builds the detail page of the loaded update.
        std::function<QWidget*(const SocialUpdate& update)> detailPage;
    };

    UpdateDetailByIdPage(const RouterState& state, Environment environment,
                         ScreenContextRegistrar::Lookup lookup = {}, QWidget* parent = nullptr);
    ~UpdateDetailByIdPage() override;

    [[nodiscard]] UpdateByIdController& controller() const { return *m_controller; }
    [[nodiscard]] const SingleEntityScreenContext& screenContext() const { return *m_context; }

private:
    void sync();
    // Removes what the page shows (the loading frame or an update's page), later.
    void clearLayout();
    void installLoader(QWidget* host);

    std::unique_ptr<UpdateByIdController> m_controller;
    Environment m_env;
    QVBoxLayout* m_layout = nullptr;
    // The frame of the loading and unavailable phases, in a host of its own that the update's
    // page replaces once it is loaded.
    QWidget* m_loader = nullptr;
    ScreenFrame* m_loaderFrame = nullptr;
    PhaseSource m_phases;
    std::unique_ptr<SingleEntityScreenContext> m_context;
};
