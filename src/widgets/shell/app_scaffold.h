#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// The page frame, in the form the set-up pages use: a bar with the back button (arrow-left) and
// the title (17, weight 600), the intro card under it when given, then the body filling the
// rest. The back button runs onBack; without one it goes back in the navigation history, or to
// the home route when there is no earlier location. The body is placed at full width and is not
// wrapped in a scroll view. Takes ownership of the intro card and the body.
class AppScaffold final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString title;
        QWidget* body = nullptr;
        QWidget* introCard = nullptr;
        bool showBack = true;
        std::function<void()> onBack;
    };

    explicit AppScaffold(const Options& options, QWidget* parent = nullptr);

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QWidget* body() const { return m_body; }
    [[nodiscard]] QWidget* introCard() const { return m_introCard; }
    // Null without the back flag.
    [[nodiscard]] QWidget* backButton() const { return m_back; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void goBack();
    void applyMetrics();

    QString m_title;
    std::function<void()> m_onBack;
    QWidget* m_bar = nullptr;
    QWidget* m_back = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_introCard = nullptr;
};
