#pragma once

#include <QWidget>

// The one top-level window. The platform title bar is hidden; the caption overlay draws the
// window buttons.
class MainWindow final : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Replaces the content; the window takes ownership.
    void setContent(QWidget* content);
    [[nodiscard]] QWidget* content() const { return m_content; }

private:
    QWidget* m_content = nullptr;
};
