#pragma once

#include <QAbstractButton>

#include <functional>

class CircularLoader;

// An answer button of approval cards: a pill 40 high with rounded ends. Primary: filled with the
// accent, white label, a faint accent shadow in the light theme. Secondary: transparent with a
// 1-wide accent border (30 % opaque in light, 20 % in dark), the label in the card header
// colour. While loading a small ring replaces the label. Without an action it is disabled.
class HitlPillButton final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    HitlPillButton(const QString& label, bool primary, QWidget* parent = nullptr);

    // An empty action disables the pill.
    void setOnTap(std::function<void()> onTap);
    void setLoading(bool loading);
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isPrimary() const { return m_primary; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLoader();

    bool m_primary;
    bool m_loading = false;
    std::function<void()> m_onTap;
    CircularLoader* m_loader = nullptr;
};
