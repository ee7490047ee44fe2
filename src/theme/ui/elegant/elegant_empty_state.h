#pragma once

#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"

#include <QString>

#include <optional>

class StyledTextLabel;

// The empty-state card of a list page: an ElegantCard (padding 24, flat, radius 6) holding a
// centred column of the least height: the icon (the asset when given, else the glyph; 36, in
// txtTertiary) and 16 of space; the title (18, weight 600, centred, txtPrimary); with a message,
// 8 of space, the message (bodyMedium, centred, txtSecondary) and 16 of space; with only an
// action, 16 of space; then the action. Keeps no value; the action reports its own taps.
class ElegantEmptyState final : public ElegantCard {
    Q_OBJECT
public:
    static constexpr double kPadding = 24;
    static constexpr double kIconSize = 36;

    struct Options {
        std::optional<AppIcon> icon;
        // Drawn instead of `icon` when given.
        std::optional<QString> iconAsset;
        QString title;
        std::optional<QString> message;
        // Owned by the card.
        QWidget* action = nullptr;
    };

    explicit ElegantEmptyState(const Options& options, QWidget* parent = nullptr);

    // The column's widgets from the top, gaps included (for layout checks).
    [[nodiscard]] QList<QWidget*> columnWidgets() const;
    [[nodiscard]] StyledTextLabel* titleLabel() const { return m_title; }
    [[nodiscard]] StyledTextLabel* messageLabel() const { return m_message; }

private:
    StyledTextLabel* m_title = nullptr;
    StyledTextLabel* m_message = nullptr;
    QWidget* m_column = nullptr;
};
