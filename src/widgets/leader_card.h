#pragma once

#include <QPointer>
#include <QWidget>

#include <nlohmann/json_fwd.hpp>

#include <functional>

class ClampedTextLabel;
class ShadowUnderlay;
class StyledTextLabel;

// The card of one leader whom a supporter backs: a warm accent bar, the leader's avatar, name,
// e-mail and optional introduction, how long the support has lasted, and two actions: "Alerts"
// (to the notifications page) and "Edit" (onEdit). Reads from `data`: "leader" {"name",
// "email", "avatar" (http or https only), "introduction"} and "createdAt" (ISO-8601). A leader
// without a readable name shows "Unnamed leader" and the user glyph for an avatar.
class LeaderCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRadius = 16;
    static constexpr double kAccentHeight = 3;
    static constexpr double kAvatarRadius = 28;

    LeaderCard(const nlohmann::ordered_json& data, std::function<void()> onEdit,
               QWidget* parent = nullptr);
    ~LeaderCard() override;

    [[nodiscard]] QString nameText() const;
    [[nodiscard]] QString supportText() const;
    // Null when there is no introduction.
    [[nodiscard]] ClampedTextLabel* introduction() const { return m_introduction; }
    [[nodiscard]] QWidget* alertsAction() const { return m_alerts; }
    [[nodiscard]] QWidget* editAction() const { return m_edit; }
    [[nodiscard]] QWidget* avatar() const;
    // True once the avatar picture has loaded.
    [[nodiscard]] bool showsAvatarImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Avatar;

    StyledTextLabel* m_name = nullptr;
    StyledTextLabel* m_support = nullptr;
    ClampedTextLabel* m_introduction = nullptr;
    QWidget* m_alerts = nullptr;
    QWidget* m_edit = nullptr;
    Avatar* m_avatar = nullptr;
    // A sibling: the parent may delete it before this card.
    QPointer<ShadowUnderlay> m_shadow;
};
