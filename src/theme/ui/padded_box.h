#pragma once

#include <QMarginsF>
#include <QWidget>

class QBoxLayout;

// A row or column with logical padding and spacing that follow the zoom around it. Paints
// nothing: subclasses or parents draw any fill.
class PaddedBox : public QWidget {
    Q_OBJECT
public:
    PaddedBox(Qt::Orientation orientation, const QMarginsF& padding, double spacing = 0,
              QWidget* parent = nullptr);

    [[nodiscard]] QBoxLayout* box() const { return m_box; }
    void setPadding(const QMarginsF& padding);
    [[nodiscard]] QMarginsF padding() const { return m_padding; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();

    QBoxLayout* m_box = nullptr;
    QMarginsF m_padding;
    double m_spacing;
};
