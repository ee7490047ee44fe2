#pragma once

#include "models/enriched_supporter.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class ElegantTextField;

// The supporter list's card: the avatar ringed in the status tone, the name, the e-mail, the level
// and status chips and the supporter's tags, painted within the contents rect (a list puts its gap
// in the margins). A click or Enter runs `onOpen`.
class SupporterCard final : public QWidget {
    Q_OBJECT
public:
    SupporterCard(const EnrichedSupporter& supporter, std::function<void()> onOpen,
                  QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onOpen;
};

// The body of a supporter's detail sheet: the avatar, name and e-mail, the chips, the tags with
// their add and remove controls (only with `canManage`), the message, the skills and the joined
// date.
class SupporterDetailBody final : public QWidget {
    Q_OBJECT
public:
    struct Intents {
        std::function<void()> addTag;
        std::function<void(const QString& tag)> removeTag;
    };
    SupporterDetailBody(const EnrichedSupporter& supporter, bool canManage, Intents intents,
                        QWidget* parent = nullptr);
};

// The add tag dialog's body: the field (it takes the focus) and, under it, the known tags that
// match what is typed and the supporter does not carry yet; a suggestion fills the field.
// `onText` hears the field's text after every change (the dialog may be gone when it is read).
class AddTagBody final : public QWidget {
    Q_OBJECT
public:
    AddTagBody(QStringList known, QStringList carried, std::function<void(const QString&)> onText,
               QWidget* parent = nullptr);
    [[nodiscard]] QString text() const;
    [[nodiscard]] ElegantTextField* field() const { return m_field; }
    [[nodiscard]] QStringList suggestions() const { return m_suggestions; }

private:
    void suggest(const QString& typed);

    QStringList m_known;
    QStringList m_carried;
    QStringList m_suggestions;
    std::function<void(const QString&)> m_onText;
    ElegantTextField* m_field = nullptr;
    QWidget* m_list = nullptr;
};
