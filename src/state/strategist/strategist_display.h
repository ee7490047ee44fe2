#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

// The display models of the strategist's card primitives: plain descriptions of what to show
// and which callbacks to call. A caller makes a new display for every state it wants shown and
// never changes one afterwards.

// One watched item: `platform` is a platform word ("linkedin") or a kind of watched item
// ("keyword", "news", "trend"); it picks the chip's icon and colour.
struct RatificationAccount {
    QString platform;
    QString label;

    [[nodiscard]] bool operator==(const RatificationAccount&) const = default;
};

// A labelled group of watched items.
struct RatificationAccountGroup {
    QString label;
    QList<RatificationAccount> accounts;

    [[nodiscard]] bool operator==(const RatificationAccountGroup&) const = default;
};

// One thing the agent will do, in one sentence.
struct RatificationAction {
    QString text;

    [[nodiscard]] bool operator==(const RatificationAction&) const = default;
};

// A plan for the user to lock in or ask to change.
struct StrategyRatificationDisplay {
    QString title;
    QString narrative;
    // What the plan will watch; may be empty.
    QList<RatificationAccountGroup> accountGroups;
    // How often the agent will check, in one sentence.
    QString cadenceText;
    // What the agent will do; may be empty.
    QList<RatificationAction> actions;
    // Why the agent thinks the plan will work.
    QString rationale;
    QString primaryLabel;
    QString secondaryLabel;
    std::function<void()> onLockIn;
    std::function<void()> onTweak;
};

// One single-choice question with the agent's recommended answer.
struct QuestionCardDisplay {
    QString question;
    // One chip each, in this order.
    QStringList options;
    // The recommended answer, which "Use default" submits; may lie outside the options.
    int defaultIndex = 0;
    QString reasoning;
    // Shown after "Source: ".
    QString reasoningSource;
    // A small line above the context line (the question's place in a series).
    std::optional<QString> eyebrow;
    // What the agent did or assumed.
    QString contextLine;
    // An answer is being saved: both actions are disabled.
    bool busy = false;
    // Continue: the chosen index and the free-text answer.
    std::function<void(int index, const QString& freeText)> onSubmit;
    // "Use default": always defaultIndex.
    std::function<void(int index)> onUseDefault;
};

// The closed family of displays; every consumer handles both.
using StrategistDisplay = std::variant<StrategyRatificationDisplay, QuestionCardDisplay>;
