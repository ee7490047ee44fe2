#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The built-in catalogue of verticals of the vertical onboarding: each vertical asks a chain of
// choice steps, starting at its first step; an option may lead to a follow-up step (none of the
// built-in options does, so every chain is one step long). Icons are left to the pages that
// render the steps.
class VerticalConfig final {
public:
    enum class StepType { choice };

    struct Step;

    struct Option {
        QString id;
        QString label;
        QString description;
        // The key of the brand colour (its vertical's id), which the theme resolves
        // (DataColours::verticalAccent).
        QString accent;
        // Shared so that a chain can be copied cheaply; null when the chain ends here.
        std::shared_ptr<const Step> followUp = {};
    };

    struct Step {
        StepType type = StepType::choice;
        // The key the answer is stored under.
        QString key;
        QString title;
        std::optional<QString> subtitle = {};
        QList<Option> options = {};

        // The option with that id, or null.
        [[nodiscard]] const Option* option(const QString& id) const;
    };

    struct Vertical {
        QString id;
        QString label;
        QString description;
        // The key of the brand colour (the vertical's id), which the theme resolves.
        QString accent;
        Step firstStep;
    };

    // "political", "poultry", "freestyle", in that order.
    [[nodiscard]] static const VerticalConfig& builtIn();

    explicit VerticalConfig(QList<Vertical> verticals);

    [[nodiscard]] const QList<Vertical>& verticals() const { return m_verticals; }
    // The vertical with that id, or null (for example "default", set by the persona pick).
    [[nodiscard]] const Vertical* vertical(const QString& id) const;

private:
    QList<Vertical> m_verticals;
};
