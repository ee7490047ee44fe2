#include "state/composer_texts.h"

#include "config/brand_config.h"
#include "state/composer_capabilities.h"

QString ComposerTexts::hintFor(ComposerMode mode, const ComposerCapabilities& caps,
                               const QString& defaultHint)
{
    const QString app = BrandConfig::appName();
    const bool pending = caps.paPending();
    switch (mode) {
    case ComposerMode::you:
        if (caps.youModeHint()) {
            return *caps.youModeHint();
        }
        if (!caps.isBound()) {
            return defaultHint;
        }
        return pending ? QStringLiteral("Type your reply… (") + app +
                             QStringLiteral("'s draft above will be set aside)")
                       : QStringLiteral("Type your reply…");
    case ComposerMode::youPlusAiRefine:
        if (!caps.isBound()) {
            return defaultHint;
        }
        return pending ? QStringLiteral("Tell ") + app +
                             QStringLiteral(" how to refine the draft above…")
                       : QStringLiteral("Tell ") + app + QStringLiteral(" how to reply…");
    case ComposerMode::aiRegen:
        // Bound, the status row stands in for the field, so no hint is shown.
        return defaultHint;
    }
    return defaultHint;
}

QString ComposerTexts::disclaimerFor(ComposerMode mode, const ComposerCapabilities& caps)
{
    const QString app = BrandConfig::appName();
    if (!caps.isBound()) {
        return app + QStringLiteral(" AI may make mistakes. Please double-check its output.");
    }
    const LiteralSendBinding& binding = *caps.literalBinding();
    const bool pending = caps.paPending();
    switch (mode) {
    case ComposerMode::aiRegen:
        return pending ? app + QStringLiteral(" will draft a fresh reply, replacing the one above.")
                       : app + QStringLiteral(" will draft a reply from scratch and show it above "
                                              "for your approval.");
    case ComposerMode::youPlusAiRefine:
        return pending
                   ? app + QStringLiteral(" will rewrite the draft to ") + binding.recipientLabel +
                         QStringLiteral(" using your guidance. You'll see the new version "
                                        "above for approval.")
                   : app + QStringLiteral(" will draft a reply to ") + binding.recipientLabel +
                         QStringLiteral(" on ") + binding.channelLabel +
                         QStringLiteral(" from this thread and your guidance, then bring it "
                                        "back for your approval.");
    case ComposerMode::you:
        if (caps.youDisclaimer()) {
            return *caps.youDisclaimer();
        }
        return pending
                   ? QStringLiteral("Sending your text directly to ") + binding.recipientLabel +
                         QStringLiteral(". ") + app + QStringLiteral("'s draft will be set aside.")
                   : QStringLiteral("Sending directly to ") + binding.recipientLabel +
                         QStringLiteral(" on ") + binding.channelLabel + QStringLiteral(".");
    }
    return {};
}

QString ComposerTexts::aiStatusText(AiStatusRowState state)
{
    const QString app = BrandConfig::appName();
    switch (state) {
    case AiStatusRowState::idle:
        return app + QStringLiteral("'s draft is shown above for your review.");
    case AiStatusRowState::drafting:
        return app + QStringLiteral(" is drafting…");
    case AiStatusRowState::drafted:
        return QStringLiteral("Drafted — review above.");
    }
    return {};
}

QString ComposerTexts::modeLabel(ComposerMode mode)
{
    switch (mode) {
    case ComposerMode::you:
        return QStringLiteral("You");
    case ComposerMode::youPlusAiRefine:
        return QStringLiteral("You + AI");
    case ComposerMode::aiRegen:
        return QStringLiteral("AI");
    }
    return {};
}
