#pragma once

#include "theme/text_style.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <array>
#include <optional>

enum class MarkdownWidgetVariant;

// Everything the markdown renderer draws with for one variant, resolved for one widget at one
// zoom and theme: fonts, line heights, list and table metrics and the colours of the roles.
// Rebuilt whenever the theme or the zoom around the widget changes.
struct MarkdownStyle {
    struct Heading {
        QFont font;
        double lineHeight = 1.3;
        bool upperCase = false;
        // A thin full-width rule under the heading.
        bool rule = false;
        QColor ruleColor;
        double ruleHeight = 1;
    };

    QFont body;
    double bodyLineHeight = 1.6;
    std::array<Heading, 6> headings;
    QFont link;
    QFont inlineCode;
    QFont code;
    double codeLineHeight = 1.4;

    double listIndent = 30;
    double listItemSpacing = 12;
    double blockSpacing = 8;
    double tableCellPaddingX = 12;
    double tableCellPaddingY = 12;

    QColor text;
    QColor secondaryText;
    QColor linkColor;
    QColor inlineCodeBackground;
    QColor codeBoxFill;
    QColor codeBoxBorder;
    QColor ruleColor;
    QColor tableOuterBorder;
    QColor tableHeaderBorder;
    QColor selection;
    bool dark = false;
    double zoom = 1;

    // Upper-cased h2 and h3 labels and a serif body: the document look.
    [[nodiscard]] static MarkdownStyle build(const QWidget* context, MarkdownWidgetVariant variant,
                                             bool paperStyle,
                                             const std::optional<QColor>& textColor);

    // Changes of these ask for every document to be built again.
    [[nodiscard]] bool sameLook(const MarkdownStyle& other) const
    {
        return dark == other.dark && zoom == other.zoom && text == other.text;
    }
};
