#pragma once

#include "theme/ui/custom_popup_item.h"

#include <QList>
#include <QWidget>

#include <functional>

// The body of the context menu: a card at least 180 wide (as wide as its widest entry), 6 px of
// space above and below, entries 40 high with a 16 px icon, a gap of 10 and the label at 13 px.
// Up / Down (round the ends) and Home / End move the highlight, Enter / Space choose. It reports a
// choice through `onChosen` and closes nothing itself.
class CustomPopupOverlay final : public QWidget {
    Q_OBJECT
public:
    CustomPopupOverlay(QList<CustomPopupItem> items, std::function<void(const QVariant&)> onChosen,
                       QWidget* parent = nullptr);

    [[nodiscard]] int entryCount() const { return int(m_entries.size()); }
    [[nodiscard]] QWidget* entryWidget(int index) const;
    [[nodiscard]] int currentEntry() const { return m_current; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setCurrent(int index);
    void applyMetrics();

    QList<CustomPopupItem> m_items;
    std::function<void(const QVariant&)> m_onChosen;
    QList<QWidget*> m_entries;
    int m_current = -1;
    bool m_animated = false;
};
