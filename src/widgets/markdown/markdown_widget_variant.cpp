#include "widgets/markdown/markdown_widget_variant.h"

QString toString(MarkdownWidgetVariant variant)
{
    static const char* names[] = {"standard", "compact", "digest", "conversation", "reasoning"};
    return QStringLiteral("MarkdownWidgetVariant.") +
           QLatin1String(names[static_cast<int>(variant)]);
}
