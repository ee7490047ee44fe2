#include "state/composer_mode.h"

QString enumText(ComposerMode mode)
{
    switch (mode) {
    case ComposerMode::you:
        return QStringLiteral("ComposerMode.you");
    case ComposerMode::youPlusAiRefine:
        return QStringLiteral("ComposerMode.youPlusAiRefine");
    case ComposerMode::aiRegen:
        return QStringLiteral("ComposerMode.aiRegen");
    }
    return QStringLiteral("ComposerMode.youPlusAiRefine");
}
