#pragma once

#include <QString>
#include <QWidget>

// A competitor's initials in white on the indigo-to-violet gradient, in a rounded square.
class CompetitorAvatar final : public QWidget {
    Q_OBJECT
public:
    CompetitorAvatar(QString initials, double side, double radius, double fontSize,
                     QWidget* parent = nullptr);

    [[nodiscard]] const QString& initials() const { return m_initials; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initials;
    double m_side;
    double m_radius;
    double m_fontSize;
};
