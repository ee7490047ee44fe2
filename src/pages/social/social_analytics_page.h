#pragma once

#include "state/analytics_view_model.h"
#include "state/social/social_analytics_rules.h"
#include "widgets/mixins/screen_context_registrar.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class ScreenContextRegistrar;

// How the connected social accounts do over a chosen range: four totals, the follower growth of
// up to eight accounts and one card per account grouped by platform. Owns its view model.
// Publishes what it shows as "analytics.social".
class ScreenFrame;

class AnalyticsPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // Taken over.
        std::unique_ptr<AnalyticsViewModel> model;
        ScreenContextRegistrar::Lookup screenContext;
        QString path;
    };

    explicit AnalyticsPage(Environment environment, QWidget* parent = nullptr);
    ~AnalyticsPage() override;

    [[nodiscard]] AnalyticsViewModel& model() const { return *m_model; }
    [[nodiscard]] std::optional<ScreenSnapshot> snapshot() const;
    // As a tap on the range's chip.
    void chooseRange(TimeRange range);

private:
    void syncRanges();
    [[nodiscard]] QWidget* buildRanges();
    // The placeholder cards of the loading phase.
    // The figures of the content phase, in a scroll area.
    [[nodiscard]] QWidget* buildSection();
    [[nodiscard]] QWidget* buildContent();

    std::unique_ptr<AnalyticsViewModel> m_model;
    Environment m_env;
    QWidget* m_rangeSlot = nullptr;
    ScreenFrame* m_frame = nullptr;
    // The follower figures last charted: a new chart moves on from them.
    std::optional<SocialAnalyticsRules::ChartFrame> m_shownChart;
    // Last: cleared before the members its builder reads.
    std::unique_ptr<ScreenContextRegistrar> m_registrar;
};
