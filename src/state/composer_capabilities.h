#pragma once

#include "state/composer_mode.h"
#include "state/literal_send_binding.h"

#include <QString>

#include <memory>
#include <optional>

// What the visible page lets the composer do. Immutable and shared: holders compare the
// pointers, never the values, so a page recognises the object it declared.
class ComposerCapabilities final {
public:
    struct Fields {
        std::optional<LiteralSendBinding> literalBinding = {};
        bool paPending = false;
        std::optional<QString> youModeHint = {};
        std::optional<QString> youDisclaimer = {};
        // Without it: you when bound and no draft is pending, else youPlusAiRefine.
        std::optional<ComposerMode> defaultMode = {};
    };

    explicit ComposerCapabilities(Fields fields);

    [[nodiscard]] static std::shared_ptr<const ComposerCapabilities> make(Fields fields);
    // The one shared instance without a binding (default mode youPlusAiRefine).
    [[nodiscard]] static std::shared_ptr<const ComposerCapabilities> aiOnly();

    [[nodiscard]] const std::optional<LiteralSendBinding>& literalBinding() const
    {
        return m_literalBinding;
    }
    [[nodiscard]] bool isBound() const { return m_literalBinding.has_value(); }
    [[nodiscard]] bool paPending() const { return m_paPending; }
    [[nodiscard]] const std::optional<QString>& youModeHint() const { return m_youModeHint; }
    [[nodiscard]] const std::optional<QString>& youDisclaimer() const { return m_youDisclaimer; }
    [[nodiscard]] ComposerMode defaultMode() const { return m_defaultMode; }

private:
    std::optional<LiteralSendBinding> m_literalBinding;
    bool m_paPending;
    std::optional<QString> m_youModeHint;
    std::optional<QString> m_youDisclaimer;
    ComposerMode m_defaultMode;
};
