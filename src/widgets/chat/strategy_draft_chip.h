#pragma once

#include "theme/app_icons.h"
#include "theme/text_style.h"
#include "theme/text_styles.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// A pill-shaped chip of a strategy draft: a tinted fill with a thin border, an optional icon
// (a vector asset tinted in one colour, or a line icon) and a one-line label cut with an
// ellipsis when the width runs out. Colours are read at paint time. Takes no input.
class StrategyDraftChip final : public QWidget {
    Q_OBJECT
public:
    using ColorSource = std::function<QColor(const QWidget*)>;

    struct Style {
        ColorSource fill;
        ColorSource border;
        double borderWidth = 0.6;
        ColorSource text;
        ColorSource icon;
        TextStyle textStyle = TextStyles::chipLabelStrong;
    };

    StrategyDraftChip(QString label, Style style, QWidget* parent = nullptr);

    // A vector asset ("assets/icons/x.svg") drawn in the icon colour.
    void setIconAsset(const QString& asset);
    // A line icon drawn in the icon colour (used when no asset is set).
    void setLineIcon(const AppIcon& icon);

    [[nodiscard]] const QString& label() const { return m_label; }
    [[nodiscard]] const QString& iconAsset() const { return m_asset; }
    [[nodiscard]] std::optional<AppIcon> lineIcon() const { return m_lineIcon; }
    // The colours as painted now.
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] QColor textColor() const;
    [[nodiscard]] QColor iconColor() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] bool hasIcon() const;

    QString m_label;
    Style m_style;
    QString m_asset;
    std::optional<AppIcon> m_lineIcon;
};
