#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class StyledTextLabel;

// The notice of a sign-in form: a light red box with an alert icon and the text in red (error),
// or a light green box with a check icon and the text in green (success). Hidden while it has
// no text. Read out as an alert to assistive technology.
class AuthNoticeBox final : public QWidget {
    Q_OBJECT
public:
    enum class Tone { error, success };

    static constexpr double kRadius = 10;
    static constexpr double kIconSize = 18;

    explicit AuthNoticeBox(Tone tone, QWidget* parent = nullptr);

    // Nothing (or an empty text) hides the box.
    void setMessage(const std::optional<QString>& message);
    [[nodiscard]] QString message() const;
    [[nodiscard]] Tone tone() const { return m_tone; }
    // The tone's text and edge colour.
    [[nodiscard]] QColor toneColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tone m_tone;
    StyledTextLabel* m_text = nullptr;
};
