#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QTimer;
class TopBarIconButton;

// One watched subject: its name, category chip and other names and, opened, what the service
// matched it to and what it knows of it. A click (or Enter) opens or closes a card that has
// more to show; a long press or the "More" menu asks to stop watching, when that is offered.
// Takes plain data and hands every press to its page.
class SubjectCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;

    struct Data {
        QString name;
        QString categoryLabel;
        bool selfCategory = false;
        bool situationCategory = false;
        std::optional<QString> aliasLine;
        bool hasMore = false;
        bool expanded = false;
        std::optional<QString> matched;
        QList<QPair<QString, QString>> metadata;
        // Stop watching is offered (the user may manage subjects).
        bool canStop = false;
    };
    struct Intents {
        std::function<void()> toggle;
        // The "More" button, as the anchor of its menu.
        std::function<void(QWidget* anchor)> openMenu;
        std::function<void()> stop;
    };

    SubjectCard(Data data, Intents intents, QWidget* parent = nullptr);

    [[nodiscard]] TopBarIconButton* menuButton() const { return m_menu; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Intents m_intents;
    bool m_hasMore = false;
    bool m_canStop = false;
    TopBarIconButton* m_menu = nullptr;
    QTimer* m_longPress = nullptr;
    bool m_longPressed = false;
};
