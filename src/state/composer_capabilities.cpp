#include "state/composer_capabilities.h"

ComposerCapabilities::ComposerCapabilities(Fields fields)
    : m_literalBinding(std::move(fields.literalBinding))
    , m_paPending(fields.paPending)
    , m_youModeHint(std::move(fields.youModeHint))
    , m_youDisclaimer(std::move(fields.youDisclaimer))
    , m_defaultMode(fields.defaultMode.value_or(
          m_literalBinding && !m_paPending ? ComposerMode::you : ComposerMode::youPlusAiRefine))
{
}

std::shared_ptr<const ComposerCapabilities> ComposerCapabilities::make(Fields fields)
{
    return std::make_shared<const ComposerCapabilities>(std::move(fields));
}

std::shared_ptr<const ComposerCapabilities> ComposerCapabilities::aiOnly()
{
    static const auto instance = make({});
    return instance;
}
