#pragma once

#include <QWidget>

#include <functional>

// The side panel that shows the open artifact at the width the shell gives it. The frame of
// the shell builds it; what it shows (the header, the banners and the view of the document,
// which read the app's artifact panel controller) is built by the body factory that the app
// installs at start-up. Without a factory the panel stays an empty card-coloured column.
class ArtifactPanel final : public QWidget {
    Q_OBJECT
public:
    // Makes the body of a new panel; the panel takes it over.
    using BodyFactory = std::function<QWidget*()>;
    static void setBodyFactory(BodyFactory factory);

    explicit ArtifactPanel(QWidget* parent = nullptr);

    void setPanelWidth(double width);
    [[nodiscard]] double panelWidth() const { return m_width; }
    // The body the factory made; null without one.
    [[nodiscard]] QWidget* body() const { return m_body; }

Q_SIGNALS:
    void panelWidthChanged(double width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_body = nullptr;
    double m_width = 0;
};
