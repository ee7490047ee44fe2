#include "widgets/markdown/markdown_style.h"

#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/zoom_scope.h"
#include "widgets/markdown/markdown_widget_variant.h"

namespace {

using HeadingTable = std::array<TextStyle, 6>;

const HeadingTable& headingsFor(MarkdownWidgetVariant variant)
{
    switch (variant) {
    case MarkdownWidgetVariant::compact:
        return TextStyles::markdownCompactHeadings;
    case MarkdownWidgetVariant::digest:
        return TextStyles::markdownDigestHeadings;
    case MarkdownWidgetVariant::reasoning:
        return TextStyles::markdownReasoningHeadings;
    case MarkdownWidgetVariant::standard:
    case MarkdownWidgetVariant::conversation:
        break;
    }
    return TextStyles::markdownHeadings;
}

TextStyle bodyFor(MarkdownWidgetVariant variant)
{
    switch (variant) {
    case MarkdownWidgetVariant::standard:
        return TextStyles::bodyMedium.withHeight(1.6);
    case MarkdownWidgetVariant::compact:
        return TextStyles::readingText;
    case MarkdownWidgetVariant::digest:
        return TextStyles::bodyMedium.withSpacing(0.15).withHeight(1.65);
    case MarkdownWidgetVariant::conversation:
        return TextStyles::bodyLarge.withSize(15);
    case MarkdownWidgetVariant::reasoning:
        return TextStyles::caption.withSize(12.5).withHeight(1.45);
    }
    return TextStyles::bodyLarge.withSize(15);
}

QFont serif(const TextStyle& style, double zoom)
{
    QFont font = style.font(zoom);
    font.setFamilies({QStringLiteral("SourceSerif4"), QStringLiteral("Source Serif 4"),
                      QStringLiteral("Georgia"), QStringLiteral("serif")});
    font.setStyleHint(QFont::Serif);
    return font;
}

} // namespace

MarkdownStyle MarkdownStyle::build(const QWidget* context, MarkdownWidgetVariant variant,
                                   bool paperStyle, const std::optional<QColor>& textColor)
{
    MarkdownStyle s;
    s.zoom = ZoomScope::of(context);
    s.dark = AppTheme::isDark(context);
    const double z = s.zoom;

    const TextStyle body =
        paperStyle ? TextStyles::bodyMedium.withSize(15.5).withHeight(1.65) : bodyFor(variant);
    s.body = paperStyle ? serif(body, z) : body.font(z);
    s.bodyLineHeight = body.height;

    const HeadingTable& table = headingsFor(variant);
    for (size_t i = 0; i < s.headings.size(); ++i) {
        const TextStyle& h = table.at(i);
        s.headings[i].font = h.font(z);
        s.headings[i].lineHeight = h.height;
        s.headings[i].rule = i < 3;
        s.headings[i].ruleColor = AppTheme::bdrMedium(context);
        s.headings[i].ruleHeight = 1;
    }
    if (paperStyle) {
        s.headings[0].font =
            serif(TextStyles::displaySmall.withWeight(700).withSpacing(-0.1).withHeight(1.22), z);
        s.headings[0].lineHeight = 1.22;
        s.headings[0].ruleColor = AppTheme::bdrHairline(context);
        s.headings[0].ruleHeight = 0.5;
        const TextStyle label = TextStyles::overlineStrong;
        s.headings[1].font = label.font(z);
        s.headings[2].font = label.withSize(11.5).withWeight(600).font(z);
        for (size_t i = 1; i < 6; ++i) {
            if (i >= 3) {
                s.headings[i].font = TextStyles::compactStrong.withSize(11).font(z);
            }
            s.headings[i].lineHeight = 1.3;
            s.headings[i].upperCase = i == 1 || i == 2;
        }
    }

    s.link = TextStyles::listLabel.font(z);
    s.inlineCode = AppFonts::monospace(14 * z);
    s.inlineCode.setWeight(QFont::Medium);
    s.code = AppFonts::monospace(13 * z);

    const bool small =
        variant == MarkdownWidgetVariant::compact || variant == MarkdownWidgetVariant::reasoning;
    s.listIndent = small ? 26 : 30;
    s.listItemSpacing = small ? 8 : 12;
    if (variant == MarkdownWidgetVariant::digest) {
        s.tableCellPaddingX = 16;
        s.tableCellPaddingY = 12;
    }

    s.text = textColor.value_or(AppTheme::txtPrimary(context));
    s.secondaryText = AppTheme::txtSecondary(context);
    s.linkColor = AppTheme::tokens(context).accent;
    s.inlineCodeBackground = textColor
                                 ? AppTheme::withOpacity(AppTheme::tokens(context).onMedia, 0.2)
                                 : AppTheme::withOpacity(s.secondaryText, 0.10);
    s.codeBoxFill = AppTheme::withOpacity(s.secondaryText, 0.08);
    s.codeBoxBorder = AppTheme::withOpacity(s.secondaryText, 0.15);
    s.ruleColor = AppTheme::bdrLight(context);
    s.tableOuterBorder = AppTheme::bdrStrong(context);
    s.tableHeaderBorder = AppTheme::bdrHairline(context);
    s.selection = AppTheme::withOpacity(AppTheme::tokens(context).accent, 0.28);
    return s;
}
