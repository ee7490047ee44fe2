#pragma once

#include <QWidget>

class RightTooltip;

// The build badge of the left rail outside production: the environment's name ("LOCAL",
// "DEV") in white on the accent at 90 %; its tooltip reads the name followed by " build".
class EnvBadge final : public QWidget {
    Q_OBJECT
public:
    // `name`: the environment's name (EnvConfig::environmentName()).
    explicit EnvBadge(QString name, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] RightTooltip* tooltip() const { return m_tooltip; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QFont badgeFont() const;

    QString m_text;
    RightTooltip* m_tooltip;
};
