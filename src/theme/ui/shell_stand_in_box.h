#pragma once

#include <QWidget>

// A themed empty box that keeps the shell's layout where a control is still to come: the
// surface colour of its role and hairline borders on the chosen edges, repainted on theme
// changes. Accessible by name.
class ShellStandInBox : public QWidget {
    Q_OBJECT
public:
    enum class Surface { background, sidebar, card };

    ShellStandInBox(const QString& name, Surface surface, Qt::Edges borders,
                    QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Surface m_surface;
    Qt::Edges m_borders;
};
