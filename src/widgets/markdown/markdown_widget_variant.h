#pragma once

#include <QString>

// The typographic scale of the renderer, by the surfaces that use it.
enum class MarkdownWidgetVariant {
    // Playbook chapters and the items of a multi-item card.
    standard,
    // Manuscript change rows.
    compact,
    // The digest page and the artifact panel's markdown preview.
    digest,
    // Chat replies, content, interrupt and multi-item cards, decision drafts, update cards.
    conversation,
    // Reasoning timeline rows (with their own text colour).
    reasoning,
};

// "MarkdownWidgetVariant." followed by the value's name.
[[nodiscard]] QString toString(MarkdownWidgetVariant variant);
