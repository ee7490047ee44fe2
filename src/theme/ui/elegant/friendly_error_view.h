#pragma once

#include "models/friendly_error.h"
#include "theme/keld_palette.h"

#include <QString>
#include <QWidget>

#include <functional>

class PrimaryButton;
class StyledTextLabel;

// The error panel of a page or list: a failure already put into words (translateError), in a card
// (padding 16, accent border 0xFFD97548, standard elevation, radius 6) centred in the page band
// (at most 1280 wide, gutters of 96 on wide windows) inside 20 of padding: the title as a section
// label, 6 of space, the message (bodyMedium, txtSecondary) and, when the call to action has a
// button, 16 of space and the button at the right: "Try again" runs onRetry (disabled without
// one), "Open Connections" hands "/settings" and "Sign in" hands "/login" to onNavigate (only
// while the panel is still shown; the owner replaces the current location with it). Keeps no
// value of its own.
class FriendlyErrorView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kOuterPadding = 20;
    static constexpr double kBandMaxWidth = 1280;
    static constexpr double kBandGutter = 96;
    static constexpr QRgb kAccent = KeldPalette::terracotta500;

    using Navigate = std::function<void(const QString& location)>;

    explicit FriendlyErrorView(FriendlyError error, std::function<void()> onRetry = {},
                               Navigate onNavigate = {}, QWidget* parent = nullptr);

    [[nodiscard]] const FriendlyError& friendlyError() const { return m_error; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QString messageText() const;
    // Null for FriendlyErrorCta::none.
    [[nodiscard]] PrimaryButton* button() const { return m_button; }

    // The width of the band for an available width: W − 2 × gutter clamped to maxWidth when that
    // is positive, else W.
    [[nodiscard]] static double bandWidth(double available, double maxWidth = kBandMaxWidth,
                                          double gutter = kBandGutter);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();
    void placeCard();

    FriendlyError m_error;
    QWidget* m_card = nullptr;
    StyledTextLabel* m_title = nullptr;
    StyledTextLabel* m_message = nullptr;
    PrimaryButton* m_button = nullptr;
};
