#pragma once

#include "models/message_template.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ElegantListControls;
class SetupListPage;
class TemplateListController;
class TextController;

// The message templates of one channel in the set-up area: a search, the status filter (SMS
// and WhatsApp), the sort, "New template", and per row "Edit" and "Remove" (after asking). The
// WhatsApp list also offers "Check status", a sync with WhatsApp. A form opened from the list
// reloads it when it closes.
class TemplateListPage : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::unique_ptr<TemplateListController> controller;
        // Opens the form with the template to edit (none: a new one); completes when it closes.
        std::function<QCoro::Task<void>(std::optional<MessageTemplate> messageTemplate)> openForm;
        // Asks before a removal; answers whether the user confirmed. Empty: the design
        // system's confirmation dialog.
        std::function<QCoro::Task<bool>(QWidget* context, QString title, QString body)> confirm;
    };

    explicit TemplateListPage(Environment environment, QWidget* parent = nullptr);
    ~TemplateListPage() override;

    [[nodiscard]] TemplateListController& controller() const { return *m_env.controller; }
    [[nodiscard]] SetupListPage* listPage() const;
    [[nodiscard]] TextController* searchController() const { return m_search; }

    QCoro::Task<void> openForm(std::optional<MessageTemplate> messageTemplate);
    // Asks first, then removes.
    QCoro::Task<void> confirmRemove(MessageTemplate messageTemplate);

private:
    void rebuild();
    [[nodiscard]] SetupListPage* buildListPage();
    // The controls bar over the templates; none while there are none.
    [[nodiscard]] ElegantListControls* buildControls();
    void resetRows();
    [[nodiscard]] QWidget* buildItem(int index);
    [[nodiscard]] int itemCount() const;

    Environment m_env;
    TextController* m_search = nullptr;
    QPointer<SetupListPage> m_page;
};

// "/configurations/whatsapp-templates".
class WhatsAppTemplatesPage final : public TemplateListPage {
    Q_OBJECT
public:
    explicit WhatsAppTemplatesPage(Environment environment, QWidget* parent = nullptr);
};

// "/configurations/email-templates".
class EmailTemplatesPage final : public TemplateListPage {
    Q_OBJECT
public:
    explicit EmailTemplatesPage(Environment environment, QWidget* parent = nullptr);
};

// "/configurations/sms-templates".
class SmsTemplatesPage final : public TemplateListPage {
    Q_OBJECT
public:
    explicit SmsTemplatesPage(Environment environment, QWidget* parent = nullptr);
};

// "/configurations/voice-templates".
class VoiceTemplatesPage final : public TemplateListPage {
    Q_OBJECT
public:
    explicit VoiceTemplatesPage(Environment environment, QWidget* parent = nullptr);
};
